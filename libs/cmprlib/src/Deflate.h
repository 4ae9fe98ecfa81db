// Deflate for the threads that compress: whole buffers with libdeflate (the faster and
// tighter of the two where the data fit in memory), and the chunks of a large file with
// zlib, whose raw streams can start from a dictionary and end on a byte boundary, so that
// chunks compressed apart join into one stream. Each thread keeps its own compressors.
#ifndef CMPRLIB_DEFLATE_H
#define CMPRLIB_DEFLATE_H

#include "ZipNames.h"

#include <cstddef>
#include <cstdint>

namespace cmpr {

// The window a chunk is primed with: the 32 KiB of data before it.
constexpr std::size_t kDictionarySize = 32u << 10;

// Compresses data[0, length) into out[0, capacity) as one raw deflate stream at level;
// answers the compressed length, or 0 when it does not fit (or no compressor could be made:
// then *failed is set).
std::size_t DeflateWhole(int level, const std::uint8_t* data, std::size_t length, std::uint8_t* out,
                         std::size_t capacity, bool* failed);

// Compresses data[dictionary, length) as one piece of a raw deflate stream, with
// data[0, dictionary) (at most kDictionarySize) as the window before it, and replaces out
// with the result. A piece that is not last ends with a sync flush (on a byte boundary, no
// final block), so the next piece's output can follow it; the last ends the stream. Answers
// false when zlib could not be set up.
bool DeflatePiece(int level, const std::uint8_t* data, std::size_t dictionary, std::size_t length, bool last,
                  Bytes& out);

}  // namespace cmpr

#endif
