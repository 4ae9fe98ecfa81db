// ZIPSPLITARCHIVE: rewrites a whole archive as the disks of a split set, NAME.z01, NAME.z02,
// ..., NAME.zip, each at most its volume size. The entries' bytes are copied as they stand,
// each entry's local header whole on one disk (its data may run on), and the central records
// are given their disk and their offset on it; no record and no end record is cut between
// two disks. The first disk starts with the split signature, as zip -s writes it, so that
// zip -s 0 joins the set and unzip and 7z read it.
#include "cmprlib.h"

#include "Answer.h"
#include "Archive.h"
#include "Directory.h"
#include "Notify.h"

#include "arcwell/zipformat/Volumes.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace cmpr {

namespace {

namespace zf = arcwell::zipformat;

constexpr std::int64_t kLeastVolume = 64 * 1024;  // as zip -s takes it
constexpr std::uint32_t kSplitSignature = 0x08074b50;
constexpr std::uint32_t kMostDisks = 0xFFFE;       // the end record's 16-bit disk numbers

// The volumes being written, each a temporary file beside the archive until all are whole.
class Volumes {
public:
    Volumes(std::string path, std::uint64_t first, std::uint64_t next, mode_t mode, HWND window)
        : path_(std::move(path)), first_(first), next_(next), mode_(mode), window_(window) {}
    ~Volumes() {
        if (fd_ >= 0) close(fd_);
        for (const std::string& made : made_) unlink(made.c_str());
    }

    std::uint32_t Disk() const { return static_cast<std::uint32_t>(made_.size() - 1); }
    std::uint64_t Offset() const { return used_; }

    // Begins a new volume unless length bytes still fit in this one.
    int Keep(std::uint64_t length) {
        if (fd_ >= 0 && used_ + length <= Limit()) return CMPR_OK;
        return Begin();
    }

    // Writes bytes, running on into new volumes as each fills.
    int Write(const std::uint8_t* bytes, std::uint64_t length) {
        while (length > 0) {
            if (fd_ < 0 || used_ == Limit())
                if (const int r = Begin(); r != CMPR_OK) return r;
            const std::uint64_t part = std::min(length, Limit() - used_);
            if (!WriteAll(bytes, static_cast<std::size_t>(part))) return CMPR_ERR_WRITE;
            bytes += part;
            length -= part;
            used_ += part;
        }
        return CMPR_OK;
    }

    // Syncs the last volume and renames every one into place: the disks before the last
    // first, NAME.zip (in place of the whole archive) last; disks of an older, longer set
    // that now follow the last are removed.
    int Finish() {
        if (const int r = Close(); r != CMPR_OK) return r;
        const zf::VolumeName name = zf::NameVolume(path_);
        const std::uint32_t last = Disk();
        for (std::uint32_t disk = 0; disk <= last; ++disk)
            if (rename(made_[disk].c_str(), zf::NumberedVolume(name, disk, last).c_str()) != 0) return CMPR_ERR_WRITE;
        made_.clear();
        for (std::uint32_t disk = last; disk < kMostDisks; ++disk) {
            const std::string stale = zf::NumberedVolume(name, disk, disk + 1);
            if (unlink(stale.c_str()) != 0) break;
        }
        return CMPR_OK;
    }

private:
    std::uint64_t Limit() const { return made_.size() == 1 ? first_ : next_; }

    bool WriteAll(const std::uint8_t* bytes, std::size_t length) {
        while (length > 0) {
            const ssize_t wrote = write(fd_, bytes, length);
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote <= 0) return false;
            bytes += wrote;
            length -= static_cast<std::size_t>(wrote);
        }
        return true;
    }

    int Close() {
        if (fd_ < 0) return CMPR_OK;
        const bool synced = fsync(fd_) == 0;
        const bool closed = close(fd_) == 0;
        fd_ = -1;
        // The volume's KiB (at most 65,535) and its number from 1.
        const auto kib = static_cast<WPARAM>(std::min<std::uint64_t>(used_ / 1024, 0xFFFF));
        if (window_ != 0 && SendMessage(window_, WM_ZIP_SPLITTED, kib, static_cast<LPARAM>(made_.size())) ==
                                CMPR_ANSWER_CANCEL)
            return CMPR_ERR_CANCELLED;
        return synced && closed ? CMPR_OK : CMPR_ERR_WRITE;
    }

    int Begin() {
        if (const int r = Close(); r != CMPR_OK) return r;
        if (made_.size() > kMostDisks) return CMPR_ERR_WRITE;
        const std::size_t slash = path_.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string(".") : path_.substr(0, slash);
        const std::string base = slash == std::string::npos ? path_ : path_.substr(slash + 1);
        std::string made = folder + "/." + base + ".arcwell-XXXXXX";
        fd_ = mkostemp(made.data(), O_CLOEXEC);
        if (fd_ < 0) return CMPR_ERR_WRITE;
        made_.push_back(made);
        if (fchmod(fd_, mode_) != 0) return CMPR_ERR_WRITE;  // each disk as the archive was
        used_ = 0;
        if (!Notify(window_, WM_ZIP_SPLITTING, 0, path_.c_str())) return CMPR_ERR_CANCELLED;
        if (made_.size() == 1) {
            std::uint8_t signature[4];
            SetLe32(signature, kSplitSignature);
            if (!WriteAll(signature, sizeof signature)) return CMPR_ERR_WRITE;
            used_ = sizeof signature;
        }
        return CMPR_OK;
    }

