// arcwell-cli add, delete and fix as a user runs them: what they do to an archive, and a
// non-zero exit with a reason on standard error when they fail.
#include "cli_run.h"
#include "support/files.h"
#include "support/run.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using testsupport::RunResult;
using testsupport::ReadFile;

class ChangeCommands : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir / "tree" / "sub");
        std::ofstream(dir / "tree" / "a.txt") << std::string(2000, 'a');
        std::ofstream(dir / "tree" / "sub" / "b.txt") << "bee";
    }
    // Runs arcwell-cli in the test's folder (through runAs, when set), its standard input from
    // input.
    RunResult Cli(const std::string& arguments, const std::string& input = "") {
        return clitest::Cli(clitest::Words(arguments), {.folder = dir, .input = input, .prefix = clitest::Words(runAs)});
    }
    std::string Names() { return testsupport::Output({"unzip", "-Z1", (dir / "a.zip").string()}); }
    std::string runAs;
    testsupport::TempDir scratch;
    const fs::path dir = scratch.path();
};

TEST_F(ChangeCommands, AddDeleteAndFixChangeTheArchive) {
    EXPECT_EQ(Cli("add -r -9 a.zip tree").status, 0);
    EXPECT_EQ(Names(), "tree/\ntree/a.txt\ntree/sub/\ntree/sub/b.txt\n");
    RunResult r = Cli("delete a.zip tree/sub");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Names(), "tree/\ntree/a.txt\n");
    r = Cli("fix a.zip");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "the archive is sound\n");
    fs::resize_file(dir / "a.zip", fs::file_size(dir / "a.zip") - 30);
    r = Cli("fix a.zip");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "recovered 2 entries, dropped 0\n");
}

