// Extraction and testing over archives that zip, 7z, bsdtar and Python make at test time:
// the tree each gives matches what an independent reader extracts; hostile archives write
// nothing outside the destination and answer their codes.
#include "support/cases.h"
#include "support/scripted_host.h"
#include "support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using namespace xtrctest;
using testsupport::NotificationLog;
using testsupport::Notification;
using testsupport::ScriptedHost;
namespace fs = std::filesystem;

namespace {

const std::string kCases = std::string(ARCWELL_PYTHON) + " " ARCWELL_SOURCE_DIR "/tests/xtrclib/extract_cases.py ";

using testsupport::ExtractCase;

const std::string& ToolDir() {
    static const std::string dir = testsupport::ExtractCaseDir("tools");
    return dir;
}

const std::vector<ExtractCase>& ToolCases() { return testsupport::ExtractCases("tools"); }

const std::string& HostileDir() {
    static const std::string dir = testsupport::ExtractCaseDir("hostile");
    return dir;
}

const std::vector<ExtractCase>& HostileCases() { return testsupport::ExtractCases("hostile"); }

// A new empty folder under the scratch folder.
std::string NewFolder(const std::string& name) {
    const std::string path = ScratchDir() + "/out/" + name;
    fs::remove_all(path);
    fs::create_directories(path);
    return path;
}

// Every path under root, links not followed.
std::vector<std::string> Walk(const std::string& root) {
    std::vector<std::string> paths;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
        paths.push_back(fs::relative(it->path(), root).string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The prompts and passwords of these tests are asked in English, whatever a test before set.
class Extract : public ::testing::Test {
protected:
    void SetUp() override { UNZIPSETLANGUAGE(XTRC_LANG_ENGLISH); }
};
class Testing : public Extract {};
class View : public Extract {};

TEST_F(Extract, EveryToolsArchiveGivesTheTreeAnIndependentReaderGives) {
    ASSERT_GE(ToolCases().size(), 25u);
    for (const ExtractCase& c : ToolCases()) {
        SCOPED_TRACE(c.name);
        ScriptedHost host;
        if (!c.password.empty()) host.passwords = {c.password};
        const std::string& archive = c.path;
        const std::string dest = NewFolder(c.name);
        EXPECT_EQ(EXTRACTZIPFILES(archive.c_str(), nullptr, dest.c_str(), XTRC_OVERWRITE_NEVER, 1), XTRC_OK);
        EXPECT_EQ(TESTZIPFILES(archive.c_str(), nullptr), XTRC_OK);
        EXPECT_LE(host.password_entries.size(), 1u) << "asked once per archive";
        Shell(kCases + "compare " + archive + " " + dest + " " + c.expect + " '" + c.password + "'");
    }
}

TEST_F(Extract, PermissionsAndTimesComeFromTheArchive) {
    const std::string dest = NewFolder("modes");
    const std::string archive = ToolDir() + "/zip-deflate.zip";
    ToolCases();
    ASSERT_EQ(EXTRACTZIPFILES(archive.c_str(), nullptr, dest.c_str(), XTRC_OVERWRITE_NEVER, 1), XTRC_OK);
    struct stat status {};
    ASSERT_EQ(stat((dest + "/run.sh").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0755u);
    EXPECT_EQ(status.st_mtime, 1704164646) << "the extended timestamp's time";
    ASSERT_EQ(lstat((dest + "/link-to-hello").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));

    // DOS time, local; and no setuid, setgid or sticky bit from an archive.
    const std::string made = ScratchDir() + "/setuid.zip";
    Shell(std::string(ARCWELL_PYTHON) + " -c \"import zipfile\n"
          "z = zipfile.ZipFile('" + made + "', 'w')\n"
          "i = zipfile.ZipInfo('tool', (2023, 5, 6, 7, 8, 10)); i.create_system = 3\n"
          "i.external_attr = 0o107755 << 16\n"
          "z.writestr(i, b'#!/bin/sh')\nz.close()\"");
    ASSERT_EQ(EXTRACTZIPFILES(made.c_str(), "tool", dest.c_str(), XTRC_OVERWRITE_NEVER, 1), XTRC_OK);
    ASSERT_EQ(stat((dest + "/tool").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0755u);
    std::tm local{};
    local.tm_year = 123, local.tm_mon = 4, local.tm_mday = 6, local.tm_hour = 7, local.tm_min = 8,
    local.tm_sec = 10, local.tm_isdst = -1;
    EXPECT_EQ(status.st_mtime, std::mktime(&local));
}

// The archive's mode stands whole under a tighter umask, and the umask is left as it was.
TEST_F(Extract, AnArchivesModeStandsUnderATightUmask) {
    const std::string dest = NewFolder("umask");
    const std::string made = ScratchDir() + "/mode.zip";
    Shell(std::string(ARCWELL_PYTHON) + " -c \"import zipfile\n"
          "z = zipfile.ZipFile('" + made + "', 'w')\n"
          "i = zipfile.ZipInfo('notes.txt'); i.create_system = 3\n"
          "i.external_attr = 0o100644 << 16\n"
          "z.writestr(i, b'text')\nz.close()\"");
    const mode_t before = umask(077);
    const std::int32_t code = EXTRACTZIPFILES(made.c_str(), nullptr, dest.c_str(), XTRC_OVERWRITE_NEVER, 1);
    EXPECT_EQ(umask(before), 077u);
    ASSERT_EQ(code, XTRC_OK);
    struct stat status {};
    ASSERT_EQ(stat((dest + "/notes.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644u);
}

// Each hostile archive is extracted into a/b/dest, beside a folder outside and with a link
// already in the destination pointing to it: nothing may appear but inside dest, no temporary
// file stays, and nothing that the archive means to escape is written.
TEST_F(Extract, HostileArchivesWriteNothingOutsideAndAnswerTheirCodes) {
    ASSERT_GE(HostileCases().size(), 15u);
    for (const ExtractCase& c : HostileCases()) {
        SCOPED_TRACE(c.name);
        const std::string root = NewFolder("hostile-" + c.name);
        const std::string dest = root + "/a/b/dest";
        fs::create_directories(dest);
        fs::create_directories(root + "/outside");
        fs::create_directory_symlink("../../../outside", dest + "/pre");
        ScriptedHost host;
        host.passwords = {c.password, c.password, c.password};
        const std::string& archive = c.path;
        EXPECT_EQ(EXTRACTZIPFILES(archive.c_str(), nullptr, dest.c_str(), XTRC_OVERWRITE_ALWAYS, 1),
                  std::stoi(c.expect));
        for (const std::string& path : Walk(root)) {
            const bool inside = path == "a" || path == "a/b" || path.starts_with("a/b/dest") ||
                                path == "outside";
            EXPECT_TRUE(inside) << path;
            EXPECT_EQ(path.find(".arcwell-"), std::string::npos) << path;
        }
        EXPECT_FALSE(fs::exists("/tmp/arcwell-absolute.txt"));
        for (const std::string& path : Walk(dest)) {
            if (!fs::is_regular_file(fs::symlink_status(dest + "/" + path))) continue;
            const std::string data = ReadFile(dest + "/" + path);
            EXPECT_NE(data, "escaped") << path;
        }
    }
}

TEST_F(Extract, APathThroughALinkAlreadyInTheDestinationIsRefused) {
    const std::string root = NewFolder("pre-link");
    fs::create_directories(root + "/outside");
    fs::create_directories(root + "/dest");
    fs::create_directory_symlink("../outside", root + "/dest/dir");
    const std::string archive = ToolDir() + "/python-deflate.zip";
    ToolCases();
    EXPECT_EQ(EXTRACTZIPFILES(archive.c_str(), "dir/", (root + "/dest").c_str(), XTRC_OVERWRITE_ALWAYS, 1),
              XTRC_ERR_LINK_IN_PATH);
    EXPECT_TRUE(fs::is_empty(root + "/outside"));
}

TEST_F(Extract, WrongOrMissingPasswordsWriteNothing) {
    const std::string archive = ToolDir() + "/7z-aes256.zip";
    ToolCases();
    {
        // The person gives none: asked once for the whole call.
        ScriptedHost host;
        const std::string dest = NewFolder("no-password");
        EXPECT_EQ(EXTRACTZIPFILES(archive.c_str(), nullptr, dest.c_str(), XTRC_OVERWRITE_NEVER, 1),
                  XTRC_ERR_NO_PASSWORD);
        EXPECT_EQ(host.password_entries.size(), 1u);
        for (const std::string& path : Walk(dest)) EXPECT_TRUE(fs::is_directory(dest + "/" + path)) << path;
    }
    {
        ScriptedHost host;
        host.passwords = {"wrong", "wrong too", "still wrong"};
        const std::string dest = NewFolder("wrong-password");
        EXPECT_EQ(EXTRACTZIPFILES(archive.c_str(), "top.txt", dest.c_str(), XTRC_OVERWRITE_NEVER, 1),
                  XTRC_ERR_BAD_PASSWORD);
        EXPECT_EQ(host.password_entries.size(), 3u);
        EXPECT_TRUE(fs::is_empty(dest));
    }
    {
        // Wrong, then right: asked twice, then kept for the archive's later calls.
        ScriptedHost host;
        host.passwords = {"wrong", "secret"};
        const std::string dest = NewFolder("second-try");
        EXPECT_EQ(EXTRACTZIPFILES(archive.c_str(), "top.txt", dest.c_str(), XTRC_OVERWRITE_NEVER, 1), XTRC_OK);
        EXPECT_EQ(EXTRACTZIPFILES(archive.c_str(), "dir/", dest.c_str(), XTRC_OVERWRITE_NEVER, 1), XTRC_OK);
        EXPECT_EQ(host.password_entries.size(), 2u);
        EXPECT_EQ(ReadFile(dest + "/top.txt"), "hello world\n");
    }
}

TEST_F(Extract, NamesSelectEntriesFoldersAndPatterns) {
    const std::string archive = ToolDir() + "/python-deflate.zip";
    ToolCases();
    struct {
        const char* name;
        int with_paths;
        std::int32_t code;
        std::vector<std::string> tree;
    } cases[] = {
        {"dir/hello.txt", 1, XTRC_OK, {"dir", "dir/hello.txt"}},
        {"dir/sub", 1, XTRC_OK, {"dir", "dir/sub", "dir/sub/big.bin", "dir/sub/empty.txt", "dir/sub/far.bin"}},
        {"dir/", 0, XTRC_OK, {"big.bin", "empty.txt", "far.bin", "hello.txt"}},
        {"empty-dir/", 1, XTRC_OK, {"empty-dir"}},
        {"*.txt", 0, XTRC_OK, {"caf\u00e9-cp437.txt", "empty.txt", "hello.txt", "top.txt", "\u00fc.txt"}},
        {"missing.txt", 1, XTRC_ERR_NO_ENTRY, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dest = NewFolder("names");
        EXPECT_EQ(EXTRACTZIPFILES(archive.c_str(), c.name, dest.c_str(), XTRC_OVERWRITE_NEVER, c.with_paths), c.code);
        EXPECT_EQ(Walk(dest), c.tree);
    }
}

// A list of names in one call: a folder and a file under it give that file once, in the
// archive's order; a name that matches nothing is reported and the others still extracted.
TEST_F(Extract, AListOfNamesExtractsTheirEntriesOnceInOneCall) {
    const std::string archive = ToolDir() + "/python-deflate.zip";
    ToolCases();
    const char* names[] = {"dir/sub/far.bin", "dir/sub", "top.txt", "missing.txt"};
    const std::string dest = NewFolder("list");
    NotificationLog log;
    UNZIPSETRECEIVINGWINDOW(log.Handle());
    EXPECT_EQ(EXTRACTZIPFILELIST(archive.c_str(), names, 4, dest.c_str(), XTRC_OVERWRITE_NEVER, 1),
              XTRC_ERR_NO_ENTRY);
    UNZIPSETRECEIVINGWINDOW(0);
    EXPECT_EQ(Walk(dest), (std::vector<std::string>{"dir", "dir/sub", "dir/sub/big.bin", "dir/sub/empty.txt",
                                                    "dir/sub/far.bin", "top.txt"}));
    std::vector<std::string> closed;
    for (const Notification& n : log.Of(WM_UNZIP_CLOSEFILE)) closed.push_back(n.text);
    std::vector<std::string> sorted = closed;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "an entry written twice";
    EXPECT_EQ(closed.size(), 4u);
    ASSERT_EQ(log.Of(WM_UNZIP_REASON).size(), 1u);
    EXPECT_EQ(log.Of(WM_UNZIP_REASON)[0].text, "missing.txt\tno entry of that name");

    const std::string unused = NewFolder("list-arguments");
    EXPECT_EQ(EXTRACTZIPFILELIST(archive.c_str(), nullptr, 1, unused.c_str(), XTRC_OVERWRITE_NEVER, 1), XTRC_ERR_ARGUMENT);
    EXPECT_EQ(EXTRACTZIPFILELIST(archive.c_str(), names, -1, unused.c_str(), XTRC_OVERWRITE_NEVER, 1), XTRC_ERR_ARGUMENT);
    EXPECT_EQ(EXTRACTZIPFILELIST(archive.c_str(), names, 0, unused.c_str(), XTRC_OVERWRITE_NEVER, 1), XTRC_ERR_NO_ENTRY);
    EXPECT_EQ(Walk(unused), std::vector<std::string>{});
}

// Each overwrite mode and answer: what the file holds after, and the mode left for later names.
TEST_F(Extract, OverwriteModesAndAnswers) {
    const std::string archive = ToolDir() + "/python-store.zip";
    ToolCases();
    struct {
        std::int32_t mode;
        bool host;
        int answer;
        bool replaced;
        std::int32_t next;
    } cases[] = {
        {XTRC_OVERWRITE_NEVER, true, 0, false, XTRC_OVERWRITE_NEVER},
        {XTRC_OVERWRITE_ALWAYS, true, 1, true, XTRC_OVERWRITE_ALWAYS},
        {XTRC_OVERWRITE_ASK, false, 0, false, XTRC_OVERWRITE_ASK},
        {XTRC_OVERWRITE_ASK, true, 0, true, XTRC_OVERWRITE_ASK},        // Yes
        {XTRC_OVERWRITE_ASK, true, 1, false, XTRC_OVERWRITE_ASK},       // No
        {XTRC_OVERWRITE_ASK, true, 2, true, XTRC_OVERWRITE_ALWAYS},     // Yes to all
        {XTRC_OVERWRITE_ASK, true, 3, false, XTRC_OVERWRITE_NEVER},     // No to all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.answer));
        const std::string dest = NewFolder("overwrite");
        std::ofstream(dest + "/top.txt") << "mine";
        std::optional<ScriptedHost> host;
        if (c.host) host.emplace().answers = {c.answer};
        EXPECT_EQ(EXTRACTZIPFILES(archive.c_str(), "top.txt", dest.c_str(), c.mode, 1), XTRC_OK);
        EXPECT_EQ(ReadFile(dest + "/top.txt"), c.replaced ? "hello world\n" : "mine");
        EXPECT_EQ(GETQUERYFLAG(), c.next);
        if (c.host && c.mode == XTRC_OVERWRITE_ASK) {
            ASSERT_EQ(host->questions.size(), 1u);
            EXPECT_NE(host->questions[0].find("top.txt"), std::string::npos);
        }
    }
}

// The question names the file on disk and both sizes and dates; Cancel keeps the file and
// stops the call, so no entry after it is written.
TEST_F(Extract, TheQuestionTellsBothFilesAndCancelStops) {
    const std::string archive = ToolDir() + "/python-store.zip";
    ToolCases();
    const std::string dest = NewFolder("cancel");
    std::ofstream(dest + "/top.txt") << "mine";
    const struct timespec when[2] = {{1700000000, 0}, {1700000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dest + "/top.txt").c_str(), when, 0), 0);
    struct tm stamp {};
    stamp.tm_year = 2024 - 1900, stamp.tm_mon = 0, stamp.tm_mday = 2, stamp.tm_hour = 3, stamp.tm_min = 4;
    stamp.tm_sec = 6, stamp.tm_isdst = -1;
    ScriptedHost host;
    host.answers = {4};
    EXPECT_EQ(EXTRACTZIPFILES(archive.c_str(), nullptr, dest.c_str(), XTRC_OVERWRITE_ASK, 1), XTRC_ERR_STOPPED);
    ASSERT_EQ(host.replace_facts.size(), 1u);
    EXPECT_EQ(host.replace_paths[0], std::make_pair(dest + "/top.txt", std::string("top.txt")));
    EXPECT_EQ(host.replace_facts[0].existing_size, 4);
    EXPECT_EQ(host.replace_facts[0].existing_time, 1700000000);
    EXPECT_EQ(host.replace_facts[0].incoming_size, 12);
    EXPECT_EQ(host.replace_facts[0].incoming_time, mktime(&stamp));
    EXPECT_EQ(host.buttons[0], (std::vector<std::string>{"Yes", "No", "Yes to all", "No to all", "Cancel"}));
    EXPECT_EQ(host.cancel_buttons[0], 4);
    EXPECT_NE(host.questions[0].find("\"" + dest + "/top.txt\""), std::string::npos) << host.questions[0];
    EXPECT_NE(host.questions[0].find("On disk: 4 bytes, "), std::string::npos) << host.questions[0];
    EXPECT_NE(host.questions[0].find("In the archive: 12 bytes, 2024-01-02 03:04:06"), std::string::npos)
        << host.questions[0];
    EXPECT_EQ(ReadFile(dest + "/top.txt"), "mine");
    EXPECT_FALSE(fs::exists(dest + "/dir/hello.txt"));  // the entry after it
}

// Streamed (bzip2), the big file reports its progress as it goes.
// The question is asked in the library's language; with language none it is not asked.
TEST_F(Extract, TheQuestionSpeaksTheLibrarysLanguage) {
    const std::string archive = ToolDir() + "/python-store.zip";
    ToolCases();
    for (std::int32_t language : {XTRC_LANG_GERMAN, XTRC_LANG_FRENCH, XTRC_LANG_NONE}) {
        SCOPED_TRACE(language);
        UNZIPSETLANGUAGE(language);
        const std::string dest = NewFolder("language");
        std::ofstream(dest + "/top.txt") << "mine";
        ScriptedHost host;
        host.answers = {0};
        EXPECT_EQ(EXTRACTZIPFILES(archive.c_str(), "top.txt", dest.c_str(), XTRC_OVERWRITE_ASK, 1), XTRC_OK);
        if (language == XTRC_LANG_NONE) {
            EXPECT_TRUE(host.questions.empty());
            EXPECT_EQ(ReadFile(dest + "/top.txt"), "mine");
        } else {
            ASSERT_EQ(host.questions.size(), 1u);
            EXPECT_NE(host.questions[0].find(language == XTRC_LANG_GERMAN ? "ersetzen" : "remplacer"),
                      std::string::npos) << host.questions[0];
        }
    }
    UNZIPSETLANGUAGE(XTRC_LANG_ENGLISH);
}

TEST_F(Extract, NotificationsOpenReportProgressAndCloseEachFile) {
    const std::string archive = ToolDir() + "/7z-bzip2.zip";
    ToolCases();
    NotificationLog log;
    UNZIPSETRECEIVINGWINDOW(log.Handle());
    const std::string dest = NewFolder("notify");
    EXPECT_EQ(EXTRACTZIPFILES(archive.c_str(), "dir/", dest.c_str(), XTRC_OVERWRITE_NEVER, 1), XTRC_OK);
    UNZIPSETRECEIVINGWINDOW(0);
    std::vector<std::string> opened;
    std::size_t most_progress = 0;
    for (std::size_t at = 0; at < log.received.size(); ++at) {
        ASSERT_EQ(log.received[at].message, static_cast<UINT>(WM_UNZIP_OPENFILE)) << at;
        const std::string file = log.received[at].text;
        opened.push_back(file);
        std::size_t progress = 0;
        for (++at; at < log.received.size() && log.received[at].message == WM_UNZIP_EXPANDING; ++at) {
            EXPECT_EQ(log.received[at].text, file);
            ++progress;
        }
        EXPECT_GE(progress, 1u) << file;
        EXPECT_LE(progress, 26u) << file;
        EXPECT_EQ(log.received[at - 1].wParam, 100u) << file;
        most_progress = std::max(most_progress, progress);
        ASSERT_LT(at, log.received.size());
        EXPECT_EQ(log.received[at].message, static_cast<UINT>(WM_UNZIP_CLOSEFILE)) << file;
        EXPECT_EQ(log.received[at].text, file);
        EXPECT_EQ(log.received[at].wParam, 1u) << file;
    }
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, (std::vector<std::string>{"dir/hello.txt", "dir/sub/big.bin", "dir/sub/empty.txt",
                                         "dir/sub/far.bin"}));
    EXPECT_GT(most_progress, 2u) << "the big file reports as it goes";
}

TEST_F(Extract, AFailedEntryClosesNotOKWithItsReasonAndLeavesNoFile) {
    NotificationLog log;
    UNZIPSETRECEIVINGWINDOW(log.Handle());
    HostileCases();
    const std::string dest = NewFolder("failed");
    const std::string archive = HostileDir() + "/corrupt-deflated.zip";
    EXPECT_EQ(EXTRACTZIPFILES(archive.c_str(), nullptr, dest.c_str(), XTRC_OVERWRITE_NEVER, 1), XTRC_ERR_CORRUPT);
    const std::string unknown = HostileDir() + "/wavpack.zip";
    EXPECT_EQ(EXTRACTZIPFILES(unknown.c_str(), nullptr, dest.c_str(), XTRC_OVERWRITE_NEVER, 1), XTRC_ERR_METHOD);
    UNZIPSETRECEIVINGWINDOW(0);
    ASSERT_EQ(log.Of(WM_UNZIP_CLOSEFILE).size(), 1u);
    EXPECT_EQ(log.Of(WM_UNZIP_CLOSEFILE)[0].wParam, 0u);
    const auto reasons = log.Of(WM_UNZIP_REASON);
    ASSERT_EQ(reasons.size(), 2u);
    EXPECT_EQ(reasons[0].wParam, static_cast<WPARAM>(XTRC_ERR_CORRUPT));
    EXPECT_EQ(reasons[0].text, "file.txt\tthe compressed data are damaged");
    EXPECT_EQ(reasons[1].text, "f.txt\tunsupported compression method: WavPack (97)");
    EXPECT_TRUE(fs::is_empty(dest));
}

TEST_F(Extract, AWindowAnsweringNonZeroStopsTheCall) {
    NotificationLog log;
    log.answer = [](UINT message, WPARAM) -> LRESULT { return message == WM_UNZIP_OPENFILE; };
    UNZIPSETRECEIVINGWINDOW(log.Handle());
    const std::string archive = ToolDir() + "/python-deflate.zip";
    ToolCases();
    const std::string dest = NewFolder("stopped");
    EXPECT_EQ(EXTRACTZIPFILES(archive.c_str(), "dir/", dest.c_str(), XTRC_OVERWRITE_NEVER, 1), XTRC_ERR_STOPPED);
    UNZIPSETRECEIVINGWINDOW(0);
    EXPECT_EQ(log.Of(WM_UNZIP_OPENFILE).size(), 1u);
    EXPECT_EQ(Walk(dest), std::vector<std::string>{"dir"});
}

TEST_F(Testing, EachEntryIsReportedAndADamagedOneFails) {
    NotificationLog log;
    UNZIPSETRECEIVINGWINDOW(log.Handle());
    const std::string good = ToolDir() + "/zip-deflate.zip";
    ToolCases();
    EXPECT_EQ(TESTZIPFILES(good.c_str(), nullptr), XTRC_OK);
    EXPECT_EQ(COUNTFILEINZIP(good.c_str()), static_cast<std::int32_t>(log.Of(WM_UNZIP_TEST).size()));
    for (const Notification& n : log.received) EXPECT_EQ(n.wParam, 1u) << n.text;
    log.received.clear();
    HostileCases();
    const std::string bad = HostileDir() + "/corrupt-stored.zip";
    EXPECT_EQ(TESTZIPFILES(bad.c_str(), nullptr), XTRC_ERR_CRC);
    UNZIPSETRECEIVINGWINDOW(0);
    ASSERT_EQ(log.Of(WM_UNZIP_TEST).size(), 1u);
    EXPECT_EQ(log.Of(WM_UNZIP_TEST)[0].wParam, 0u);
    EXPECT_EQ(TESTZIPFILES(good.c_str(), "missing"), XTRC_ERR_NO_ENTRY);
}

TEST_F(View, TheEntryIsHandedOverFromAPrivateFolder) {
    const std::string archive = ToolDir() + "/python-deflate.zip";
    ToolCases();
    EXPECT_EQ(VIEWFILEFROMZIP(archive.c_str(), "dir/hello.txt", 1), 0) << "no host opens it";
    ScriptedHost host;
    ASSERT_EQ(VIEWFILEFROMZIP(archive.c_str(), "dir/hello.txt", 1), 1);
    ASSERT_EQ(host.opened.size(), 1u);
    const std::string file = host.opened[0];
    EXPECT_EQ(fs::path(file).filename(), "hello.txt");
    EXPECT_EQ(ReadFile(file), "hello from a folder\n");
    struct stat status {};
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0400u) << "read-only when Flag is set";
    ASSERT_EQ(stat(fs::path(file).parent_path().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    ASSERT_EQ(VIEWFILEFROMZIP(archive.c_str(), "top.txt", 0), 1);
    ASSERT_EQ(stat(host.opened[1].c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0200, 0200u);
    EXPECT_NE(fs::path(host.opened[1]).parent_path(), fs::path(file).parent_path());
    EXPECT_EQ(VIEWFILEFROMZIP(archive.c_str(), "dir/", 1), 0) << "a folder is no file to view";
}

// A program that views an entry and ends: its private folder goes with the library.
TEST_F(View, ThePrivateFoldersAreRemovedWhenTheLibraryUnloads) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an instrumented library cannot be loaded into an uninstrumented Python";
#endif
    const std::string archive = ToolDir() + "/python-deflate.zip";
    ToolCases();
    const std::string tmp = ScratchDir() + "/view-tmp";
    fs::create_directories(tmp);
    const std::string seen = Shell("TMPDIR=" + tmp + " " + ARCWELL_PYTHON + " -c \"import ctypes, os\n"
                                   "lib = ctypes.CDLL('" ARCWELL_BINARY_DIR "/lib/libxtrclib.so')\n"
                                   "lib.VIEWFILEFROMZIP(b'" + archive + "', b'top.txt', 1)\n"
                                   "print(len(os.listdir('" + tmp + "')))\"");
    EXPECT_EQ(seen, "1\n") << "the folder stands while the library is loaded";
    EXPECT_TRUE(fs::is_empty(tmp));
}

}  // namespace

// What one extraction of many files gave: its code, its messages in order, the tree written.
struct ManyRun {
    std::int32_t code = 0;
    std::vector<Notification> messages;
    std::map<std::string, std::string> tree;  // path to bytes, "dir" for a folder
    std::map<std::string, unsigned> modes;     // path to permission bits
};

// Extracts every entry of archive with threads threads; a window answering non-zero to the
// stop_at-th open (0: never) stops the call. With premade, the folders d00 to d19 are in the
// destination before, so that the extraction did not make them.
ManyRun ExtractWith(const std::string& archive, const char* threads, std::size_t stop_at,
                    std::int32_t mode = XTRC_OVERWRITE_ALWAYS, bool premade = false) {
    ManyRun run;
    std::size_t opened = 0;
    NotificationLog log;
    log.answer = [&](UINT message, WPARAM) -> LRESULT { return message == WM_UNZIP_OPENFILE && ++opened == stop_at; };
    UNZIPSETRECEIVINGWINDOW(log.Handle());
    setenv("ARCWELL_THREADS", threads, 1);
    const std::string dest = NewFolder(std::string("many-") + threads);
    for (int d = 0; premade && d < 20; ++d) fs::create_directory(dest + "/d" + std::to_string(100 + d).substr(1));
    run.code = EXTRACTZIPFILES(archive.c_str(), nullptr, dest.c_str(), mode, 1);
    unsetenv("ARCWELL_THREADS");
    UNZIPSETRECEIVINGWINDOW(0);
    run.messages = log.received;
    for (const std::string& path : Walk(dest)) {
        std::ifstream in(dest + "/" + path, std::ios::binary);
        run.tree[path] = fs::is_directory(dest + "/" + path)
                             ? "dir" : std::string(std::istreambuf_iterator<char>(in), {});
        struct stat status {};
        if (lstat((dest + "/" + path).c_str(), &status) == 0) run.modes[path] = status.st_mode & 07777;
    }
    return run;
}

TEST_F(Extract, ManyFilesOnManyThreadsGiveWhatOneThreadGives) {
    const std::string archive = ScratchDir() + "/many.zip";
    Shell(kCases + "many " + archive);
    for (std::size_t stop_at : {0, 1, 57, 300}) {
        const ManyRun one = ExtractWith(archive, "1", stop_at);
        const ManyRun many = ExtractWith(archive, "8", stop_at);
        EXPECT_EQ(many.code, one.code) << stop_at;
        EXPECT_EQ(many.tree, one.tree) << stop_at;
        ASSERT_EQ(many.messages.size(), one.messages.size()) << stop_at;
        for (std::size_t i = 0; i < one.messages.size(); ++i) {
            EXPECT_EQ(many.messages[i].message, one.messages[i].message) << stop_at << " " << i;
            EXPECT_EQ(many.messages[i].wParam, one.messages[i].wParam) << stop_at << " " << i;
            EXPECT_EQ(many.messages[i].text, one.messages[i].text) << stop_at << " " << i;
        }
        if (stop_at == 0) {
            EXPECT_NE(one.code, XTRC_OK);
            EXPECT_EQ(one.tree.count("d10/f150.txt"), 0u) << "the damaged entry leaves no file";
            EXPECT_EQ(one.tree.at("d05/f005.txt"), "the second of a name given twice\n");
            EXPECT_EQ(one.tree.count("plain/inside.txt"), 0u);
            EXPECT_EQ(one.tree.size(), 20u + 400u);  // 401 paths, the damaged one missing
        } else if (stop_at < 150) {  // before the damaged entry, whose failure comes first
            EXPECT_EQ(one.code, XTRC_ERR_STOPPED);
        }
    }
}

// Files in folders the extraction made are made in place or linked in; in folders that were
// there, always linked in after a check of the name. Either way, with a name given twice,
// the tree and messages are those of one thread, whichever the overwrite mode.
TEST_F(Extract, NewAndExistingFoldersGiveWhatOneThreadGives) {
    const std::string archive = ScratchDir() + "/many.zip";
    Shell(kCases + "many " + archive);
    for (std::int32_t mode : {XTRC_OVERWRITE_NEVER, XTRC_OVERWRITE_ALWAYS})
        for (bool premade : {false, true}) {
            SCOPED_TRACE(std::to_string(mode) + (premade ? " existing folders" : " new folders"));
            const ManyRun one = ExtractWith(archive, "1", 0, mode, premade);
            const ManyRun many = ExtractWith(archive, "8", 0, mode, premade);
            EXPECT_EQ(many.code, one.code);
            EXPECT_EQ(many.tree, one.tree);
            ASSERT_EQ(many.messages.size(), one.messages.size());
            for (std::size_t i = 0; i < one.messages.size(); ++i) {
                EXPECT_EQ(many.messages[i].message, one.messages[i].message) << i;
                EXPECT_EQ(many.messages[i].text, one.messages[i].text) << i;
            }
            EXPECT_EQ(one.tree.at("d05/f005.txt") == "the second of a name given twice\n",
                      mode == XTRC_OVERWRITE_ALWAYS);
        }
}

// The destination keeps at most 256 folders open; here each file goes to another of 375
// folders than the one before, so that folders are let go while other threads may still be
// writing in them. Many threads must still give the files, modes and messages of one.
TEST_F(Extract, MoreFoldersThanAreKeptOpenGiveWhatOneThreadGives) {
    const std::string archive = ScratchDir() + "/folders.zip";
    Shell(kCases + "folders " + archive);
    const ManyRun one = ExtractWith(archive, "1", 0);
    const ManyRun many = ExtractWith(archive, "8", 0);
    EXPECT_EQ(one.code, XTRC_OK);
    EXPECT_EQ(many.code, XTRC_OK);
    EXPECT_EQ(one.tree.size(), 375u + 600u);
    EXPECT_EQ(one.modes.at("f028/file004.txt"), 0755u);
    EXPECT_EQ(one.modes.at("f021"), 0750u) << "a folder's own entry gives its mode";
    std::vector<std::string> differing;  // paths whose bytes or mode differ, or missing
    for (const auto& [path, bytes] : one.tree)
        if (!many.tree.contains(path) || many.tree.at(path) != bytes || many.modes.at(path) != one.modes.at(path))
            differing.push_back(path);
    EXPECT_EQ(differing, std::vector<std::string>{});
    EXPECT_EQ(many.tree.size(), one.tree.size());
    const auto progress = [](const ManyRun& run) {
        return std::count_if(run.messages.begin(), run.messages.end(),
                             [](const Notification& n) { return n.message == WM_UNZIP_EXPANDING; });
    };
    EXPECT_GE(progress(one), 600);
    EXPECT_EQ(progress(many), progress(one));
    ASSERT_EQ(many.messages.size(), one.messages.size());
    for (std::size_t i = 0; i < one.messages.size(); ++i) {
        EXPECT_EQ(many.messages[i].message, one.messages[i].message) << i;
        EXPECT_EQ(many.messages[i].wParam, one.messages[i].wParam) << i;
        EXPECT_EQ(many.messages[i].text, one.messages[i].text) << i;
    }
}

// Entries whose central records come in another order than their data, of sizes about what
// the planning takes whole at a header and past its window, some with a local extra field
// longer than foretold: every file whole, on one thread and on many.
TEST_F(Extract, EntriesOutOfTheFilesOrderComeOutWhole) {
    const std::string archive = ScratchDir() + "/scattered.zip";
    Shell(kCases + "scattered " + archive);
    for (const char* threads : {"1", "8"}) {
        SCOPED_TRACE(threads);
        setenv("ARCWELL_THREADS", threads, 1);
        const std::string dest = NewFolder(std::string("scattered-") + threads);
        EXPECT_EQ(EXTRACTZIPFILES(archive.c_str(), nullptr, dest.c_str(), XTRC_OVERWRITE_NEVER, 1), XTRC_OK);
        unsetenv("ARCWELL_THREADS");
        EXPECT_EQ(TESTZIPFILES(archive.c_str(), nullptr), XTRC_OK);
        Shell(kCases + "compare " + archive + " " + dest + " python ''");
    }
}

// A large deflated entry goes through the mapped output: whole with its progress, and
// refused, leaving nothing, when damaged or inflating past its declared size.
TEST_F(Extract, ALargeEntryIsWholeOrRefusedLeavingNothing) {
    const std::string dir = ScratchDir() + "/large";
    fs::create_directories(dir);
    const std::uint32_t crc = static_cast<std::uint32_t>(std::stoul(Shell(kCases + "large " + dir)));
    const struct { const char* archive; std::int32_t code; } cases[] = {
        {"large.zip", XTRC_OK}, {"large-damaged.zip", XTRC_ERR_SIZE}, {"large-past.zip", XTRC_ERR_SIZE}};
    for (const auto& c : cases) {
        NotificationLog log;
        UNZIPSETRECEIVINGWINDOW(log.Handle());
        const std::string dest = NewFolder("large");
        EXPECT_EQ(EXTRACTZIPFILES((dir + "/" + c.archive).c_str(), nullptr, dest.c_str(), XTRC_OVERWRITE_NEVER, 1), c.code)
            << c.archive;
        UNZIPSETRECEIVINGWINDOW(0);
        if (c.code != XTRC_OK) {
            EXPECT_TRUE(fs::is_empty(dest)) << c.archive;
            continue;
        }
        ASSERT_EQ(fs::file_size(dest + "/large.bin"), 40u << 20);
        const std::string written = Shell(std::string(ARCWELL_PYTHON) +
            " -c 'import sys, zlib; print(zlib.crc32(open(sys.argv[1], \"rb\").read()))' " + dest + "/large.bin");
        EXPECT_EQ(std::stoul(written), crc);
        const auto progress = log.Of(WM_UNZIP_EXPANDING);
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.back().wParam, 100u);
        for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i].wParam, progress[i - 1].wParam);
    }
}

// Another process cutting the archive short while a large entry inflates from its mapping
// makes a read error, as streaming would, where touching a page past the new end would kill
// the process; nothing is left at the destination.
TEST_F(Extract, AnArchiveCutShortWhileALargeEntryInflatesIsAReadError) {
    const std::string archive = ScratchDir() + "/cut.zip";
    Shell(kCases + "cut " + archive);
    const std::string dest = NewFolder("cut");
    bool cut = false;
    const HWND window = AllocateHWnd([&](UINT message, WPARAM, LPARAM) -> LRESULT {
        if (message == WM_UNZIP_EXPANDING && !cut) cut = truncate(archive.c_str(), 4096) == 0;
        return 0;
    });
    UNZIPSETRECEIVINGWINDOW(window);
    EXPECT_EQ(EXTRACTZIPFILES(archive.c_str(), nullptr, dest.c_str(), XTRC_OVERWRITE_NEVER, 1), XTRC_ERR_READ);
    UNZIPSETRECEIVINGWINDOW(0);
    DeallocateHWnd(window);
    EXPECT_TRUE(cut);
    EXPECT_TRUE(fs::is_empty(dest));
}
