// The disks of a set spanned over removable media, asked for one by one, and what the
// receiving window hears of the volumes taken in.
#ifndef XTRC_JOIN_VOLUMES_H
#define XTRC_JOIN_VOLUMES_H

#include <cstdint>
#include <functional>
#include <string>

namespace xtrc {

// The join title and message of UNZIPSETJOINTEXTS ("Disk %1/%2", "Insert Diskette %1" at
// first): %1 stands for the disk asked for, %2 for the number of disks, both from 1.
void SetJoinTexts(const char* title, const char* message);

// Asks the host to put disk (from 0) of a set whose last disk is last at path, then opens
// what stands there: a regular, non-empty file that fresh takes (not one already taken in).
// Answers its descriptor with size set, or -1 when none was given (language none, no host,
// Cancel, or a file refused three times), errno then ENOENT.
int AskForDisk(const std::string& path, std::uint32_t disk, std::uint32_t last, std::uint64_t& size,
               const std::function<bool(int fd)>& fresh);

// Asks the host to put the set's last disk back at its path, so that the path names the set
// again for the calls to come; the answer changes nothing.
void AskForLastDisk(std::uint32_t last);

// WM_UNZIP_JOINING (size, path) and WM_UNZIP_JOINED (disk from 1, size) of one volume.
void NotifyJoining(const std::string& path, std::uint32_t disk, std::uint64_t size);
// WM_UNZIP_JOINDONESIZE (every volume's bytes) and WM_UNZIP_JOINDONENAME (the set's NAME.zip).
void NotifyJoined(std::uint64_t total, const std::string& path);

}  // namespace xtrc

#endif
