// Table-driven Huffman decoding: a primary table indexed by the next 10 bits (8 for
// distances, 7 for code lengths) answers most codes at once; a longer code's primary entry
// points to a subtable indexed by the bits that follow. Bits come from a 64-bit buffer
// refilled with one unaligned load, enough for a whole length/distance pair.
#include "Inflater.h"

#include <array>
#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace xtrc::inflate {

namespace {

// An entry: the symbol in its top 16 bits (or a subtable's first entry), the code's length
// in its low 4 bits, and these flags.
constexpr std::uint32_t kSub = 0x10;  // points to a subtable
constexpr std::uint32_t kBad = 0x20;  // no code, or one that names no valid symbol

template <unsigned kPrimary, std::size_t kEntries>
struct Table {
    static constexpr unsigned primary = kPrimary;
    std::array<std::uint32_t, kEntries> entry;
    std::uint32_t sub_mask = 0;

    // The entry of the code that starts the bits.
    std::uint32_t Find(std::uint64_t bits) const {
        std::uint32_t e = entry[bits & ((1u << kPrimary) - 1)];
        if (e & kSub) e = entry[(e >> 16) + ((bits >> kPrimary) & sub_mask)];
        return e;
    }
};
// At most 288 long codes, each with a subtable of at most 2^(15 - primary) entries.
using LiteralTable = Table<10, 1024 + 288 * 32>;
using DistanceTable = Table<8, 256 + 32 * 128>;
using CodeTable = Table<7, 128>;

enum class Kind { kCodes, kLiterals, kDistances };

std::uint32_t Reverse(std::uint32_t code, unsigned length) {
    std::uint32_t reversed = 0;
    for (unsigned i = 0; i < length; ++i, code >>= 1) reversed = (reversed << 1) | (code & 1);
    return reversed;
}

// Builds the canonical code of lengths[0, count) into table. As zlib does, a code must be
// complete, but for a single code of one bit, and distances may have no code at all.
template <typename T>
bool Build(T& table, const std::uint8_t* lengths, unsigned count, Kind kind) {
    constexpr unsigned kP = T::primary;
    unsigned of_length[16] = {};
    for (unsigned s = 0; s < count; ++s) ++of_length[lengths[s]];
    of_length[0] = 0;
    unsigned longest = 15;
    while (longest > 0 && of_length[longest] == 0) --longest;
    std::fill_n(table.entry.begin(), 1u << kP, kBad);
    table.sub_mask = 0;
    if (longest == 0) return kind == Kind::kDistances;
    int left = 1;
    for (unsigned length = 1; length <= 15; ++length) {
        left = (left << 1) - static_cast<int>(of_length[length]);
        if (left < 0) return false;
    }
    if (left > 0 && (kind == Kind::kCodes || longest != 1)) return false;
    const unsigned sub_bits = longest > kP ? longest - kP : 0;
    table.sub_mask = (1u << sub_bits) - 1;
    unsigned next[16] = {};
    for (unsigned length = 1, code = 0; length <= 15; ++length) {
        code = (code + of_length[length - 1]) << 1;
        next[length] = code;
    }
    unsigned subtables = 0;
    for (unsigned s = 0; s < count; ++s) {
        const unsigned length = lengths[s];
        if (length == 0) continue;
        const std::uint32_t reversed = Reverse(next[length]++, length);
        const bool bad = (kind == Kind::kLiterals && s > 285) || (kind == Kind::kDistances && s > 29);
        const std::uint32_t e = bad ? kBad : (s << 16) | length;
        if (length <= kP) {
            for (std::uint32_t i = reversed; i < (1u << kP); i += 1u << length) table.entry[i] = e;
            continue;
        }
        std::uint32_t& head = table.entry[reversed & ((1u << kP) - 1)];
        if (!(head & kSub)) {
            const std::uint32_t first = (1u << kP) + subtables++ * (1u << sub_bits);
            std::fill_n(table.entry.begin() + first, 1u << sub_bits, kBad);
            head = (first << 16) | kSub;
        }
        const std::uint32_t first = head >> 16;
        for (std::uint32_t i = reversed >> kP; i < (1u << sub_bits); i += 1u << (length - kP))
            table.entry[first + i] = e;
    }
    return true;
}

constexpr std::uint16_t kLengthBase[29] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27,
                                           31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint16_t kDistanceBase[30] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129,
                                             193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097,
                                             6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr std::uint8_t kCodeOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// The most a symbol writes, and what a copy may write past it.
constexpr std::size_t kLongest = 258;
constexpr std::size_t kSlack = 8;

struct Bits {
    const unsigned char* data;
    std::uint64_t length;
    std::uint64_t at = 0;      // the next byte to load
    std::uint64_t buffer = 0;
    unsigned count = 0;        // bits in buffer

