// arcwell-cli as a user runs it: over every archive that the independent tools make, over
// files that are no good archive, and with wrong usage.
#include "xtrclib.h"

#include "cli_run.h"
#include "support/files.h"
#include "support/fixtures.h"
#include "support/run.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::RunResult;

// Runs arcwell-cli with the arguments (its output into output when one is given).
RunResult RunCli(const std::vector<std::string>& arguments, fs::path output = {}) {
    // The other members keep their defaults: empty standard input, the test's own folder and
    // environment. With an output path given, the result's out is "", since that file is not read
    // back.
    return clitest::Cli(arguments, {.output = output});
}

// The last line gets its newline too, so the result compares directly with a program's whole
// output; no lines give "".
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The archives of tests/fixtures/make_archives.py, and their expectations made once per test
// program run in a folder of its own.
class CliArchives : public ::testing::Test {
protected:
    // Runs once, before the suite's first test. The script is given the archives' folder and the
    // folder for its results, where the tests then look for archives.txt, bad.txt and, by archive
    // name, the .paths and .rows files.
    static void SetUpTestSuite() {
        archives_ = testsupport::FixtureDir();
        expected_ = std::make_unique<testsupport::TempDir>();
        testsupport::Python("tests/cli/expectations.py", {archives_.string(), expected_->str()});
    }
    // Lets the folder go after the suite's last test rather than with the other statics at program
    // exit.
    static void TearDownTestSuite() { expected_.reset(); }

    // Valid only between SetUpTestSuite and TearDownTestSuite; outside them expected_ is null.
    static fs::path Expected(const std::string& name) { return *expected_ / name; }
    static std::vector<std::string> Archives() { return testsupport::Lines(ReadFile(Expected("archives.txt"))); }

    // Static because googletest makes a new fixture object for each test, while these must outlive
    // a single one.
    static fs::path archives_;
    static std::unique_ptr<testsupport::TempDir> expected_;
};

fs::path CliArchives::archives_;
std::unique_ptr<testsupport::TempDir> CliArchives::expected_;

TEST_F(CliArchives, ListPrintsEveryEntryPathInTheArchivesOrder) {
    const std::vector<std::string> archives = Archives();
    // An empty or short list would let the loop below pass with little or nothing compared.
    ASSERT_GE(archives.size(), 20u);
    for (const std::string& archive : archives) {
        SCOPED_TRACE(archive);
        RunResult result = RunCli({"list", (archives_ / archive).string()});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        // Compares the whole text, so a path missing, added or out of order fails, and so does a
        // missing last newline.
        EXPECT_EQ(result.out, ReadFile(Expected(archive + ".paths")));
    }
}

TEST_F(CliArchives, LongListingPrintsTheRowsThatZipfilesDataGive) {
    // Counts the archives really compared: those without a .rows file are skipped, and if they all
    // were, the test would pass without checking a thing.
    int compared = 0;
    for (const std::string& archive : Archives()) {
        if (!fs::exists(Expected(archive + ".rows"))) continue;  // encrypted entries
        SCOPED_TRACE(archive);
        RunResult result = RunCli({"list", "-l", (archives_ / archive).string()});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, ReadFile(Expected(archive + ".rows")));
        ++compared;
    }
    EXPECT_GE(compared, 10);
}

TEST_F(CliArchives, FilesThatAreNoGoodArchiveFailWithTheLibrarysReason) {
    // Each line holds a file name, a tab and the library's error code as a decimal number.
    const std::vector<std::string> bad = testsupport::Lines(ReadFile(Expected("bad.txt")));
    ASSERT_FALSE(bad.empty());
    for (const std::string& line : bad) {
        SCOPED_TRACE(line);
        const std::string file = line.substr(0, line.find('\t'));
        // The code starts one past the tab: for a name, a tab and 7 this gives 7. std::stoi throws
        // when no number stands there, which fails the test.
        const int code = std::stoi(line.substr(line.find('\t') + 1));
        const std::string path = (archives_ / file).string();
        // Both forms of list must find the archive bad before they print a row, hence the empty
        // output expected from each.
        for (auto options : {std::vector<std::string>{"list", path}, std::vector<std::string>{"list", "-l", path}}) {
            RunResult result = RunCli(options);
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.out, "");
            // The wording is asked of the library by code, so the test holds the command to the
            // library's text without repeating it.
            const std::string head = "arcwell-cli: " + path + ": " + xtrc_error_text(code);
            if (code == XTRC_ERR_DAMAGED) {  // followed by what is damaged
                // rfind with position 0 can match at the very start alone, so this asks whether
                // the errors begin with head and a colon.
                EXPECT_EQ(result.err.rfind(head + ": ", 0), 0u) << result.err;
                // The colon, the space and the final newline make 3 bytes after head; more than
                // that means at least one byte says what is damaged.
                EXPECT_GT(result.err.size(), head.size() + 3);
                // The first newline is also the last byte: the message takes exactly one line.
                EXPECT_EQ(result.err.find('\n'), result.err.size() - 1);
            } else {
                EXPECT_EQ(result.err, head + "\n");
            }
        }
    }
}

