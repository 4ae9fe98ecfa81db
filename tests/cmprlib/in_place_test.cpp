// A delete from a large archive cuts the deleted entries out of the file itself, and what it
// leaves reads as the archive written anew beside it does; the archive written anew is the
// same byte for byte whether the kernel copies the kept bytes or they pass through a buffer.
// The file system calls are refused or interrupted here by the test's own definitions of
// them, which pass through to the C library unless a test says otherwise.
#include "cmprlib.h"
#include "support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

namespace {

bool refuseKernelCopy = false;
int refuseCut = 0;                  // the errno a cut of a range fails with, or 0
std::function<void(bool)> aroundCut;  // called before (false) and after (true) a cut

}  // namespace

extern "C" ssize_t copy_file_range(int in, off64_t* inAt, int out, off64_t* outAt, size_t length, unsigned flags) {
    using Call = ssize_t (*)(int, off64_t*, int, off64_t*, size_t, unsigned);
    static const auto real = reinterpret_cast<Call>(dlsym(RTLD_NEXT, "copy_file_range"));
    if (refuseKernelCopy) {
        errno = EXDEV;
        return -1;
    }
    return real(in, inAt, out, outAt, length, flags);
}

extern "C" int fallocate(int fd, int mode, off_t offset, off_t length) {
    using Call = int (*)(int, int, off_t, off_t);
    static const auto real = reinterpret_cast<Call>(dlsym(RTLD_NEXT, "fallocate"));
    if ((mode & FALLOC_FL_COLLAPSE_RANGE) == 0) return real(fd, mode, offset, length);
    if (refuseCut != 0) {
        errno = refuseCut;
        return -1;
    }
    if (aroundCut) aroundCut(false);
    int r = real(fd, mode, offset, length);
    if (aroundCut) aroundCut(true);
    return r;
}

namespace {

using namespace cmprtest;

ino_t Inode(const fs::path& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

class InPlaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        refuseKernelCopy = false;
        refuseCut = 0;
        aroundCut = nullptr;
        // Sizes that leave no entry on a block boundary; the order given is the file's.
        fs::create_directories(dir / "src" / "d");
        WriteFile(dir / "src" / "a.bin", Noise(1, (3 << 20) + 517));
        WriteFile(dir / "src" / "b.bin", Noise(2, (2 << 20) + 123));
        WriteFile(dir / "src" / "d" / "x", Noise(3, 1000));
        WriteFile(dir / "src" / "d" / "y", Noise(4, 9000));
        WriteFile(dir / "src" / "tiny.txt", "a hundred bytes or so, smaller than a block of the file system");
        WriteFile(dir / "src" / "e.bin", Noise(5, (3 << 20) + 77));
        WriteFile(dir / "src" / "z.bin", Noise(6, 70000));
        RunResult r = Sh("cd " + Quote((dir / "src").string()) + " && zip -q " + Quote(original.string()) +
                         " a.bin b.bin d/ d/x d/y tiny.txt e.bin z.bin");
        ASSERT_EQ(r.status, 0) << r.out;
    }
    void TearDown() override {
        refuseKernelCopy = false;
        refuseCut = 0;
        aroundCut = nullptr;
    }
    // Deletes name from a copy of the original at path; answers the result code.
    int DeleteFromCopy(const fs::path& path, const char* name) {
        fs::copy_file(original, path, fs::copy_options::overwrite_existing);
        return ZIPDELETEFILES(path.c_str(), name, 0);
    }
    // Expects both archives to hold the same entries with the same bytes and times, as unzip
    // extracts them.
    void ExpectSameEntries(const fs::path& a, const fs::path& b) {
        fs::remove_all(dir / "ea");
        fs::remove_all(dir / "eb");
        for (auto [archive, out] : {std::pair{a, dir / "ea"}, std::pair{b, dir / "eb"}}) {
            RunResult r = Sh("unzip -qo " + Quote(archive.string()) + " -d " + Quote(out.string()));
            ASSERT_EQ(r.status, 0) << r.out;
        }
        ExpectSameTree(dir / "ea", dir / "eb", true);
        EXPECT_EQ(Peers({"info", a.string()}), Peers({"info", b.string()}));
    }
    TempDir dir;
    fs::path original = dir / "original.zip";
};

