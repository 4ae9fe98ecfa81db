// arcwell-cli's own texts in the locale's language: its help, its summaries and its failures
// read German or French, while what scripts read (the listings, list -v, the usage's synopsis,
// --version) stays byte for byte what it is in English. Archives made by Python's zipfile.
#include "cli_run.h"

#include "support/run.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::RunResult;

const std::vector<std::string> kEnglish = {"LC_ALL=", "LC_MESSAGES=", "LANG=C"};
const std::vector<std::string> kGerman = {"LC_ALL=", "LC_MESSAGES=", "LANG=de_DE.UTF-8"};
const std::vector<std::string> kFrench = {"LC_ALL=", "LC_MESSAGES=", "LANG=fr_FR.UTF-8"};

RunResult CliIn(const std::vector<std::string>& environment, const std::vector<std::string>& arguments) {
    return clitest::Cli(arguments, {.environment = environment});
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class CliWords : public ::testing::Test {
protected:
    void SetUp() override {
        archive = (folder / "two.zip").string();
        testsupport::Output({ARCWELL_PYTHON, "-c",
                             "import sys, zipfile\n"
                             "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                             "    z.writestr('a.txt', 'alpha'); z.writestr('d/b.txt', 'beta')\n"
                             "    z.comment = b'two files'\n",
                             archive});
    }
    testsupport::TempDir folder;
    std::string archive;
};

// Past the synopsis, which stays as it is, no line of the help is left in English, in either
// language, for all commands and for one.
TEST_F(CliWords, TheHelpIsInTheLocalesLanguageButItsSynopsis) {
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--help"}, {"add", "--help"}}) {
        const std::vector<std::string> english = LinesOf(CliIn(kEnglish, arguments).out);
        const std::set<std::string> englishLines(english.begin(), english.end());
        for (const auto& language : {kGerman, kFrench}) {
            SCOPED_TRACE(language.back() + " " + arguments.front());
            const RunResult help = CliIn(language, arguments);
            EXPECT_EQ(help.status, 0);
            const std::vector<std::string> lines = LinesOf(help.out);
            std::size_t at = 0;
            for (; at < lines.size() && !lines[at].empty(); ++at) EXPECT_EQ(lines[at], english.at(at));
            ASSERT_GT(lines.size(), at + 5);
            for (++at; at < lines.size(); ++at) {
                if (!lines[at].empty()) EXPECT_EQ(englishLines.count(lines[at]), 0u) << lines[at];
            }
        }
    }
}

// Listings and the version read the same in every language; the summaries of test and fix,
// the files extract kept and a wrong option are told in the language.
TEST_F(CliWords, WhatScriptsReadStaysAndWhatPeopleReadFollowsTheLanguage) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"list", archive}, {"list", "-l", archive}, {"list", "-v", archive}, {"--version"}}) {
        SCOPED_TRACE(arguments.front() + " " + arguments.back());
        const RunResult english = CliIn(kEnglish, arguments);
        ASSERT_EQ(english.status, 0);
        EXPECT_EQ(CliIn(kGerman, arguments).out, english.out);
        EXPECT_EQ(CliIn(kFrench, arguments).out, english.out);
    }

    const std::string dest = (folder / "out").string();
    ASSERT_EQ(CliIn(kEnglish, {"extract", archive, dest}).status, 0);
    const struct {
        const std::vector<std::string>& language;
        std::string tested, sound, kept, unknown;
    } cases[] = {
        {kEnglish, ": 2 entries OK\n", "the archive is sound\n", " kept " + dest + "/a.txt: it exists (use -o to replace it)",
         " list: unknown option -Q"},
        {kGerman, ": 2 Eintr\xC3\xA4ge in Ordnung\n", "das Archiv ist fehlerfrei\n",
         " " + dest + "/a.txt behalten: sie ist vorhanden (-o ersetzt sie)", " list: unbekannte Option -Q"},
        {kFrench, " : 2 entr\xC3\xA9" "es correctes\n", "l'archive est saine\n",
         " " + dest + "/a.txt gard\xC3\xA9: il existe (-o pour le remplacer)", " list: option inconnue -Q"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language.back());
        EXPECT_EQ(CliIn(c.language, {"test", archive}).out, archive + c.tested);
        EXPECT_EQ(CliIn(c.language, {"fix", archive}).out, c.sound);
        const RunResult kept = CliIn(c.language, {"extract", archive, dest, "a.txt"});
        EXPECT_EQ(kept.status, 1);
        EXPECT_EQ(kept.err, "arcwell-cli:" + c.kept + "\n");
        const RunResult wrong = CliIn(c.language, {"list", "-Q", archive});
        EXPECT_EQ(wrong.status, 2);
        EXPECT_EQ(wrong.err.substr(0, wrong.err.find('\n')), "arcwell-cli:" + c.unknown);
    }
}

}  // namespace
