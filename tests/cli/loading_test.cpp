// The compression and cryptography libraries that only some entries need (libbz2, liblzma,
// libzstd, libcrypto, libuchardet) are opened by the first entry that needs them: an add, a
// list or an extract of deflate entries maps none of them, each method still decodes, and a
// library that cannot be opened fails the entries that need it, and only those. What the
// process maps is read from the dynamic loader's own trace (LD_DEBUG=files).
#include "cli_run.h"
#include "support/files.h"
#include "support/run.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::RunResult;

const char* const kOnDemand[] = {"libcrypto.so.3", "libbz2.so.1.0", "liblzma.so.5", "libzstd.so.1", "libuchardet.so.0"};

// The file names of the libraries the loader's trace on standard error says it mapped.
std::set<std::string> Mapped(const std::string& trace) {
    std::set<std::string> mapped;
    for (const std::string& line : testsupport::Lines(trace)) {
        const std::size_t at = line.find("file=");
        if (at == std::string::npos) continue;
        const std::string file = line.substr(at + 5, line.find(' ', at) - at - 5);
        mapped.insert(fs::path(file).filename().string());
    }
    return mapped;
}

class Loading : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::WriteFile(dir / "a.txt", std::string(5000, 'a'));
        testsupport::WriteFile(dir / "b.txt", "bee");
    }
    // arcwell-cli in the test's folder, with the loader's trace on standard error.
    RunResult Traced(const std::string& arguments, const std::string& input = "") {
        return clitest::Cli(clitest::Words(arguments), {.folder = dir, .input = input, .environment = {"LD_DEBUG=files"}});
    }
    // arcwell-cli in the test's folder, the sonames in absent taken for libraries not there.
    RunResult Without(const std::string& absent, const std::string& arguments, const std::string& input = "") {
        return clitest::Cli(clitest::Words(arguments),
                            {.folder = dir, .input = input, .environment = {"ARCWELL_ABSENT_LIBRARIES=" + absent}});
    }
    // The archives of codec_archives.py in the test's folder; answers the text of their entries.
    std::string MakeCodecArchives() {
        return testsupport::Shell(std::string(ARCWELL_PYTHON) + " " ARCWELL_SOURCE_DIR "/tests/cli/codec_archives.py '" +
                                  dir.string() + "'");
    }
    testsupport::TempDir scratch;
    const fs::path dir = scratch.path();
};

TEST_F(Loading, DeflateAddsListsAndExtractsMapNoneOfThem) {
    for (const char* command : {"add -p a.zip a.txt", "add -p a.zip b.txt", "list -v a.zip", "test a.zip",
                                "extract a.zip out", "delete a.zip b.txt"}) {
        const RunResult r = Traced(command);
        ASSERT_EQ(r.status, 0) << command << "\n" << r.err;
        const std::set<std::string> mapped = Mapped(r.err);
        ASSERT_TRUE(mapped.contains("libxtrclib.so.0")) << "no trace of the loader: " << r.err;
        for (const char* library : kOnDemand) EXPECT_FALSE(mapped.contains(library)) << command << " mapped " << library;
    }
    EXPECT_EQ(ReadFile(dir / "out" / "a.txt"), std::string(5000, 'a'));
    EXPECT_EQ(testsupport::Output({"unzip", "-Z1", (dir / "a.zip").string()}), "a.txt\n");
}

// Each method's entry maps its library when it is extracted, and decodes.
TEST_F(Loading, EachMethodOpensItsLibraryAndDecodes) {
    const std::string text = MakeCodecArchives();
    for (const auto& [archive, library] : {std::pair{"bzip2.zip", "libbz2.so.1.0"}, {"lzma.zip", "liblzma.so.5"},
                                           {"zstd.zip", "libzstd.so.1"}}) {
        const fs::path out = dir / (std::string(archive) + ".out");
        const RunResult r = Traced(std::string("extract ") + archive + " " + out.string());
        ASSERT_EQ(r.status, 0) << archive << "\n" << r.err;
        EXPECT_TRUE(Mapped(r.err).contains(library)) << archive;
        EXPECT_EQ(ReadFile(out / "packed.txt"), text) << archive;
    }
}

