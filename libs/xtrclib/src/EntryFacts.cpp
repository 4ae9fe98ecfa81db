// GETZIPENTRYFACTS: what the central directory records of each entry beyond its listing line
// (method, compressed size, CRC-32), for a listing that shows them.
#include "ArchiveCache.h"
#include "xtrclib.h"

#include <new>

using namespace xtrc;

namespace {

// Fills the facts of the entries whose index in the archive's order lies in [first, end).
class FactsSink : public EntrySink {
public:
    FactsSink(TZipEntryFacts* facts, std::uint64_t first, std::uint64_t end) : facts_(facts), first_(first), end_(end) {}
    Status Take(Entry&& entry) override {
        if (index_ >= first_ && index_ < end_) Fill(entry, facts_[index_ - first_]);
        ++index_;
        return Ok();
    }
    void Clear() override { index_ = 0; }
    bool WantsNames() const override { return true; }  // a folder is known by its name
    std::uint64_t Count() const { return index_; }

    static void Fill(const Entry& entry, TZipEntryFacts& facts) {
        facts.size = static_cast<int64_t>(entry.size);
        facts.compressed_size = static_cast<int64_t>(entry.compressed_size);
        facts.crc = entry.crc;
        facts.method = entry.method;
        facts.encrypted = entry.IsEncrypted() ? 1 : 0;
        facts.is_directory = entry.IsDirectory() ? 1 : 0;
    }

private:
    TZipEntryFacts* facts_;
    std::uint64_t first_, end_;
    std::uint64_t index_ = 0;
};

}  // namespace

extern "C" int32_t GETZIPENTRYFACTS(const char* path, int32_t first, int32_t count, TZipEntryFacts* facts) {
    if (path == nullptr || facts == nullptr || first < 0 || count < 0) return XTRC_ERR_ARGUMENT;
    try {
        const std::uint64_t end = static_cast<std::uint64_t>(first) + static_cast<std::uint64_t>(count);
        FactsSink sink(facts, static_cast<std::uint64_t>(first), end);
        std::shared_ptr<const Archive> archive;
        const Status status = StreamArchive(path, sink, archive);
        if (status.code != XTRC_OK) return status.code;
        std::uint64_t total = sink.Count();
        if (total == 0 && archive != nullptr) {
            total = archive->entries.size();
            for (std::uint64_t i = first; i < end && i < total; ++i) FactsSink::Fill(archive->entries[i], facts[i - first]);
        }
        return end <= total ? XTRC_OK : XTRC_ERR_ARGUMENT;
    } catch (const std::bad_alloc&) {
        return XTRC_ERR_MEMORY;
    }
}
