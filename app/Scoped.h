// Scoped.h - the archive window's protected sections: a closing step that runs however its
// scope is left, and the hourglass cursor for a scope.
#ifndef ARCWELL_SCOPED_H
#define ARCWELL_SCOPED_H

#include <QGuiApplication>

#include <utility>

// Runs a closing step when the scope is left, also when an exception leaves it; the
// exception then goes on.
template <typename Step>
class TClosingStep {
public:
    explicit TClosingStep(Step step) : step_(std::move(step)) {}
    ~TClosingStep() { step_(); }
    TClosingStep(const TClosingStep&) = delete;
    TClosingStep& operator=(const TClosingStep&) = delete;

private:
    Step step_;
};

// The hourglass while an object of this class lives; the cursor before it afterwards,
// however the scope is left.
class THourglass {
public:
    THourglass() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~THourglass() { QGuiApplication::restoreOverrideCursor(); }
    THourglass(const THourglass&) = delete;
    THourglass& operator=(const THourglass&) = delete;
};

#endif
