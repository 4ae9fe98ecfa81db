// recording_bindings.h - bindings for the components that record every library call as a
// line of text ("GETZLIST(\"a.zip\",7,0,6,1)", null pointers as null) and answer as the test
// scripts; and the fixture of the tests that use them.
#ifndef ARCWELL_TEST_SUPPORT_RECORDING_BINDINGS_H
#define ARCWELL_TEST_SUPPORT_RECORDING_BINDINGS_H

#include "UnZip20.h"
#include "Zip20.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

struct Recorder {
    std::vector<std::string> calls;
    // Scripted answers.
    std::int32_t count = 0;          // COUNTFILEINZIP
    std::int32_t zlist = XTRC_OK;    // GETZLIST
    std::int32_t setMode = 1;        // ZIPSETMODE
    std::int32_t setLanguage = 0;    // ZIPSETLANGUAGE and UNZIPSETLANGUAGE
    std::vector<std::int32_t> results;  // ADDFILETOZIP, ZIPDELETEFILES, ZIPREPARE, in turn (then 0)
    // Runs inside ADDFILETOZIP, ZIPDELETEFILES and ZIPREPARE with the window they were given.
    std::function<void(HWND window)> during;
    // Runs inside GETZLIST with its list, before it answers.
    std::function<void(HWND list)> fillList;
    // Runs inside GETZIPITEM; answers what GETZIPITEM answers.
    std::function<std::int32_t(std::int32_t index, TRawZipItem& item)> item;
    // Run inside EXTRACTZIPFILES, TESTZIPFILES and VIEWFILEFROMZIP with the name; answer what
    // the entry answers (0 when unset).
    std::function<std::int32_t(const char* name)> extract, test, view;
    std::int32_t queryFlag = 2;      // GETQUERYFLAG
};

// The one recorder the bindings write to; cleared by each test's fixture.
Recorder& TheRecorder();

UnZipBinding RecordingUnZipBinding();
ZipBinding RecordingZipBinding();

// A test over the recording bindings: each starts with a cleared recorder.
// One notification message sent to a component's window, and the line its event handler
// writes when it is raised.
struct Notification {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    const char* raised;
};

// Sends each notification to window, each after clearing raised and sender (what the test's
// handlers write): each must answer 0 and raise its one line from component.
void ExpectRaises(HWND window, const std::vector<Notification>& cases, std::vector<std::string>& raised,
                  const void*& sender, const void* component);

// The names as a list, as the components take them.
inline TStringList Names(std::initializer_list<const char*> names) {
    TStringList list;
    for (const char* name : names) list.Add(name);
    return list;
}

using Calls = std::vector<std::string>;
class RecordingTest : public ::testing::Test {
protected:
    void SetUp() override { TheRecorder() = Recorder{}; }
    Calls& calls() { return TheRecorder().calls; }
    // The calls made so far, then forgotten.
    Calls Take() { return std::exchange(TheRecorder().calls, {}); }
};

#endif