TEST_F(CliArchives, AListingThatCannotBeWrittenFails) {
    const std::string path = (archives_ / "python-plain.zip").string();
    // /dev/full opens like a file but fails writes with ENOSPC, so the command has to notice a
    // failed write or flush rather than a failed open.
    RunResult result = RunCli({"list", path}, "/dev/full");
    EXPECT_EQ(result.status, 1);
    // The errors are still gathered when standard output goes elsewhere; the listing itself cannot
    // be looked at here.
    EXPECT_EQ(result.err, "arcwell-cli: " + path + ": cannot write the listing\n");
}

// Names with a newline, a tab and terminal escapes take one line each, escaped, and a path of
// 5,301 bytes is printed whole; -l keeps its columns.
TEST_F(CliArchives, NamesPrintWholeOnOneLineWithControlBytesEscaped) {
    testsupport::TempDir made;
    testsupport::Python("tests/xtrclib/cases.py", {"attacks", made.str()});
    const std::string path = (made / "control-names.zip").string();
    RunResult result = RunCli({"list", path});
    EXPECT_EQ(result.status, 0);
    // 5,000 bytes of folder name, a slash and 300 bytes of file name: 5,301 in all.
    const std::string long_path = std::string(5000, 'd') + "/" + std::string(300, 'n');
    // The doubled backslashes stand for one in the output: a newline in a name prints as the two
    // characters backslash and n, and the escape byte as the four characters \x1b.
    EXPECT_EQ(result.out, Lines({"new\\nline.txt", "tab\\there.txt", "\\x1b[31mred\\x1b[0m.txt", long_path}));
    result = RunCli({"list", "-l", path});
    EXPECT_EQ(result.status, 0);
    const std::vector<std::string> rows = testsupport::Lines(result.out);
    // Four entries give four rows, so the newline in the first name did not split its row. It must
    // hold before rows[1] is read.
    ASSERT_EQ(rows.size(), 4u);
    // Real tabs part the columns, which is why the tab inside the name has to be escaped:
    // unescaped, it would shift the columns after it. The row ends in a tab with nothing behind
    // it.
    EXPECT_EQ(rows[1], "tab\\there.txt\t0\t0%\t2024/01/01\t00:00\t");
}

// A byte to escape after a long plain run is found wherever it stands in the run's words
// of eight: DEL, control bytes, and UTF-8 kept as it is.
TEST_F(CliArchives, BytesToEscapeAfterLongPlainRunsAreEscaped) {
    testsupport::TempDir made;
    const std::string path = (made / "runs.zip").string();
    testsupport::Shell("python3 -c \"import zipfile, sys\nwith zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                       " for n in ['0123456789ab\\x7fdefghijklmnop', '0123456789\\x01bcdefghijklmnop',"
                       " '0123456789abcd\\u00e9fghijklmnop', '0123456789abcdef\\x1fhijklmnopq',"
                       " '0123456789abcdef0123456789abcdef']: z.writestr(n, b'')\" " + path);
    const RunResult result = RunCli({"list", path});
    EXPECT_EQ(result.status, 0);
    // The listing keeps the order in which the names were written. The accented letter comes out
    // as its own UTF-8 bytes, though they lie above the ASCII range.
    EXPECT_EQ(result.out, Lines({"0123456789ab\\x7fdefghijklmnop", "0123456789\\x01bcdefghijklmnop",
                                 "0123456789abcd\u00e9fghijklmnop", "0123456789abcdef\\x1fhijklmnopq",
                                 "0123456789abcdef0123456789abcdef"}));
}

// What was odd in an archive that reads goes to standard error as a warning, for list, test
// and extract alike, and the exit status stays 0.
TEST_F(CliArchives, WarningsGoToStandardErrorAndLeaveTheStatusAlone) {
    testsupport::TempDir made;
    testsupport::Python("tests/xtrclib/cases.py", {"peculiar", made.str()});
    const std::string path = (made / "stub-unadjusted.zip").string();
    const std::string warning = "arcwell-cli: " + path +
                                ": warning: 204 bytes of other data stand before the archive; its offsets count from "
                                "where it starts\n";
    // The three commands share one expected text, compared whole, so a warning given twice or
    // worded differently by one of them fails.
    const std::vector<std::vector<std::string>> commands = {
        {"list", path}, {"test", path}, {"extract", path, (made / "out").string()}};
    for (const std::vector<std::string>& command : commands) {
        SCOPED_TRACE(command[0]);
        const RunResult result = RunCli(command);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, warning);
    }
    // The warning must stay out of standard output, where a script reads the names.
    EXPECT_EQ(RunCli({"list", path}).out, Lines({"one.txt", "dir/two.txt", "dir/three.txt"}));
    // Uses what the extract command above left in out. The right 30 bytes show that the entry's
    // data were found although the offsets do not count the 204 bytes before the archive.
    EXPECT_EQ(ReadFile(made / "out/dir/three.txt"), std::string(30, '3'));
    // The counterpart: an archive with nothing odd about it gives no warning.
    EXPECT_EQ(RunCli({"list", (archives_ / "python-plain.zip").string()}).err, "");
}

