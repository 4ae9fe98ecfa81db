// A large file CMPRLIB deflates in pieces says in its local header where they start: the
// peers read the archive as ever, zlib inflates from each start with the 32 KiB before it,
// and XTRCLIB extracts the file whole from them, even when one of them is wrong.
#include "cmprlib.h"
#include "xtrclib.h"
#include "support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace cmprtest;

std::string PieceStarts(const std::string& command, const fs::path& archive, const std::string& last) {
    const RunResult r = Sh(std::string(ARCWELL_PYTHON) + " " + Quote(ARCWELL_SOURCE_DIR "/tests/cmprlib/piece_starts.py") +
                           " " + command + " " + Quote(archive.string()) + " " + Quote(last));
    EXPECT_EQ(r.status, 0) << r.out;
    return r.out;
}

TEST(PieceStarts, ALargeFileSaysWhereItsPiecesStartAndIsReadFromThere) {
    TempDir dir;
    std::string content;
    for (unsigned i = 0; content.size() < (40u << 20); ++i)
        content += i % 8 == 7 ? Noise(i, 100000) : "line " + std::to_string(i * 7919 % 100003) + " of the large file\n";
    const fs::path file = dir / "large.bin";
    WriteFile(file, content);
    const fs::path archive = dir / "large.zip";
    ASSERT_EQ(ADDFILETOZIP(archive.c_str(), file.c_str(), CMPR_OVERWRITE_ALWAYS, false, false, 0, nullptr), CMPR_OK);
    ExpectPeersPass(archive);
    const std::size_t pieces = (content.size() + (1u << 20) - 1) >> 20;  // of 1 MiB
    EXPECT_EQ(std::stoul(PieceStarts("check", archive, file.string())), pieces - 1);  // all but the first

    for (const bool spoiled : {false, true}) {
        SCOPED_TRACE(spoiled ? "one start wrong" : "as written");
        if (spoiled) PieceStarts("spoil", archive, "5");
        const fs::path out = dir / (spoiled ? "spoiled" : "sound");
        fs::create_directories(out);
        ASSERT_EQ(EXTRACTZIPFILES(archive.c_str(), nullptr, out.c_str(), XTRC_OVERWRITE_NEVER, 1), XTRC_OK);
        EXPECT_TRUE(ReadFile(out / "large.bin") == content);
    }
}

}  // namespace
