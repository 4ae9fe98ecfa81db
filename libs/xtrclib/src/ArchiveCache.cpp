// A small cache of what reading archives gave, most recently used first, bounded by bytes.
#include "ArchiveCache.h"

#include "Settings.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <list>
#include <mutex>
#include <optional>
#include <string>

namespace xtrc {

namespace {

constexpr std::size_t kOutcomeBytes = 256;  // what a cached outcome takes beside its entries

std::atomic<std::uint64_t> hits{0}, reads{0}, evictions{0};  // see CacheCounts

// What reading one version of an archive gave.
struct Cached {
    std::string path;
    const CodePage* chosen = nullptr;  // the page chosen for the names, null for the guess
    FileIdentity identity;
    Status status;
    std::uint64_t count = 0;
    std::shared_ptr<const Archive> archive;  // null for a failure or a directory too large
    std::size_t bytes = 0;
    const CodePage* names_page = nullptr;  // the page the names were read in, if any
};

class Cache {
public:
    // The outcome cached for path read with the page chosen, while the file keeps identity;
    // an outdated one is dropped.
    std::optional<Cached> Find(const std::string& path, const CodePage* chosen, const FileIdentity& identity) {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto found = std::find_if(items_.begin(), items_.end(),
                                        [&](const Cached& c) { return c.path == path && c.chosen == chosen; });
        if (found == items_.end()) return std::nullopt;
        if (found->identity != identity) {
            Drop(found);
            return std::nullopt;
        }
        items_.splice(items_.begin(), items_, found);
        hits.fetch_add(1, std::memory_order_relaxed);
        return items_.front();
    }

    // Keeps an outcome in front, in place of any other of the same path and page, and forgets
    // the least recently used ones beyond the bound.
    void Keep(Cached cached) {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto same = std::find_if(items_.begin(), items_.end(), [&](const Cached& c) {
            return c.path == cached.path && c.chosen == cached.chosen;
        });
        if (same != items_.end()) Drop(same);
        bytes_ += cached.bytes;
        items_.push_front(std::move(cached));
        while (bytes_ > kCacheBytes && items_.size() > 1) {
            Drop(std::prev(items_.end()));
            evictions.fetch_add(1, std::memory_order_relaxed);
        }
    }

private:
    void Drop(std::list<Cached>::iterator at) {
        bytes_ -= at->bytes;
        items_.erase(at);
    }

    std::mutex mutex_;
    std::list<Cached> items_;
    std::size_t bytes_ = 0;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// Passes the entries on to another sink, if any, and gathers them into an archive while
// they take no more than the cache keeps of one archive.
class GatheringSink : public EntrySink {
public:
    GatheringSink(const FileIdentity& identity, EntrySink* next) : next_(next) {
        archive_ = std::make_shared<Archive>();
        archive_->identity = identity;
    }

    Status Take(Entry&& entry) override {
        ++count_;
        if (archive_) {
            bytes_ += EntryBytes(entry);
            if (bytes_ > kCachedArchiveBytes) archive_.reset();
        }
        if (archive_) {
            if (next_) {
                if (Status s = next_->Take(Entry(entry)); s.Failed()) return s;
            }
            archive_->entries.push_back(std::move(entry));
            return Ok();
        }
        return next_ ? next_->Take(std::move(entry)) : Ok();
    }

    // A directory that declares more entries than the cache keeps of one archive is not
    // gathered; one whose count lied or wrapped is dropped once it grows too large.
    void Expect(std::uint64_t entries) override {
        if (archive_ && entries > kCachedArchiveBytes / sizeof(Entry)) archive_.reset();
        if (next_) next_->Expect(entries);
    }

    bool WantsNames() const override { return next_ != nullptr || archive_ != nullptr; }

    void Located(const DirectoryLocation& location) override {
        if (archive_) archive_->disks = location.disks;
        if (next_) next_->Located(location);
    }

    void Clear() override {
        if (next_) next_->Clear();
        count_ = 0;
        bytes_ = 0;
        if (archive_) std::vector<Entry>().swap(archive_->entries);
    }

    void NamesRead(const CodePage* page) override {
        names_page_ = page;
        if (archive_) archive_->names_page = page;
        if (next_) next_->NamesRead(page);
    }