// A cut archive fails with what the library found damaged.
TEST_F(CliArchives, ACutArchiveFailsWithItsReason) {
    testsupport::TempDir folder;
    const std::string whole = ReadFile(archives_ / "python-plain.zip");
    const std::string cut = (folder / "cut.zip").string();
    // The end of central directory record, with its comment if it has one, closes a zip file and
    // takes at least 22 bytes. Without the last 10 bytes of the file it is no longer whole.
    testsupport::WriteFile(cut, whole.substr(0, whole.size() - 10));
    RunResult result = RunCli({"list", cut});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "arcwell-cli: " + cut +
                              ": the archive is truncated or damaged: the end of central directory record is missing\n");
}

// A missing archive is said missing in the locale's language, by the reading and the changing
// commands alike, and so is arcwell-cli's own wrong usage; LC_ALL and LC_MESSAGES come before
// LANG.
TEST(CliLanguage, AMissingArchiveIsSaidMissingInTheLocalesLanguage) {
    testsupport::TempDir folder;
    const std::string missing = (folder / "missing.zip").string();
    // Each case sets all three variables, so that none inherited from the test's environment can
    // decide the language; one set to nothing counts as unset. In the third case LC_MESSAGES beats
    // LANG, in the fourth LC_ALL does. The literals are split after \xB6 and \xA9 because the f or
    // e that follows is a hex digit and would be taken into the escape.
    const struct {
        std::vector<std::string> environment;
        std::string list, remove, unknown;
    } cases[] = {
        {{"LC_ALL=", "LC_MESSAGES=", "LANG=de_DE.UTF-8"}, "Datei nicht gefunden",
         "das Archiv kann nicht ge\xC3\xB6" "ffnet oder angelegt werden", "unbekannter Befehl"},
        {{"LC_ALL=", "LC_MESSAGES=", "LANG=fr_FR.UTF-8"}, "fichier introuvable",
         "impossible d'ouvrir ou de cr\xC3\xA9" "er l'archive", "commande inconnue"},
        {{"LC_ALL=", "LC_MESSAGES=fr_FR.UTF-8", "LANG=de_DE.UTF-8"}, "fichier introuvable",
         "impossible d'ouvrir ou de cr\xC3\xA9" "er l'archive", "commande inconnue"},
        {{"LC_ALL=C", "LC_MESSAGES=", "LANG=de_DE.UTF-8"}, "no such file", "the archive cannot be opened or created",
         "unknown command"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment.back());
        const RunResult list = clitest::Cli({"list", missing}, {.environment = c.environment});
        EXPECT_EQ(list.status, 1);
        EXPECT_EQ(list.err, "arcwell-cli: " + missing + ": " + c.list + "\n");
        // The folder exists, so the missing archive is what extract has to complain of, in the
        // same words as list.
        const RunResult extract = clitest::Cli({"extract", missing, folder.str()}, {.environment = c.environment});
        EXPECT_EQ(extract.err, "arcwell-cli: " + missing + ": " + c.list + "\n");
        // delete opens the archive to change it and reports a failure of that with a reason of its
        // own, hence the separate expected text.
        const RunResult remove = clitest::Cli({"delete", missing, "a.txt"}, {.environment = c.environment});
        EXPECT_EQ(remove.status, 1);
        EXPECT_EQ(remove.err, "arcwell-cli: " + missing + ": " + c.remove + "\n");
        const RunResult unknown = clitest::Cli({"frobnicate"}, {.environment = c.environment});
        EXPECT_EQ(unknown.status, 2);
        // Compares the first line alone, since the usage follows an unknown command.
        EXPECT_EQ(unknown.err.substr(0, unknown.err.find('\n')), "arcwell-cli: frobnicate: " + c.unknown);
    }
}

