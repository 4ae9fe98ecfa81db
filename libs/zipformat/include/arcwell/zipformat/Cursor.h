// Little-endian fields of ZIP records: a bounds-checked cursor that reads them from a span,
// and a writer that appends them to a byte vector.
#ifndef ARCWELL_ZIPFORMAT_CURSOR_H
#define ARCWELL_ZIPFORMAT_CURSOR_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace arcwell::zipformat {

using Bytes = std::vector<std::uint8_t>;

// Fields at a pointer whose bounds the caller has checked (the cursor checks them for itself).
inline std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
inline std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(Le16(p)) | static_cast<std::uint32_t>(Le16(p + 2)) << 16;
}
inline std::uint64_t Le64(const std::uint8_t* p) {
    return static_cast<std::uint64_t>(Le32(p)) | static_cast<std::uint64_t>(Le32(p + 4)) << 32;
}
inline void SetLe16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void SetLe32(std::uint8_t* p, std::uint32_t v) {
    SetLe16(p, static_cast<std::uint16_t>(v));
    SetLe16(p + 2, static_cast<std::uint16_t>(v >> 16));
}
inline void SetLe64(std::uint8_t* p, std::uint64_t v) {
    SetLe32(p, static_cast<std::uint32_t>(v));
    SetLe32(p + 4, static_cast<std::uint32_t>(v >> 32));
}

// Reads fields in turn from [data, data + size). A read past the end reads zeros, moves
// nothing and marks the cursor short, so a run of reads is checked once with Ok().
class Cursor {
public:
    Cursor(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    explicit Cursor(std::string_view bytes)
        : Cursor(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()) {}

    std::size_t Left() const { return size_ - at_; }
    std::size_t At() const { return at_; }
    bool Ok() const { return !short_; }
    // Whether n more bytes are there.
    bool Has(std::size_t n) const { return n <= Left(); }

    std::uint8_t U8() { return Take(1) ? data_[at_ - 1] : 0; }
    std::uint16_t U16() { return Take(2) ? Le16(data_ + at_ - 2) : 0; }
    std::uint32_t U32() { return Take(4) ? Le32(data_ + at_ - 4) : 0; }
    std::uint64_t U64() { return Take(8) ? Le64(data_ + at_ - 8) : 0; }
    // The next n bytes as text (empty when they are not all there).
    std::string_view Text(std::size_t n) {
        if (!Take(n)) return {};
        return {reinterpret_cast<const char*>(data_ + at_ - n), n};
    }
    void Skip(std::size_t n) { Take(n); }

private:
    bool Take(std::size_t n) {
        if (n > Left()) {
            short_ = true;
            return false;
        }
        at_ += n;
        return true;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
    bool short_ = false;
};

// Appends fields to a byte vector; Patch16/Patch32 go back over a field written before.
class Writer {
public:
    explicit Writer(Bytes& out) : out_(out) {}

    std::size_t Size() const { return out_.size(); }
    void U8(std::uint8_t v) { out_.push_back(v); }
    void U16(std::uint16_t v) {
        out_.push_back(static_cast<std::uint8_t>(v));
        out_.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v) {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void U64(std::uint64_t v) {
        U32(static_cast<std::uint32_t>(v));
        U32(static_cast<std::uint32_t>(v >> 32));
    }
    void Text(std::string_view text) { out_.insert(out_.end(), text.begin(), text.end()); }
    void Patch16(std::size_t at, std::uint16_t v) { SetLe16(out_.data() + at, v); }
    void Patch32(std::size_t at, std::uint32_t v) { SetLe32(out_.data() + at, v); }

private:
    Bytes& out_;
};

}  // namespace arcwell::zipformat

#endif
