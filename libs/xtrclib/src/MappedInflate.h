// One large deflate entry inflated by libdeflate at once, from the mapped archive straight
// into the mapped output file, while the calling thread checks and reports what is done; or,
// larger still and with cores to spare, inflated in chunks on them all (ChunkedInflate.h).
#ifndef XTRC_MAPPED_INFLATE_H
#define XTRC_MAPPED_INFLATE_H

#include <cstdint>
#include <functional>
#include <vector>

namespace xtrc {

// Answered when the output's space cannot be reserved ahead (a file system without
// fallocate) for an entry inflated on one core: the caller streams the entry instead.
constexpr std::int32_t kNotMapped = -1;

// Entries from this size on are worth mapping.
constexpr std::uint64_t kMapFrom = 16 * 1024 * 1024;

// The most compressed bytes read into memory to be inflated at once (see MappedEntry::bytes).
constexpr std::uint64_t kHeldAtMost = 256 * 1024 * 1024;

struct MappedEntry {
    int archive = -1;             // the archive's descriptor
    std::uint64_t offset = 0;     // of the deflate stream in the archive
    // Or the stream read into memory, when its bytes lie in several volumes of a split set.
    const unsigned char* bytes = nullptr;
    std::uint64_t length = 0;     // its compressed size
    std::uint64_t size = 0;       // the declared size, never exceeded
    std::uint32_t crc = 0;        // the declared CRC-32
    // Offsets in the stream where blocks start, when the writer said (else guessed).
    const std::vector<std::uint64_t>* starts = nullptr;
};

// Inflates entry into the empty file out, made exactly entry.size long. progress gets the
// percentages done as the sink would send them (the last, 100, once the CRC checked) on the
// calling thread, and answers true to stop. Answers XTRC_OK, XTRC_ERR_CORRUPT, _SIZE, _CRC,
// _DISK_FULL, _WRITE (also when out is cut short meanwhile), _MEMORY, _STOPPED, _READ when
// the archive is cut short meanwhile, or kNotMapped with out left empty.
std::int32_t InflateMapped(const MappedEntry& entry, int out, const std::function<bool(int)>& progress);

}  // namespace xtrc

#endif