    // What reading gave, to be kept; the archive only while it fits.
    Cached Outcome(std::string path, const CodePage* chosen, const FileIdentity& identity, Status status) const {
        Cached cached{std::move(path), chosen, identity, std::move(status), count_, nullptr, kOutcomeBytes, names_page_};
        if (cached.status.Failed()) return cached;
        cached.archive = archive_;
        if (archive_) cached.bytes += bytes_;
        return cached;
    }

private:
    EntrySink* next_;
    std::shared_ptr<Archive> archive_;
    std::uint64_t count_ = 0;
    std::size_t bytes_ = 0;
    const CodePage* names_page_ = nullptr;
};

// Opens path and looks its outcome, in the page chosen for it, up; answers the failure to
// open, if any.
Status OpenCached(const char* path, ArchiveFile& file, const CodePage*& chosen, std::optional<Cached>& cached) {
    if (const std::int32_t code = file.Open(path)) return Status{code, file.Reason(), {}};
    chosen = ChosenCodePage(path);
    cached = TheCache().Find(path, chosen, file.Identity());
    return Ok();
}

// Only what the file itself gave is kept: a read error or a refusing sink says nothing of
// the archive.
bool Keepable(const Status& status) {
    switch (status.code) {
    case XTRC_OK:
    case XTRC_ERR_NOT_ZIP:
    case XTRC_ERR_DAMAGED:
    case XTRC_ERR_TOO_MANY: return true;
    default: return false;
    }
}

// Reads the archive into next (if any) and keeps what it gave.
Cached ReadAndKeep(const char* path, const CodePage* chosen, ArchiveFile& file, EntrySink* next) {
    GatheringSink gathering(file.Identity(), next);
    reads.fetch_add(1, std::memory_order_relaxed);
    Status status = ReadCentralDirectory(file, gathering, chosen);
    Cached cached = gathering.Outcome(path, chosen, file.Identity(), std::move(status));
    if (Keepable(cached.status)) TheCache().Keep(cached);
    return cached;
}

// Reads the whole directory for a caller that needs it, and keeps it when it fits.
Status ReadWhole(const char* path, const CodePage* chosen, ArchiveFile& file,
                 std::shared_ptr<const Archive>& archive) {
    auto read = std::make_shared<Archive>();
    reads.fetch_add(1, std::memory_order_relaxed);
    Status status = ReadCentralDirectory(file, *read, chosen);
    Cached outcome{path, chosen, file.Identity(), status, read->entries.size(), nullptr, kOutcomeBytes,
                   read->names_page};
    std::size_t bytes = 0;
    for (const Entry& entry : read->entries) bytes += EntryBytes(entry);
    if (!status.Failed() && bytes <= kCachedArchiveBytes) {
        outcome.archive = read;
        outcome.bytes += bytes;
    }
    if (Keepable(status)) TheCache().Keep(std::move(outcome));
    if (!status.Failed()) archive = std::move(read);
    return status;
}

}  // namespace

std::size_t EntryBytes(const Entry& entry) {
    constexpr std::size_t kInPlace = 15;  // a name this short is held in the string itself
    return sizeof(Entry) + (entry.path.size() > kInPlace ? entry.path.size() + 1 : 0);
}

Status LoadOpened(const char* path, ArchiveFile& file, std::shared_ptr<const Archive>& archive) {
    const CodePage* chosen = ChosenCodePage(path);
    const std::optional<Cached> cached = TheCache().Find(path, chosen, file.Identity());
    if (cached && (cached->status.Failed() || cached->archive)) {
        archive = cached->archive;
        return cached->status;
    }
    return ReadWhole(path, chosen, file, archive);  // not cached, or too large to keep
}

Status LoadArchive(const char* path, std::shared_ptr<const Archive>& archive, std::string& reason) {
    ArchiveFile file;
    Status status;
    if (const std::int32_t code = file.Open(path)) status = Status{code, file.Reason(), {}};
    else status = LoadOpened(path, file, archive);
    reason = ReasonOf(status);
    return status;
}

CacheCounts CountsOfCache() {
    return {hits.load(std::memory_order_relaxed), reads.load(std::memory_order_relaxed),
            evictions.load(std::memory_order_relaxed)};
}

std::int32_t LoadArchive(const char* path, std::shared_ptr<const Archive>& archive) {
    std::string reason;
    return LoadArchive(path, archive, reason).code;
}

Status CountEntries(const char* path, std::uint64_t& count, const CodePage** names_page) {
    ArchiveFile file;
    const CodePage* chosen = nullptr;
    std::optional<Cached> cached;
    if (Status s = OpenCached(path, file, chosen, cached); s.Failed()) return s;
    if (!cached) cached = ReadAndKeep(path, chosen, file, nullptr);
    count = cached->status.Failed() ? 0 : cached->count;
    if (names_page) *names_page = cached->names_page;
    return cached->status;
}

Status StreamArchive(const char* path, EntrySink& sink, std::shared_ptr<const Archive>& archive) {
    ArchiveFile file;
    const CodePage* chosen = nullptr;
    std::optional<Cached> cached;
    if (Status s = OpenCached(path, file, chosen, cached); s.Failed()) return s;
    if (cached && (cached->status.Failed() || cached->archive)) {
        archive = cached->archive;
        return cached->status;
    }
    if (cached) {  // read before, and too large to keep: nothing to gather
        reads.fetch_add(1, std::memory_order_relaxed);
        return ReadCentralDirectory(file, sink, chosen);
    }
    return ReadAndKeep(path, chosen, file, &sink).status;
}

}  // namespace xtrc
