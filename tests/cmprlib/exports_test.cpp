// libcmprlib.so exports its entries and nothing else.
#include "support/exports.h"

#include <gtest/gtest.h>

namespace {

TEST(CmprlibExports, ExactlyTheLibraryEntries) {
    EXPECT_EQ(testsupport::ExportedSymbols(CMPRLIB_FILE), (std::set<std::string>{"ADDFILETOZIP", "ADDFILESTOZIP", "ZIPDELETEFILES", "ZIPREPARE", "ZIPSETLANGUAGE", "ZIPSETMODE", "ZIPSTOP", "ZIPSETENCRYPTION", "ZIPSETCOMMENT", "ZIPSPLITARCHIVE", "ZIPJOINARCHIVE"}));
}

}  // namespace
