// arcwell-cli interrupted and run side by side: a change killed at any moment, or stopped by
// a signal, never costs the archive an entry; two changes at once never lose one's entries;
// and the change reaches the disk in an order that a power failure cannot tear.
#include "cli_run.h"
#include "support/files.h"
#include "support/run.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

using testsupport::ReadFile;
using testsupport::RunResult;
using testsupport::WriteFile;

// arcwell-cli running in the background in folder, its standard error to the file err.
class Child : public clitest::CliProcess {
public:
    Child(const fs::path& folder, const std::vector<std::string>& arguments, const fs::path& err,
          const char* lockWait = nullptr)
        : CliProcess(arguments, {.folder = folder,
                                 .output = "/dev/null",
                                 .errors = err,
                                 .environment = lockWait ? std::vector<std::string>{std::string("ARCWELL_LOCK_WAIT_MS=") + lockWait}
                                                         : std::vector<std::string>{}}) {}
};

class Interrupted : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir / "old");
        for (int i = 0; i < 99; ++i) WriteFile(dir / "old" / ("f" + std::to_string(i)), "entry " + std::to_string(i));
        testsupport::Shell("cd '" + dir.string() + "' && zip -qr base.zip old");
        fs::copy_file(dir / "base.zip", archive);
        std::string big(kBig, '\0');
        std::mt19937_64 random(7);
        for (std::size_t i = 0; i + 8 <= big.size(); i += 8) {
            std::uint64_t v = random();
            std::memcpy(&big[i], &v, 8);
        }
        WriteFile(dir / "big.bin", big);
    }
    RunResult Cli(const std::vector<std::string>& arguments) { return clitest::Cli(arguments, {.folder = dir}); }
    std::vector<std::string> Listed() { return testsupport::Lines(Cli({"list", "a.zip"}).out); }
    // The hidden files in the archive's folder: what a change leaves beside the archive.
    std::vector<std::string> Others() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            if (std::string name = e.path().filename(); name[0] == '.') names.push_back(name);
        return names;
    }
    void ExpectUnzipPasses() {
        RunResult r = testsupport::Run({"unzip", "-tq", archive.string()});
        EXPECT_EQ(r.status, 0) << r.out << r.err;
    }
    // Waits until the add has begun to write over the old directory (its journal is there).
    void AwaitJournal() {
        for (int i = 0; i < 5000 && !fs::exists(dir / ".a.zip.arcwell-journal"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    static constexpr std::size_t kBig = 48u << 20;
    testsupport::TempDir scratch;
    const fs::path dir = scratch.path();
    const fs::path archive = dir / "a.zip";
};

TEST_F(Interrupted, AKillAtAnyMomentOfAnAddLeavesEveryEntryReadable) {
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(Cli({"add", "a.zip", "big.bin"}).status, 0);
    const auto whole = std::chrono::steady_clock::now() - start;
    std::mt19937 random(11);
    for (int trial = 0; trial < 20; ++trial) {
        SCOPED_TRACE(trial);
        fs::copy_file(dir / "base.zip", archive, fs::copy_options::overwrite_existing);
        Child add(dir, {"add", "a.zip", "big.bin"}, dir / "err");
        std::this_thread::sleep_for(whole * std::uniform_real_distribution<double>(0, 1.1)(random));
        add.Signal(SIGKILL);
        add.Wait();
        // The next call of either library puts the archive back first: listing is the first
        // here. A kill after the new end record was written finds the add complete.
        std::vector<std::string> listed = Listed();
        ASSERT_TRUE(listed.size() == 100 || (listed.size() == 101 && listed.back() == "big.bin")) << listed.size();
        ExpectUnzipPasses();
        if (listed.size() == 100) {
            EXPECT_EQ(ReadFile(archive), ReadFile(dir / "base.zip"));
        }
        EXPECT_EQ(Others(), std::vector<std::string>{});
    }
}

TEST_F(Interrupted, AStopSignalPutsTheArchiveBackAtOnce) {
    const std::string before = ReadFile(archive);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        Child add(dir, {"add", "a.zip", "big.bin"}, dir / "err");
        AwaitJournal();
        add.Signal(signal);
        EXPECT_EQ(add.Wait(), 128 + signal);
        EXPECT_EQ(ReadFile(archive), before);  // no call of ours between: the file itself is whole
        EXPECT_EQ(Others(), std::vector<std::string>{});
        ExpectUnzipPasses();
    }
}

TEST_F(Interrupted, AKilledChangeLeavesNoHalfFileAndTheNextOneClearsWhatItLeft) {
    // A new archive is made under a temporary name: killed, nothing stands under the name.
    Child create(dir, {"add", "new.zip", "big.bin"}, dir / "err");
    for (int i = 0; i < 5000 && Others().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    create.Signal(SIGKILL);
    ASSERT_EQ(create.Wait(), -SIGKILL);
    EXPECT_FALSE(fs::exists(dir / "new.zip"));
    std::vector<std::string> left = Others();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(std::regex_match(left[0], std::regex(R"(\.new\.zip\.arcwell-[A-Za-z0-9]{6})"))) << left[0];
    // What a killed delete of a.zip left beside it (an unlocked file of the pattern) goes with
    // the next change of a.zip; one of another archive stays.
    WriteFile(dir / ".a.zip.arcwell-Xy12Z9", std::string(1000, 'x'));
    RunResult r = Cli({"delete", "a.zip", "old/f1"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Others(), left);
    EXPECT_EQ(Listed().size(), 99u);
    // An extraction killed leaves its temporary file; the next extraction there removes it.
    fs::create_directories(dir / "out");
    WriteFile(dir / "out" / ".arcwell-999999999-0.tmp", "left by a process that is gone");
    WriteFile(dir / "out" / (".arcwell-" + std::to_string(getppid()) + "-0.tmp"), "a live process's");
    r = Cli({"extract", "a.zip", "out", "old/f2"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(fs::exists(dir / "out" / ".arcwell-999999999-0.tmp"));
    EXPECT_TRUE(fs::exists(dir / "out" / (".arcwell-" + std::to_string(getppid()) + "-0.tmp")));
}

TEST_F(Interrupted, ChangesAtOnceKeepTheEntriesOfEachThatSucceeded) {
    for (const char* side : {"one", "two"}) {
        fs::create_directories(dir / side);
        for (int i = 0; i < 200; ++i) WriteFile(dir / side / (std::to_string(i) + ".txt"), std::string(500 + i, side[0]));
    }
    for (int trial = 0; trial < 10; ++trial) {
        SCOPED_TRACE(trial);
        // Both adds begin a new archive, or add to one from which a delete (which renames a
        // new file over it) removes an entry meanwhile.
        const bool existing = trial % 2 == 0;
        if (existing) fs::copy_file(dir / "base.zip", archive, fs::copy_options::overwrite_existing);
        else fs::remove(archive);
        Child one(dir, {"add", "-r", "a.zip", "one"}, dir / "err1");
        std::optional<Child> removing;
        if (existing) removing.emplace(dir, std::vector<std::string>{"delete", "a.zip", "old/f1"}, dir / "err3");
        Child two(dir, {"add", "-r", "a.zip", "two"}, dir / "err2");
        const int statuses[] = {one.Wait(), two.Wait()};
        if (removing) {
            EXPECT_EQ(removing->Wait(), 0) << ReadFile(dir / "err3");
        }
        std::string listed = Cli({"list", "a.zip"}).out;
        if (existing) {
            EXPECT_EQ(listed.find("old/f1\n"), std::string::npos);
        }
        for (int k = 0; k < 2; ++k) {
            const std::string side = k == 0 ? "one" : "two";
            // Each waits for the other (and a new archive made meanwhile is added to).
            EXPECT_EQ(statuses[k], 0) << ReadFile(dir / ("err" + std::to_string(k + 1)));
            if (statuses[k] != 0) continue;
            for (int i = 0; i < 200; ++i)
                ASSERT_NE(listed.find(side + "/" + std::to_string(i) + ".txt\n"), std::string::npos) << side << i;
        }
        ExpectUnzipPasses();
    }
}

TEST_F(Interrupted, AHeldArchiveIsInUseForWritersAndAnExclusiveHoldForReaders) {
    const std::string before = ReadFile(archive);
    WriteFile(dir / "small.txt", "small");
    for (bool exclusive : {false, true}) {
        SCOPED_TRACE(exclusive ? "held exclusively" : "held shared");
        int fd = open(archive.c_str(), O_RDWR);
        struct flock lock {};
        lock.l_type = exclusive ? F_WRLCK : F_RDLCK;
        ASSERT_EQ(fcntl(fd, F_OFD_SETLK, &lock), 0);
        struct Case {
            std::vector<std::string> arguments;
            bool refused;
        } cases[] = {
            {{"add", "a.zip", "small.txt"}, true},
            {{"delete", "a.zip", "old/f3"}, true},
            {{"fix", "a.zip"}, true},
            {{"list", "a.zip"}, exclusive},
            {{"test", "a.zip"}, exclusive},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.arguments[0]);
            Child run(dir, c.arguments, dir / "err", "200");
            const int status = run.Wait();
            if (!c.refused) {
                EXPECT_EQ(status, 0) << ReadFile(dir / "err");
                continue;
            }
            EXPECT_EQ(status, 1);
            EXPECT_NE(ReadFile(dir / "err").find("the archive is in use"), std::string::npos) << ReadFile(dir / "err");
        }
        close(fd);
        EXPECT_EQ(ReadFile(archive), before);
    }
}

// The system calls a change makes, one line each, as strace gives them.
std::vector<std::string> Traced(const fs::path& folder, const std::vector<std::string>& arguments) {
    std::vector<std::string> strace{"strace", "-f", "-qq", "-o", (folder / "trace").string(), "-e",
                                    "trace=openat,pwrite64,pwritev,write,fsync,fdatasync,rename,renameat2,unlink,close"};
    // LeakSanitizer cannot run under ptrace: off for the traced program of a sanitizer build.
    const char* asan = std::getenv("ASAN_OPTIONS");
    strace.insert(strace.begin() + 1, {"-E", std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":detect_leaks=0"});
    RunResult r = clitest::Cli(arguments, {.folder = folder, .prefix = strace});
    EXPECT_EQ(r.status, 0) << r.err;
    return testsupport::Lines(ReadFile(folder / "trace"));
}

// The index of the first line at or after from that matches pattern, or lines.size().
std::size_t Find(const std::vector<std::string>& lines, const std::string& pattern, std::size_t from = 0) {
    const std::regex re(pattern);
    for (std::size_t i = from; i < lines.size(); ++i)
        if (std::regex_search(lines[i], re)) return i;
    return lines.size();
}

TEST_F(Interrupted, ChangesReachTheDiskInAnOrderAPowerFailureCannotTear) {
    WriteFile(dir / "small.txt", "small");
    {
        SCOPED_TRACE("an add");
        std::vector<std::string> t = Traced(dir, {"add", "a.zip", "small.txt"});
        std::smatch m;
        std::size_t open = Find(t, R"(openat\(AT_FDCWD, "a\.zip", O_RDWR.*= \d+)");
        ASSERT_LT(open, t.size());
        std::regex_search(t[open], m, std::regex(R"(= (\d+)$)"));
        const std::string fd = m[1];
        std::size_t journal = Find(t, R"(openat\(.*\.a\.zip\.arcwell-journal.*O_CREAT)");
        std::size_t journalSynced = Find(t, R"(fdatasync\()", journal);
        std::size_t entries = Find(t, "pwrite64\\(" + fd + R"(, "PK\\3\\4)");
        std::size_t records = Find(t, "pwritev\\(" + fd + R"(, \[\{iov_base="PK\\1\\2)");
        std::size_t synced = Find(t, "fdatasync\\(" + fd + "\\)", records);
        std::size_t removed = Find(t, R"(unlink\(.*arcwell-journal)");
        EXPECT_LT(journal, journalSynced);
        EXPECT_LT(journalSynced, entries);  // the journal is on the disk before the old directory goes
        EXPECT_LT(entries, records);
        EXPECT_LT(records, synced);
        EXPECT_LT(synced, removed);  // entries and records on the disk before the journal goes
        EXPECT_LT(Find(t, R"(fsync\()", removed), t.size());  // and the removal lasts
    }
    {
        SCOPED_TRACE("a delete");
        std::vector<std::string> t = Traced(dir, {"delete", "a.zip", "old/f5"});
        std::smatch m;
        std::size_t made = Find(t, R"(openat\(AT_FDCWD, "\.a\.zip\.arcwell-[A-Za-z0-9]{6}", .*O_CREAT.*= \d+)");
        ASSERT_LT(made, t.size());
        std::regex_search(t[made], m, std::regex(R"(= (\d+)$)"));
        std::size_t synced = Find(t, "fdatasync\\(" + std::string(m[1]) + "\\)", made);
        std::size_t exchanged = Find(t, R"(renameat2\(.*RENAME_EXCHANGE|rename\()", made);
        EXPECT_LT(synced, exchanged);  // whole on the disk before it takes the archive's name
        EXPECT_LT(Find(t, R"(fsync\()", exchanged), t.size());
    }
    EXPECT_EQ(Listed().size(), 100u);  // 100 + small.txt - old/f5
    ExpectUnzipPasses();
}

// A delete that cuts a large entry out of the archive in place, killed just before its cut or
// after it (before the file takes its new size), is completed by the next reading of the
// archive: the same bytes as the delete left alone.
TEST_F(Interrupted, ADeleteKilledInPlaceIsCompletedByTheNextReading) {
    WriteFile(dir / "tail.bin", ReadFile(dir / "big.bin").substr(0, 5u << 20));  // enough kept to cut in place
    testsupport::Shell("cd '" + dir.string() + "' && zip -q -0 a.zip big.bin tail.bin");
    const std::string before = ReadFile(archive);
    ASSERT_EQ(Cli({"delete", "a.zip", "big.bin"}).status, 0);
    const std::string deleted = ReadFile(archive);
    ASSERT_LT(deleted.size(), before.size() - kBig + 8192);
    for (const char* call : {"fallocate", "ftruncate"}) {
        SCOPED_TRACE(call);
        WriteFile(archive, before);
        RunResult r = clitest::Cli({"delete", "a.zip", "big.bin"},
                                   {.folder = dir, .prefix = {"strace", "-f", "-qq", "-o", "/dev/null", "-e",
                                                              std::string("inject=") + call + ":signal=SIGKILL:when=1"}});
        EXPECT_NE(r.status, 0);
        ASSERT_TRUE(fs::exists(dir / ".a.zip.arcwell-journal"));
        EXPECT_EQ(Listed().size(), 101u);  // old/ and its 99 files, tail.bin
        EXPECT_FALSE(fs::exists(dir / ".a.zip.arcwell-journal"));
        EXPECT_EQ(ReadFile(archive), deleted);
    }
    ExpectUnzipPasses();
}

// An extraction of many small files stopped by a signal at any moment ends with 128 + the
// signal (or whole, when it was done first), and every file it leaves is whole: those in
// flight are dropped, also the ones made in place in the folders it made.
TEST_F(Interrupted, AStopSignalDuringAnExtractionLeavesOnlyWholeFiles) {
    for (int d = 0; d < 40; ++d)
        for (int f = 0; f < 250; ++f) {
            const fs::path path = dir / "tree" / ("d" + std::to_string(d)) / ("f" + std::to_string(f));
            fs::create_directories(path.parent_path());
            WriteFile(path, std::string(100 + (d * 7 + f) % 97, static_cast<char>('a' + f % 26)) + std::to_string(d * 1000 + f));
        }
    testsupport::Shell("cd '" + dir.string() + "' && zip -qr many.zip tree");
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(Cli({"extract", "many.zip", "whole"}).status, 0);
    const auto whole = std::chrono::steady_clock::now() - start;
    std::mt19937 random(5);
    const int signals[] = {SIGINT, SIGTERM, SIGHUP};
    for (int trial = 0; trial < 9; ++trial) {
        const int signal = signals[trial % 3];
        SCOPED_TRACE(std::to_string(trial) + " " + strsignal(signal));
        const fs::path out = dir / ("out" + std::to_string(trial));
        Child extract(dir, {"extract", "many.zip", out.string()}, dir / "err");
        // Once the destination is there the handlers are: a signal before would kill.
        for (int i = 0; i < 5000 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(whole * std::uniform_real_distribution<double>(0, 1.0)(random));
        extract.Signal(signal);
        const int status = extract.Wait();
        // Killed by it when it came after the extraction's end, with every file written.
        EXPECT_TRUE(status == 0 || status == 128 + signal || status == -signal) << status;
        std::size_t files = 0;
        if (fs::exists(out)) {
            for (const auto& e : fs::recursive_directory_iterator(out)) {
                const std::string relative = fs::relative(e.path(), out).string();
                EXPECT_NE(e.path().filename().string()[0], '.') << relative;
                if (!e.is_regular_file()) continue;
                ++files;
                EXPECT_EQ(ReadFile(e.path()), ReadFile(dir / relative)) << relative;
            }
        }
        if (status != 128 + signal) {
            EXPECT_EQ(files, 10000u);
        }
    }
}

}  // namespace
