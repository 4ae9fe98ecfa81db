// arcwell-cli extract and test as a user runs them, over archives that the independent tools
// make and over hostile ones.
#include "xtrclib.h"

#include "cli_run.h"
#include "support/files.h"
#include "support/cases.h"
#include "support/fixtures.h"
#include "support/run.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::RunResult;

// Ends in a space so that a subcommand can be appended directly. The text before the first space
// is the Python interpreter, which a later test cuts out to run another script, so the
// interpreter's path must hold no space.
const std::string kCases = std::string(ARCWELL_PYTHON) + " " ARCWELL_SOURCE_DIR "/tests/xtrclib/extract_cases.py ";

using testsupport::ExtractCase;
using testsupport::ExtractCases;

using clitest::Cli;

// Runs arcwell-cli, which must succeed, with the password on its standard input; answers its output.
std::string CliWith(const std::string& password, const std::vector<std::string>& arguments,
                    const fs::path& folder = {}) {
    // The newline ends the password's line. A failed run is recorded but does not stop the caller,
    // which gets whatever was printed.
    const RunResult run = Cli(arguments, {.folder = folder, .input = password + "\n"});
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
}

TEST(CliExtract, EveryToolsArchiveExtractsAsAnIndependentReaderDoesAndTestsSound) {
    const std::vector<ExtractCase>& cases = ExtractCases("tools");
    // Guards against a short list of cases, over which the loop would pass having shown little.
    ASSERT_GE(cases.size(), 25u);
    for (const ExtractCase& c : cases) {
        SCOPED_TRACE(c.path);
        testsupport::TempDir dest;
        CliWith(c.password, {"extract", "-P", c.path, dest.str()});
        // The comparing is done outside arcwell-cli, by the Python script, from the archive, the
        // extracted folder and the case's expectation. The quotes keep the password one word for
        // the shell, even when it is empty.
        testsupport::Shell(kCases + "compare " + c.path + " " + dest.str() + " " + c.expect + " '" + c.password + "'");
        const std::string tested = CliWith(c.password, {"test", "-P", c.path});
        // Looks for the closing summary without fixing the number of entries, which differs
        // between archives.
        EXPECT_NE(tested.find(" entries OK"), std::string::npos) << tested;
    }
}

TEST(CliExtract, AHostileArchiveFailsWithOneReasonALineAndWritesNothingOutside) {
    const std::vector<ExtractCase>& cases = ExtractCases("hostile");
    for (const ExtractCase& c : cases) {
        if (!c.password.empty()) continue;  // no terminal and no -P: those fail for want of one
        SCOPED_TRACE(c.path);
        testsupport::TempDir root;
        // Three folders below root, so that an escape lands where the walk below can see it:
        // ../../../x from dest resolves to root/x.
        const fs::path dest = root / "a/b/dest";
        const RunResult run = Cli({"extract", c.path, dest.string()});
        // Status 1 is asked of each hostile archive, even if some of its entries could be
        // extracted.
        EXPECT_EQ(run.status, 1);
        const std::vector<std::string> lines = testsupport::Lines(run.err);
        ASSERT_GE(lines.size(), 1u);
        for (const std::string& line : lines) EXPECT_TRUE(line.starts_with("arcwell-cli: ")) << line;
        // The walk does not follow links to folders, so a link left in dest is judged by its own
        // place and not by where it points.
        for (const auto& item : fs::recursive_directory_iterator(root.path())) {
            const std::string path = fs::relative(item.path(), root.path()).string();
            // a and a/b are the folders made on the way to dest; other paths must begin with that
            // of dest.
            EXPECT_TRUE(path == "a" || path == "a/b" || path.starts_with("a/b/dest")) << path;
        }
        // A test reads the data: names and links that lead outside are no damage to them.
        const int code = std::stoi(c.expect);
        const bool damaged = code != XTRC_ERR_UNSAFE_NAME && code != XTRC_ERR_UNSAFE_LINK &&
                             code != XTRC_ERR_LINK_IN_PATH;
        EXPECT_EQ(Cli({"test", c.path}).status, damaged ? 1 : 0);
    }
}

