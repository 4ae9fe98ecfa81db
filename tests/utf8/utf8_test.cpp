// The UTF-8 checks: prefixes and cuts never split a character.
#include "arcwell/utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8, PrefixesNeverSplitACharacter) {
    EXPECT_EQ(Utf8PrefixLength("abc", 2), 2u);
    EXPECT_EQ(Utf8PrefixLength("abc", 5), 3u);
    EXPECT_EQ(Utf8PrefixLength("äöü", 2), 4u);  // two-byte characters
    EXPECT_EQ(Utf8PrefixLength("a€b", 2), 4u);  // a three-byte one
    EXPECT_EQ(Utf8PrefixLength("", 0), 0u);
    EXPECT_EQ(Utf8CutLength("ab\xC3\xA4", 3), 2u);       // a lead byte alone
    EXPECT_EQ(Utf8CutLength("ab\xE2\x82\xAC", 4), 2u);  // two of three bytes
    EXPECT_EQ(Utf8CutLength("ab\xE2\x82\xAC", 5), 5u);
    EXPECT_EQ(Utf8CutLength("ab", 2), 2u);
}

}  // namespace