    // Leaves at least 56 bits in the buffer; past the data's end, zeros.
    void Fill() {
        if (at + 8 <= length) {
            std::uint64_t word;
            std::memcpy(&word, data + at, 8);
            buffer |= word << count;
            at += (63 - count) >> 3;
            count |= 56;
            return;
        }
        while (count < 56) {
            buffer |= static_cast<std::uint64_t>(at < length ? data[at] : 0) << count;
            ++at;
            count += 8;
        }
    }
    void Seek(std::uint64_t bit) {
        at = bit >> 3;
        buffer = 0;
        count = 0;
        Fill();
        Drop(bit & 7);
    }
    std::uint32_t Peek(unsigned n) const { return static_cast<std::uint32_t>(buffer & ((1ull << n) - 1)); }
    void Drop(unsigned n) {
        buffer >>= n;
        count -= n;
    }
    std::uint32_t Take(unsigned n) {
        const std::uint32_t value = Peek(n);
        Drop(n);
        return value;
    }
    std::uint64_t Position() const { return at * 8 - count; }
    // Zeros past the end were consumed (beyond what a refill reads ahead, which is harmless).
    bool Overran() const { return Position() > length * 8; }
};

struct Tables {
    LiteralTable literals;
    DistanceTable distances;
};

const Tables& Fixed() {
    static const Tables tables = [] {
        Tables t;
        std::uint8_t lengths[288];
        std::fill_n(lengths, 144, 8);
        std::fill_n(lengths + 144, 112, 9);
        std::fill_n(lengths + 256, 24, 7);
        std::fill_n(lengths + 280, 8, 8);
        Build(t.literals, lengths, 288, Kind::kLiterals);
        std::fill_n(lengths, 32, 5);
        Build(t.distances, lengths, 32, Kind::kDistances);
        return t;
    }();
    return tables;
}

// Reads a dynamic block's header (after its three first bits) and builds its codes.
bool ReadDynamic(Bits& bits, Tables& tables) {
    bits.Fill();
    const unsigned literals = bits.Take(5) + 257;
    const unsigned distances = bits.Take(5) + 1;
    const unsigned codes = bits.Take(4) + 4;
    if (literals > 286 || distances > 30) return false;
    std::uint8_t code_lengths[19] = {};
    for (unsigned i = 0; i < codes; ++i) {
        if (bits.count < 3) bits.Fill();
        code_lengths[kCodeOrder[i]] = static_cast<std::uint8_t>(bits.Take(3));
    }
    CodeTable code;
    if (!Build(code, code_lengths, 19, Kind::kCodes)) return false;
    std::uint8_t lengths[286 + 30];
    const unsigned total = literals + distances;
    for (unsigned i = 0; i < total;) {
        bits.Fill();
        const std::uint32_t e = code.Find(bits.buffer);
        if (e & kBad) return false;
        bits.Drop(e & 15);
        const unsigned symbol = e >> 16;
        if (symbol < 16) {
            lengths[i++] = static_cast<std::uint8_t>(symbol);
            continue;
        }
        std::uint8_t value = 0;
        unsigned repeat;
        if (symbol == 16) {
            if (i == 0) return false;
            value = lengths[i - 1];
            repeat = 3 + bits.Take(2);
        } else if (symbol == 17) {
            repeat = 3 + bits.Take(3);
        } else {
            repeat = 11 + bits.Take(7);
        }
        if (i + repeat > total) return false;
        std::fill_n(lengths + i, repeat, value);
        i += repeat;
    }
    if (lengths[256] == 0) return false;
    return Build(tables.literals, lengths, literals, Kind::kLiterals) &&
           Build(tables.distances, lengths + literals, distances, Kind::kDistances);
}

enum class Step { kEnded, kSwitch, kCorrupt, kFull };

// Where a piece's output goes: marked while the window's bytes may be among the last 32 KiB,
// then plain.
struct Output {
    Piece& piece;
    std::uint64_t limit;
    bool marked;
    std::size_t marker_until = 0;  // just past the last element that may be a marker
    std::size_t floor = 0;         // the first byte of plain a distance may reach

