// Reading the central directory into entries, through the format core's reading of the end
// records and the records.
#include "CentralDirectory.h"

#include "EntryName.h"
#include "LocalHeader.h"
#include "PageGuess.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <memory>
#include <optional>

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

// The names a page is guessed from: the first ones that need a page, up to this many.
constexpr std::size_t kGuessNames = 400;

// Hosts whose archivers wrote names in the DOS (console) page: MS-DOS, OS/2, NTFS, VFAT.
bool IsDosHost(std::uint8_t host) { return host == 0 || host == 6 || host == 10 || host == 14; }

// Turns each record into an entry for the sink; keeps the sink's own failure. With no page
// chosen, the page is guessed from the first kGuessNames names that need one (or all, when
// fewer): the entries from the first such name on are held until then.
class EntryMaker : public zf::RecordVisitor {
public:
    EntryMaker(EntrySink& sink, const CodePage* page) : sink_(sink), names_(sink.WantsNames()), chosen_(page) {}

    // The entry is made in scratch_, whose path keeps its storage while sinks only read it:
    // every field of an Entry is set here.
    zf::Status Take(const zf::CentralRecord& r, const std::uint8_t*, std::uint64_t) override {
        Entry& entry = scratch_;
        entry.path.clear();
        entry.name_is_path = false;
        entry.name_has_nul = false;
        entry.name_crc = 0;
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
        bool pending = false;
        if (names_) {
            const RawName raw{r.name, entry.flags, entry.host, r.extra};
            if (NameOutsidePage(raw, chosen_ == nullptr, entry.path)) {
            } else if (const CodePage* page = chosen_ ? chosen_ : guessed_) {
                if (!reader_) reader_ = std::make_unique<PageReader>(*page);
                entry.path = NameInPage(raw, *reader_);
            } else {
                pending = true;
            }
            if (!pending) NoteStoredName(r.name, entry);
        }
        if (!pending && held_.empty()) return Pass(std::move(entry));
        held_.push_back(Held{std::move(entry), pending ? std::string(r.name) : std::string()});
        if (pending) {
            ++pending_;
            if (IsDosHost(held_.back().entry.host)) ++dos_names_;
        }
        return pending_ == kGuessNames ? Release() : zf::Ok();
    }

    void Clear() override {
        sink_.Clear();
        held_.clear();
        pending_ = 0;
        dos_names_ = 0;
        guessed_ = nullptr;
        reader_.reset();
    }

    // Hands on what is still held, then tells the sink the page the names were read in.
    // Answers the sink's failure, if any.
    Status Finish() {
        if (!held_.empty() && Release().Failed()) return failure_;
        sink_.NamesRead(reader_ ? &reader_->Page() : nullptr);
        return Ok();
    }

    Status Failure() const { return failure_; }

private:
    struct Held {
        Entry entry;
        std::string stored;  // the stored name of an entry whose name waits for the page
        bool pending() const { return !stored.empty(); }
    };

    // Guesses the page from the names held, reads them in it and hands the held entries on.
    zf::Status Release() {
        std::vector<std::string_view> names;
        names.reserve(pending_);
        for (const Held& held : held_)
            if (held.pending()) names.push_back(std::string_view(held.stored).substr(0, held.stored.find('\0')));
        guessed_ = &GuessCodePage(names, dos_names_ * 2 >= pending_, GuessLocale());
        reader_ = std::make_unique<PageReader>(*guessed_);
        for (Held& held : held_) {
            if (held.pending()) {
                held.entry.path = NameInPage(RawName{held.stored, held.entry.flags, held.entry.host, {}}, *reader_);
                NoteStoredName(held.stored, held.entry);
            }
            if (const zf::Status s = Pass(std::move(held.entry)); s.Failed()) return s;
        }
        held_.clear();
        return zf::Ok();
    }

    // The sink's failure is kept; a success, once an entry, is not copied about.
    zf::Status Pass(Entry&& entry) {
        Status taken = sink_.Take(std::move(entry));
        if (!taken.Failed()) return zf::Ok();
        failure_ = std::move(taken);
        return zf::Fail(zf::Code::kStopped);
    }

    EntrySink& sink_;
    Entry scratch_;
    bool names_;
    const CodePage* chosen_;             // null: guessed
    const CodePage* guessed_ = nullptr;  // once the names held were weighed
    std::unique_ptr<PageReader> reader_; // of the page names are read in, once one was needed
    std::deque<Held> held_;
    std::size_t pending_ = 0;            // entries held whose names wait for the page
    std::size_t dos_names_ = 0;          // of which from DOS or Windows hosts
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
    void NamesRead(const CodePage* page) override { archive_.names_page = page; }

private:
    Archive& archive_;
};

}  // namespace

Status ReadCentralDirectory(ArchiveFile& file, EntrySink& sink, const CodePage* page) {
    sink.Expect(DeclaredEntries(file));
    const FileBytes bytes(file);
    EntryMaker maker(sink, page);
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
        if (const Status s = maker.Finish(); s.Failed()) return s;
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

std::uint64_t DeclaredEntries(ArchiveFile& file) {
    const FileBytes bytes(file);
    std::vector<zf::EndCandidate> candidates;
    if (zf::FindEndRecords(bytes, candidates).Failed() || candidates.empty() || candidates[0].readings.empty())
        return 0;
    const DirectoryLocation& location = candidates[0].readings[0].location;
    return std::min<std::uint64_t>(location.count, std::min(location.size, file.Size()) / zf::kCentralSize);
}

Status ReadCentralDirectory(ArchiveFile& file, Archive& archive, const CodePage* page) {
    archive.identity = file.Identity();
    archive.entries.clear();
    archive.names_page = nullptr;
    ArchiveSink sink(archive);
    return ReadCentralDirectory(file, sink, page);
}

}  // namespace xtrc
