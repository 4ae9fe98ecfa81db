// arcwell-cli in a shell's pipelines and habits: long options, "-" for standard input and
// output, extract -p, -x, list -v, the files extract keeps, and no progress line in a pipe;
// over archives that Python's zipfile and Info-ZIP zip make (shell_archives.py).
#include "cli_run.h"
#include "support/files.h"
#include "support/run.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using clitest::Cli;
using clitest::CliRun;
using testsupport::ReadFile;
using testsupport::RunResult;

std::string Repeat(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

const std::string kTop = Repeat("top of the tree\n", 40);

class CliShell : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::Python("tests/cli/shell_archives.py", {dir.str()});
        fs::create_directories(tmp);
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    // Standard input a pipe that cat fills from the file, not the file itself.
    static CliRun Piped(const fs::path& file, std::vector<std::string> environment = {}) {
        return {.input = ReadFile(file), .environment = std::move(environment), .prefix = {"sh", "-c", "cat | \"$0\" \"$@\""}};
    }
    // The files left in the private temporary folder the runs are given.
    std::vector<std::string> LeftInTmp() const {
        std::vector<std::string> left;
        for (const auto& each : fs::directory_iterator(tmp)) left.push_back(each.path().filename().string());
        return left;
    }
    testsupport::TempDir dir;
    const fs::path tmp = dir / "tmp";
    const std::string tmpdir = "TMPDIR=" + tmp.string();
};

// Each long name does what its letter does; a long name is taken whole only, and bundled
// letters are read apart.
TEST_F(CliShell, LongOptionsAreTheirLettersAndAreTakenWhole) {
    const std::string archive = Path("plain.zip");
    std::string noise;  // stored, it spans three volumes of 64k
    for (std::uint32_t state = 2463534242u; noise.size() < 150000;) {
        state ^= state << 13, state ^= state >> 17, state ^= state << 5;
        noise.push_back(static_cast<char>(state));
    }
    testsupport::WriteFile(dir / "noise", noise);
    const struct {
        std::vector<std::string> arguments;
        int status;
    } runs[] = {
        {{"list", "--long", archive}, 0},
        {{"list", "--verbose", "--exclude", "*.log", archive}, 0},
        {{"list", "--exclude=*.log", archive}, 0},
        {{"test", "--exclude", "dir/*", archive}, 0},
        {{"extract", "--stdout", archive}, 0},
        {{"extract", "--junk", archive, Path("o")}, 2},     // no abbreviation
        {{"extract", "--password", archive, Path("o")}, 2},  // nor a password on the line
        {{"extract", "-o", "-n", archive, Path("o")}, 2},
        {{"extract", "--never-overwrite", "--overwrite", archive, Path("o")}, 2},
        {{"list", "--exclude", archive}, 2},  // the pattern takes the archive's place
        {{"add", "--recurse", "--paths", "--store", Path("new.zip"), Path("open.txt")}, 0},
        {{"add", "--update", "--fast", Path("new.zip"), Path("open.txt")}, 0},
        {{"add", "--best", "--zipcrypto", Path("new.zip"), Path("open.txt")}, 2},  // -Z needs -P
        {{"list", "--code-page", "CP850", archive}, 0},
        {{"extract", "--code-page=koi8-r", "--stdout", archive}, 0},
        {{"test", "--code-page", "CP9999", archive}, 2},
        {{"add", "--split", "64k", "--store", Path("set.zip"), Path("noise")}, 0},
        {{"add", "--split=63k", Path("other.zip"), Path("noise")}, 2},
        {{"add", "-s", "1m", "-", Path("open.txt")}, 2},  // a set is no one stream
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.arguments[1]);
        EXPECT_EQ(Cli(run.arguments).status, run.status);
    }
    fs::create_directories(dir / "o");
    testsupport::WriteFile(dir / "o" / "top.txt", "mine");
    EXPECT_EQ(Cli({"extract", "--junk-paths", "--overwrite", archive, Path("o")}).status, 0);
    EXPECT_EQ(ReadFile(dir / "o" / "top.txt"), kTop);

    for (const char* volume : {"set.z01", "set.z02", "set.zip"}) EXPECT_TRUE(fs::exists(dir / volume)) << volume;
    EXPECT_EQ(Cli({"extract", "-p", Path("set.zip")}).out, noise);
    const RunResult piped = Cli({"add", "--split", "1m", "-", Path("open.txt")});
    EXPECT_EQ(piped.out, "");
    EXPECT_EQ(piped.err.rfind("arcwell-cli: add: -s cannot write to standard output: a split set is several files\n", 0), 0u)
        << piped.err;
}