TEST_F(InPlaceTest, ADeleteCutsTheEntriesOutOfTheFileAndReadsAsTheArchiveWrittenAnew) {
    struct Case {
        const char* name;
        unsigned gone;  // the seed of a deleted file's bytes, or 0
    } cases[] = {
        {"b.bin", 2},     // whole blocks cut, the bytes left padding the next header
        {"a.bin", 1},     // the first entry, from the file's first byte
        {"d", 4},         // a folder: three entries side by side
        {"tiny.txt", 0},  // less than a block: nothing cut, all of it padding
        {"z.bin", 6},     // the last entry: the directory takes its place
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path inPlace = dir / "in-place.zip", beside = dir / "beside.zip", buffered = dir / "buffered.zip";
        fs::copy_file(original, inPlace, fs::copy_options::overwrite_existing);
        const ino_t inode = Inode(inPlace);
        ASSERT_EQ(ZIPDELETEFILES(inPlace.c_str(), c.name, 0), CMPR_OK);
        EXPECT_EQ(Inode(inPlace), inode);  // the same file, changed where it is
        EXPECT_LT(fs::file_size(inPlace), fs::file_size(original));
        ExpectPeersPass(inPlace);
        if (c.gone != 0) {
            const std::string bytes = ReadFile(inPlace);
            EXPECT_EQ(bytes.find(Noise(c.gone, 9000).substr(0, 64)), std::string::npos);
            EXPECT_EQ(bytes.find(Noise(c.gone, 9000).substr(8900, 64)), std::string::npos);
        }

        refuseCut = EOPNOTSUPP;  // a file system that cannot cut: written anew beside
        ASSERT_EQ(DeleteFromCopy(beside, c.name), CMPR_OK);
        refuseKernelCopy = true;  // and its kept bytes copied through a buffer
        ASSERT_EQ(DeleteFromCopy(buffered, c.name), CMPR_OK);
        refuseCut = 0;
        refuseKernelCopy = false;
        EXPECT_EQ(ReadFile(buffered), ReadFile(beside));
        ExpectSameEntries(inPlace, beside);
        EXPECT_FALSE(fs::exists(dir / ".in-place.zip.arcwell-journal"));
    }
}

TEST_F(InPlaceTest, ARewriteIsTheSameByteForByteWithTheKernelsCopyOrABuffers) {
    WriteFile(dir / "b.bin", "b.bin's bytes replaced, so that the archive is written anew");
    std::string made[2];
    for (bool buffered : {false, true}) {
        const fs::path archive = dir / "replaced.zip";
        fs::copy_file(original, archive, fs::copy_options::overwrite_existing);
        // The add records the file's access time too, which its first reading moves on.
        const utimbuf fixed{1700000000, 1700000000};
        ASSERT_EQ(::utime((dir / "b.bin").c_str(), &fixed), 0);
        refuseKernelCopy = buffered;
        ASSERT_EQ(ADDFILETOZIP(archive.c_str(), (dir / "b.bin").c_str(), CMPR_OVERWRITE_ALWAYS, 0, 0, 0, nullptr),
                  CMPR_OK);
        refuseKernelCopy = false;
        ExpectPeersPass(archive);
        made[buffered] = ReadFile(archive);
    }
    EXPECT_EQ(made[0], made[1]);
}

TEST_F(InPlaceTest, OnAFileSystemThatCannotCutTheArchiveIsWrittenAnew) {
    if (!fs::is_directory("/dev/shm")) GTEST_SKIP() << "no tmpfs at /dev/shm";
    TempDir shm;  // under TMPDIR: made again on tmpfs below
    const fs::path folder = fs::path("/dev/shm") / fs::path(shm.str()).filename();
    fs::create_directories(folder);
    const fs::path onTmpfs = folder / "a.zip";
    ASSERT_EQ(DeleteFromCopy(onTmpfs, "b.bin"), CMPR_OK);
    refuseCut = EOPNOTSUPP;
    ASSERT_EQ(DeleteFromCopy(dir / "beside.zip", "b.bin"), CMPR_OK);
    refuseCut = 0;
    EXPECT_EQ(ReadFile(onTmpfs), ReadFile(dir / "beside.zip"));
    fs::remove_all(folder);
}

TEST_F(InPlaceTest, ADeleteKilledInPlaceIsCompletedByTheNextCall) {
    const fs::path done = dir / "done.zip", archive = dir / "a.zip";
    const fs::path journal = dir / ".a.zip.arcwell-journal";
    ASSERT_EQ(DeleteFromCopy(done, "b.bin"), CMPR_OK);
    struct Point {
        const char* what;
        bool afterCut;  // killed after the cut (else just before it)
        bool torn;      // the journal's last byte changed after the kill
    } points[] = {
        {"before the cut", false, false},
        {"after the cut, before the directory", true, false},
        {"a torn journal is not used", false, true},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(p.what);
        fs::copy_file(original, archive, fs::copy_options::overwrite_existing);
        int status = InChild([&] {
            aroundCut = [&](bool after) {
                if (after == p.afterCut) raise(SIGKILL);
            };
            return ZIPDELETEFILES(archive.c_str(), "b.bin", 0);
        });
        ASSERT_EQ(status, -SIGKILL);
        ASSERT_TRUE(fs::exists(journal));
        if (p.torn) FlipLastByte(journal);
        EXPECT_EQ(ZIPDELETEFILES(archive.c_str(), "no such entry", 0), CMPR_SKIPPED);
        EXPECT_FALSE(fs::exists(journal));
        EXPECT_EQ(ReadFile(archive), ReadFile(p.torn ? original : done));
    }
}

TEST_F(InPlaceTest, ACutThatFailsLeavesTheArchiveAsItWas) {
    const fs::path archive = dir / "a.zip";
    refuseCut = EIO;
    EXPECT_EQ(DeleteFromCopy(archive, "b.bin"), CMPR_ERR_WRITE);
    refuseCut = 0;
    EXPECT_EQ(ReadFile(archive), ReadFile(original));
    EXPECT_FALSE(fs::exists(dir / ".a.zip.arcwell-journal"));
}

}  // namespace
