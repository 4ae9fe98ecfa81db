// qt_wait.h - waiting in a widget test for what the event loop brings about.
#ifndef ARCWELL_TEST_SUPPORT_QT_WAIT_H
#define ARCWELL_TEST_SUPPORT_QT_WAIT_H

#include <QTest>

#include <functional>

namespace testsupport {

// Runs the event loop until ready answers true or timeout milliseconds have passed, and answers
// ready's last answer. Use it under ASSERT_TRUE or EXPECT_TRUE: QtTest's QTRY_ macros only
// return from the function on a timeout, which a GoogleTest test takes as a pass (and, inside a
// modal window's action, leaves the window up for good). The timeout is long: sanitizer builds
// on a busy machine are slow, and a wait that succeeds returns at once.
inline bool WaitUntil(const std::function<bool()>& ready, int timeout = 15000) {
    return QTest::qWaitFor(ready, timeout);
}

}  // namespace testsupport

#endif