// AES: an add and an extract with a password open libcrypto, and what one writes the other
// and 7z read.
TEST_F(Loading, AesAddAndExtractOpenLibcrypto) {
    RunResult r = Traced("add -P aes.zip a.txt", "s3cret\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Mapped(r.err).contains("libcrypto.so.3"));
    r = Traced("extract -P aes.zip out", "s3cret\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Mapped(r.err).contains("libcrypto.so.3"));
    EXPECT_EQ(ReadFile(dir / "out" / "a.txt"), std::string(5000, 'a'));
    EXPECT_EQ(testsupport::Run({"7z", "t", "-ps3cret", (dir / "aes.zip").string()}).status, 0);
}

// Names in a code page with many high bytes are guessed with uchardet's help.
TEST_F(Loading, TheNameGuessOpensUchardet) {
    testsupport::Output({"python3", "-c",
        "import sys, zipfile\n"
        "class Raw(zipfile.ZipInfo):\n"
        "    def _encodeFilenameFlags(self): return self.raw, self.flag_bits & ~0x800\n"
        "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
        "    for name in ['보고서.doc', '회의록.txt', '사진/여름.jpg', '계약서.pdf', '공지사항.txt']:\n"
        "        i = Raw(name); i.raw = name.encode('cp949'); i.create_system = 0\n"
        "        z.writestr(i, b'data')\n",
        (dir / "korean.zip").string()});
    const RunResult r = Traced("list korean.zip");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Mapped(r.err).contains("libuchardet.so.0"));
    EXPECT_EQ(r.out, "보고서.doc\n회의록.txt\n사진/여름.jpg\n계약서.pdf\n공지사항.txt\n");
}

// Without its library an entry's method is one the library lacks: that entry fails with the
// method named, leaves no file, and the archive's deflate entry is still extracted.
TEST_F(Loading, AMissingDecoderFailsOnlyTheEntriesThatNeedIt) {
    const std::string text = MakeCodecArchives();
    for (const auto& [archive, library, method] :
         {std::tuple{"bzip2.zip", "libbz2.so.1.0", "bzip2 (12)"}, {"lzma.zip", "liblzma.so.5", "LZMA (14)"},
          {"zstd.zip", "libzstd.so.1", "zstd (93)"}}) {
        const fs::path out = dir / (std::string(archive) + ".out");
        const RunResult r = Without(library, std::string("extract ") + archive + " " + out.string());
        EXPECT_EQ(r.status, 1) << archive;
        EXPECT_NE(r.err.find(std::string("packed.txt: unsupported compression method: ") + method), std::string::npos)
            << r.err;
        EXPECT_EQ(ReadFile(out / "plain.txt"), text) << archive;
        EXPECT_FALSE(fs::exists(out / "packed.txt")) << archive;
        EXPECT_EQ(Without(library, std::string("test ") + archive).status, 1) << archive;
    }
}

// Without libcrypto an AES add fails and leaves the archive as it was, an AES entry is one the
// library does not read, and ZipCrypto, which needs no libcrypto, still works.
TEST_F(Loading, WithoutLibcryptoAesFailsAndZipCryptoWorks) {
    ASSERT_EQ(Traced("add -p a.zip b.txt").status, 0);
    const std::string before = ReadFile(dir / "a.zip");
    RunResult r = Without("libcrypto.so.3", "add -P a.zip a.txt", "s3cret\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("encryption failed"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(dir / "a.zip"), before);

    testsupport::Shell("cd '" + dir.string() + "' && 7z a -tzip -bd -ps3cret -mem=AES256 aes.zip a.txt >/dev/null");
    r = Without("libcrypto.so.3", "extract -P aes.zip out", "s3cret\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("a.txt: encrypted by a method this library does not read"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "out" / "a.txt"));

    r = Without("libcrypto.so.3", "add -P -Z old.zip a.txt", "s3cret\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(testsupport::Run({"unzip", "-tqq", "-P", "s3cret", (dir / "old.zip").string()}).status, 0);
}

}  // namespace
