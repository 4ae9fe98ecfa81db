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

// The archive file as the format core reads it.
class FileBytes : public zf::ByteSource {
public:
    explicit FileBytes(const ArchiveFile& file) : file_(file) {}
    std::uint64_t Size() const override { return file_.Size(); }
    zf::Code ReadAt(std::uint64_t offset, std::size_t length, std::uint8_t* into) const override {
        switch (file_.ReadAt(offset, length, into)) {
        case XTRC_OK: return zf::Code::kOk;
        case XTRC_ERR_DAMAGED: return zf::Code::kDamaged;
        case XTRC_ERR_MEMORY: return zf::Code::kMemory;
        default: return zf::Code::kRead;
        }
    }

private:
    const ArchiveFile& file_;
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

private:
    Archive& archive_;
};

}  // namespace

Status ReadCentralDirectory(const ArchiveFile& file, EntrySink& sink) {
    const FileBytes bytes(file);
    EntryMaker maker(sink);
    zf::ReadOptions options;
    options.max_entries = kMaxEntries;
    zf::DirectoryFound found;
    const zf::Status status = zf::ReadDirectory(bytes, maker, options, found);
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
    case zf::Code::kRead: break;
    }
    return Fail(XTRC_ERR_READ);
}

Status ReadCentralDirectory(const ArchiveFile& file, Archive& archive) {
    archive.identity = file.Identity();
    archive.entries.clear();
    ArchiveSink sink(archive);
    return ReadCentralDirectory(file, sink);
}

}  // namespace xtrc
