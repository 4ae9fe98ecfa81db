// The window read ahead at the local headers, on a real archive: every span holds the file's
// bytes, however the spans come (in order, back, across a window's end, larger than a window),
// and spans taken earlier keep theirs once the window moved on.
#include "support.h"

#include "ArchiveFile.h"
#include "ReadAhead.h"
#include "xtrclib.h"

#include "support/files.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace xtrctest;

TEST(ReadAhead, SpansHoldTheFilesBytesWhereverTheyLie) {
    const std::string archive = ScratchDir() + "/ahead.zip";
    Shell(std::string(ARCWELL_PYTHON) + " -c \"import random, zipfile\n"
          "with zipfile.ZipFile('" + archive + "', 'w') as z: z.writestr('r', random.Random(3).randbytes(900000))\"");
    const std::string bytes = testsupport::ReadFile(archive);
    xtrc::ArchiveFile file;
    ASSERT_EQ(file.Open(archive.c_str()), XTRC_OK);
    constexpr std::size_t w = xtrc::ReadAhead::kWindow;
    const struct {
        std::uint64_t offset;
        std::size_t size;
    } cases[] = {{0, 30}, {100, 4000}, {w - 10, 10}, {w - 10, 20}, {w + 100, 5}, {50, 10},
                 {300000, w + 1000}, {300010, 40}, {bytes.size() - 8, 8}};
    xtrc::ReadAhead ahead;
    std::vector<std::shared_ptr<unsigned char[]>> spans;
    for (const auto& c : cases) {
        ASSERT_EQ(ahead.Take(file, c.offset, c.size, spans.emplace_back()), XTRC_OK);
        const auto* at = reinterpret_cast<const char*>(spans.back().get());
        EXPECT_EQ(std::string(at, c.size), bytes.substr(c.offset, c.size)) << c.offset << " " << c.size;
    }
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const auto* at = reinterpret_cast<const char*>(spans[i].get());
        EXPECT_EQ(std::string(at, cases[i].size), bytes.substr(cases[i].offset, cases[i].size)) << "kept " << i;
    }
}
