// The components' language from the user's locale, and the libraries answering in it.
#include "Language.h"
#include "UnZip20.h"
#include "Zip20.h"

#include "support/files.h"
#include "support/run.h"
#include "support/scratch.h"
#include "support/scripted_host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Sets the three locale variables (null: unset) for the life of the object, and puts the
// components' start language back to English afterwards.
class Locale {
public:
    Locale(const char* all, const char* messages, const char* lang) {
        Put("LC_ALL", all);
        Put("LC_MESSAGES", messages);
        Put("LANG", lang);
    }
    ~Locale() {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
        SetStartLanguage(lgEnglish);
    }

private:
    static void Put(const char* name, const char* value) {
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
};

TEST(Language, TheFirstSetLocaleVariableDecides) {
    struct Case {
        const char *all, *messages, *lang;
        TLanguageOptions expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, lgEnglish},
        {nullptr, nullptr, "C", lgEnglish},
        {nullptr, nullptr, "de_DE.UTF-8", lgGerman},
        {nullptr, nullptr, "fr_CA.UTF-8", lgFrench},
        {nullptr, nullptr, "es_ES.UTF-8", lgEnglish},
        {nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", lgFrench},
        {"en_GB.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", lgEnglish},
        {"", "", "de_AT.UTF-8", lgGerman},  // empty counts as unset
    };
    for (const Case& c : cases) {
        Locale locale(c.all, c.messages, c.lang);
        EXPECT_EQ(LocaleLanguage(), c.expected) << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-")
                                                << " " << (c.lang ? c.lang : "-");
    }
}

// With a German locale followed, both components start in German and the library asks its
// replace question in German.
TEST(Language, AGermanLocaleMakesTheLibrariesAskInGerman) {
    testsupport::TempDir folder;
    const std::string archive = (folder / "a.zip").string();
    testsupport::Output({ARCWELL_PYTHON, "-c",
                         "import sys, zipfile\n"
                         "with zipfile.ZipFile(sys.argv[1], 'w') as z: z.writestr('a.txt', 'new')",
                         archive});
    testsupport::WriteFile(folder / "a.txt", "old");

    Locale locale(nullptr, nullptr, "de_DE.UTF-8");
    EXPECT_EQ(FollowLocaleLanguage(), lgGerman);
    TZip20 zip;
    EXPECT_EQ(zip.Language(), lgGerman);
    TUnZip20 unzip;
    EXPECT_EQ(unzip.Language(), lgGerman);

    testsupport::ScriptedHost host;
    host.answers = {1};  // No
    unzip.SetFileName(archive);
    unzip.SetDestDir(folder.str());
    unzip.SetOverwriteMode(umQuery);
    TStringList names;
    names.Add("a.txt");
    unzip.SetFilesToExtract(names);
    unzip.Extract();
    ASSERT_EQ(host.captions.size(), 1u);
    EXPECT_EQ(host.captions[0], "Best\xC3\xA4tigen");
    EXPECT_EQ(host.buttons[0][0], "Ja");
    EXPECT_EQ(testsupport::ReadFile(folder / "a.txt"), "old");
    unzip.SetLanguage(lgEnglish);
    zip.SetLanguage(lgEnglish);
}

}  // namespace