    std::uint64_t Room() const { return limit - piece.Size(); }
    // Starts the plain part: its window is the last kWindow marked values, all bytes.
    void Switch() {
        Buffer<unsigned char>& plain = piece.plain;
        plain.Reserve(kWindow + std::max<std::size_t>(kLongest + kSlack, piece.expect - std::min(piece.expect, piece.marked.size)));
        const std::uint16_t* last = piece.marked.data() + piece.marked.size - kWindow;
        for (std::size_t i = 0; i < kWindow; ++i) plain.data()[i] = static_cast<unsigned char>(last[i]);
        plain.size = kWindow;
        floor = 0;
        marked = false;
    }
};

Step StoredBlock(Bits& bits, Output& out) {
    bits.Drop(bits.count & 7);
    bits.Fill();
    const std::uint32_t length = bits.Take(16);
    if ((bits.Take(16) ^ 0xFFFF) != length) return Step::kCorrupt;
    const std::uint64_t at = bits.at - bits.count / 8;  // the first byte of the data
    if (at + length > bits.length) return Step::kCorrupt;
    if (length > out.Room()) return Step::kFull;
    const unsigned char* from = bits.data + at;
    Piece& piece = out.piece;
    if (out.marked) {
        Buffer<std::uint16_t>& m = piece.marked;
        m.Reserve(m.size + length + kLongest + kSlack);
        std::copy(from, from + length, m.data() + m.size);
        m.size += length;
        if (m.size >= out.marker_until + kWindow) out.Switch();
    } else {
        Buffer<unsigned char>& p = piece.plain;
        p.Reserve(p.size + length + kLongest + kSlack);
        std::memcpy(p.data() + p.size, from, length);
        p.size += length;
    }
    bits.Seek((at + length) * 8);
    return Step::kEnded;
}

// Decodes a compressed block's symbols up to its end into the plain part.
Step PlainCodes(Bits& in, const Tables& tables, Output& out) {
    Buffer<unsigned char>& p = out.piece.plain;
    // Past end no symbol may write: the limit.
    const std::size_t end = p.size + static_cast<std::size_t>(out.Room());
    Bits bits = in;
    unsigned char* base = p.data();
    std::size_t at = p.size;
    std::size_t room = p.room;
    Step step = Step::kEnded;
    for (;;) {
        if (at + kLongest + kSlack > room) {
            p.size = at;
            p.Reserve(std::min(std::max(at + kLongest + kSlack, 2 * room), end + kLongest + kSlack));
            base = p.data();
            room = p.room;
        }
        bits.Fill();
        std::uint32_t e = tables.literals.Find(bits.buffer);
        if (e & kBad) {
            step = Step::kCorrupt;
            break;
        }
        bits.Drop(e & 15);
        const unsigned symbol = e >> 16;
        if (symbol < 256) {
            if (at >= end) {
                step = Step::kFull;
                break;
            }
            base[at++] = static_cast<unsigned char>(symbol);
            continue;
        }
        if (symbol == 256) break;
        const unsigned l = symbol - 257;
        const std::size_t length = kLengthBase[l] + bits.Take(kLengthExtra[l]);
        e = tables.distances.Find(bits.buffer);
        if (e & kBad) {
            step = Step::kCorrupt;
            break;
        }
        bits.Drop(e & 15);
        const unsigned d = e >> 16;
        const std::size_t distance = kDistanceBase[d] + bits.Take(kDistanceExtra[d]);
        if (distance > at - out.floor) {
            step = Step::kCorrupt;
            break;
        }
        if (at + length > end) {
            step = Step::kFull;
            break;
        }
        unsigned char* to = base + at;
        const unsigned char* from = to - distance;
        if (distance >= 8) {
            unsigned char* const stop = to + length;
            do {
                std::memcpy(to, from, 8);
                to += 8;
                from += 8;
            } while (to < stop);
        } else if (distance == 1) {
            std::memset(to, *from, length);
        } else {
            for (std::size_t i = 0; i < length; ++i) to[i] = from[i];
        }
        at += length;
    }
    p.size = at;
    in = bits;
    return step;
}

// Decodes a compressed block's symbols into the marked part, until the block ends or 32 KiB
// hold no marker (kSwitch: the rest of the block goes to the plain part).
Step MarkedCodes(Bits& bits, const Tables& tables, Output& out) {
    Buffer<std::uint16_t>& m = out.piece.marked;
    for (;;) {
        if (m.size >= out.marker_until + kWindow) {
            out.Switch();
            return Step::kSwitch;
        }
        m.Reserve(m.size + kLongest + kSlack);
        bits.Fill();
        std::uint32_t e = tables.literals.Find(bits.buffer);
        if (e & kBad) return Step::kCorrupt;
        bits.Drop(e & 15);
        const unsigned symbol = e >> 16;
        if (symbol == 256) return Step::kEnded;
        std::size_t length = 1;
        if (symbol > 256) {
            const unsigned l = symbol - 257;
            length = kLengthBase[l] + bits.Take(kLengthExtra[l]);
        }
        if (length > out.Room()) return Step::kFull;
        std::uint16_t* to = m.data() + m.size;
        if (symbol < 256) {
            *to = static_cast<std::uint16_t>(symbol);
            ++m.size;
            continue;
        }
        e = tables.distances.Find(bits.buffer);
        if (e & kBad) return Step::kCorrupt;
        bits.Drop(e & 15);
        const unsigned d = e >> 16;
        const std::size_t distance = kDistanceBase[d] + bits.Take(kDistanceExtra[d]);
        if (distance > m.size + kWindow) return Step::kCorrupt;
        // A place before the piece's start names the window's byte: a marker.
        const std::int64_t from = static_cast<std::int64_t>(m.size) - static_cast<std::int64_t>(distance);
        std::uint16_t any = 0;
        for (std::size_t i = 0; i < length; ++i) {
            const std::int64_t place = from + static_cast<std::int64_t>(i);
            const std::uint16_t value = place < 0 ? static_cast<std::uint16_t>(256 + kWindow + place)
                                                  : m.data()[static_cast<std::size_t>(place)];
            to[i] = value;
            any |= value;
        }
        m.size += length;
        if (any >= 256) out.marker_until = m.size;
    }
}

Step CompressedBlock(Bits& bits, const Tables& tables, Output& out) {
    if (out.marked) {
        const Step step = MarkedCodes(bits, tables, out);
        if (step != Step::kSwitch) return step;
    }
    return PlainCodes(bits, tables, out);
}

}  // namespace

