// Recorder.h - bindings for the components that record every library call as a line of text
// ("GETZLIST(\"a.zip\",7,0,6,1)", null pointers as null) and answer as the test scripts.
#ifndef ARCWELL_TESTS_RECORDER_H
#define ARCWELL_TESTS_RECORDER_H

#include "UnZip20.h"
#include "Zip20.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Recorder {
    std::vector<std::string> calls;
    // Scripted answers.
    std::int32_t count = 0;          // COUNTFILEINZIP
    std::int32_t zlist = XTRC_OK;    // GETZLIST
    std::int32_t setMode = 1;        // ZIPSETMODE
    std::int32_t setLanguage = 0;    // ZIPSETLANGUAGE and UNZIPSETLANGUAGE
    // Runs inside GETZLIST with its list, before it answers.
    std::function<void(HWND list)> fillList;
    // Runs inside GETZIPITEM; answers what GETZIPITEM answers.
    std::function<std::int32_t(std::int32_t index, TRawZipItem& item)> item;
};

// The one recorder the bindings write to; cleared by each test's fixture.
Recorder& TheRecorder();

UnZipBinding RecordingUnZipBinding();
ZipBinding RecordingZipBinding();

#endif