// Names are bytes on this system: one that is not UTF-8 is stored without the UTF-8 flag, so
// Python's zipfile opens the archive, and comes back with the same bytes; a backslash is part
// of a name made here; a time after 2038 stays that time.
TEST_F(ChangeCommands, NamesAndLateTimesComeBackAsTheyWere) {
    const std::string latin1 = "caf\xe9.txt", utf8 = "\xc3\xbc" "ber.txt", backslash = "back\\slash.txt";
    fs::create_directories(dir / "names");
    for (const std::string& name : {latin1, utf8, backslash}) std::ofstream(dir / "names" / name) << name;
    const time_t late = 2277522367;  // 2042-03-04 05:06:07 UTC, past what a signed 32-bit time holds
    const struct timespec times[2] = {{late, 0}, {late, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir / "names" / utf8).c_str(), times, 0), 0);
    RunResult r = Cli("add -r a.zip names");
    ASSERT_EQ(r.status, 0) << r.err;
    // zipfile reads a name without the flag as CP437: 0xE9 is theta there.
    const std::string flags = testsupport::Output({"python3", "-c",
        "import sys, zipfile\n"
        "for i in zipfile.ZipFile(sys.argv[1]).infolist(): print(i.filename, i.flag_bits & 0x800)\n",
        (dir / "a.zip").string()});
    EXPECT_EQ(flags, "names/ 0\nnames/back\\slash.txt 0\nnames/caf\xce\x98.txt 0\nnames/\xc3\xbc" "ber.txt 2048\n");
    fs::create_directory(dir / "x");
    r = Cli("extract a.zip x");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const std::string& name : {latin1, utf8, backslash}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(fs::is_regular_file(dir / "x" / "names" / name));
        EXPECT_EQ(ReadFile(dir / "x" / "names" / name), name);
    }
    EXPECT_FALSE(fs::exists(dir / "x" / "names" / "back"));
    struct stat st {};
    ASSERT_EQ(stat((dir / "x" / "names" / utf8).c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, late);
    r = Cli("list a.zip");
    EXPECT_NE(r.out.find("names/caf\\xe9.txt\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("names/\xc3\xbc" "ber.txt\n"), std::string::npos) << r.out;
}

// How names without the UTF-8 flag read by the host that made them: a Unix host's are bytes,
// backslash and all; from DOS a backslash separates folders and the bytes are CP437.
TEST_F(ChangeCommands, NamesReadAsTheHostThatMadeThemMeantThem) {
    testsupport::Output({"python3", "-c",
        "import sys, zipfile\n"
        "class Raw(zipfile.ZipInfo):\n"
        "    def _encodeFilenameFlags(self): return self.raw, self.flag_bits & ~0x800\n"
        "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
        "    for name, host in [(b'unix/caf\\xe9\\\\x.txt', 3), (b'dos\\\\caf\\x82.txt', 0)]:\n"
        "        i = Raw(name.decode('cp437')); i.raw = name; i.create_system = host\n"
        "        z.writestr(i, b'data')\n",
        (dir / "b.zip").string()});
    fs::create_directory(dir / "x");
    RunResult r = Cli("extract b.zip x");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFile(dir / "x" / "unix" / "caf\xe9\\x.txt"), "data");
    EXPECT_EQ(ReadFile(dir / "x" / "dos" / "caf\xc3\xa9.txt"), "data");
}

TEST_F(ChangeCommands, APasswordComesFromStandardInputAndNeverShows) {
    RunResult r = Cli("add -P a.zip tree/a.txt", "s3cret-word\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("s3cret"), std::string::npos);
    EXPECT_EQ(r.err.find("s3cret"), std::string::npos);
    EXPECT_EQ(ReadFile(dir / "a.zip").find("s3cret"), std::string::npos);
    std::string test = "7z t -ps3cret-word '" + (dir / "a.zip").string() + "' >/dev/null";
    EXPECT_EQ(std::system(test.c_str()), 0);
    EXPECT_NE(Cli("add -P a.zip tree/sub/b.txt", "").status, 0);  // no password given

    // -Z: ZipCrypto, which unzip reads (it reads no AES); -Z alone is wrong usage.
    ASSERT_EQ(Cli("add -P -Z old.zip tree/a.txt", "s3cret-word\n").status, 0);
    std::string unzip = "unzip -tqq -P s3cret-word '" + (dir / "old.zip").string() + "'";
    EXPECT_EQ(std::system(unzip.c_str()), 0);
    EXPECT_EQ(Cli("add -Z old.zip tree/a.txt").status, 2);
}

// One flipped byte in a 2 MB stored entry of an archive whose end record is cut: fix keeps the
// entry with the CRC recorded for it, so that unzip -t names it, says so, and fails.
TEST_F(ChangeCommands, FixKeepsADamagedEntryAndFails) {
    testsupport::Output({"python3", "-c",
        "import sys, zipfile, random\n"
        "r = random.Random(5)\n"
        "big = b''.join(b'%d %s\\n' % (i, r.randbytes(8).hex().encode()) for i in range(100000))[:2 << 20]\n"
        "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
        "    z.writestr('first.txt', b'one'); z.writestr('big.txt', big, zipfile.ZIP_STORED); z.writestr('last.txt', b'two')\n",
        (dir / "a.zip").string()});
    std::string bytes = ReadFile(dir / "a.zip");
    const std::size_t data = bytes.find("big.txt") + 7;
    bytes[data + (bytes.find(std::string("PK\3\4", 4), data) - data) / 2] ^= 0x10;
    bytes.resize(bytes.rfind(std::string("PK\5\6", 4)) + 10);
    testsupport::WriteFile(dir / "a.zip", bytes);

    RunResult r = Cli("fix a.zip");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "recovered 3 entries, dropped 0, 1 of them damaged\n");
    EXPECT_NE(r.err.find("big.txt: kept with damaged data"), std::string::npos) << r.err;
    EXPECT_EQ(Names(), "first.txt\nbig.txt\nlast.txt\n");
    EXPECT_EQ(Cli("list a.zip").out, "first.txt\nbig.txt\nlast.txt\n");
    RunResult tested = testsupport::Run({"unzip", "-t", (dir / "a.zip").string()});
    EXPECT_NE(tested.status, 0);
    EXPECT_NE(tested.out.find("testing: big.txt                  bad CRC"), std::string::npos) << tested.out;
}

// A file that cannot be read is named with the system's reason, the others are added; the
// archive named among the files is skipped, saying so; fix on a read-only archive says it is.
// (Run as nobody where the test runs as root, for whom no permission stands in the way.)
TEST_F(ChangeCommands, UnreadableFilesAndReadOnlyArchivesAreNamed) {
    std::ofstream(dir / "tree" / "secret.txt") << "hidden";
    fs::permissions(dir / "tree" / "secret.txt", fs::perms::none);
    fs::permissions(dir, fs::perms::all);
    if (geteuid() == 0) runAs = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    RunResult r = Cli("add -r a.zip tree");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "arcwell-cli: tree/secret.txt: cannot read the file: Permission denied\n");
    EXPECT_EQ(Names(), "tree/\ntree/a.txt\ntree/sub/\ntree/sub/b.txt\n");
    r = Cli("add a.zip a.zip");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "arcwell-cli: a.zip: skipped: it is the archive itself\n");

    fs::resize_file(dir / "a.zip", fs::file_size(dir / "a.zip") - 10);
    fs::permissions(dir / "a.zip", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string before = ReadFile(dir / "a.zip");
    r = Cli("fix a.zip");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "arcwell-cli: a.zip: the archive is read-only: Permission denied\n");
    EXPECT_EQ(ReadFile(dir / "a.zip"), before);
}

