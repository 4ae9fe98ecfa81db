// ZIPJOINARCHIVE: rewrites a split set, NAME.z01 ... NAME.zip, as one whole NAME.zip, so that
// a change can be made to it and the set written anew. The entries' bytes are copied as they
// stand, one after another (the split signature left out), the central records given disk 0
// and their new offsets, and the end records written for a single file.
#include "cmprlib.h"

#include "Answer.h"
#include "Directory.h"
#include "Notify.h"
#include "ZipNames.h"

#include "arcwell/filelock.h"
#include "arcwell/zipformat/Directory.h"
#include "arcwell/zipformat/Volumes.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace cmpr {

namespace {

namespace zf = arcwell::zipformat;

// The disks of the set as one file: NAME.zip open first, the disks before it taken in when
// the end records call for them.
class SetSource : public zf::ByteSource {
public:
    explicit SetSource(std::string path) : path_(std::move(path)) {}
    ~SetSource() override {
        for (const Disk& disk : disks_) close(disk.fd);
    }

    int Open() {
        const int fd = open(path_.c_str(), O_RDWR | O_CLOEXEC);  // the exclusive lock needs it
        if (fd < 0) return errno == ENOENT ? CMPR_ERR_OPEN : CMPR_ERR_READ;
        struct stat st {};
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            close(fd);
            return CMPR_ERR_OPEN;
        }
        mode_ = st.st_mode & 07777;
        disks_.push_back({fd, 0, static_cast<std::uint64_t>(st.st_size)});
        if (arcwell::LockWhole(fd, true) != arcwell::LockWait::Taken) return CMPR_ERR_IN_USE;
        return CMPR_OK;
    }
    mode_t Mode() const { return mode_; }

    std::uint64_t Size() const override { return disks_.back().start + disks_.back().size; }
    zf::Code ReadAt(std::uint64_t offset, std::size_t length, std::uint8_t* into) const override {
        if (offset > Size() || length > Size() - offset) return zf::Code::kDamaged;
        while (length > 0) {
            auto disk = std::find_if(disks_.rbegin(), disks_.rend(), [&](const Disk& d) { return d.start <= offset; });
            const std::uint64_t in = offset - disk->start;
            const auto part = static_cast<std::size_t>(std::min<std::uint64_t>(length, disk->size - in));
            if (part == 0 || !cmpr::ReadAt(disk->fd, in, into, part)) return zf::Code::kRead;
            offset += part;
            into += part;
            length -= part;
        }
        return zf::Code::kOk;
    }
    std::uint32_t Disks() const override { return static_cast<std::uint32_t>(disks_.size()); }
    std::uint64_t DiskStart(std::uint32_t disk) const override { return disks_[disk].start; }
    zf::Status GatherDisks(std::uint32_t last) const override {
        if (disks_.size() != 1) return zf::Ok();
        const zf::VolumeName name = zf::NameVolume(path_);
        std::vector<Disk> before;
        std::uint64_t start = 0;
        for (std::uint32_t disk = 0; disk < last; ++disk) {
            const std::string volume = zf::NumberedVolume(name, disk, last);
            const int fd = open(volume.c_str(), O_RDONLY | O_CLOEXEC);
            struct stat st {};
            if (fd < 0 || fstat(fd, &st) != 0) {
                if (fd >= 0) close(fd);
                for (const Disk& d : before) close(d.fd);
                return zf::Status{zf::Code::kMissingVolume, "volume " + std::string(zf::BaseName(volume)) + " is missing"};
            }
            before.push_back({fd, start, static_cast<std::uint64_t>(st.st_size)});
            start += static_cast<std::uint64_t>(st.st_size);
        }
        before.push_back({disks_.back().fd, start, disks_.back().size});
        disks_ = std::move(before);
        return zf::Ok();
    }

private:
    struct Disk {
        int fd;
        std::uint64_t start, size;
    };
    std::string path_;
    mutable std::vector<Disk> disks_;  // taken in as the end records call for them
    mode_t mode_ = 0644;
};

// Keeps each record's bytes and its entry's offset in the set.
class Keep : public zf::RecordVisitor {
public:
    std::vector<Bytes> raw;
    std::vector<std::uint64_t> offsets;
    zf::Status Take(const zf::CentralRecord& record, const std::uint8_t* bytes, std::uint64_t) override {
        raw.emplace_back(bytes, bytes + record.length);
        offsets.push_back(record.local_offset);
        return zf::Ok();
    }
    void Clear() override {
        raw.clear();
        offsets.clear();
    }
};

