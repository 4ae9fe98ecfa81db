// Reading the central directory into entries, through the format core's reading of the end
// records and the records.
#include "CentralDirectory.h"

#include "EntryName.h"
#include "LocalHeader.h"

#include <limits>

namespace xtrc {

namespace zf = arcwell::zipformat;

namespace {

// A list of entries is indexed by 32-bit signed numbers.
constexpr std::uint64_t kMaxEntries = std::numeric_limits<std::int32_t>::max();

constexpr const char* kNoEndRecord = "the end of central directory record is missing";

// The archive file as the format core reads it, with the disks of a set it holds.
class FileBytes : public zf::ByteSource {
public:
    explicit FileBytes(ArchiveFile& file) : file_(file) {}
    std::uint64_t Size() const override { return file_.Size(); }
    zf::Code ReadAt(std::uint64_t offset, std::size_t length, std::uint8_t* into) const override {
        switch (file_.ReadAt(offset, length, into)) {
        case XTRC_OK: return zf::Code::kOk;
        case XTRC_ERR_DAMAGED: return zf::Code::kDamaged;
        case XTRC_ERR_MEMORY: return zf::Code::kMemory;
        default: return zf::Code::kRead;
        }
    }

    std::uint32_t Disks() const override { return file_.Disks(); }
    std::uint64_t DiskStart(std::uint32_t disk) const override { return file_.DiskStart(disk); }
    zf::Status GatherDisks(std::uint32_t last) const override {
        const Status gathered = file_.GatherDisks(last);
        switch (gathered.code) {
        case XTRC_OK: return zf::Ok();
        case XTRC_ERR_MISSING_VOLUME: return zf::Status{zf::Code::kMissingVolume, gathered.reason};
        case XTRC_ERR_MEMORY: return zf::Fail(zf::Code::kMemory);
        default: return zf::Fail(zf::Code::kRead);
        }
    }
    std::string VolumeOfDisk(std::uint32_t disk, std::uint32_t last) const override {
        return file_.VolumeOfDisk(disk, last);
    }

private:
    ArchiveFile& file_;  // gathering a set's disks changes what it reads, not what it is
};

// Turns each record into an entry for the sink; keeps the sink's own failure.
class EntryMaker : public zf::RecordVisitor {
public:
    explicit EntryMaker(EntrySink& sink) : sink_(sink), names_(sink.WantsNames()) {}

    zf::Status Take(const zf::CentralRecord& r, const std::uint8_t*, std::uint64_t) override {
        Entry entry;
        entry.flags = r.flags;
        entry.method = r.method;
        entry.dos_time = r.dos_time;
        entry.dos_date = r.dos_date;
        entry.crc = r.crc;
        entry.compressed_size = r.compressed_size;
        entry.size = r.size;
        entry.local_offset = r.local_offset;
        entry.host = r.Host();
        entry.made_version = static_cast<std::uint8_t>(r.made_by);
        entry.external_attributes = r.external_attributes;
        if (names_) {
            entry.path = DecodeEntryName(RawName{r.name, entry.flags, entry.host, r.extra});
            NoteStoredName(r.name, entry);
        }
        failure_ = sink_.Take(std::move(entry));
        return failure_.Failed() ? zf::Fail(zf::Code::kStopped) : zf::Ok();
    }
    void Clear() override { sink_.Clear(); }
    Status Failure() const { return failure_; }

private:
    EntrySink& sink_;
    bool names_;
    Status failure_;
};

class ArchiveSink : public EntrySink {
public:
    explicit ArchiveSink(Archive& archive) : archive_(archive) {}
    Status Take(Entry&& entry) override {
        archive_.entries.push_back(std::move(entry));
        return Ok();
    }
    void Clear() override { std::vector<Entry>().swap(archive_.entries); }
    void Located(const DirectoryLocation& location) override { archive_.disks = location.disks; }

private:
    Archive& archive_;
};

}  // namespace

Status ReadCentralDirectory(ArchiveFile& file, EntrySink& sink) {
    const FileBytes bytes(file);
    EntryMaker maker(sink);
    zf::ReadOptions options;
    options.max_entries = kMaxEntries;
    zf::DirectoryFound found;
    const zf::Status status = zf::ReadDirectory(bytes, maker, options, found);
    // Pieces without an end record, the last as long as the others: the set goes on.
    const bool no_end = status.code == zf::Code::kNotZip ||
                        (status.code == zf::Code::kDamaged && status.reason == kNoEndRecord);
    if (no_end)
        if (const std::string next = file.PieceAfterLast(); !next.empty())
            return Status{XTRC_ERR_MISSING_VOLUME, "volume " + next + " is missing", {}};
    switch (status.code) {
    case zf::Code::kOk: {
        sink.Located(found.location);
        Status held;
        held.warnings = std::move(found.warnings);
        return held;
    }
    case zf::Code::kNotZip: return Fail(XTRC_ERR_NOT_ZIP);
    case zf::Code::kDamaged: return Damaged(status.reason);
    case zf::Code::kTooMany: return Fail(XTRC_ERR_TOO_MANY);
    case zf::Code::kMemory: return Fail(XTRC_ERR_MEMORY);
    case zf::Code::kStopped: return maker.Failure();
    case zf::Code::kMissingVolume: return Status{XTRC_ERR_MISSING_VOLUME, status.reason, {}};
    case zf::Code::kRead: break;
    }
    return Fail(XTRC_ERR_READ);
}

Status ReadCentralDirectory(ArchiveFile& file, Archive& archive) {
    archive.identity = file.Identity();
    archive.entries.clear();
    ArchiveSink sink(archive);
    return ReadCentralDirectory(file, sink);
}

}  // namespace xtrc