// "-" reads the archive from standard input, a regular file in place or a pipe spooled,
// and the spool leaves nothing behind.
TEST_F(CliShell, MinusReadsTheArchiveFromStandardInput) {
    const std::string archive = Path("plain.zip");
    const std::string listing = Cli({"list", archive}).out;
    const std::string data = ReadFile(Path("plain.zip.data"));
    for (bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "a pipe" : "a file");
        const CliRun how = pipe ? Piped(archive, {tmpdir}) : CliRun{.input = ReadFile(archive), .environment = {tmpdir}};
        EXPECT_EQ(Cli({"list", "-"}, how).out, listing);
        const RunResult tested = Cli({"test", "-"}, how);
        EXPECT_EQ(tested.status, 0) << tested.err;
        EXPECT_EQ(tested.out, "-: 5 entries OK\n");
        EXPECT_EQ(Cli({"extract", "-p", "-"}, how).out, data);
        const RunResult extracted = Cli({"extract", "-", Path(pipe ? "piped" : "filed")}, how);
        EXPECT_EQ(extracted.status, 0) << extracted.err;
        EXPECT_EQ(ReadFile(dir / (pipe ? "piped" : "filed") / "dir" / "b.txt").size(), 2048u);
        EXPECT_EQ(Cli({"list", "-P", "-"}, how).status, 2) << "one standard input for two things";
        EXPECT_EQ(LeftInTmp(), std::vector<std::string>{});
    }
    const RunResult notZip = Cli({"list", "-"}, Piped(Path("open.txt")));
    EXPECT_EQ(notZip.status, 1);
    EXPECT_EQ(notZip.err, "arcwell-cli: -: not a ZIP archive\n");
}

// extract -p writes the files' bytes alone, in the archive's order, to standard output:
// exactly what zipfile reads, a ZipCrypto entry's with its password; messages go to
// standard error, and nothing is written to the disk.
TEST_F(CliShell, ExtractMinusPWritesTheEntriesDataToStandardOutput) {
    const RunResult plain = Cli({"extract", "-p", Path("plain.zip")}, {.environment = {tmpdir}});
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.err, "");
    EXPECT_EQ(plain.out, ReadFile(Path("plain.zip.data")));
    const RunResult named = Cli({"extract", "-p", Path("plain.zip"), "dir/a.log", "top.txt"});
    EXPECT_EQ(named.out, "a log line\n" + kTop) << "in the names' order";
    const RunResult locked = Cli({"extract", "-pP", Path("locked.zip")}, {.input = "right\n", .environment = {tmpdir}});
    EXPECT_EQ(locked.status, 0) << locked.err;
    EXPECT_EQ(locked.out, ReadFile(Path("locked.zip.data")));
    const RunResult refused = Cli({"extract", "-p", Path("locked.zip")}, {.environment = {tmpdir}});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "for everyone\n") << "the clear entry alone";
    EXPECT_NE(refused.err.find("arcwell-cli: secret.txt: "), std::string::npos) << refused.err;
    EXPECT_EQ(LeftInTmp(), std::vector<std::string>{});
    EXPECT_EQ(Cli({"extract", "-p", Path("plain.zip")}, {.output = "/dev/full"}).status, 1);
}

