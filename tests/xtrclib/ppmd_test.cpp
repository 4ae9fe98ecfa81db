// PPMd entries that 7z writes at test time: every order, memory and way of meeting a full
// memory extracts to the packed bytes, plain and under AES; damaged data, and an AES entry
// whose authentication code was changed, are refused and leave no file.
#include "support/cases.h"
#include "support/scripted_host.h"
#include "support.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace xtrctest;
using testsupport::ScriptedHost;
namespace fs = std::filesystem;

namespace {

struct Case {
    std::string file;
    std::string expect;  // "sound", "damaged", or a result code
    std::string password;
};

const std::string& CaseDir() {
    static const std::string dir = ARCWELL_BINARY_DIR "/tests/xtrclib/ppmd";
    return dir;
}

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = [] {
        std::vector<Case> read;
        for (const testsupport::Case& c : testsupport::ReadCases("tests/xtrclib/ppmd_cases.py", {}, CaseDir(), 2))
            read.push_back({c.name, c.fields[0], c.fields[1]});
        return read;
    }();
    return cases;
}

std::string NewFolder(const std::string& name) {
    const std::string path = ScratchDir() + "/ppmd/" + name;
    fs::remove_all(path);
    fs::create_directories(path);
    return path;
}

class Ppmd : public ::testing::Test {
protected:
    void SetUp() override { UNZIPSETLANGUAGE(XTRC_LANG_ENGLISH); }
};

TEST_F(Ppmd, EachOrderMemoryAndRestorationGivesThePackedBytes) {
    int sound = 0;
    for (const Case& c : Cases()) {
        if (c.expect != "sound") continue;
        ++sound;
        SCOPED_TRACE(c.file);
        ScriptedHost host;
        host.passwords = {c.password};
        const std::string archive = CaseDir() + "/" + c.file;
        const std::string dest = NewFolder(c.file);
        ASSERT_EQ(EXTRACTZIPFILES(archive.c_str(), nullptr, dest.c_str(), XTRC_OVERWRITE_NEVER, 1), XTRC_OK);
        for (const char* file : {"text.txt", "noise.bin", "empty.txt"})
            EXPECT_TRUE(ReadFile(dest + "/" + file) == ReadFile(CaseDir() + "/" + file)) << file;
    }
    EXPECT_EQ(sound, 7);
}

TEST_F(Ppmd, DamagedDataAreRefusedAndLeaveNoFile) {
    int damaged = 0;
    for (const Case& c : Cases()) {
        if (c.expect == "sound") continue;
        ++damaged;
        SCOPED_TRACE(c.file);
        ScriptedHost host;
        host.passwords = {c.password, c.password};
        const std::string archive = CaseDir() + "/" + c.file;
        const std::string dest = NewFolder(c.file);
        const std::int32_t code = EXTRACTZIPFILES(archive.c_str(), nullptr, dest.c_str(), XTRC_OVERWRITE_NEVER, 1);
        if (c.expect == "damaged") EXPECT_TRUE(code == XTRC_ERR_CORRUPT || code == XTRC_ERR_CRC) << code;
        else EXPECT_EQ(code, std::stoi(c.expect));
        EXPECT_EQ(TESTZIPFILES(archive.c_str(), nullptr), code);
        // Only the sound entries of the AES archive are there, nothing of the damaged one.
        for (const auto& item : fs::directory_iterator(dest))
            EXPECT_TRUE(item.path().filename() == "empty.txt" || item.path().filename() == "noise.bin")
                << item.path();
    }
    EXPECT_EQ(damaged, 9);
}

}  // namespace
