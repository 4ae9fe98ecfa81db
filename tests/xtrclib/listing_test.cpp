// The listing a list window holds: what an entry takes, and its lines made from the rows.
#include "support.h"

#include "DirectoryLines.h"

#include <gtest/gtest.h>

using namespace xtrctest;

namespace {

// 30,000 entries in 600 folders, as a tree of sources would be, listed and sorted: each entry
// takes under 100 bytes, and every path reads back whole.
TEST(Listing, AnEntryTakesUnderAHundredBytes) {
    const std::string path = ScratchDir() + "/many.zip";
    Shell("python3 -c \"import zipfile\nwith zipfile.ZipFile('" + path +
          "', 'w') as z:\n for i in range(30000): z.writestr(f'src/module{i // 50:03d}/part{i % 2}/file{i:06d}.cpp', b'')\"");
    for (const std::int32_t mode : {XTRC_SORT_NONE, XTRC_SORT_FULLNAME}) {
        ListHandle list;
        ASSERT_EQ(GETZLIST(path.c_str(), list.get(), 0, mode, 1), XTRC_OK);
        const auto source = std::dynamic_pointer_cast<const xtrc::ZListSource>(ListSourceOf(list.get()));
        ASSERT_NE(source, nullptr);
        ASSERT_EQ(source->Count(), 30000);
        EXPECT_LT(source->Lines()->Bytes() / 30000, 100u);
        char buffer[64];
        for (const std::int32_t index : {0, 17, 29999}) {
            ASSERT_EQ(GETZIPPATH(list.get(), index, buffer, sizeof buffer), 34);
            const std::string read = buffer;
            EXPECT_TRUE(read.starts_with("src/module") && read.ends_with(".cpp")) << read;
        }
        if (mode == XTRC_SORT_FULLNAME) {
            GETZIPPATH(list.get(), 1, buffer, sizeof buffer);
            EXPECT_STREQ(buffer, "src/module000/part0/file000002.cpp");
        }
    }
}

}  // namespace
