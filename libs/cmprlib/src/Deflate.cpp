// Per-thread compressors for whole buffers and for the pieces of a large file.
#include "Deflate.h"

#include <libdeflate.h>
#include <zlib.h>

#include <array>

namespace cmpr {

namespace {

constexpr int kLevels = 13;  // libdeflate's levels 0 to 12; zlib uses 0 to 9

// The compressors one thread has made, one per level, freed when the thread ends.
struct Compressors {
    std::array<libdeflate_compressor*, kLevels> whole{};
    std::array<z_stream, kLevels> piece{};
    std::array<bool, kLevels> pieceReady{};

    ~Compressors() {
        for (libdeflate_compressor* c : whole)
            if (c) libdeflate_free_compressor(c);
        for (int level = 0; level < kLevels; ++level)
            if (pieceReady[level]) deflateEnd(&piece[level]);
    }

    libdeflate_compressor* Whole(int level) {
        if (whole[level] == nullptr) whole[level] = libdeflate_alloc_compressor(level);
        return whole[level];
    }

    z_stream* Piece(int level) {
        z_stream* z = &piece[level];
        if (pieceReady[level]) return deflateReset(z) == Z_OK ? z : nullptr;
        *z = z_stream{};
        if (deflateInit2(z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return nullptr;
        pieceReady[level] = true;
        return z;
    }
};

Compressors& Mine() {
    thread_local Compressors compressors;
    return compressors;
}

// libdeflate's level for zlib's level. At 6 libdeflate searches less than zlib and loses up
// to 2.4% on repetitive text; its 7 is as tight as zlib's 6 on text and tighter on source and
// binaries, and still faster than zlib on both.
int WholeLevel(int level) {
    return level == 6 ? 7 : level;
}

}  // namespace

std::size_t DeflateWhole(int level, const std::uint8_t* data, std::size_t length, std::uint8_t* out,
                         std::size_t capacity, bool* failed) {
    libdeflate_compressor* c = level > 0 && level < kLevels ? Mine().Whole(WholeLevel(level)) : nullptr;
    if (c == nullptr) {
        *failed = true;
        return 0;
    }
    return libdeflate_deflate_compress(c, data, length, out, capacity);
}

bool DeflatePiece(int level, const std::uint8_t* data, std::size_t dictionary, std::size_t length, bool last,
                  Bytes& out) {
    z_stream* z = level > 0 && level <= 9 ? Mine().Piece(level) : nullptr;
    if (z == nullptr) return false;
    if (dictionary > 0 && deflateSetDictionary(z, data, static_cast<uInt>(dictionary)) != Z_OK) return false;
    std::size_t input = length - dictionary;
    out.resize(deflateBound(z, input) + 16);
    z->next_in = const_cast<std::uint8_t*>(data + dictionary);
    z->avail_in = static_cast<uInt>(input);
    std::size_t produced = 0;
    for (;;) {
        z->next_out = out.data() + produced;
        z->avail_out = static_cast<uInt>(out.size() - produced);
        int r = deflate(z, last ? Z_FINISH : Z_SYNC_FLUSH);
        produced = out.size() - z->avail_out;
        if (r == Z_STREAM_ERROR) return false;
        if (last ? r == Z_STREAM_END : z->avail_out > 0) break;
        out.resize(out.size() * 2);  // the bound was short: never expected
    }
    out.resize(produced);
    return true;
}

}  // namespace cmpr
