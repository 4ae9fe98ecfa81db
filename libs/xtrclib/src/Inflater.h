// A deflate decoder that starts anywhere in a stream: at a bit offset, with or without the
// 32 KiB that came before. Without them, a back-reference into that unknown window writes a
// marker (256 plus the byte's place in the window) instead of a byte, until 32 KiB of output
// hold no marker; from there on it writes plain bytes. One large stream is so cut into
// pieces decoded at once on several threads (see ChunkedInflate.h).
#ifndef XTRC_INFLATER_H
#define XTRC_INFLATER_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

namespace xtrc::inflate {

constexpr std::size_t kWindow = 32 * 1024;

// Memory for a Buffer: large blocks are mapped on their own and asked for huge pages, which
// the kernel faults in 2 MiB at a time rather than 4 KiB.
class Memory {
public:
    Memory() = default;
    explicit Memory(std::size_t bytes);
    ~Memory();
    Memory(Memory&& other) noexcept : data_(other.data_), bytes_(other.bytes_) { other.data_ = nullptr; }
    Memory& operator=(Memory&& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(bytes_, other.bytes_);
        return *this;
    }
    void* get() const { return data_; }

private:
    void* data_ = nullptr;
    std::size_t bytes_ = 0;  // mapped; 0 for memory of the heap
};

// A growing array whose new room is left unset (the decoder writes every element it keeps).
template <typename T>
struct Buffer {
    Memory memory;
    std::size_t size = 0;
    std::size_t room = 0;

    T* data() const { return static_cast<T*>(memory.get()); }
    void Reserve(std::size_t want) {
        if (want <= room) return;
        const std::size_t grown = std::max(want, room + room / 2);
        Memory moved(grown * sizeof(T));
        if (size) std::memcpy(moved.get(), memory.get(), size * sizeof(T));
        memory = std::move(moved);
        room = grown;
    }
};

// The output of one piece of a stream.
struct Piece {
    std::uint64_t start = 0;  // bit offset of its first block
    // For a first stored block found by a guess: the byte offset of its LEN. Any start from
    // start on up to its header's last place before that byte decodes the same.
    std::uint64_t stored_at = 0;
    std::uint64_t end = 0;    // bit offset just past its last block
    bool final = false;       // its last block is the stream's last
    // Its first bytes, as long as a marker may be among them: values below 256 are bytes,
    // 256 + i is the byte i of the 32 KiB before the piece.
    Buffer<std::uint16_t> marked;
    // The kWindow bytes before the rest (the window the rest was decoded with), then the rest;
    // empty while every byte is marked.
    Buffer<unsigned char> plain;

    std::size_t expect = 1 << 20;  // the output expected, reserved at once

    std::uint64_t Size() const { return marked.size + (plain.size ? plain.size - kWindow : 0); }
};

enum class Stop {
    kBoundary,  // a block ended at or past the stop offset
    kFinal,     // the stream's last block ended
    kCorrupt,   // the data do not decode, or end before the last block
    kFull,      // the output would pass the limit
};

// Decodes in (length bytes) from bit offset start, block by block, until a block ends at or
// past bit offset stop (never, for a stop past the data) or the final block ends.
// window points to the have bytes just before the piece (have at most kWindow; have 0 at the
// stream's start); nullptr for a window not known, which writes markers. limit caps the
// piece's output; a block that ends once the output reached enough also ends the decode
// (kBoundary, short of stop). A decode that does not answer kBoundary or kFinal leaves piece
// unset.
Stop Decode(const unsigned char* in, std::uint64_t length, std::uint64_t start, std::uint64_t stop,
            const unsigned char* window, std::size_t have, std::uint64_t limit, Piece& piece,
            std::uint64_t enough = UINT64_MAX);

// Finds where a block starts in [from, to) (bit offsets), guessing: a non-final dynamic block
// whose header is sound, or a non-final stored block whose length checks; decodes from each
// guess as Decode does, without a window, and keeps the first that reaches stop. Answers
// kCorrupt when no guess got there (after a few tries), or what that decode answered.
Stop Guess(const unsigned char* in, std::uint64_t length, std::uint64_t from, std::uint64_t to,
           std::uint64_t stop, std::uint64_t limit, Piece& piece);

// True when a piece that starts as piece does also starts at bit offset at: the same offset,
// or a stored block's header at a place that decodes the same.
bool SameStart(const Piece& piece, std::uint64_t at);

}  // namespace xtrc::inflate

#endif