// -x leaves out what its patterns match, with the filter box's rules: "*" across folders,
// case ignored, a folder that holds something left out not named whole.
TEST_F(CliShell, ExcludeLeavesOutEntriesAndFilesForEveryCommand) {
    const std::string archive = Path("plain.zip");
    const struct {
        std::vector<std::string> excludes;
        std::string listed;
    } cases[] = {
        {{"*.log"}, "top.txt\ndir/\ndir/b.txt\n"},
        {{"*.LOG", "top.*"}, "dir/\ndir/b.txt\n"},
        {{"dir/sub/*"}, "top.txt\ndir/\ndir/a.log\ndir/b.txt\n"},
        {{"d?r/[ab].*"}, "top.txt\ndir/\ndir/sub/c.log\n"},
        {{"top.txt"}, "dir/\ndir/a.log\ndir/b.txt\ndir/sub/c.log\n"},
        {{"*"}, ""},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.excludes[0]);
        std::vector<std::string> x;
        for (const std::string& pattern : c.excludes) x.insert(x.end(), {"-x", pattern});
        auto with = [&](std::vector<std::string> head, std::vector<std::string> tail) {
            head.insert(head.end(), x.begin(), x.end());
            head.insert(head.end(), tail.begin(), tail.end());
            return head;
        };
        EXPECT_EQ(Cli(with({"list"}, {archive})).out, c.listed);
        const fs::path out = dir / ("out" + std::to_string(++run));
        const RunResult extracted = Cli(with({"extract"}, {archive, out.string()}));
        EXPECT_EQ(extracted.status, 0) << extracted.err;
        std::string files;
        for (const std::string& line : testsupport::Lines(c.listed))
            if (!line.ends_with('/')) files += line + "\n";
        std::string found;
        if (fs::exists(out))
            for (const auto& each : fs::recursive_directory_iterator(out))
                if (each.is_regular_file()) found += each.path().lexically_relative(out).string() + "\n";
        EXPECT_EQ(testsupport::Lines(found).size(), testsupport::Lines(files).size()) << found;
        for (const std::string& file : testsupport::Lines(files)) EXPECT_TRUE(fs::exists(out / file)) << file;
        const RunResult tested = Cli(with({"test"}, {archive}));
        EXPECT_EQ(tested.status, 0);
        // Folders holding something left out are not tested on their own either.
        EXPECT_EQ(tested.out.substr(0, archive.size() + 2), archive + ": ");
    }
    // A name that matches nothing still fails, and names narrow before patterns leave out.
    const RunResult named = Cli({"extract", "-x", "*.log", archive, Path("named"), "dir", "no/such"});
    EXPECT_EQ(named.status, 1);
    EXPECT_EQ(named.err, "arcwell-cli: no/such: no entry of that name\n");
    EXPECT_TRUE(fs::exists(dir / "named" / "dir" / "b.txt"));
    EXPECT_FALSE(fs::exists(dir / "named" / "top.txt"));
    EXPECT_FALSE(fs::exists(dir / "named" / "dir" / "a.log"));

    // add: the files a pattern matches (their paths as named, and down from a folder named)
    // are not added, nor is anything under a folder matched; the paths stored are those
    // without -x.
    fs::create_directories(dir / "tree" / "deep");
    for (const char* file : {"tree/keep.txt", "tree/skip.log", "tree/deep/keep.c", "tree/deep/skip.LOG"})
        testsupport::WriteFile(dir / file, file);
    const RunResult added = Cli({"add", "-r", "-x", "*.log", "a.zip", "tree"}, {.folder = dir.path()});
    EXPECT_EQ(added.status, 0) << added.err;
    EXPECT_EQ(testsupport::Output({"unzip", "-Z1", Path("a.zip")}), "tree/\ntree/deep/\ntree/deep/keep.c\ntree/keep.txt\n");
    const RunResult paths = Cli({"add", "-rp", "-x", "*/DEEP", Path("b.zip"), Path("tree")}, {.folder = dir.path()});
    EXPECT_EQ(paths.status, 0) << paths.err;
    const std::string stored = Path("tree").substr(1);
    EXPECT_EQ(testsupport::Output({"unzip", "-Z1", Path("b.zip")}),
              stored + "/\n" + stored + "/keep.txt\n" + stored + "/skip.log\n");
    EXPECT_EQ(Cli({"add", "-x", "*", Path("c.zip"), Path("open.txt")}).status, 1);
    EXPECT_FALSE(fs::exists(dir / "c.zip"));
}

// list -v shows what zipfile reads of each entry (size, compressed size, method, CRC-32,
// encryption), then the archive comment; -x leaves lines out alike.
TEST_F(CliShell, VerboseListingShowsWhatZipfileReads) {
    for (const char* name : {"plain.zip", "locked.zip"}) {
        SCOPED_TRACE(name);
        const RunResult listed = Cli({"list", "-v", Path(name)});
        EXPECT_EQ(listed.status, 0);
        EXPECT_EQ(listed.err, "");
        EXPECT_EQ(listed.out, ReadFile(Path(std::string(name) + ".facts")));
    }
    const std::string facts = ReadFile(Path("plain.zip.facts"));
    std::string withoutLogs;
    for (const std::string& line : testsupport::Lines(facts))
        if (!line.ends_with(".log")) withoutLogs += line + "\n";
    EXPECT_EQ(Cli({"list", "-v", "-x", "*.log", Path("plain.zip")}).out, withoutLogs);
}