bool WriteAll(int fd, const std::uint8_t* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t wrote = write(fd, bytes, length);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        bytes += wrote;
        length -= static_cast<std::size_t>(wrote);
    }
    return true;
}

// True when the end records call the archive no disk of a set: it is left at once, before a
// change, without its records being read.
bool NoSet(const zf::ByteSource& file) {
    std::vector<zf::EndCandidate> ends;
    if (zf::FindEndRecords(file, ends).Failed() || ends.empty()) return false;
    for (const zf::EndCandidate& end : ends)
        for (const zf::EndReading& reading : end.readings)
            if (reading.location.of_a_set) return false;
    return true;
}

int Join(const char* path, std::int64_t* volume_size, HWND window) {
    if (path == nullptr || *path == '\0') return CMPR_ERR_ARGUMENT;
    SetSource set(path);
    if (const int r = set.Open(); r != CMPR_OK) return r;
    if (NoSet(set)) return CMPR_SKIPPED;
    Keep keep;
    zf::DirectoryFound found;
    const zf::Status read = zf::ReadDirectory(set, keep, {}, found);
    if (read.Failed()) return read.code == zf::Code::kRead ? CMPR_ERR_READ : CMPR_ERR_DAMAGED;
    if (set.Disks() < 2) return CMPR_SKIPPED;  // a whole archive already
    if (volume_size) *volume_size = static_cast<std::int64_t>(set.DiskStart(1));
    if (!Notify(window, WM_ZIP_WRITING, 0, path)) return CMPR_ERR_CANCELLED;
    const std::uint64_t directory = found.placement.start;
    std::vector<std::size_t> order(keep.raw.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keep.offsets[a] < keep.offsets[b]; });

    const std::string target(path);
    const std::size_t slash = target.rfind('/');
    std::string made = (slash == std::string::npos ? std::string(".") : target.substr(0, slash)) + "/." +
                       std::string(zf::BaseName(target)) + ".arcwell-XXXXXX";
    const int out = mkostemp(made.data(), O_CLOEXEC);
    if (out < 0) return CMPR_ERR_WRITE;
    const auto fail = [&](int code) {
        close(out);
        unlink(made.c_str());
        return code;
    };
    std::vector<std::uint8_t> buffer(1 << 20);
    std::uint64_t written = 0;
    std::vector<std::uint64_t> placed(keep.raw.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::uint64_t from = keep.offsets[order[k]];
        const std::uint64_t end = k + 1 < order.size() ? keep.offsets[order[k + 1]] : directory;
        placed[order[k]] = written;
        for (std::uint64_t at = from; at < end;) {
            const auto part = static_cast<std::size_t>(std::min<std::uint64_t>(end - at, buffer.size()));
            if (set.ReadAt(at, part, buffer.data()) != zf::Code::kOk) return fail(CMPR_ERR_READ);
            if (!WriteAll(out, buffer.data(), part)) return fail(CMPR_ERR_WRITE);
            at += part;
            written += part;
        }
    }
    Bytes tail;
    for (std::size_t i = 0; i < keep.raw.size(); ++i) {
        CentralRecord record = RecordOf(keep.raw[i]);
        record.Own();
        SetLe16(record.own.data() + 34, 0);
        if (!SetRecordOffset(record, placed[i])) return fail(CMPR_ERR_SPLIT);
        tail.insert(tail.end(), record.Raw(), record.Raw() + record.RawLength());
    }
    Bytes comment(found.end.comment_size);
    if (!comment.empty() && set.ReadAt(found.end.at + kEndSize, comment.size(), comment.data()) != zf::Code::kOk)
        return fail(CMPR_ERR_READ);
    const Bytes end = EndRecords(keep.raw.size(), written, tail.size(), comment);
    tail.insert(tail.end(), end.begin(), end.end());
    if (!WriteAll(out, tail.data(), tail.size()) || fchmod(out, set.Mode()) != 0 || fsync(out) != 0)
        return fail(CMPR_ERR_WRITE);
    close(out);
    if (rename(made.c_str(), path) != 0) {
        unlink(made.c_str());
        return CMPR_ERR_WRITE;
    }
    const zf::VolumeName name = zf::NameVolume(path);
    for (std::uint32_t disk = 0; disk + 1 < set.Disks(); ++disk)
        unlink(zf::NumberedVolume(name, disk, set.Disks() - 1).c_str());
    return CMPR_OK;
}

}  // namespace

}  // namespace cmpr

extern "C" int32_t ZIPJOINARCHIVE(const char* path, int64_t* volume_size, HWND window) {
    return cmpr::Answer([&] { return cmpr::Join(path, volume_size, window); });
}
