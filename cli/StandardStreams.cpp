// StandardStreams.cpp - standard input and output as archives.
#include "StandardStreams.h"

#include "Output.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

// Writes size bytes whole, retrying interrupted and short writes.
bool WriteAll(int descriptor, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Copies from one descriptor to the other until the end of the input.
bool Copy(int from, int to) {
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        if (!WriteAll(to, buffer.data(), static_cast<std::size_t>(got))) return false;
    }
}

// Says why on err as "arcwell-cli: -: text"; answers false.
bool Refuse(Output& err, const std::string& text) {
    Fail(err, "-", text);
    return false;
}

}  // namespace

PrivateFolder::~PrivateFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

bool PrivateFolder::Make() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/arcwell-cli-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return false;  // made 0700
    path_ = pattern;
    return true;
}

InputArchive::~InputArchive() {
    if (spool_ >= 0) ::close(spool_);
}

// The copy is a file without a name from its start (O_TMPFILE; else made and unlinked at
// once), reached by its descriptor's path: nothing of it stays behind, however the program
// ends.
bool InputArchive::Open(const std::string& name, Output& err) {
    if (name != "-") {
        path_ = name;
        return true;
    }
    struct stat input {};
    if (fstat(STDIN_FILENO, &input) == 0 && S_ISREG(input.st_mode)) {
        path_ = "/proc/self/fd/0";
        return true;
    }
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    spool_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (spool_ < 0) {
        std::string pattern = folder + "/arcwell-cli-XXXXXX";
        spool_ = mkostemp(pattern.data(), O_CLOEXEC);  // made 0600
        if (spool_ >= 0) ::unlink(pattern.c_str());
    }
    if (spool_ < 0) return Refuse(err, "cannot spool standard input: " + std::string(std::strerror(errno)));
    if (!Copy(STDIN_FILENO, spool_)) return Refuse(err, "cannot read standard input: " + std::string(std::strerror(errno)));
    path_ = "/proc/self/fd/" + std::to_string(spool_);
    return true;
}

bool OutputArchive::Open(const std::string& name, Output& err) {
    if (name != "-") {
        path_ = name;
        return true;
    }
    if (!folder_.Make()) return Refuse(err, std::strerror(errno));
    path_ = folder_.Path() + "/output.zip";
    return true;
}

bool OutputArchive::Deliver(Output& err) const {
    if (folder_.Path().empty()) return true;
    if (CopyFileTo(path_, STDOUT_FILENO)) return true;
    Fail(err, "-", "cannot write the archive to standard output");
    return false;
}

bool CopyFileTo(const std::string& path, int descriptor) {
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return false;
    const bool copied = Copy(file, descriptor);
    ::close(file);
    return copied;
}