// Without -o, extract names each existing file it kept on standard error and ends with 1;
// -n keeps them quietly with 0; -o replaces them.
TEST_F(CliShell, KeptFilesAreNamedAndFailUnlessMinusN) {
    const std::string archive = Path("plain.zip");
    const fs::path out = dir / "out";
    fs::create_directories(out / "dir");
    testsupport::WriteFile(out / "top.txt", "mine");
    testsupport::WriteFile(out / "dir" / "a.log", "mine too");
    const struct {
        std::vector<std::string> options;
        std::vector<std::string> names;
        int status;
        std::string err;
        std::string top;
    } runs[] = {
        {{}, {}, 1,
         "arcwell-cli: kept " + out.string() + "/top.txt: it exists (use -o to replace it)\n"
         "arcwell-cli: kept " + out.string() + "/dir/a.log: it exists (use -o to replace it)\n",
         "mine"},
        {{"-n"}, {}, 0, "", "mine"},
        {{"--never-overwrite"}, {"top.txt"}, 0, "", "mine"},
        {{}, {"dir/"}, 1,
         "arcwell-cli: kept " + out.string() + "/dir/a.log: it exists (use -o to replace it)\n"
         "arcwell-cli: kept " + out.string() + "/dir/b.txt: it exists (use -o to replace it)\n"
         "arcwell-cli: kept " + out.string() + "/dir/sub/c.log: it exists (use -o to replace it)\n",
         "mine"},
        {{"-o"}, {}, 0, "", kTop},
        {{}, {}, 1, "", kTop},  // every file now exists: each is named
    };
    for (const auto& run : runs) {
        std::vector<std::string> arguments{"extract"};
        arguments.insert(arguments.end(), run.options.begin(), run.options.end());
        arguments.insert(arguments.end(), {archive, out.string()});
        arguments.insert(arguments.end(), run.names.begin(), run.names.end());
        SCOPED_TRACE(testing::PrintToString(arguments));
        const RunResult r = Cli(arguments);
        EXPECT_EQ(r.status, run.status);
        if (!run.err.empty()) EXPECT_EQ(r.err, run.err);
        else if (run.status == 1) EXPECT_EQ(testsupport::Lines(r.err).size(), 4u) << r.err;
        else EXPECT_EQ(r.err, "");
        EXPECT_EQ(ReadFile(out / "top.txt"), run.top);
    }
    EXPECT_EQ(ReadFile(out / "dir" / "b.txt").size(), 2048u);
}

// add with the archive "-" writes it to standard output, whole and sound for Info-ZIP's
// unzip, built in a private folder that is gone afterwards.
TEST_F(CliShell, AddMinusWritesTheArchiveToStandardOutput) {
    const fs::path made = dir / "made.zip";
    const RunResult added = Cli({"add", "-r", "-", "secret.txt", "open.txt"},
                                {.folder = dir.path(), .output = made, .environment = {tmpdir}});
    EXPECT_EQ(added.status, 0) << added.err;
    EXPECT_EQ(added.err, "");
    const RunResult checked = testsupport::Run({"unzip", "-t", made.string()});
    EXPECT_EQ(checked.status, 0) << checked.out;
    EXPECT_EQ(testsupport::Output({"unzip", "-Z1", made.string()}), "secret.txt\nopen.txt\n");
    EXPECT_EQ(testsupport::Output({"unzip", "-p", made.string(), "open.txt"}), "for everyone\n");
    EXPECT_EQ(LeftInTmp(), std::vector<std::string>{});
    const RunResult missing = Cli({"add", "-", "no-such-file"}, {.folder = dir.path(), .environment = {tmpdir}});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(LeftInTmp(), std::vector<std::string>{});
}

// The progress line is for a terminal: a pipe never carries one, even when the work runs
// past the time after which a terminal would show it.
TEST_F(CliShell, NoProgressLineInAPipe) {
    const std::vector<std::string> always = {"ARCWELL_PROGRESS_AFTER_MS=0"};
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"extract", Path("plain.zip"), Path("out")}, {"test", Path("plain.zip")},
          {"extract", "-p", Path("plain.zip")}, {"add", Path("new.zip"), Path("open.txt")}}) {
        const RunResult r = Cli(arguments, {.environment = always});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
    }
    // Under a terminal the same run draws it, and clears it at the end.
    const std::string shown = testsupport::Shell("cd '" + dir.str() + "' && ARCWELL_PROGRESS_AFTER_MS=0 script -qec '" +
                                                 ARCWELL_CLI " test plain.zip' /dev/null");
    EXPECT_NE(shown.find("\r\033[Karcwell-cli: testing "), std::string::npos) << shown;
}

}  // namespace
