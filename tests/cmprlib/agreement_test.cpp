// The two libraries read archives alike: one that XTRCLIB lists and tests as sound, CMPRLIB
// adds to and deletes from, and what it writes XTRCLIB still lists and tests as sound; one that
// CMPRLIB refuses, XTRCLIB tells of, as a reason it cannot read it or a warning. The archives
// are the fixture archives of every peer tool and the reader's own odd, hostile and attacking
// cases, made at test time.
#include "cmprlib.h"
#include "xtrclib.h"
#include "arcwell/platform_cxx.h"
#include "support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace cmprtest;

// What XTRCLIB says of an archive: the code of reading it, why it cannot be read or what was
// odd, and whether every entry tests sound.
struct Reading {
    int code = -1;
    std::string reason, warnings;
    bool sound = false;
    std::vector<std::string> paths;
};

Reading Read(const fs::path& archive) {
    Reading r;
    char text[4096];
    r.code = GETZIPREASON(archive.c_str(), text, sizeof text);
    r.reason = text;
    GETZIPWARNINGS(archive.c_str(), text, sizeof text);
    r.warnings = text;
    if (r.code != XTRC_OK) return r;
    r.sound = TESTZIPFILES(archive.c_str(), nullptr) == XTRC_OK;
    HWND list = CreateListWindow();
    if (GETZLIST(archive.c_str(), list, 0, XTRC_SORT_NONE, 0) == XTRC_OK)
        for (int32_t i = 0; GETZIPPATH(list, i, text, sizeof text) >= 0; ++i) r.paths.emplace_back(text);
    DestroyWindow(list);
    return r;
}

// An entry to delete that CMPRLIB names as XTRCLIB lists it: the first whose path is ASCII
// (a name of another code page is decoded by the reader), else the one just added.
std::string ToDelete(const Reading& r, const std::string& added) {
    for (const std::string& path : r.paths)
        if (path != added && std::all_of(path.begin(), path.end(), [](unsigned char c) { return c < 0x80; }))
            return path;
    return added;
}

std::vector<fs::path> Archives(const fs::path& made) {
    std::vector<fs::path> found;
    for (const char* kind : {"odd", "hostile", "attacks", "peculiar"}) {
        fs::create_directories(made / kind);
        RunResult r = Sh(std::string(ARCWELL_PYTHON) + " " + Quote(ARCWELL_SOURCE_DIR "/tests/xtrclib/cases.py") + " " +
                         kind + " " + Quote((made / kind).string()) + " >/dev/null");
        EXPECT_EQ(r.status, 0) << r.out;
    }
    for (const fs::path& folder : {fs::path(ARCWELL_BINARY_DIR "/tests/fixtures/archives"), made})
        for (const auto& e : fs::recursive_directory_iterator(folder))
            if (e.is_regular_file() && e.path().extension() == ".zip") found.push_back(e.path());
    std::sort(found.begin(), found.end());
    return found;
}


TEST(Agreement, WhatTheReaderTakesIsChangedSoundlyAndWhatIsRefusedTheReaderTellsOf) {
    TempDir dir;
    const std::vector<fs::path> archives = Archives(dir / "made");
    ASSERT_GT(archives.size(), 60u);
    const fs::path file = dir / "added.txt";
    WriteFile(file, "added by the cross-check\n");
    std::size_t changed = 0, refused = 0, n = 0;
    for (const fs::path& source : archives) {
        SCOPED_TRACE(source.string());
        const fs::path archive = dir / ("copy-" + std::to_string(n++) + ".zip");  // a path of its own for each
        fs::copy_file(source, archive);
        const Reading before = Read(archive);
        const std::string bytes = ReadFile(archive);
        const int added = ADDFILETOZIP(archive.c_str(), file.c_str(), CMPR_OVERWRITE_ALWAYS, 0, 0, 0, nullptr);
        // An archive the reader calls damaged is not written over (an empty file is an
        // empty archive to the writer, and no archive to the reader).
        if (before.code == XTRC_ERR_DAMAGED || before.code == XTRC_ERR_NOT_ZIP) {
            EXPECT_GT(added, 1) << before.reason;
        }
        if (added > 1) {
            ++refused;
            EXPECT_TRUE(before.code != XTRC_OK ? !before.reason.empty() : !before.warnings.empty())
                << "CMPRLIB: " << cmpr_error_text(added);
            EXPECT_EQ(ReadFile(archive), bytes);
        } else if (before.sound) {
            ++changed;
            EXPECT_EQ(added, CMPR_OK) << cmpr_error_text(added);
            EXPECT_EQ(ZIPDELETEFILES(archive.c_str(), ToDelete(before, "added.txt").c_str(), 0), CMPR_OK);
            const Reading after = Read(archive);
            EXPECT_EQ(after.code, XTRC_OK) << after.reason;
            EXPECT_TRUE(after.sound);
            if (before.warnings.empty()) {
                EXPECT_EQ(after.warnings, "");
            }
        }
    }
    // Both rules were put to the test.
    EXPECT_GT(changed, 20u);
    EXPECT_GT(refused, 10u);
}

}  // namespace
