// An add that fails half-way, or a process killed while it writes, never costs an entry the
// archive held: a failure leaves the archive as it was, and the next change after a kill puts
// it back as it was from the journal the add left.
#include "Directory.h"
#include "cmprlib.h"
#include "support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <new>
#include <stdexcept>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace cmprtest;
class FaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir / "old");
        for (int i = 0; i < 3; ++i) WriteFile(dir / "old" / ("f" + std::to_string(i)), Noise(i, 20000));
        archive = dir / "a.zip";
        RunResult r = Sh("cd " + Quote(dir.path().string()) + " && zip -qr " + Quote(archive.string()) + " old");
        ASSERT_EQ(r.status, 0) << r.out;
        before = ReadFile(archive);
    }
    // Every entry the archive held at the start is there, with its bytes.
    void ExpectOldEntries() {
        ExpectPeersPass(archive);
        for (int i = 0; i < 3; ++i) {
            std::string hex = Peers({"read", archive.string(), "old/f" + std::to_string(i)});
            std::string bytes;
            for (std::size_t at = 0; at + 1 < hex.size(); at += 2) bytes += static_cast<char>(std::stoi(hex.substr(at, 2), nullptr, 16));
            EXPECT_EQ(bytes, Noise(i, 20000)) << i;
        }
    }
    TempDir dir;
    fs::path archive;
    std::string before;
};

TEST_F(FaultTest, AWriteThatFailsLeavesTheArchiveAsItWas) {
    WriteFile(dir / "big.bin", Noise(9, 3 << 20));
    WriteFile(dir / "old" / "f0.new", "");
    for (bool replacing : {false, true}) {
        SCOPED_TRACE(replacing ? "replacing (rewritten beside)" : "appending in place");
        fs::path name = replacing ? dir / "old" / "f1" : dir / "big.bin";
        if (replacing) WriteFile(name, Noise(9, 3 << 20));
        int status = InChild([&] {
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit{before.size() + 100000, RLIM_INFINITY};
            setrlimit(RLIMIT_FSIZE, &limit);
            return ADDFILETOZIP(archive.c_str(), name.c_str(), CMPR_OVERWRITE_ALWAYS, 1, 0, 0, nullptr) & 0xFF;
        });
        EXPECT_EQ(status, CMPR_ERR_TOO_LARGE);
        EXPECT_EQ(ReadFile(archive), before);
        std::size_t files = 0;
        for (auto it = fs::directory_iterator(dir.path()); it != fs::directory_iterator(); ++it) ++files;
        EXPECT_EQ(files, 3u);  // a.zip, big.bin, old: no half-written file left beside
        if (replacing) WriteFile(name, Noise(1, 20000));
    }
}

// A repair writes its directory in the archive's own file, over what followed the last entry
// it recovered: a write that fails there puts those bytes and the old size back.
TEST_F(FaultTest, ARepairWhoseWriteFailsLeavesTheArchiveAsItWas) {
    const std::size_t directory = before.find(std::string("PK\x01\x02", 4));
    const std::size_t lastLocal = before.rfind(std::string("PK\x03\x04", 4), directory);
    for (std::size_t cut : {directory, lastLocal + 100}) {
        SCOPED_TRACE(cut == directory ? "cut at the directory" : "cut inside the last entry");
        const std::string bytes = before.substr(0, cut);
        WriteFile(archive, bytes);
        int status = InChild([&] {
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit{cut + 20, RLIM_INFINITY};  // the directory starts, and cannot end
            setrlimit(RLIMIT_FSIZE, &limit);
            return ZIPREPARE(archive.c_str(), 0) & 0xFF;
        });
        EXPECT_EQ(status, CMPR_ERR_TOO_LARGE);
        EXPECT_TRUE(ReadFile(archive) == bytes);
    }
}

TEST_F(FaultTest, AFileThatCannotBeReadCostsOnlyItself) {
    // /proc/self/mem reads fail at offset 0; its neighbours read fine.
    EXPECT_EQ(ADDFILETOZIP(archive.c_str(), "/proc/self/m[ae]*", CMPR_OVERWRITE_ALWAYS, 1, 0, 0, nullptr),
              CMPR_ERR_FILE_READ);
    ExpectOldEntries();
    std::string info = Peers({"info", archive.string()});
    EXPECT_NE(info.find("proc/self/maps\t"), std::string::npos) << info;
    EXPECT_EQ(info.find("proc/self/mem\t"), std::string::npos) << info;
}

TEST_F(FaultTest, TheNextChangeAfterAKillPutsTheArchiveBackFromTheJournal) {
    fs::create_directories(dir / "new");
    WriteFile(dir / "new" / "small.txt", "written whole before the kill");
    std::string big;
    for (int i = 0; big.size() < (40u << 20); ++i) big += "row " + std::to_string(i) + "\n";
    WriteFile(dir / "new" / "zlarge.txt", big);
    const fs::path journal = dir / ".a.zip.arcwell-journal";
    struct Point {
        const char* what;
        UINT message;
        int nth;    // killed at the nth such message
        bool torn;  // the journal's last byte changed after the kill
    } points[] = {
        {"before the large file's data (the small entries still buffered)", WM_ZIP_ZIPPING, 3, false},
        {"inside the large file's data", WM_ZIP_ZIPPING, 12, false},
        {"before the directory", WM_ZIP_WRITING, 1, false},
        {"a torn journal is not used", WM_ZIP_ZIPPING, 12, true},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(p.what);
        WriteFile(archive, before);
        int status = InChild([&] {
            NotificationLog log;
            int seen = 0;
            log.answer = [&](UINT message, WPARAM) -> LRESULT {
                if (message == p.message && ++seen == p.nth) raise(SIGKILL);
                return 0;
            };
            return ADDFILETOZIP(archive.c_str(), (dir / "new").c_str(), CMPR_OVERWRITE_ALWAYS, 0, 1, log.Handle(), nullptr);
        });
        ASSERT_EQ(status, -SIGKILL);
        ASSERT_TRUE(fs::exists(journal));
        if (p.torn) FlipLastByte(journal);
        const std::string killed = ReadFile(archive);
        EXPECT_EQ(ZIPDELETEFILES(archive.c_str(), "no such entry", 0), p.torn ? CMPR_ERR_DAMAGED : CMPR_SKIPPED);
        EXPECT_FALSE(fs::exists(journal));
        if (p.torn) {
            EXPECT_EQ(ReadFile(archive), killed);
            continue;
        }
        EXPECT_EQ(ReadFile(archive), before);
        ExpectOldEntries();
    }
}

