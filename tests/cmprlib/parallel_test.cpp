// Adding many files and large ones on several threads: the archive and the notifications are
// those of one thread, byte for byte and in order, and the peers read every entry, large
// files deflated in pieces joined into one stream among them.
#include "cmprlib.h"
#include "support.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace cmprtest;

// Text whose lines repeat within a few hundred bytes, so that matches reach back across the
// boundary between two pieces.
std::string Lines(std::size_t size, int seed) {
    std::string text;
    for (int i = 0; text.size() < size; ++i) text += "row " + std::to_string((i * 7 + seed) % 101) + " of a large file\n";
    text.resize(size);
    return text;
}

// Hundreds of small files of every kind, and large files: exactly five pieces of text, text
// and noise by turns, and noise that deflate cannot shrink.
void MakeLargeTree(const fs::path& root) {
    MakeTree(root / "kinds");
    for (int i = 0; i < 400; ++i) {
        fs::path folder = root / "many" / std::to_string(i / 50);
        fs::create_directories(folder);
        std::string name = "f" + std::to_string(i);
        if (i % 3 == 0) WriteFile(folder / name, Lines(static_cast<std::size_t>(i) * 97, i));
        else if (i % 3 == 1) WriteFile(folder / name, Noise(static_cast<unsigned>(i), 5000));
        else WriteFile(folder / name, Lines(static_cast<std::size_t>(i) * 13, i) + Noise(static_cast<unsigned>(i), 300));
    }
    fs::create_directories(root / "large");
    WriteFile(root / "large" / "five-pieces.txt", Lines(5u << 20, 1));
    std::string mixed;
    for (int k = 0; mixed.size() < (13u << 19); ++k) mixed += k % 2 ? Noise(static_cast<unsigned>(k), 300000) : Lines(700000, k);
    WriteFile(root / "large" / "mixed.bin", mixed);
    WriteFile(root / "large" / "noise.bin", Noise(99, (5u << 20) + 123));
}

// The line of a listing that begins with start.
std::string Line(const std::string& listing, const std::string& start) {
    std::size_t at = listing.find("\n" + start);
    if (at == std::string::npos) return "";
    return listing.substr(at + 1, listing.find('\n', at + 1) - at - 1);
}

class ParallelTest : public ::testing::Test {
protected:
    void TearDown() override {
        unsetenv("ARCWELL_THREADS");
        ZIPSETMODE(CMPR_MODE_NORMAL);
    }
    // Adds the tree with threads ("" for as many as the cores) into archive; answers the log.
    std::vector<std::string> AddWith(const char* threads, const fs::path& archive) {
        if (*threads) setenv("ARCWELL_THREADS", threads, 1);
        else unsetenv("ARCWELL_THREADS");
        NotificationLog log;
        EXPECT_EQ(ADDFILETOZIP(archive.c_str(), (dir / "tree").c_str(), CMPR_OVERWRITE_ALWAYS, 0, 1, log.Handle(),
                               nullptr),
                  CMPR_OK);
        return LoggedLines(log);
    }
    TempDir dir;
};

TEST_F(ParallelTest, ManyThreadsWriteTheArchiveAndNotificationsOfOne) {
    MakeLargeTree(dir / "tree");
    AddWith("1", dir / "settle.zip");  // the first read of each file sets the access time entries record
    for (int mode : {CMPR_MODE_NORMAL, CMPR_MODE_FAST}) {
        SCOPED_TRACE(mode);
        ZIPSETMODE(mode);
        fs::path many = dir / ("a" + std::to_string(mode) + ".zip");
        std::vector<std::string> oneLog = AddWith("1", many);
        std::string one = ReadFile(many);
        fs::remove(many);
        std::vector<std::string> manyLog = AddWith("", many);
        ASSERT_EQ(manyLog.size(), oneLog.size());
        for (std::size_t i = 0; i < oneLog.size(); ++i) ASSERT_EQ(manyLog[i], oneLog[i]) << "message " << i;
        EXPECT_TRUE(ReadFile(many) == one) << "the archives differ";
        ExpectPeersPass(many);
        std::string info = Peers({"info", many.string()});
        EXPECT_NE(Line(info, "tree/large/five-pieces.txt\t").find("\t8\t"), std::string::npos) << info;
        EXPECT_NE(Line(info, "tree/large/noise.bin\t").find("\t0\t"), std::string::npos) << info;
        fs::path out = dir / ("out" + std::to_string(mode));
        RunResult r = Sh("unzip -qo " + Quote(many.string()) + " -d " + Quote(out.string()));
        ASSERT_EQ(r.status, 0) << r.out;
        ExpectSameTree(dir / "tree", out / "tree", true);
    }
}

TEST_F(ParallelTest, ACancelWhileOthersCompressLeavesTheArchiveAsItWas) {
    MakeLargeTree(dir / "tree");
    fs::path archive = dir / "c.zip";
    ASSERT_EQ(ADDFILETOZIP(archive.c_str(), (dir / "tree" / "kinds").c_str(), CMPR_OVERWRITE_ALWAYS, 0, 1, 0, nullptr),
              CMPR_OK);
    std::string before = ReadFile(archive);
    for (std::size_t at : {1u, 200u, 404u}) {  // early, amid the small files, at a large one
        SCOPED_TRACE(at);
        NotificationLog log;
        std::size_t seen = 0;
        log.answer = [&](UINT message, WPARAM) { return message == WM_ZIP_FILEZIPPED && ++seen == at ? CMPR_ANSWER_CANCEL : 0; };
        EXPECT_EQ(ADDFILETOZIP(archive.c_str(), (dir / "tree").c_str(), CMPR_OVERWRITE_ALWAYS, 0, 1, log.Handle(),
                               nullptr),
                  CMPR_ERR_CANCELLED);
        EXPECT_EQ(seen, at);
        EXPECT_TRUE(ReadFile(archive) == before) << "the archive changed";
    }
}

}  // namespace
