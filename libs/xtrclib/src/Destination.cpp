// Folders under the destination by openat without following links; files through a
// temporary name and a rename.
#include "Destination.h"

#include "xtrclib.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string_view>
#include <utility>

namespace xtrc {

namespace {

constexpr std::size_t kMaxFolders = 256;
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Removes the temporary files that a killed extraction left in folder: those named for a
// process that is gone (a running extraction's, of this process or another, stay).
void RemoveStaleTemporaries(int folder) {
    const int listed = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) return;
    DIR* dir = fdopendir(listed);
    if (dir == nullptr) {
        close(listed);
        return;
    }
    const int self = static_cast<int>(getpid());
    while (const dirent* entry = readdir(dir)) {
        int process = 0;
        unsigned counter = 0;
        if (entry->d_name[0] != '.' || sscanf(entry->d_name, ".arcwell-%d-%u.tmp", &process, &counter) != 2) continue;
        char expected[64];
        snprintf(expected, sizeof expected, ".arcwell-%d-%u.tmp", process, counter);
        if (std::string_view(expected) != entry->d_name || process <= 0 || process == self) continue;
        if (kill(process, 0) == 0 || errno != ESRCH) continue;
        unlinkat(folder, entry->d_name, 0);
    }
    closedir(dir);
}

// Opens the folder name inside folder, making it when missing; one that was there is rid of
// what a killed extraction left in it.
std::int32_t OpenChild(int folder, const std::string& name, int& child, bool& made) {
    child = openat(folder, name.c_str(), kFolderFlags);
    if (child < 0 && errno == ENOENT) {
        made = mkdirat(folder, name.c_str(), 0777) == 0;
        if (!made && errno != EEXIST) return XTRC_ERR_WRITE;
        child = openat(folder, name.c_str(), kFolderFlags);
    }
    if (child >= 0 && !made) RemoveStaleTemporaries(child);
    if (child >= 0) return XTRC_OK;
    struct stat status {};
    if (fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode))
        return XTRC_ERR_LINK_IN_PATH;
    return XTRC_ERR_WRITE;
}

std::string TemporaryName() {
    static std::atomic<unsigned> counter{0};
    static const int process = static_cast<int>(getpid());
    char name[64];
    snprintf(name, sizeof name, ".arcwell-%d-%u.tmp", process, counter++);
    return name;
}

// Makes something under a fresh temporary name: make(name) answers whether it made it, and a
// name already taken is followed by another. Answers the name, or "" with errno saying why not.
template <typename Make>
std::string UnderTemporaryName(Make make) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = TemporaryName();
        if (make(name)) return name;
        if (errno != EEXIST) break;
    }
    return {};
}

}  // namespace

Destination::~Destination() {
    Forget();
    if (root_ >= 0) close(root_);
}

void Destination::Forget() {
    for (auto& [path, fd] : folders_) close(fd);
    folders_.clear();
}

std::int32_t Destination::Open(const char* path) {
    root_ = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    error_ = errno;
    if (root_ < 0 && errno == ENOENT) {
        std::error_code error;
        std::filesystem::create_directories(path, error);
        root_ = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        error_ = error ? error.value() : errno;
    }
    if (root_ >= 0) RemoveStaleTemporaries(root_);
    return root_ >= 0 ? XTRC_OK : XTRC_ERR_DEST;
}

std::int32_t Destination::Folder(const std::vector<std::string>& parts, std::size_t count,
                                 int& folder, std::vector<std::string>* made) {
    if (count == 0) {
        folder = root_;
        return XTRC_OK;
    }
    std::string key = JoinParts(parts, count);
    if (auto found = folders_.find(key); found != folders_.end()) {
        folder = found->second;
        return XTRC_OK;
    }
    int current = root_;
    for (std::size_t i = 0; i < count; ++i) {
        int child = -1;
        bool new_folder = false;
        const std::int32_t code = OpenChild(current, parts[i], child, new_folder);
        error_ = errno;
        if (current != root_) close(current);
        if (code != XTRC_OK) return code;
        if (new_folder && made) made->push_back(JoinParts(parts, i + 1));
        // Private when its mode as made (0777 less the umask, or a default ACL's) lets no
        // group or other write in it.
        if (struct stat status {}; new_folder && fstat(child, &status) == 0 && (status.st_mode & 022) == 0)
            fresh_.insert(JoinParts(parts, i + 1));
        current = child;
    }
    if (folders_.size() >= kMaxFolders) Forget();
    folders_.emplace(std::move(key), current);
    folder = current;
    return XTRC_OK;
}

bool Destination::Fresh(const std::vector<std::string>& parts, std::size_t count) const {
    return count > 0 && fresh_.contains(JoinParts(parts, count));
}

bool Destination::WouldForget(const std::vector<std::string>& parts, std::size_t count) const {
    return count > 0 && folders_.size() >= kMaxFolders && !folders_.contains(JoinParts(parts, count));
}

void Destination::RemoveIfEmpty(const std::string& joined) {
    fresh_.erase(joined);
    if (auto found = folders_.find(joined); found != folders_.end()) {
        close(found->second);
        folders_.erase(found);
    }
    std::vector<std::string> parts;
    for (std::size_t start = 0, end; (end = joined.find('/', start)) != std::string::npos; start = end + 1)
        parts.push_back(joined.substr(start, end - start));
    if (parts.empty()) return;
    int parent = -1;
    if (Folder(parts, parts.size() - 1, parent) == XTRC_OK)
        unlinkat(parent, parts.back().c_str(), AT_REMOVEDIR);
}

