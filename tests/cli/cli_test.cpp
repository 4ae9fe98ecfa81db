// arcwell-cli as a user runs it: over every archive that the independent tools make, over
// files that are no good archive, and with wrong usage.
#include "xtrclib.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Result {
    int status = -1;  // exit status, or -1 when the program did not exit normally
    std::string out;
    std::string err;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> ReadLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::istringstream text(ReadFile(path));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

// Runs arcwell-cli with the arguments, its output and errors gathered in files of folder
// (its output in output when one is given).
Result RunCli(const std::vector<std::string>& arguments, const fs::path& folder, fs::path output = {}) {
    const fs::path out = output.empty() ? folder / "cli.out" : output, err = folder / "cli.err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> all{ARCWELL_CLI};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    Result result;
    int spawned = posix_spawn(&pid, ARCWELL_CLI, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0);
    if (spawned != 0) return result;
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    if (output.empty()) result.out = ReadFile(out);
    result.err = ReadFile(err);
    return result;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The archives of tests/fixtures/make_archives.py and their expectations, made once per
// test program run in a folder of its own.
class CliArchives : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = fs::temp_directory_path() / ("arcwell-cli-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        const std::string python = ARCWELL_PYTHON;
        const std::string source = ARCWELL_SOURCE_DIR;
        std::string make = python + " " + source + "/tests/fixtures/make_archives.py " + folder_.string() +
                           " > " + (folder_ / "make.log").string() + " 2>&1";
        ASSERT_EQ(std::system(make.c_str()), 0) << ReadFile(folder_ / "make.log");
        std::string expect = python + " " + source + "/tests/cli/expectations.py " + folder_.string();
        ASSERT_EQ(std::system(expect.c_str()), 0);
    }
    static void TearDownTestSuite() { fs::remove_all(folder_); }

    static fs::path Expected(const std::string& name) { return folder_ / "expected" / name; }
    static std::vector<std::string> Archives() { return ReadLines(Expected("archives.txt")); }

    static fs::path folder_;
};

fs::path CliArchives::folder_;

TEST_F(CliArchives, ListPrintsEveryEntryPathInTheArchivesOrder) {
    const std::vector<std::string> archives = Archives();
    ASSERT_GE(archives.size(), 20u);
    for (const std::string& archive : archives) {
        SCOPED_TRACE(archive);
        Result result = RunCli({"list", (folder_ / archive).string()}, folder_);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, ReadFile(Expected(archive + ".paths")));
    }
}

TEST_F(CliArchives, LongListingPrintsTheRowsThatZipfilesDataGive) {
    int compared = 0;
    for (const std::string& archive : Archives()) {
        if (!fs::exists(Expected(archive + ".rows"))) continue;  // encrypted entries
        SCOPED_TRACE(archive);
        Result result = RunCli({"list", "-l", (folder_ / archive).string()}, folder_);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, ReadFile(Expected(archive + ".rows")));
        ++compared;
    }
    EXPECT_GE(compared, 10);
}

TEST_F(CliArchives, FilesThatAreNoGoodArchiveFailWithTheLibrarysReason) {
    const std::vector<std::string> bad = ReadLines(Expected("bad.txt"));
    ASSERT_FALSE(bad.empty());
    for (const std::string& line : bad) {
        SCOPED_TRACE(line);
        const std::string file = line.substr(0, line.find('\t'));
        const int code = std::stoi(line.substr(line.find('\t') + 1));
        const std::string path = (folder_ / file).string();
        for (auto options : {std::vector<std::string>{"list", path}, std::vector<std::string>{"list", "-l", path}}) {
            Result result = RunCli(options, folder_);
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(result.err, "arcwell-cli: " + path + ": " + xtrc_error_text(code) + "\n");
        }
    }
}

TEST_F(CliArchives, AListingThatCannotBeWrittenFails) {
    const std::string path = (folder_ / "python-plain.zip").string();
    Result result = RunCli({"list", path}, folder_, "/dev/full");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "arcwell-cli: " + path + ": cannot write the listing\n");
}

class CliUsage : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("arcwell-cli-usage-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

TEST_F(CliUsage, WrongUsagePrintsTheUsageOnStandardErrorAndExits2) {
    const std::vector<std::vector<std::string>> wrong = {
        {}, {"list"}, {"list", "-l"}, {"list", "a.zip", "b.zip"}, {"list", "-x", "a.zip"},
        {"show", "a.zip"}, {"a.zip"},
    };
    for (const auto& arguments : wrong) {
        SCOPED_TRACE(Lines(arguments));
        Result result = RunCli(arguments, folder_);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.rfind("usage: arcwell-cli list [-l] ARCHIVE\n", 0), 0u) << result.err;
    }
}

TEST_F(CliUsage, HelpPrintsTheUsageOnStandardOutput) {
    for (const auto& arguments : {std::vector<std::string>{"--help"}, std::vector<std::string>{"list", "--help"}}) {
        Result result = RunCli(arguments, folder_);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out.rfind("usage: arcwell-cli list [-l] ARCHIVE\n", 0), 0u) << result.out;
    }
}

TEST_F(CliUsage, AnArchiveNamedLikeAnOptionIsListedAfterDoubleDash) {
    for (const char* name : {"-l", "--help"}) {
        Result result = RunCli({"list", "--", name}, folder_);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, std::string("arcwell-cli: ") + name + ": " + xtrc_error_text(XTRC_ERR_NOT_FOUND) + "\n");
    }
}

}  // namespace
