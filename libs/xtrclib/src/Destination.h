// The destination folder, reached only through descriptors opened without following links,
// so that nothing is written outside it whatever it or the archive holds.
#ifndef XTRC_DESTINATION_H
#define XTRC_DESTINATION_H

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace xtrc {

class Destination {
public:
    Destination() = default;
    ~Destination();
    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;

    // Opens the folder at path, making it (and its parents) when missing. The person chose
    // it, so links on the way to it are followed. Answers XTRC_OK or XTRC_ERR_DEST.
    std::int32_t Open(const char* path);

    // The errno of the last failure of Open or Folder.
    int Error() const { return error_; }

    // Sets folder to a descriptor of the folder parts[0 .. count) under the destination,
    // making missing folders. Answers XTRC_OK, XTRC_ERR_LINK_IN_PATH when a part is a symbolic
    // link, XTRC_ERR_WRITE when a part is no folder or cannot be made. The descriptor stays
    // owned by the destination.
    // When made is given, the folders made are added to it (their joined parts, "a/b/").
    std::int32_t Folder(const std::vector<std::string>& parts, std::size_t count, int& folder,
                        std::vector<std::string>* made = nullptr);

    // Whether Folder(parts, count) would close the descriptors it holds to make room, so
    // that no other thread may still be writing in one of them.
    bool WouldForget(const std::vector<std::string>& parts, std::size_t count) const;

    // Whether the folder parts[0 .. count) was made by this destination with a mode that lets
    // no other user write in it: nothing stands in it but what this extraction put there.
    bool Fresh(const std::vector<std::string>& parts, std::size_t count) const;

    // Removes the folder made as joined ("a/b/") when it is empty.
    void RemoveIfEmpty(const std::string& joined);

    // Whether target, as the target of a link made in the folder parts[0 .. count), stays
    // inside the destination: relative, never above the destination, and passing through no
    // link that exists, nor ".." after a part that is not a folder.
    bool LinkStaysInside(const std::vector<std::string>& parts, std::size_t count,
                         const std::string& target);

private:
    enum class Kind { Missing, Folder, Link, Other };
    Kind KindOf(const std::vector<std::string>& parts);
    void Forget();

    int root_ = -1;
    int error_ = 0;
    std::unordered_map<std::string, int> folders_;  // folders opened, by their joined parts
    std::unordered_set<std::string> fresh_;          // folders made here, private, by joined parts
};

// What PendingFile::Commit did with the file.
enum class Committed {
    kInPlace,    // it stands under its name
    kNameTaken,  // another file took the name meanwhile and is kept; this one is dropped
    kFailed,     // it could not be put in place; PendingFile::Error says why when known
};

// A new file being written in a folder, unseen until Commit puts it in place: an unnamed
// file (O_TMPFILE) linked in under its name, or where the file system has none, a file under
// a temporary name renamed into place. Either way a file that is never committed leaves
// nothing behind. In a folder that only this extraction writes in, Place makes the file under
// its own name at once (no link, no rename), and one never committed is removed.
class PendingFile {
public:
    PendingFile() = default;
    ~PendingFile();  // removes the temporary file unless committed
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Creates the file in folder with mode (the umask applies). Answers XTRC_OK,
    // XTRC_ERR_DISK_FULL or XTRC_ERR_WRITE.
    std::int32_t Create(int folder, unsigned mode);
    // Creates the file as name in folder (O_EXCL: never over something there), with mode.
    // Answers XTRC_OK, 1 when the name is taken, XTRC_ERR_DISK_FULL or XTRC_ERR_WRITE.
    std::int32_t Place(int folder, const std::string& name, unsigned mode);
    // Makes the pending entry a symbolic link to target instead of a file.
    std::int32_t CreateLink(int folder, const std::string& target);
    int Descriptor() const { return fd_; }
    // The errno of the last failure of Create or Commit.
    int Error() const { return error_; }

    // Puts the file in place as name in its folder, replacing what is there when replace
    // (never a folder), else keeping it.
    Committed Commit(const std::string& name, bool replace);

private:
    std::int32_t Name();  // links an unnamed file in under a temporary name

    int folder_ = -1;
    int fd_ = -1;
    int error_ = 0;
    bool unnamed_ = false;
    bool placed_ = false;  // name_ is the file's own name
    std::string name_;  // the temporary (or placed) name, while one stands in the folder
};

// The parts[0 .. count) joined, each followed by "/" ("a/b/"): how folders are named here.
std::string JoinParts(const std::vector<std::string>& parts, std::size_t count);

// Whether name exists in folder (a link is not followed); folder set when it is a folder.
bool Exists(int folder, const std::string& name, bool* is_folder = nullptr);

}  // namespace xtrc

#endif