TEST_F(ChangeCommands, FailuresExitNonZeroWithAReason) {
    std::ofstream(dir / "text.zip") << "no archive at all";
    struct Case {
        const char* arguments;
        int status;
        const char* reason;
    } cases[] = {
        {"add a.zip missing.txt", 1, "missing.txt: No such file or directory"},
        {"add text.zip tree/a.txt", 1, "text.zip: not a ZIP archive"},
        {"delete text.zip x", 1, "text.zip: not a ZIP archive"},
        {"delete none.zip x", 1, "none.zip: the archive cannot be opened"},
        {"fix text.zip", 1, "text.zip: no entry could be recovered"},
        {"add a.zip", 2, "usage:"},
        {"delete a.zip", 2, "usage:"},
        {"fix", 2, "usage:"},
        {"add -x a.zip tree", 2, "usage:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        RunResult r = Cli(c.arguments);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    }
    ASSERT_EQ(Cli("add a.zip tree/a.txt").status, 0);
    RunResult r = Cli("delete a.zip tree/a.txt nothing");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("nothing: no such entry"), std::string::npos) << r.err;
}

// Records that the reader lists as they stand are changed as they stand: a central extra
// field whose last block claims more bytes than the field holds (the block is taken as absent), and a
// size of 0xFFFFFFFF with no zip64 field (the 32-bit value). fix leaves them alone, add and
// delete keep them, and unzip -t passes what they write; test says of the entry after the
// changes what it said before.
TEST_F(ChangeCommands, RecordsTheReaderTakesAreChangedAsTheyStand) {
    const char* make =
        "import struct, sys, zipfile\n"
        "path, kind = sys.argv[1:]\n"
        "with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:\n"
        "    i = zipfile.ZipInfo('a.txt'); i.compress_type = zipfile.ZIP_DEFLATED\n"
        "    i.extra = struct.pack('<HH4s', 0xCAFE, 4, b'wxyz')\n"
        "    z.writestr(i, b'alpha ' * 500); z.writestr('b.txt', b'bravo')\n"
        "data = bytearray(open(path, 'rb').read())\n"
        "central = data.index(b'PK\\1\\2')\n"
        "if kind == 'overrun':\n"
        "    struct.pack_into('<H', data, central + 46 + 5 + 2, 40)\n"
        "else:\n"
        "    struct.pack_into('<I', data, central + 24, 0xFFFFFFFF)\n"
        "open(path, 'wb').write(data)\n";
    std::ofstream(dir / "c.txt") << "charlie";
    auto unzipTest = [&] { return testsupport::Run({"unzip", "-tq", (dir / "a.zip").string()}); };
    for (const char* kind : {"overrun", "wide"}) {
        SCOPED_TRACE(kind);
        testsupport::Output({"python3", "-c", make, (dir / "a.zip").string(), kind});
        ASSERT_EQ(unzipTest().status, 0) << unzipTest().out;
        RunResult r = Cli("list a.zip");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "a.txt\nb.txt\n");
        const RunResult verdict = Cli("test a.zip");

        const std::string before = ReadFile(dir / "a.zip");
        r = Cli("fix a.zip");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "the archive is sound\n");
        EXPECT_EQ(ReadFile(dir / "a.zip"), before);

        r = Cli("add a.zip c.txt");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(Names(), "a.txt\nb.txt\nc.txt\n");
        EXPECT_EQ(unzipTest().status, 0) << unzipTest().out;
        r = Cli("test a.zip");
        EXPECT_EQ(r.status, verdict.status);
        EXPECT_EQ(r.err, verdict.err);

        r = Cli("delete a.zip b.txt");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(Names(), "a.txt\nc.txt\n");
        EXPECT_EQ(unzipTest().status, 0) << unzipTest().out;
        fs::remove(dir / "a.zip");
    }
}

}  // namespace