// An empty fixture of its own: these tests need no archives, so they do not wait for the
// expectations that CliArchives has made.
class CliUsage : public ::testing::Test {};

// Every command reads its arguments alike: the reason on standard error, then the usage (the
// command's own when the command was named), and the exit status 2.
TEST_F(CliUsage, WrongUsageSaysWhyThenPrintsTheUsageOnStandardErrorAndExits2) {
    // The whole usage is taken from the program itself, so the table needs just the first line of
    // each usage.
    const std::string all = RunCli({"--help"}).out;
    // The test makes no a.zip: exit status 2 rather than 1 shows that arguments are judged before
    // an archive is looked for. In -lq the l is accepted and the reason names q alone; in the case
    // of test a.zip -O the option is still recognised after an operand.
    const struct {
        std::vector<std::string> arguments;
        std::string reason;
        std::string usage;  // the first line of the usage that follows
    } wrong[] = {
        {{}, "arcwell-cli: no command given", "usage: arcwell-cli list [-l|-v] [-O CODEPAGE] [-x PATTERN]... ARCHIVE"},
        {{"show", "a.zip"}, "arcwell-cli: show: unknown command", "usage: arcwell-cli list [-l|-v] [-O CODEPAGE] [-x PATTERN]... ARCHIVE"},
        {{"a.zip"}, "arcwell-cli: a.zip: unknown command", "usage: arcwell-cli list [-l|-v] [-O CODEPAGE] [-x PATTERN]... ARCHIVE"},
        {{"list"}, "arcwell-cli: list: missing operand", "usage: arcwell-cli list [-l|-v] [-O CODEPAGE] [-x PATTERN]... ARCHIVE"},
        {{"list", "-l"}, "arcwell-cli: list: missing operand", "usage: arcwell-cli list [-l|-v] [-O CODEPAGE] [-x PATTERN]... ARCHIVE"},
        {{"list", "a.zip", "b.zip"}, "arcwell-cli: list: too many operands", "usage: arcwell-cli list [-l|-v] [-O CODEPAGE] [-x PATTERN]... ARCHIVE"},
        {{"list", "-q", "a.zip"}, "arcwell-cli: list: unknown option -q", "usage: arcwell-cli list [-l|-v] [-O CODEPAGE] [-x PATTERN]... ARCHIVE"},
        {{"list", "-lq", "a.zip"}, "arcwell-cli: list: unknown option -q", "usage: arcwell-cli list [-l|-v] [-O CODEPAGE] [-x PATTERN]... ARCHIVE"},
        {{"list", "--rows", "a.zip"}, "arcwell-cli: list: unknown option --rows", "usage: arcwell-cli list [-l|-v] [-O CODEPAGE] [-x PATTERN]... ARCHIVE"},
        {{"list", "--help=yes", "a.zip"}, "arcwell-cli: list: option --help takes no value",
         "usage: arcwell-cli list [-l|-v] [-O CODEPAGE] [-x PATTERN]... ARCHIVE"},
        {{"extract", "a.zip"}, "arcwell-cli: extract: missing operand",
         "usage: arcwell-cli extract [-j] [-o|-n] [-p] [-P] [-O CODEPAGE] [-x PATTERN]... ARCHIVE DEST [NAME...]"},
        {{"test", "-o", "a.zip"}, "arcwell-cli: test: unknown option -o", "usage: arcwell-cli test [-P] [-O CODEPAGE] [-x PATTERN]... ARCHIVE [NAME...]"},
        {{"test", "a.zip", "-O"}, "arcwell-cli: test: option -O needs a value",
         "usage: arcwell-cli test [-P] [-O CODEPAGE] [-x PATTERN]... ARCHIVE [NAME...]"},
        {{"list", "-O", "CP9999", "a.zip"}, "arcwell-cli: list: unknown code page CP9999",
         "usage: arcwell-cli list [-l|-v] [-O CODEPAGE] [-x PATTERN]... ARCHIVE"},
        {{"add", "-q", "a.zip", "f"}, "arcwell-cli: add: unknown option -q",
         "usage: arcwell-cli add [-r] [-p] [-u] [-P [-Z]] [-0..-9] [-s SIZE] [-x PATTERN]... ARCHIVE FILE..."},
        {{"delete", "-r", "a.zip", "f"}, "arcwell-cli: delete: unknown option -r", "usage: arcwell-cli delete ARCHIVE NAME..."},
        {{"fix"}, "arcwell-cli: fix: missing operand", "usage: arcwell-cli fix ARCHIVE"},
    };
    for (const auto& c : wrong) {
        SCOPED_TRACE(Lines(c.arguments));
        RunResult result = RunCli(c.arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        // Reason and usage line must open the errors, each with its newline, so a usage line with
        // more text at its end does not match.
        EXPECT_EQ(result.err.rfind(c.reason + "\n" + c.usage + "\n", 0), 0u) << result.err;
        // Where no valid command was named, the whole usage must follow, byte for byte. The empty
        // argument list needs its own condition because its reason ends in other words.
        if (c.arguments.empty() || c.reason.ends_with("unknown command")) {
            EXPECT_EQ(result.err, c.reason + "\n" + all);
        }
    }
}

// --help, -h and COMMAND --help (anywhere among its arguments) print the usage on standard
// output: the whole one, or the command's alone.
TEST_F(CliUsage, HelpPrintsTheUsageOnStandardOutput) {
    // The beginnings tell the two usages apart. The whole one goes on with a second command,
    // indented by 7 spaces, the width of "usage: "; a command's own has an empty line straight
    // after its single usage line. The extract case lacks its DEST, so help must win over the
    // check for operands.
    const struct {
        std::vector<std::string> arguments;
        std::string first;
    } asked[] = {
        {{"--help"}, "usage: arcwell-cli list [-l|-v] [-O CODEPAGE] [-x PATTERN]... ARCHIVE\n       arcwell-cli extract"},
        {{"-h"}, "usage: arcwell-cli list [-l|-v] [-O CODEPAGE] [-x PATTERN]... ARCHIVE\n       arcwell-cli extract"},
        {{"list", "--help"}, "usage: arcwell-cli list [-l|-v] [-O CODEPAGE] [-x PATTERN]... ARCHIVE\n\n"},
        {{"extract", "-h", "a.zip"}, "usage: arcwell-cli extract [-j] [-o|-n] [-p] [-P] [-O CODEPAGE] [-x PATTERN]... ARCHIVE DEST [NAME...]\n\n"},
        {{"add", "a.zip", "--help"}, "usage: arcwell-cli add [-r] [-p] [-u] [-P [-Z]] [-0..-9] [-s SIZE] [-x PATTERN]... ARCHIVE FILE...\n\n"},
        {{"fix", "-h"}, "usage: arcwell-cli fix ARCHIVE\n\n"},
    };
    for (const auto& c : asked) {
        SCOPED_TRACE(Lines(c.arguments));
        RunResult result = RunCli(c.arguments);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out.rfind(c.first, 0), 0u) << result.out;
    }
}

// --version prints the project's version, which the application's About box shows too.
TEST_F(CliUsage, VersionPrintsTheBuildsVersion) {
    RunResult result = RunCli({"--version"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    // ARCWELL_VERSION has to be a string literal, as it is joined to its neighbours at compile
    // time.
    EXPECT_EQ(result.out, "arcwell-cli " ARCWELL_VERSION "\n");
}

TEST_F(CliUsage, AnArchiveNamedLikeAnOptionIsListedAfterDoubleDash) {
    // Neither file is expected to exist in the working folder. The not-found reason with the name
    // in it shows that the word was taken as an archive; read as an option, -l would end in status
    // 2 for want of an operand and --help in status 0.
    for (const char* name : {"-l", "--help"}) {
        RunResult result = RunCli({"list", "--", name});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, std::string("arcwell-cli: ") + name + ": " + xtrc_error_text(XTRC_ERR_NOT_FOUND) + "\n");
    }
}

}  // namespace