TEST(CliExtract, JunkPathsOverwriteAndNames) {
    // Relies on the order of the cases, so the name is checked before the archive is used.
    const std::string archive = ExtractCases("tools")[1].path;
    ASSERT_TRUE(archive.ends_with("python-deflate.zip"));
    testsupport::TempDir dest;
    testsupport::WriteFile(dest / "hello.txt", "mine");
    // With -j, dir/hello.txt becomes hello.txt in dest and meets the file written above. That one
    // is kept and makes the status 1, yet top.txt is still extracted.
    const RunResult kept = Cli({"extract", "-j", archive, dest.str(), "dir/hello.txt", "top.txt"});
    EXPECT_EQ(kept.status, 1);
    EXPECT_EQ(kept.err, "arcwell-cli: kept " + dest.str() + "/hello.txt: it exists (use -o to replace it)\n");
    EXPECT_EQ(testsupport::ReadFile(dest / "hello.txt"), "mine") << "kept without -o";
    EXPECT_EQ(testsupport::ReadFile(dest / "top.txt"), "hello world\n");
    EXPECT_FALSE(fs::exists(dest / "dir"));
    // The name dir/ selects what lies under that folder, and -o now lets hello.txt be replaced.
    EXPECT_EQ(Cli({"extract", "-jo", archive, dest.str(), "dir/"}).status, 0);  // bundled as add takes them
    EXPECT_EQ(testsupport::ReadFile(dest / "hello.txt"), "hello from a folder\n");
    // Puts other text back, so that the next run has to replace it itself, this time with the
    // options apart and in the other order.
    testsupport::WriteFile(dest / "hello.txt", "mine again");
    EXPECT_EQ(Cli({"extract", "-o", "-j", archive, dest.str(), "dir/hello.txt"}).status, 0);
    EXPECT_EQ(testsupport::ReadFile(dest / "hello.txt"), "hello from a folder\n");
    // No run here named far.bin, so it came with dir/.
    EXPECT_TRUE(fs::exists(dest / "far.bin"));
    // A name that matches nothing is an error of its own, though the archive reads well.
    const RunResult missing = Cli({"extract", archive, dest.str(), "no/such"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "arcwell-cli: no/such: no entry of that name\n");
}

TEST(CliExtract, AnArchiveThatCannotBeReadIsReportedAsListReportsIt) {
    const std::string damaged = testsupport::FixtureDir() + "/truncated.zip";
    // What list prints is the measure for the other two commands; the check on its text makes sure
    // that the equal messages are not just equally empty.
    const RunResult listed = Cli({"list", damaged});
    const RunResult tested = Cli({"test", damaged});
    EXPECT_EQ(tested.status, 1);
    EXPECT_NE(listed.err.find("damaged: "), std::string::npos) << listed.err;
    EXPECT_EQ(tested.err, listed.err);
    // The temporary folder object lives to the end of the full expression, so the folder is there
    // while extract runs.
    EXPECT_EQ(Cli({"extract", damaged, testsupport::TempDir().str()}).err, listed.err);
}

// AES entries of 7z and of arcwell-cli add -P, deflated and stored, with one bit of their
// data or of their authentication code changed: test and extract fail naming the entry, and
// no file is left.
TEST(CliExtract, AChangedAesEntryFailsItsAuthenticationAndLeavesNoFile) {
    testsupport::TempDir dir;
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "line " + std::to_string(i) + " of a text that deflates well\n";
    testsupport::WriteFile(dir / "notes.txt", text);
    const std::string in = "cd '" + dir.str() + "' && ";
    testsupport::Shell(in + "7z a -tzip -bd -pright -mem=AES256 -mm=Deflate 7z-deflate.zip notes.txt >/dev/null");
    testsupport::Shell(in + "7z a -tzip -bd -pright -mem=AES256 -mx=0 7z-store.zip notes.txt >/dev/null");
    // The names are relative and resolve in dir, which CliWith makes the working folder. With -0
    // the entry is stored, the counterpart of 7z's -mx=0.
    CliWith("right", {"add", "-P", "cli-deflate.zip", "notes.txt"}, dir.path());
    CliWith("right", {"add", "-P", "-0", "cli-store.zip", "notes.txt"}, dir.path());
    for (const char* made : {"7z-deflate.zip", "7z-store.zip", "cli-deflate.zip", "cli-store.zip"}) {
        const std::string sound = (dir / made).string();
        // Shows each archive sound before it is changed, so that a failure below comes from the
        // changed bit and not from how the archive was made.
        EXPECT_EQ(CliWith("right", {"test", "-P", sound}), sound + ": 1 entries OK\n");
        for (const char* where : {"data", "code"}) {
            SCOPED_TRACE(std::string(made) + ", changed " + where);
            const std::string changed = (dir / (std::string(where) + "-" + made)).string();
            // Takes the interpreter from kCases up to its first space and has integrity_cases.py
            // write a changed copy; the sound archive stays as it was for the second round.
            testsupport::Shell(kCases.substr(0, kCases.find(' ')) + " " ARCWELL_SOURCE_DIR
                               "/tests/xtrclib/integrity_cases.py flip " + sound + " " + where + " " + changed);
            // The right password is given, so the complaint must be about the authentication code.
            const RunResult tested = Cli({"test", "-P", changed}, {.input = "right\n"});
            EXPECT_EQ(tested.status, 1);
            EXPECT_EQ(tested.err, "arcwell-cli: notes.txt: the authentication code does not match: the data "
                                  "are damaged or were changed\n");
            testsupport::TempDir dest;
            const RunResult extracted = Cli({"extract", "-P", changed, dest.str()}, {.input = "right\n"});
            EXPECT_EQ(extracted.status, 1);
            // The folder must be quite empty: neither notes.txt nor a partial file under another
            // name may stay.
            EXPECT_TRUE(fs::is_empty(dest.path()));
        }
    }
}

// An archive behind a stub whose offsets were left as they were (cat stub a.zip), as 7z reads
// it: its ZipCrypto entries (of zip -P) and AES ones (of 7z) extract with their
// password, and a wrong one extracts nothing.
TEST(CliExtract, EncryptedEntriesBehindAnUnadjustedStubExtract) {
    testsupport::TempDir dir;
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i) + " behind a stub\n";
    testsupport::WriteFile(dir / "notes.txt", text);
    testsupport::WriteFile(dir / "small.txt", "a small one\n");
    // The stub is 343 bytes long: 43 of script and 300 of padding. With cat the offsets inside the
    // archive are not corrected, so each falls short by 343.
    testsupport::WriteFile(dir / "stub", "#!/bin/sh\necho this stub runs first\nexit 0\n" + std::string(300, '#'));
    const std::string in = "cd '" + dir.str() + "' && ";
    testsupport::Shell(in + "zip -q -P right crypto.zip notes.txt small.txt && cat stub crypto.zip > crypto-sfx.zip");
    testsupport::Shell(in + "7z a -tzip -bd -pright -mem=AES256 aes.zip notes.txt small.txt >/dev/null && "
                            "cat stub aes.zip > aes-sfx.zip");
    for (const char* made : {"crypto-sfx.zip", "aes-sfx.zip"}) {
        SCOPED_TRACE(made);
        const std::string archive = (dir / made).string();
        testsupport::Shell("7z t -tzip -bd -pright '" + archive + "' >/dev/null");  // the peer reads it as it stands
        testsupport::TempDir dest;
        const RunResult extracted = Cli({"extract", "-P", archive, dest.str()}, {.input = "right\n"});
        // The errors are shown on failure but not compared, as the bytes before the archive may
        // rightly bring a warning there.
        EXPECT_EQ(extracted.status, 0) << extracted.err;
        EXPECT_EQ(testsupport::ReadFile(dest / "notes.txt"), text);
        EXPECT_EQ(testsupport::ReadFile(dest / "small.txt"), "a small one\n");
        testsupport::TempDir wrong;
        const RunResult refused = Cli({"extract", "-P", archive, wrong.str()}, {.input = "wrong\n"});
        // Any failure will do here; what counts is that no notes.txt appears for a wrong password.
        EXPECT_NE(refused.status, 0);
        EXPECT_FALSE(fs::exists(wrong / "notes.txt"));
    }
}