namespace {

// add -s writes a split set that the peers take: 7z tests it, zip -s 0 joins it into an
// archive unzip tests, and the joined archive holds every file of the tree as it is. (zip -s
// 0 itself joins a stored entry that spans three disks or more wrongly, its own sets' too:
// the random files here are smaller than a volume.)
TEST(SplitAdd, AddWithAVolumeSizeWritesASetThePeersRead) {
    testsupport::TempDir scratch;
    const fs::path dir = scratch.path();
    fs::create_directories(dir / "tree" / "raw");
    std::string text;
    for (int i = 0; text.size() < 3000000; ++i) text += "line " + std::to_string(i * 7919ull % 100003) + "\n";
    testsupport::WriteFile(dir / "tree" / "text.txt", text);
    std::vector<std::string> noise(4);
    std::uint64_t state = 88172645463325252ull;
    for (std::size_t i = 0; i < noise.size(); ++i) {
        while (noise[i].size() < 700000) {
            state ^= state << 13, state ^= state >> 7, state ^= state << 17;
            noise[i].push_back(static_cast<char>(state));
        }
        testsupport::WriteFile(dir / "tree" / "raw" / ("noise" + std::to_string(i)), noise[i]);
    }
    RunResult r = clitest::Cli(clitest::Words("add -r -s 1m set.zip tree"), {.folder = dir});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* volume : {"set.z01", "set.z02", "set.z03", "set.zip"}) {
        ASSERT_TRUE(fs::exists(dir / volume)) << volume;
        EXPECT_LE(fs::file_size(dir / volume), 1u << 20) << volume;
    }
    testsupport::Output({"7z", "t", "set.zip"}, {.folder = dir});
    testsupport::Output({"zip", "-s", "0", "set.zip", "--out", "whole.zip"}, {.folder = dir});
    testsupport::Output({"unzip", "-tq", "whole.zip"}, {.folder = dir});
    testsupport::Output({"unzip", "-q", "whole.zip", "-d", "out"}, {.folder = dir});
    EXPECT_TRUE(ReadFile(dir / "out" / "tree" / "text.txt") == text);
    for (std::size_t i = 0; i < noise.size(); ++i)
        EXPECT_TRUE(ReadFile(dir / "out" / "tree" / "raw" / ("noise" + std::to_string(i))) == noise[i]) << i;

    // Changed, the set is written as a set again, of its own volume size.
    testsupport::WriteFile(dir / "late.txt", "late");
    r = clitest::Cli(clitest::Words("add set.zip late.txt"), {.folder = dir});
    ASSERT_EQ(r.status, 0) << r.err;
    r = clitest::Cli(clitest::Words("delete set.zip tree/text.txt"), {.folder = dir});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* volume : {"set.z01", "set.z02", "set.zip"}) {
        ASSERT_TRUE(fs::exists(dir / volume)) << volume;
        EXPECT_LE(fs::file_size(dir / volume), 1u << 20) << volume;
    }
    testsupport::Output({"7z", "t", "set.zip"}, {.folder = dir});
    const std::string listed = testsupport::Output({"7z", "l", "-ba", "-slt", "set.zip"}, {.folder = dir});
    EXPECT_NE(listed.find("Path = late.txt"), std::string::npos);
    EXPECT_EQ(listed.find("text.txt"), std::string::npos);

    for (const char* size : {"0", "63k", "1x", "m"}) {
        r = clitest::Cli({"add", "-s", size, "other.zip", "tree"}, {.folder = dir});
        EXPECT_EQ(r.status, 2) << size;
        EXPECT_NE(r.err.find("-s takes a volume size"), std::string::npos) << r.err;
    }
}

}  // namespace
