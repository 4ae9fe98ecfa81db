// The calling thread takes the chunks in order, keeping the stream's real position and the
// last 32 KiB of output: it checks each chunk's start, decodes again the few that guessed
// wrong, and works out the next window; a pool's thread then resolves the chunk's markers,
// sums its CRC-32 and hands it to the writer. A bounded ring of chunks is in flight, so
// memory stays a few chunks' output whatever the size.
#include "ChunkedInflate.h"

#include "CheckedSink.h"
#include "Inflater.h"
#include "xtrclib.h"
#include "arcwell/pool.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <deque>
#include <libdeflate.h>
#include <memory>
#include <new>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace xtrc {

namespace {

using inflate::kWindow;
using inflate::Piece;
using inflate::Stop;

// The output a chunk aims at: at most kChunkOutput, less for an entry that would otherwise
// give some threads nothing to do, but no less than kLeastOutput (each chunk's guess costs a
// little). And the most a chunk's buffer is reserved for at once.
constexpr std::uint64_t kChunkOutput = 3 * 1024 * 1024;
constexpr std::uint64_t kLeastOutput = 1024 * 1024;
constexpr std::uint64_t kReservedAtMost = 32 * 1024 * 1024;

// The last bytes of the output so far: the have bytes at the end of bytes.
struct Window {
    std::array<unsigned char, kWindow> bytes;
    std::size_t have = 0;
    const unsigned char* Last() const { return bytes.data() + kWindow - have; }
};

struct Slot {
    Piece piece;
    Stop result = Stop::kCorrupt;
    arcwell::Pool::Handle guess;
    arcwell::Pool::Handle write;
    Window before;             // the window the piece's markers name
    std::uint64_t at = 0;      // where its output goes
};

// Writes marked values as bytes, naming the window's; false for a byte before the stream.
bool Resolve(const std::uint16_t* marked, std::size_t count, const Window& window, unsigned char* to) {
    const std::size_t lowest = 256 + kWindow - window.have;
    bool sound = true;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint16_t value = marked[i];
        if (value < 256) {
            to[i] = static_cast<unsigned char>(value);
        } else {
            sound &= value >= lowest;
            to[i] = window.bytes[(value - 256) & (kWindow - 1)];
        }
    }
    return sound;
}

// The window after piece, which followed before; false as Resolve.
bool Next(const Window& before, const Piece& piece, Window& after) {
    const std::size_t plain = piece.plain.size ? piece.plain.size - kWindow : 0;
    const std::size_t marked = piece.marked.size;
    after.have = static_cast<std::size_t>(std::min<std::uint64_t>(kWindow, before.have + marked + plain));
    unsigned char* end = after.bytes.data() + kWindow;
    std::size_t take = std::min(plain, after.have);
    std::copy(piece.plain.data() + piece.plain.size - take, piece.plain.data() + piece.plain.size, end - take);
    end -= take;
    std::size_t left = after.have - take;
    take = std::min(marked, left);
    if (!Resolve(piece.marked.data() + marked - take, take, before, end - take)) return false;
    end -= take;
    left -= take;
    std::copy(before.bytes.data() + kWindow - left, before.bytes.data() + kWindow, end - left);
    return true;
}

// Drops the whole pages within [from, from + length).
void Drop(unsigned char* from, std::uint64_t length) {
    static const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(from) + page - 1) / page * page;
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(from) + length) / page * page;
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

// Where a chunk starts, in bits, and whether a block is known to start there.
struct Bound {
    std::uint64_t bit;
    bool known;
};

// The chunks' starts: the known block starts at least half a chunk apart, and guesses every
// chunk bytes in the gaps between them. Known starts that do not rise within the data are
// all set aside (a wrong one in order costs a chunk decoded again, no more).
std::vector<Bound> Bounds(const std::vector<std::uint64_t>& starts, std::uint64_t length, std::uint64_t chunk) {
    std::vector<std::uint64_t> known;
    for (const std::uint64_t start : starts) {
        if (start >= length || (!known.empty() && start <= known.back())) {
            known.clear();
            break;
        }
        if (start >= (known.empty() ? 0 : known.back()) + chunk / 2) known.push_back(start);
    }
    known.push_back(length);  // the end, a bound of the last gap
    std::vector<Bound> bounds{{0, true}};
    for (const std::uint64_t next : known) {
        for (std::uint64_t at = bounds.back().bit / 8 + chunk; at + chunk / 2 < next; at += chunk)
            bounds.push_back({at * 8, false});
        if (next < length) bounds.push_back({next * 8, true});
    }
    return bounds;
}

}  // namespace

