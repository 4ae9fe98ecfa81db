// Entry integrity over the archives of integrity_cases.py: changed AES data and codes, data
// descriptors and local headers that contradict the central record, names no file can take,
// wrong passwords that pass the traditional check; each fails with its code and a reason that
// names the entry and what is wrong, leaving no file, while the sound oddities still read.
// And the reasons of a destination that cannot be written.
#include "support/cases.h"
#include "support/scripted_host.h"
#include "support.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace xtrctest;
using testsupport::NotificationLog;
using testsupport::ScriptedHost;
namespace fs = std::filesystem;

namespace {

struct Case {
    std::string file;
    std::int32_t code;
    std::string password;
    std::string reason;  // a part of the reason sent
};

const std::string& CaseDir() {
    static const std::string dir = ScratchDir() + "/integrity";
    return dir;
}

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = [] {
        std::vector<Case> read;
        const auto printed = testsupport::ReadCases("tests/xtrclib/integrity_cases.py", {"cases"}, CaseDir(), 3);
        for (const testsupport::Case& c : printed)
            read.push_back({c.path, std::stoi(c.fields[0]), c.fields[1], c.fields[2]});
        return read;
    }();
    return cases;
}

std::string NewFolder(const std::string& name) {
    const std::string path = ScratchDir() + "/integrity-out/" + name;
    fs::remove_all(path);
    fs::create_directories(path);
    return path;
}

// The regular files under root, by their paths below it.
std::vector<std::string> Files(const std::string& root) {
    std::vector<std::string> files;
    for (const auto& item : fs::recursive_directory_iterator(root))
        if (item.is_regular_file()) files.push_back(fs::relative(item.path(), root).string());
    return files;
}

// Whether one reason was sent, with code, for an entry and holding part.
void ExpectOneReason(const NotificationLog& log, std::int32_t code, const std::string& part) {
    const auto reasons = log.Of(WM_UNZIP_REASON);
    ASSERT_EQ(reasons.size(), 1u);
    EXPECT_EQ(reasons[0].wParam, static_cast<WPARAM>(code));
    const std::size_t tab = reasons[0].text.find('\t');
    ASSERT_NE(tab, std::string::npos) << reasons[0].text;
    EXPECT_NE(reasons[0].text.find(part, tab), std::string::npos) << reasons[0].text;
}

class Integrity : public ::testing::Test {
protected:
    void SetUp() override { UNZIPSETLANGUAGE(XTRC_LANG_ENGLISH); }
    void TearDown() override { UNZIPSETRECEIVINGWINDOW(0); }
};

TEST_F(Integrity, EachFaultFailsWithItsReasonAndLeavesNoFileWhileSoundOdditiesRead) {
    ASSERT_GE(Cases().size(), 15u);
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.file);
        ScriptedHost host;
        host.passwords = {c.password, c.password, c.password, c.password, c.password, c.password};
        // Names that no file can take fail only an extraction: their data are sound.
        const std::int32_t tested = c.code == XTRC_ERR_NAME ? XTRC_OK : c.code;
        {
            NotificationLog log;
            UNZIPSETRECEIVINGWINDOW(log.Handle());
            EXPECT_EQ(TESTZIPFILES(c.file.c_str(), nullptr), tested);
            if (tested != XTRC_OK) ExpectOneReason(log, c.code, c.reason);
        }
        NotificationLog log;
        UNZIPSETRECEIVINGWINDOW(log.Handle());
        const std::string dest = NewFolder(fs::path(c.file).filename());
        EXPECT_EQ(EXTRACTZIPFILES(c.file.c_str(), nullptr, dest.c_str(), XTRC_OVERWRITE_NEVER, 1), c.code);
        if (c.code == XTRC_OK) {
            EXPECT_FALSE(Files(dest).empty());
            continue;
        }
        ExpectOneReason(log, c.code, c.reason);
        // The sound entry beside the faulty one, where there is one, is all that is written.
        for (const std::string& file : Files(dest)) EXPECT_EQ(file, "other.txt");
    }
}

// A wrong password that passes the one-byte check is asked again, as one that fails it.
TEST_F(Integrity, AWrongTraditionalPasswordThatPassesTheCheckIsAskedAgain) {
    const auto found = std::find_if(Cases().begin(), Cases().end(),
                                    [](const Case& c) { return c.file.ends_with("/crypt-wrong.zip"); });
    ASSERT_NE(found, Cases().end());
    ScriptedHost host;
    host.passwords = {found->password, "right"};
    const std::string dest = NewFolder("asked-again");
    EXPECT_EQ(EXTRACTZIPFILES(found->file.c_str(), nullptr, dest.c_str(), XTRC_OVERWRITE_NEVER, 1), XTRC_OK);
    EXPECT_EQ(host.password_entries.size(), 2u);
    EXPECT_EQ(Files(dest), std::vector<std::string>{"notes.txt"});
    EXPECT_EQ(TESTZIPFILES(found->file.c_str(), nullptr), XTRC_OK) << "the right one is kept";
}

TEST_F(Integrity, AnUnwritableDestinationOrFileSaysWhatIsInTheWay) {
    Cases();
    const std::string archive = CaseDir() + "/unwritable.zip";
    const std::string root = NewFolder("unwritable");
    {
        NotificationLog log;
        UNZIPSETRECEIVINGWINDOW(log.Handle());
        WriteFile(root + "/a-file", "");
        const std::string dest = root + "/a-file";
        EXPECT_EQ(EXTRACTZIPFILES(archive.c_str(), nullptr, dest.c_str(), XTRC_OVERWRITE_NEVER, 1), XTRC_ERR_DEST);
        ASSERT_EQ(log.Of(WM_UNZIP_REASON).size(), 1u);
        EXPECT_EQ(log.Of(WM_UNZIP_REASON)[0].text, dest + "\tcannot open the destination folder: Not a directory");
    }
    const std::string dest = root + "/dest";
    fs::create_directories(dest + "/dir/f.txt");
    WriteFile(dest + "/blocked", "");
    NotificationLog log;
    UNZIPSETRECEIVINGWINDOW(log.Handle());
    EXPECT_EQ(EXTRACTZIPFILES(archive.c_str(), nullptr, dest.c_str(), XTRC_OVERWRITE_ALWAYS, 1), XTRC_ERR_WRITE);
    std::vector<std::string> reasons;
    for (const auto& n : log.Of(WM_UNZIP_REASON)) reasons.push_back(n.text.substr(n.text.find('\t') + 1));
    EXPECT_EQ(reasons, (std::vector<std::string>{"cannot write the file: a folder of that name is in the way",
                                                 "cannot write the file: the name is too long",
                                                 "cannot write the file: a file is in the way of one of its folders"}));
}

}  // namespace