// What the path parts names under the destination, walked without following a link and
// without making anything.
Destination::Kind Destination::KindOf(const std::vector<std::string>& parts) {
    int current = root_;
    Kind kind = Kind::Folder;
    for (std::size_t i = 0; i < parts.size() && kind == Kind::Folder; ++i) {
        struct stat status {};
        if (fstatat(current, parts[i].c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) kind = Kind::Missing;
        else if (S_ISLNK(status.st_mode)) kind = Kind::Link;
        else if (!S_ISDIR(status.st_mode)) kind = Kind::Other;
        if (kind != Kind::Folder || i + 1 == parts.size()) break;
        const int child = openat(current, parts[i].c_str(), kFolderFlags);
        if (current != root_) close(current);
        current = child;
        if (current < 0) return Kind::Missing;
    }
    if (current != root_) close(current);
    return kind;
}

bool Destination::LinkStaysInside(const std::vector<std::string>& parts, std::size_t count,
                                  const std::string& target) {
    if (target.empty() || target[0] == '/') return false;
    std::vector<std::string> at(parts.begin(), parts.begin() + static_cast<long>(count));
    std::size_t start = 0;
    while (start <= target.size()) {
        std::size_t end = target.find('/', start);
        if (end == std::string::npos) end = target.size();
        const std::string part = target.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (at.empty() || KindOf(at) != Kind::Folder) return false;
            at.pop_back();
            continue;
        }
        at.push_back(part);
        if (KindOf(at) == Kind::Link) return false;
    }
    return true;
}

PendingFile::~PendingFile() {
    if (fd_ >= 0) close(fd_);
    if (!name_.empty()) unlinkat(folder_, name_.c_str(), 0);
}

std::int32_t PendingFile::Create(int folder, unsigned mode) {
    folder_ = folder;
    fd_ = openat(folder, ".", O_RDWR | O_TMPFILE | O_CLOEXEC, mode);
    if (fd_ >= 0) {
        unnamed_ = true;
        return XTRC_OK;
    }
    name_ = UnderTemporaryName([&](const std::string& name) {
        fd_ = openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        return fd_ >= 0;
    });
    if (!name_.empty()) return XTRC_OK;
    error_ = errno;
    return errno == ENOSPC || errno == EDQUOT ? XTRC_ERR_DISK_FULL : XTRC_ERR_WRITE;
}

// Cuts the link or rename and the check of the name before: the name is free in a folder
// no one else writes in, unless an earlier entry of this extraction took it, which O_EXCL
// finds. The risk taken: the file stands under its name while it is written, so a kill at
// that moment leaves it short; the caller places only files written in one piece.
std::int32_t PendingFile::Place(int folder, const std::string& name, unsigned mode) {
    folder_ = folder;
    fd_ = openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd_ >= 0) {
        placed_ = true;
        name_ = name;
        return XTRC_OK;
    }
    error_ = errno;
    if (errno == EEXIST) return 1;
    return errno == ENOSPC || errno == EDQUOT ? XTRC_ERR_DISK_FULL : XTRC_ERR_WRITE;
}

std::int32_t PendingFile::CreateLink(int folder, const std::string& target) {
    folder_ = folder;
    name_ = UnderTemporaryName([&](const std::string& name) {
        return symlinkat(target.c_str(), folder, name.c_str()) == 0;
    });
    return name_.empty() ? XTRC_ERR_WRITE : XTRC_OK;
}

// An unnamed file is linked in through its /proc descriptor, which needs no privilege.
std::int32_t PendingFile::Name() {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    name_ = UnderTemporaryName([&](const std::string& name) {
        return linkat(AT_FDCWD, self.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
    });
    if (name_.empty()) return XTRC_ERR_WRITE;
    unnamed_ = false;
    return XTRC_OK;
}

Committed PendingFile::Commit(const std::string& name, bool replace) {
    if (placed_) {
        if (close(std::exchange(fd_, -1)) != 0) {
            error_ = errno;
            return Committed::kFailed;
        }
        name_.clear();
        return Committed::kInPlace;
    }
    if (unnamed_ && !replace) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        if (linkat(AT_FDCWD, self.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            unnamed_ = false;
            return close(std::exchange(fd_, -1)) == 0 ? Committed::kInPlace : Committed::kFailed;
        }
        if (errno == EEXIST) return Committed::kNameTaken;
        error_ = errno;
    }
    if (unnamed_ && Name() != XTRC_OK) return Committed::kFailed;
    if (fd_ >= 0 && close(std::exchange(fd_, -1)) != 0) return Committed::kFailed;
    const unsigned flags = replace ? 0 : RENAME_NOREPLACE;
    if (renameat2(folder_, name_.c_str(), folder_, name.c_str(), flags) != 0) {
        error_ = errno;
        return errno == EEXIST ? Committed::kNameTaken : Committed::kFailed;  // onto a folder: EISDIR
    }
    name_.clear();
    return Committed::kInPlace;
}

std::string JoinParts(const std::vector<std::string>& parts, std::size_t count) {
    std::string joined;
    for (std::size_t i = 0; i < count; ++i) {
        joined += parts[i];
        joined += '/';
    }
    return joined;
}

bool Exists(int folder, const std::string& name, bool* is_folder) {
    struct stat status {};
    if (fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (is_folder) *is_folder = S_ISDIR(status.st_mode);
    return true;
}

}  // namespace xtrc