TEST(CliExtract, WrongUsageAndNoPasswordOnTheCommandLine) {
    // The usage gives -P no value, so a password stuck to it is refused, bundled behind -j as
    // well, and --password is no option at all. Status 2 shows a refusal by the arguments; an
    // archive that is missing would give 1. The first element spells out its type so that the type
    // of the whole list can be deduced.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"extract", "a.zip"}, {"extract", "-Psecret", "a.zip", "d"},
          {"extract", "--password", "x", "a.zip", "d"}, {"test"}, {"test", "-o", "a.zip"},
          {"extract", "-jPsecret", "a.zip", "d"}, {"test", "-Po", "a.zip"}}) {
        EXPECT_EQ(Cli(args).status, 2) << args[1];
    }
}

// -P means the same for every command: the password is read from standard input, a line
// each; without -P standard input is left alone and, with no terminal, no password is given.
TEST(CliExtract, MinusPReadsThePasswordFromStandardInputForEveryCommand) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "a.txt", "alpha\n");
    testsupport::Shell("cd '" + dir.str() + "' && zip -q -P right zip.zip a.txt");
    // Stops the test on failure, since the runs below need cli.zip.
    ASSERT_EQ(Cli({"add", "-P", "-Z", "cli.zip", "a.txt"}, {.folder = dir.path(), .input = "right\n"}).status, 0);
    for (const char* made : {"zip.zip", "cli.zip"}) {
        SCOPED_TRACE(made);
        const std::string archive = (dir / made).string();
        const std::string out = (dir / "out").string();
        // The same six runs serve both archives. With -P and no input there is no line to read, so
        // the test fails; without -P the right password lies unread on standard input and the run
        // fails as well.
        const struct {
            std::vector<std::string> arguments;
            std::string input;
            int status;
        } runs[] = {
            {{"test", "-P", archive}, "right\n", 0},
            {{"test", "-P", archive}, "wrong\nright\n", 0},  // asked again, the next line
            {{"test", "-P", archive}, "", 1},
            {{"test", archive}, "right\n", 1},
            {{"extract", "-P", archive, out}, "right\n", 0},
            {{"extract", archive, out}, "right\n", 1},
        };
        for (const auto& run : runs) {
            SCOPED_TRACE(run.arguments[0] + " " + run.arguments[1] + " <<< " + run.input);
            // Clears what an earlier run extracted. Otherwise a.txt from the extract with -P would
            // still be there when the one without it is checked for having left nothing.
            fs::remove_all(out);
            const RunResult result = Cli(run.arguments, {.input = run.input});
            EXPECT_EQ(result.status, run.status) << result.err;
            if (run.arguments[0] == "extract") {
                // The file must exist exactly when the run was to succeed, so a failure that still
                // writes a.txt is caught too.
                EXPECT_EQ(fs::exists(dir / "out/a.txt"), run.status == 0);
            }
        }
    }
}

}  // namespace