TEST_F(FaultTest, AStopFromAnotherThreadEndsAnAddWithTheArchiveAsItWas) {
    WriteFile(dir / "big.bin", Noise(3, 64 << 20));
    const fs::path journal = dir / ".a.zip.arcwell-journal";
    EXPECT_EQ(ZIPSTOP(0), 0);  // nothing running
    int running = -1;
    std::thread stopper([&] {
        while (!fs::exists(journal)) std::this_thread::sleep_for(std::chrono::microseconds(200));
        running = ZIPSTOP(1);  // as a signal handler would, while the large file is compressed
    });
    EXPECT_EQ(ADDFILETOZIP(archive.c_str(), (dir / "big.bin").c_str(), CMPR_OVERWRITE_ALWAYS, 0, 0, 0, nullptr),
              CMPR_ERR_CANCELLED);
    stopper.join();
    EXPECT_EQ(running, 1);
    EXPECT_EQ(ReadFile(archive), before);
    EXPECT_FALSE(fs::exists(journal));
    // The stop holds for later calls until it is cleared.
    EXPECT_EQ(ZIPDELETEFILES(archive.c_str(), "old/f0", 0), CMPR_ERR_CANCELLED);
    EXPECT_EQ(ZIPSTOP(0), 0);
    EXPECT_EQ(ZIPDELETEFILES(archive.c_str(), "old/f0", 0), CMPR_OK);
}

TEST_F(FaultTest, AnExceptionOnTheCallingThreadLeavesTheArchiveAsItWas) {
    // The window's own failure reaches the library as an exception thrown out of a
    // notification, after the new entries went over the old directory (or into the file
    // written beside it).
    WriteFile(dir / "new.txt", Noise(5, 30000));
    fs::create_directories(dir / "again" / "old");
    WriteFile(dir / "again" / "old" / "f1", Noise(6, 30000));
    const std::string appended = (dir / "new.txt").string(), replaced = (dir / "again" / "old").string();
    struct Case {
        const char* what;
        const std::string& name;
        UINT message;
        bool memory;  // std::bad_alloc, else std::runtime_error
        int expected;
    } cases[] = {
        {"an append, as its directory is to be written", appended, WM_ZIP_WRITING, true, CMPR_ERR_MEMORY},
        {"an append, after its entry", appended, WM_ZIP_FILEZIPPED, false, CMPR_ERR_WRITE},
        {"a replace, written beside", replaced, WM_ZIP_WRITING, false, CMPR_ERR_WRITE},
        {"a replace, inside its entries", replaced, WM_ZIP_ZIPPING, true, CMPR_ERR_MEMORY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NotificationLog log;
        log.answer = [&](UINT message, WPARAM) -> LRESULT {
            if (message != c.message) return 0;
            if (c.memory) throw std::bad_alloc();
            throw std::runtime_error("the window failed");
        };
        EXPECT_EQ(ADDFILETOZIP(archive.c_str(), c.name.c_str(), CMPR_OVERWRITE_ALWAYS, 0, 1, log.Handle(), nullptr),
                  c.expected);
        EXPECT_FALSE(log.Of(c.message).empty());
        EXPECT_EQ(ReadFile(archive), before);
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"a.zip", "again", "new.txt", "old"}));  // no journal, no file beside
    }
    ExpectOldEntries();
}

}  // namespace

namespace {

// What follows the end record decides: zeros of a block's padding are read past, other bytes
// fail the reading, and a failed reading leaves no records that point into a tail never read.
TEST(DirectoryReading, BytesAfterTheEndRecordAndAFailedReadingLeaveNothingHalfMade) {
    TempDir dir;
    WriteFile(dir / "a", "one");
    WriteFile(dir / "b", "two");
    const fs::path plain = dir / "plain.zip";
    ASSERT_EQ(Sh("cd " + Quote(dir.str()) + " && zip -q plain.zip a b").status, 0);
    const std::string bytes = ReadFile(plain);
    const struct {
        const char* name;
        std::string after;
        int code;
    } cases[] = {{"padded", std::string(8000, '\0'), CMPR_OK}, {"appended", "some text", CMPR_ERR_DAMAGED}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path archive = dir / (std::string(c.name) + ".zip");
        WriteFile(archive, bytes + c.after);
        const int fd = open(archive.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        cmpr::Directory directory;
        EXPECT_EQ(cmpr::ReadDirectory(fd, fs::file_size(archive), directory), c.code);
        close(fd);
        EXPECT_EQ(directory.records.size(), c.code == CMPR_OK ? 2u : 0u);
        if (c.code == CMPR_OK) {
            EXPECT_EQ(directory.records[1].Name(), "b");
        }
    }
}

}  // namespace