std::int32_t InflateChunked(const unsigned char* in, std::uint64_t length, std::uint64_t size,
                            const ChunkedOptions& options, const Write& write,
                            const std::function<bool(int)>& progress, std::uint32_t& crc) {
    if (length == 0) return XTRC_ERR_CORRUPT;
    // A chunk's share of the input by the entry's own ratio, so that its output is as aimed.
    std::uint64_t chunk = options.chunk;
    if (chunk == 0) {
        const double ratio = static_cast<double>(length) / static_cast<double>(std::max<std::uint64_t>(size, 1));
        const std::uint64_t aim = std::clamp<std::uint64_t>(size / (2 * options.threads + 2), kLeastOutput, kChunkOutput);
        chunk = std::clamp<std::uint64_t>(static_cast<std::uint64_t>(ratio * static_cast<double>(aim)), 64 * 1024,
                                          16 * 1024 * 1024);
    }
    const std::uint64_t bits = length * 8;
    const std::vector<Bound> bounds = Bounds(options.starts, length, chunk);
    const std::uint64_t chunks = bounds.size();
    // A chunk's guesses start at its first bit; it stops at the first block that ends past its last.
    auto first = [&](std::uint64_t i) { return bounds[i].bit; };
    auto stop = [&](std::uint64_t i) { return i + 1 == chunks ? UINT64_MAX : bounds[i + 1].bit; };

    const unsigned ahead = std::max(2u, options.threads + 1);
    // Room for the chunks guessed ahead and a couple still being written.
    std::vector<std::unique_ptr<Slot>> slots(ahead + 2);
    const std::size_t expect = static_cast<std::size_t>(
        std::min<double>({static_cast<double>(kReservedAtMost), static_cast<double>(size),
                          1.125 * static_cast<double>(chunk) * static_cast<double>(size) / static_cast<double>(length)}));
    for (auto& slot : slots) {
        slot = std::make_unique<Slot>();
        slot->piece.expect = expect;
    }
    // A guessed chunk that makes more than this is given up; one decoded again in order is
    // written in rounds of about this much.
    const std::uint64_t enough = std::max<std::uint64_t>(4 * expect, kLeastOutput);
    const std::uint64_t guessed_limit = std::min(size, enough);
    std::atomic<bool> abandon{false};
    // The first failure of a write task: a write's, or corrupt for a marker naming a byte
    // before the stream's start.
    std::atomic<std::int32_t> failed{XTRC_OK};
    // Declared after what its tasks touch, so its end (drop the waiting, wait the running) comes first.
    arcwell::Pool pool(options.threads);
    auto guess = [&](std::uint64_t i) {
        Slot& slot = *slots[i % slots.size()];
        if (slot.write) pool.Wait(slot.write);
        slot.write = {};
        slot.guess = pool.Submit([&, i, &slot = slot] {
            if (abandon.load(std::memory_order_relaxed)) {
                slot.result = Stop::kCorrupt;
                return;
            }
            static const unsigned char none = 0;
            try {
                if (i == 0)
                    slot.result = inflate::Decode(in, length, 0, stop(0), &none, 0, guessed_limit, slot.piece);
                else if (bounds[i].known)
                    slot.result = inflate::Decode(in, length, first(i), stop(i), nullptr, 0, guessed_limit, slot.piece);
                else
                    slot.result = inflate::Guess(in, length, first(i), std::min(stop(i), bits), stop(i),
                                                 guessed_limit, slot.piece);
            } catch (const std::bad_alloc&) {
                slot.result = Stop::kCorrupt;  // decoded again in order, where memory is told
            }
        });
    };
    for (std::uint64_t i = 0; i < std::min<std::uint64_t>(ahead, chunks); ++i) guess(i);

    // What each write took, in order (a deque: a task keeps its record while more are added).
    struct Written {
        std::uint64_t length;
        std::uint32_t crc;
    };
    std::deque<Written> written;
    Window window;
    std::uint64_t at = 0;      // the stream's real position, in bits
    std::uint64_t done = 0;    // output bytes placed
    std::uint64_t read = 0;    // input bytes dropped
    bool final = false;
    int sent = -1;
    std::int32_t code = XTRC_OK;
    for (std::uint64_t i = 0; i < chunks && !final && !failed.load(); ++i) {
        Slot& slot = *slots[i % slots.size()];
        pool.Wait(slot.guess);
        slot.guess = {};
        if (i + ahead < chunks) guess(i + ahead);
        // A predecessor's last block may have run past this whole chunk.
        if (i > 0 && i + 1 < chunks && at >= stop(i)) continue;
        const bool guessed = slot.result == Stop::kBoundary || slot.result == Stop::kFinal;
        const bool again = !guessed || !inflate::SameStart(slot.piece, at);
        // Decoded again in order, in rounds of at most about enough bytes, each written before
        // the next reuses the piece.
        for (;;) {
            if (again) {
                if (slot.write) pool.Wait(slot.write);
                slot.write = {};
                try {
                    slot.result = inflate::Decode(in, length, at, stop(i), window.Last(), window.have, size - done,
                                                  slot.piece, enough);
                } catch (const std::bad_alloc&) {
                    code = XTRC_ERR_MEMORY;
                    break;
                }
                if (slot.result == Stop::kFull) code = XTRC_ERR_SIZE;
                if (slot.result == Stop::kCorrupt) code = XTRC_ERR_CORRUPT;
                if (code) break;
            }
            const std::uint64_t produced = slot.piece.Size();
            if (produced > size - done) {
                code = XTRC_ERR_SIZE;
                break;
            }
            slot.before = window;
            if (!Next(slot.before, slot.piece, window)) {
                code = XTRC_ERR_CORRUPT;
                break;
            }
            slot.at = done;
            Written& record = written.emplace_back(Written{produced, 0});
            slot.write = pool.Submit([&, &slot = slot, &record = record] {
                Piece& piece = slot.piece;
                // Resolved in place: byte j overwrites a value already read.
                unsigned char* resolved = reinterpret_cast<unsigned char*>(piece.marked.data());
                std::int32_t result = Resolve(piece.marked.data(), piece.marked.size, slot.before, resolved)
                                          ? XTRC_OK : XTRC_ERR_CORRUPT;
                const std::size_t plain = piece.plain.size ? piece.plain.size - kWindow : 0;
                const unsigned char* rest = plain ? piece.plain.data() + kWindow : nullptr;
                // (libdeflate_crc32 answers 0 for no buffer: parts left empty are passed by.)
                std::uint32_t sum = piece.marked.size ? libdeflate_crc32(0, resolved, piece.marked.size) : 0;
                if (plain) sum = libdeflate_crc32(sum, rest, plain);
                record.crc = sum;
                if (!result && piece.marked.size) result = write(resolved, piece.marked.size, slot.at);
                if (!result && plain) result = write(rest, plain, slot.at + piece.marked.size);
                std::int32_t none = XTRC_OK;
                if (result) failed.compare_exchange_strong(none, result);
            });
            done += produced;
            at = slot.piece.end;
            final = slot.piece.final;
            if (!again || final || at >= stop(i)) break;
        }
        if (code) break;
        // The input before here is read: the chunks ahead start further on.
        if (options.drop_in && i + 1 < chunks && at / 8 > read + 8 * 1024 * 1024) {
            const std::uint64_t upto = std::min(at / 8, first(i + 1) / 8);
            if (upto > read) Drop(const_cast<unsigned char*>(in) + read, upto - read);
            read = upto;
        }
        const int percent = static_cast<int>(done * 100 / std::max<std::uint64_t>(size, 1));
        if (percent < 100 && percent >= sent + kProgressStep) {
            sent = percent;
            if (progress(percent)) {
                code = XTRC_ERR_STOPPED;
                break;
            }
        }
    }
    abandon.store(true, std::memory_order_relaxed);
    for (auto& slot : slots) {
        if (slot->guess) pool.Wait(slot->guess);
        if (slot->write) pool.Wait(slot->write);
    }
    if (code) return code;
    if (const std::int32_t result = failed.load()) return result;
    if (!final) return XTRC_ERR_CORRUPT;
    if (done != size) return XTRC_ERR_SIZE;
    crc = 0;
    for (const Written& w : written) crc = static_cast<std::uint32_t>(crc32_combine(crc, w.crc, static_cast<z_off_t>(w.length)));
    return XTRC_OK;
}

}  // namespace xtrc
