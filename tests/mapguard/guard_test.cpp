// Guarded mappings over real files cut short: a fault inside one reads zeros and marks it
// cut; a fault outside every one does what it did before the guard was installed.
#include "arcwell/mapguard.h"

#include "support/scratch.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr std::size_t kLength = 16 * 4096;

// A file of kLength bytes of 'x', open for reading.
int MakeFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const std::string bytes(kLength, 'x');
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
    return fd;
}

volatile sig_atomic_t reading_plain = 0;

// Called instead of dying: a fault reached the handler found before the guard. Exits 3 for
// the plain mapping's, 4 for the guarded one's.
void Forwarded(int, siginfo_t*, void*) { _exit(reading_plain ? 3 : 4); }

// Maps the files guarded and plain beside it, cuts them short and reads past their ends:
// the guarded one first, then the plain one. Exits 1 when a file cannot be made so, 2 when
// the guarded mapping reads wrong, 0 when reading the plain one past its end did not fault.
void ReadPastTheEnds(const std::string& dir) {
    const int guarded_fd = MakeFile(dir + "/guarded"), plain_fd = MakeFile(dir + "/plain");
    const arcwell::GuardedMapping guarded(guarded_fd, 0, kLength, PROT_READ, MAP_SHARED);
    void* plain = mmap(nullptr, kLength, PROT_READ, MAP_SHARED, plain_fd, 0);
    if (!guarded.data() || plain == MAP_FAILED || ftruncate(guarded_fd, 5000) || ftruncate(plain_fd, 5000))
        _exit(1);
    const volatile unsigned char* bytes = guarded.data();
    if (bytes[4999] != 'x' || bytes[8192] != 0 || bytes[kLength - 1] != 0 || !guarded.Cut()) _exit(2);
    reading_plain = 1;
    (void)static_cast<const volatile char*>(plain)[8192];
    _exit(0);
}

// Installs a handler of its own before the guard, then reads past the ends.
void ReadPastTheEndsWithAHandler(const std::string& dir) {
    struct sigaction before = {};
    before.sa_sigaction = Forwarded;
    before.sa_flags = SA_SIGINFO;
    sigaction(SIGBUS, &before, nullptr);
    ReadPastTheEnds(dir);
}

TEST(GuardedMapping, AFaultInsideReadsZerosAndOneOutsideDoesWhatItDidBefore) {
    const std::string dir = testsupport::ScratchDir();
    EXPECT_EXIT(ReadPastTheEndsWithAHandler(dir), ::testing::ExitedWithCode(3), "");
    // Killed, or ended by a sanitizer's report of the fault (ThreadSanitizer exits 66).
    const auto died_of_the_fault = [](int status) { return !WIFEXITED(status) || WEXITSTATUS(status) > 4; };
    EXPECT_EXIT(ReadPastTheEnds(dir), died_of_the_fault, "");
}

}  // namespace