Memory::Memory(std::size_t bytes) {
    constexpr std::size_t kHuge = 2 * 1024 * 1024;
    if (bytes < kHuge) {
        data_ = std::malloc(bytes);
        if (!data_) throw std::bad_alloc();
        return;
    }
    bytes = (bytes + kHuge - 1) / kHuge * kHuge;
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    madvise(p, bytes, MADV_HUGEPAGE);
    data_ = p;
    bytes_ = bytes;
}

Memory::~Memory() {
    if (bytes_) munmap(data_, bytes_);
    else std::free(data_);
}

Stop Decode(const unsigned char* in, std::uint64_t length, std::uint64_t start, std::uint64_t stop,
            const unsigned char* window, std::size_t have, std::uint64_t limit, Piece& piece,
            std::uint64_t enough) {
    piece.start = start;
    piece.stored_at = 0;
    piece.final = false;
    piece.marked.size = 0;
    piece.plain.size = 0;
    Output out{piece, limit, window == nullptr};
    if (window) {
        piece.plain.Reserve(kWindow + std::min<std::uint64_t>(limit, piece.expect) + kLongest + kSlack);
        std::memcpy(piece.plain.data() + kWindow - have, window, have);
        piece.plain.size = kWindow;
        out.floor = kWindow - have;
    }
    if (start >= length * 8) return Stop::kCorrupt;
    Bits bits{in, length};
    bits.Seek(start);
    std::unique_ptr<Tables> dynamic;
    for (;;) {
        bits.Fill();
        const bool last = bits.Take(1);
        const unsigned type = bits.Take(2);
        Step step;
        if (type == 0) {
            step = StoredBlock(bits, out);
        } else if (type == 1) {
            step = CompressedBlock(bits, Fixed(), out);
        } else if (type == 2) {
            if (!dynamic) dynamic = std::make_unique<Tables>();
            if (!ReadDynamic(bits, *dynamic)) return Stop::kCorrupt;
            step = CompressedBlock(bits, *dynamic, out);
        } else {
            return Stop::kCorrupt;
        }
        if (step == Step::kFull) return Stop::kFull;
        if (step != Step::kEnded || bits.Overran()) return Stop::kCorrupt;
        piece.end = bits.Position();
        if (last) {
            piece.final = true;
            return Stop::kFinal;
        }
        if (piece.end >= stop || piece.Size() >= enough) return Stop::kBoundary;
    }
}

