// One large deflate stream inflated on several threads: the compressed data are cut into
// chunks, each decoded at once from a guessed block start without its window (Inflater.h),
// then taken in order: a chunk whose guess is where its predecessor really ended has its
// markers resolved from the predecessor's last 32 KiB and is written out; any other is
// decoded again from that real end.
#ifndef XTRC_CHUNKED_INFLATE_H
#define XTRC_CHUNKED_INFLATE_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace xtrc {

struct ChunkedOptions {
    std::uint64_t chunk = 0;    // compressed bytes a chunk starts with; 0 for the default
    unsigned threads = 1;       // decoding besides the calling thread
    // in is a mapping of the archive: its pages are dropped once read (never for memory of
    // the heap, which dropping would clear).
    bool drop_in = false;
    // Byte offsets in in where a block is known to start (the writer said so), in rising
    // order: chunks start there rather than at guesses. One that is wrong costs time only.
    std::vector<std::uint64_t> starts;
};

// Takes size output bytes that go at offset at; called on several threads at once, for
// ranges that never overlap. Answers XTRC_OK, or a code that ends the inflating.
using Write = std::function<std::int32_t(const unsigned char* data, std::size_t size, std::uint64_t at)>;

// Inflates the deflate stream in (length bytes) into size bytes, which it must make exactly,
// handed to write; crc gets the CRC-32 of those bytes. progress gets the percentages below 100 as a
// sink would send them, on the calling thread, and answers true to stop. Answers XTRC_OK,
// XTRC_ERR_CORRUPT (data that do not decode, or end before the final block), XTRC_ERR_SIZE
// (more or fewer bytes than size), XTRC_ERR_MEMORY, XTRC_ERR_STOPPED, or the first code
// write answered.
std::int32_t InflateChunked(const unsigned char* in, std::uint64_t length, std::uint64_t size,
                            const ChunkedOptions& options, const Write& write,
                            const std::function<bool(int)>& progress, std::uint32_t& crc);

}  // namespace xtrc

#endif
