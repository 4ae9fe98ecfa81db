// Entry paths as safe parts, and an entry's Unix mode and time.
#include "EntryPath.h"

#include "xtrclib.h"

#include "arcwell/zipformat/DosTime.h"

#include <cstdio>
#include <sys/stat.h>

namespace xtrc {

namespace {

constexpr std::uint8_t kUnixHost = 3;

bool IsDriveLetter(const std::string& part) {
    return part.size() >= 2 && part[1] == ':' &&
           ((part[0] >= 'A' && part[0] <= 'Z') || (part[0] >= 'a' && part[0] <= 'z'));
}

unsigned UnixMode(const Entry& entry) {
    return entry.host == kUnixHost ? entry.external_attributes >> 16 : 0;
}

}  // namespace

std::int32_t SplitEntryPath(const std::string& path, std::vector<std::string>& parts) {
    parts.clear();
    if (path.empty() || path[0] == '/') return XTRC_ERR_UNSAFE_NAME;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == ".." || (parts.empty() && IsDriveLetter(part))) return XTRC_ERR_UNSAFE_NAME;
        parts.push_back(std::move(part));
    }
    return XTRC_OK;
}

bool IsSymbolicLink(const Entry& entry) { return S_ISLNK(UnixMode(entry)); }

std::optional<unsigned> Permissions(const Entry& entry) {
    const unsigned mode = UnixMode(entry);
    if ((mode & 0777) == 0) return std::nullopt;
    return mode & 0777;
}

// The process's umask as the kernel reports it. Reading it by setting and restoring it would
// let files made meanwhile, on the pool's threads or the host's, be made under the wrong mask;
// only a kernel without the status line (before Linux 4.7) is asked that way. Not kept: the host
// may change its umask between two extractions, and each reads it once.
unsigned Umask() {
    std::FILE* status = std::fopen("/proc/self/status", "re");
    unsigned found = 0;
    bool read = false;
    if (status != nullptr) {
        char line[256];
        while (!read && std::fgets(line, sizeof line, status) != nullptr)
            read = std::sscanf(line, "Umask: %o", &found) == 1;
        std::fclose(status);
    }
    if (read) return found;
    const mode_t current = umask(022);
    umask(current);
    return static_cast<unsigned>(current);
}

// The DOS time is read as local time, as the format core reads it for every library.
std::time_t ModificationTime(const Entry& entry, std::optional<std::int64_t> extended) {
    if (extended) return static_cast<std::time_t>(*extended);
    return static_cast<std::time_t>(arcwell::zipformat::DosToUnix({entry.dos_date, entry.dos_time}));
}

}  // namespace xtrc