namespace {

// 64 bits of in from bit offset at on (zeros past the end).
std::uint64_t Word(const unsigned char* in, std::uint64_t length, std::uint64_t at) {
    const std::uint64_t byte = at >> 3;
    std::uint64_t word = 0;
    if (byte + 8 <= length) {
        std::memcpy(&word, in + byte, 8);
    } else {
        for (std::uint64_t i = byte; i < length; ++i) word |= static_cast<std::uint64_t>(in[i]) << (8 * (i - byte));
    }
    return word >> (at & 7);
}

// Whether the first bits of a dynamic block's header at bit offset at hold: counts in range
// and a complete code-length code. Cheap, it turns away nearly every place that is no start.
bool DynamicHead(const unsigned char* in, std::uint64_t length, std::uint64_t at) {
    const std::uint64_t head = Word(in, length, at);
    if ((head & 7) != 4 || ((head >> 3) & 31) > 29 || ((head >> 8) & 31) > 29) return false;
    const unsigned codes = static_cast<unsigned>((head >> 13) & 15) + 4;
    const std::uint64_t lengths = Word(in, length, at + 17);
    unsigned kraft = 0;
    for (unsigned i = 0; i < codes; ++i) {
        const unsigned l = (lengths >> (3 * i)) & 7;
        if (l) kraft += 128u >> l;
    }
    return kraft == 128;
}

// Whether a non-final block's header at bit offset at is sound: a dynamic one whose codes
// build, or a stored one whose padding is zero and whose length checks. stored_at is set to
// the byte of a stored block's LEN.
bool Plausible(const unsigned char* in, std::uint64_t length, std::uint64_t at, Tables& tables,
               std::uint64_t& stored_at) {
    const unsigned head = Word(in, length, at) & 7;
    if (head == 4) {
        if (!DynamicHead(in, length, at)) return false;
        Bits bits{in, length};
        bits.Seek(at + 3);
        return ReadDynamic(bits, tables) && !bits.Overran();
    }
    if (head != 0) return false;
    Bits bits{in, length};
    bits.Seek(at + 3);
    const unsigned pad = bits.count & 7;
    if (bits.Take(pad) != 0) return false;
    const std::uint64_t byte = bits.at - bits.count / 8;
    if (byte + 4 > length) return false;
    const std::uint32_t len = in[byte] | in[byte + 1] << 8;
    const std::uint32_t nlen = in[byte + 2] | in[byte + 3] << 8;
    if ((len ^ 0xFFFF) != nlen || byte + 4 + len > length) return false;
    stored_at = byte;
    return true;
}

}  // namespace

Stop Guess(const unsigned char* in, std::uint64_t length, std::uint64_t from, std::uint64_t to,
           std::uint64_t stop, std::uint64_t limit, Piece& piece) {
    constexpr int kTries = 8;
    to = std::min(to, length * 8);
    int tries = 0;
    Tables scratch;
    for (std::uint64_t at = from; at < to; ++at) {
        std::uint64_t stored_at = 0;
        if (!Plausible(in, length, at, scratch, stored_at)) continue;
        const Stop result = Decode(in, length, at, stop, nullptr, 0, limit, piece);
        if (result == Stop::kBoundary || result == Stop::kFinal) {
            piece.stored_at = stored_at;
            return result;
        }
        if (++tries == kTries) break;
        if (stored_at) at = stored_at * 8 - 1;  // the same block from any place before its LEN
    }
    return Stop::kCorrupt;
}

bool SameStart(const Piece& piece, std::uint64_t at) {
    if (at == piece.start) return true;
    return piece.stored_at && at > piece.start && at + 3 <= piece.stored_at * 8;
}

}  // namespace xtrc::inflate
