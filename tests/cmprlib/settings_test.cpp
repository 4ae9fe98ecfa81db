// CMPRLIB's library-wide settings: ZIPSETMODE and ZIPSETLANGUAGE, and what later adds read.
// The settings code is compiled into this program, so the hidden settings can be read.
#include "cmprlib.h"
#include "Settings.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(ZipSetMode, TakesTheFourModesAndSetsTheMethodOfLaterAdds) {
    struct Case {
        std::int32_t mode;
        bool stored;
        int level;
    } cases[] = {
        {CMPR_MODE_FAST, false, 1},
        {CMPR_MODE_SLOW, false, 9},
        {CMPR_MODE_STORE, true, 0},
        {CMPR_MODE_NORMAL, false, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(ZIPSETMODE(c.mode), 1);
        EXPECT_EQ(cmpr::CurrentSettings().mode, c.mode);
        cmpr::Method method = cmpr::MethodForMode(cmpr::CurrentSettings().mode);
        EXPECT_EQ(method.stored, c.stored);
        if (!c.stored) {
            EXPECT_EQ(method.level, c.level);
        }
    }
}

TEST(ZipSetMode, RefusesEveryOtherOrdinalAndKeepsTheMode) {
    ASSERT_EQ(ZIPSETMODE(CMPR_MODE_SLOW), 1);
    for (std::int32_t mode : {-1, 4, 5, 256, 65536 + 1, INT_MIN, INT_MAX}) {
        EXPECT_EQ(ZIPSETMODE(mode), 0) << mode;
        EXPECT_EQ(cmpr::CurrentSettings().mode, CMPR_MODE_SLOW) << mode;
    }
    ZIPSETMODE(CMPR_MODE_NORMAL);
}

TEST(ZipSetLanguage, TakesTheFourLanguagesAndRefusesOthers) {
    for (std::int32_t language : {CMPR_LANG_FRENCH, CMPR_LANG_GERMAN, CMPR_LANG_NONE, CMPR_LANG_ENGLISH}) {
        EXPECT_EQ(ZIPSETLANGUAGE(language), CMPR_OK) << language;
        EXPECT_EQ(cmpr::CurrentSettings().language, language);
    }
    ASSERT_EQ(ZIPSETLANGUAGE(CMPR_LANG_GERMAN), CMPR_OK);
    for (std::int32_t language : {-1, 4, 65536 + 1, INT_MIN, INT_MAX}) {
        EXPECT_EQ(ZIPSETLANGUAGE(language), CMPR_ERR_ARGUMENT) << language;
        EXPECT_EQ(cmpr::CurrentSettings().language, CMPR_LANG_GERMAN) << language;
    }
    ZIPSETLANGUAGE(CMPR_LANG_ENGLISH);
}

// Each test runs in a process of its own, so this one sees the settings as loaded.
TEST(Settings, StartAsEnglishAndNormal) {
    EXPECT_EQ(cmpr::CurrentSettings().language, CMPR_LANG_ENGLISH);
    EXPECT_EQ(cmpr::CurrentSettings().mode, CMPR_MODE_NORMAL);
}

}  // namespace