    std::string path_;
    std::uint64_t first_, next_;
    mode_t mode_;
    HWND window_;
    std::vector<std::string> made_;
    int fd_ = -1;
    std::uint64_t used_ = 0;
};

// Copies length bytes of the archive at from into the volumes.
int Copy(int fd, std::uint64_t from, std::uint64_t length, Volumes& volumes) {
    std::vector<std::uint8_t> buffer(1 << 20);
    while (length > 0) {
        const auto part = static_cast<std::size_t>(std::min<std::uint64_t>(length, buffer.size()));
        if (!ReadAt(fd, from, buffer.data(), part)) return CMPR_ERR_READ;
        if (const int r = volumes.Write(buffer.data(), part); r != CMPR_OK) return r;
        from += part;
        length -= part;
    }
    return CMPR_OK;
}

int Split(const char* path, std::int64_t first, std::int64_t next, HWND window) {
    if (path == nullptr || *path == '\0' || first < kLeastVolume || next < kLeastVolume) return CMPR_ERR_ARGUMENT;
    OpenArchive archive;
    if (const int r = OpenForChange(path, false, archive); r != CMPR_OK) return r;
    const std::uint64_t size = static_cast<std::uint64_t>(archive.st.st_size);
    if (size <= static_cast<std::uint64_t>(first)) return CMPR_SKIPPED;  // one volume: the archive as it is
    Directory& dir = archive.dir;
    if (dir.records.size() >= 0xFFFF || dir.comment.size() > 0xFFFF) return CMPR_ERR_SPLIT;

    // Each entry's bytes reach to the next entry's local header, or to the directory.
    std::vector<std::size_t> order(dir.records.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return dir.records[a].offset < dir.records[b].offset;
    });
    Volumes volumes(path, static_cast<std::uint64_t>(first), static_cast<std::uint64_t>(next),
                    archive.st.st_mode & 07777, window);
    std::vector<std::pair<std::uint32_t, std::uint64_t>> placed(dir.records.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        const CentralRecord& record = dir.records[order[k]];
        const std::uint64_t end = k + 1 < order.size() ? dir.records[order[k + 1]].offset : dir.start;
        std::uint8_t header[kLocalSize];
        if (end < record.offset + kLocalSize || !ReadAt(archive.fd, record.offset, header, sizeof header))
            return CMPR_ERR_DAMAGED;
        const std::uint64_t header_size = kLocalSize + Le16(header + 26) + Le16(header + 28);
        if (const int r = volumes.Keep(header_size); r != CMPR_OK) return r;
        placed[order[k]] = {volumes.Disk(), volumes.Offset()};
        if (volumes.Offset() >= 0xFFFFFFFFull) return CMPR_ERR_SPLIT;
        if (const int r = Copy(archive.fd, record.offset, end - record.offset, volumes); r != CMPR_OK) return r;
    }

    // The central records, each given its entry's disk and offset there.
    std::uint32_t directory_disk = 0;
    std::uint64_t directory_offset = 0, directory_size = 0;
    std::vector<std::uint32_t> written_on;  // the disk each record ended on
    for (std::size_t i = 0; i < dir.records.size(); ++i) {
        CentralRecord& record = dir.records[i];
        record.Own();
        SetLe16(record.own.data() + 34, static_cast<std::uint16_t>(placed[i].first));
        if (!SetRecordOffset(record, placed[i].second)) return CMPR_ERR_SPLIT;
        if (const int r = volumes.Keep(record.RawLength()); r != CMPR_OK) return r;
        if (i == 0) {
            directory_disk = volumes.Disk();
            directory_offset = volumes.Offset();
        }
        if (const int r = volumes.Write(record.Raw(), record.RawLength()); r != CMPR_OK) return r;
        written_on.push_back(volumes.Disk());
        directory_size += record.RawLength();
    }
    std::vector<std::uint8_t> end(kEndSize + dir.comment.size());
    if (const int r = volumes.Keep(end.size()); r != CMPR_OK) return r;
    if (dir.records.empty()) {
        directory_disk = volumes.Disk();
        directory_offset = volumes.Offset();
    }
    const auto on_last = static_cast<std::uint64_t>(std::count(written_on.begin(), written_on.end(), volumes.Disk()));
    if (directory_offset >= 0xFFFFFFFFull || directory_size >= 0xFFFFFFFFull) return CMPR_ERR_SPLIT;
    SetLe32(end.data(), kEndSignature);
    SetLe16(end.data() + 4, static_cast<std::uint16_t>(volumes.Disk()));
    SetLe16(end.data() + 6, static_cast<std::uint16_t>(directory_disk));
    SetLe16(end.data() + 8, static_cast<std::uint16_t>(on_last));
    SetLe16(end.data() + 10, static_cast<std::uint16_t>(dir.records.size()));
    SetLe32(end.data() + 12, static_cast<std::uint32_t>(directory_size));
    SetLe32(end.data() + 16, static_cast<std::uint32_t>(directory_offset));
    SetLe16(end.data() + 20, static_cast<std::uint16_t>(dir.comment.size()));
    std::copy(dir.comment.begin(), dir.comment.end(), end.begin() + kEndSize);
    if (const int r = volumes.Write(end.data(), end.size()); r != CMPR_OK) return r;
    return volumes.Finish();
}

}  // namespace

}  // namespace cmpr

extern "C" int32_t ZIPSPLITARCHIVE(const char* path, int64_t first_size, int64_t next_size, HWND window) {
    return cmpr::Answer([&] { return cmpr::Split(path, first_size, next_size, window); });
}
