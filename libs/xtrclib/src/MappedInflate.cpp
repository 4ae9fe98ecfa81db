// The inflating runs on a thread of a small pool into a shared mapping of the output file, reserved
// beforehand, so every page not yet written reads as zeros. Two more threads fault the pages
// in just ahead of it, which would otherwise cost the inflater as much as its own work. The
// calling thread follows it: a page ahead that holds anything but zeros has been passed, so
// what lies a margin behind the furthest such page is final. It takes the CRC-32 of that,
// drops those pages from both mappings (they stay in the page cache, so memory stays bounded
// whatever the size) and sends the progress.
#include "MappedInflate.h"

#include "CheckedSink.h"
#include "ChunkedInflate.h"
#include "xtrclib.h"
#include "arcwell/mapguard.h"
#include "arcwell/pool.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <libdeflate.h>
#include <memory>
#include <optional>
#include <sched.h>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace xtrc {

namespace {

constexpr std::uint64_t kPage = 4096;
// What the inflater may still write or read back lies within this of its front.
constexpr std::uint64_t kMargin = 4 * 1024 * 1024;
constexpr std::uint64_t kFaultChunk = 4 * 1024 * 1024;  // faulted in at once
constexpr std::uint64_t kFaultAhead = 64 * 1024 * 1024; // at most this far past the front
constexpr int kFaulters = 2;
// From this size on, and with this many cores, the entry is inflated in chunks on them all
// (at most kMostThreads); below, libdeflate on one core is faster.
constexpr std::uint64_t kChunkedFrom = 32 * 1024 * 1024;
constexpr unsigned kChunkedCores = 2;
constexpr unsigned kMostThreads = 16;

// Drops the whole pages of [from, to) of mapping: they read again from the file.
void Drop(const arcwell::GuardedMapping& mapping, std::uint64_t from, std::uint64_t to) {
    from = from / kPage * kPage;
    to = std::min(to, mapping.length()) / kPage * kPage;
    if (to > from) madvise(mapping.data() + from, to - from, MADV_DONTNEED);
}

bool ZeroPage(const unsigned char* page) {
    std::uint64_t words[kPage / 8];
    std::memcpy(words, page, kPage);
    std::uint64_t any = 0;
    for (std::uint64_t word : words) any |= word;
    return any == 0;
}

// The furthest point the inflater is known to have passed: probes the pages at doubling
// distances past known. A probe past the inflater may fault a zero page in, no more.
std::uint64_t Passed(const arcwell::GuardedMapping& out, std::uint64_t known) {
    std::uint64_t passed = known;
    const std::uint64_t from = known / kPage * kPage;
    for (std::uint64_t step = 256 * 1024; from + step + kPage <= out.length(); step *= 2)
        if (!ZeroPage(out.data() + from + step)) passed = from + step + kPage;
    return passed;
}

std::int32_t Reserve(int out, std::uint64_t size) {
    if (fallocate(out, 0, 0, static_cast<off_t>(size)) == 0) return XTRC_OK;
    if (errno == ENOSPC || errno == EDQUOT) return XTRC_ERR_DISK_FULL;
    return kNotMapped;
}

// The cores this thread may run on (taskset narrows them).
unsigned Cores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return static_cast<unsigned>(CPU_COUNT(&set));
}

// The entry inflated in chunks on the cores, written to out as they are done: writing
// through the file costs the kernel less than faulting in a mapping's pages.
std::int32_t InflateOnCores(const MappedEntry& entry, const unsigned char* source, bool mapped_in, int out,
                            unsigned cores, const std::function<bool(int)>& progress) {
    ChunkedOptions options;
    options.threads = std::min(cores, kMostThreads);
    options.drop_in = mapped_in;
    if (entry.starts) options.starts = *entry.starts;
    const Write write = [out](const unsigned char* data, std::size_t size, std::uint64_t at) {
        while (size > 0) {
            const ssize_t done = pwrite(out, data, size, static_cast<off_t>(at));
            if (done < 0 && errno == EINTR) continue;
            if (done < 0 && (errno == ENOSPC || errno == EDQUOT)) return XTRC_ERR_DISK_FULL;
            if (done <= 0) return XTRC_ERR_WRITE;
            data += done;
            size -= static_cast<std::size_t>(done);
            at += static_cast<std::uint64_t>(done);
        }
        return XTRC_OK;
    };
    std::uint32_t crc = 0;
    if (const std::int32_t code = InflateChunked(source, entry.length, entry.size, options, write, progress, crc))
        return code;
    if (crc != entry.crc) return XTRC_ERR_CRC;
    return progress(100) ? XTRC_ERR_STOPPED : XTRC_OK;
}

}  // namespace

std::int32_t InflateMapped(const MappedEntry& entry, int out, const std::function<bool(int)>& progress) {
    if (entry.length == 0) return XTRC_ERR_CORRUPT;
    const unsigned cores = Cores();
    // Written through the file, the chunks need no space reserved ahead (but have it when
    // the file system offers it, and are refused at once when the disk is full).
    const bool chunked = cores >= kChunkedCores && entry.size >= kChunkedFrom;
    if (const std::int32_t code = Reserve(out, entry.size); code && !(chunked && code == kNotMapped)) return code;
    const std::uint64_t skip = entry.bytes ? 0 : entry.offset % kPage;
    // Guarded: a file cut short meanwhile reads as zeros past its end, and is told by Cut().
    std::optional<arcwell::GuardedMapping> in;
    const unsigned char* source = entry.bytes;
    if (!source) {
        in.emplace(entry.archive, entry.offset - skip, entry.length + skip, PROT_READ, MAP_PRIVATE);
        if (!in->data()) return XTRC_ERR_MEMORY;
        madvise(in->data(), in->length(), MADV_SEQUENTIAL);
        source = in->data() + skip;
    }
    if (chunked) {
        const std::int32_t code = InflateOnCores(entry, source, in.has_value(), out, cores, progress);
        if (in && in->Cut()) return XTRC_ERR_READ;
        return code;
    }
    const arcwell::GuardedMapping written(out, 0, entry.size, PROT_READ | PROT_WRITE, MAP_SHARED);
    if (!written.data()) return XTRC_ERR_MEMORY;
    madvise(written.data(), written.length(), MADV_RANDOM);  // no read-ahead: the file is new
    const std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> decompressor(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    if (!decompressor) return XTRC_ERR_MEMORY;

    std::atomic<bool> finished{false};
    std::atomic<std::uint64_t> front{0};       // passed by the inflater, as the follower saw
    std::atomic<std::uint64_t> next_chunk{0};  // the next to fault in
    libdeflate_result result = LIBDEFLATE_SUCCESS;
    std::size_t produced = 0;
    // Declared after what its tasks touch, so that its end (which drops a task not taken
    // and waits for the running ones) comes first.
    arcwell::Pool pool(1 + kFaulters);
    std::vector<arcwell::Pool::Handle> tasks;
    tasks.push_back(pool.Submit([&] {
        result = libdeflate_deflate_decompress(decompressor.get(), source, entry.length,
                                               written.data(), entry.size, &produced);
        finished.store(true, std::memory_order_release);
    }));
    if (pool.Started() == 0) return XTRC_ERR_MEMORY;  // no thread to inflate on
    // Faulting the pages in changes no byte, so it may meet the inflater on a page.
    const std::uint64_t chunks = (entry.size + kFaultChunk - 1) / kFaultChunk;
    auto fault = [&] {
        for (;;) {
            const std::uint64_t chunk = next_chunk.fetch_add(1);
            if (chunk >= chunks) return;
            const std::uint64_t from = chunk * kFaultChunk;
            while (from > front.load(std::memory_order_acquire) + kFaultAhead) {
                if (finished.load(std::memory_order_acquire)) return;
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
            if (finished.load(std::memory_order_acquire)) return;
            const std::uint64_t length = std::min(kFaultChunk, entry.size - from) / kPage * kPage;
            if (length && madvise(written.data() + from, length, MADV_POPULATE_WRITE) != 0) return;
        }
    };
    for (int i = 0; i < kFaulters; ++i) tasks.push_back(pool.Submit(fault));  // one not taken finds the end

    std::uint32_t crc = 0;
    std::uint64_t checked = 0;
    std::uint64_t dropped = 0;  // of the input mapping
    int sent = -1;
    bool stop = false;
    while (!finished.load(std::memory_order_acquire)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const std::uint64_t passed = Passed(written, front.load());
        front.store(passed, std::memory_order_release);
        if (passed < checked + 2 * kMargin) continue;
        const std::uint64_t safe = passed - kMargin;
        crc = libdeflate_crc32(crc, written.data() + checked, safe - checked);
        Drop(written, checked, safe);
        checked = safe;
        // The input read so far, by the share of the output done; a page dropped too early
        // is read again from the page cache.
        const double share = static_cast<double>(checked) / static_cast<double>(entry.size);
        const std::uint64_t read = static_cast<std::uint64_t>(share * static_cast<double>(entry.length));
        if (in && read > dropped + kMargin) {
            Drop(*in, dropped, skip + read - kMargin);
            dropped = skip + read - kMargin;
        }
        const int percent = static_cast<int>(checked * 100 / entry.size);
        if (!stop && percent >= sent + kProgressStep) {
            sent = percent;
            stop = progress(percent);  // the inflater cannot be stopped: its work is dropped
        }
    }
    for (const arcwell::Pool::Handle& task : tasks) pool.Wait(task);
    if (in && in->Cut()) return XTRC_ERR_READ;
    if (written.Cut()) return XTRC_ERR_WRITE;
    if (stop) return XTRC_ERR_STOPPED;
    if (result == LIBDEFLATE_INSUFFICIENT_SPACE || (result == LIBDEFLATE_SUCCESS && produced != entry.size))
        return XTRC_ERR_SIZE;
    if (result != LIBDEFLATE_SUCCESS) return XTRC_ERR_CORRUPT;
    crc = libdeflate_crc32(crc, written.data() + checked, entry.size - checked);
    // A page taken as final too early shows as a wrong CRC: taken again over the whole file.
    if (crc != entry.crc && libdeflate_crc32(0, written.data(), entry.size) != entry.crc)
        return XTRC_ERR_CRC;
    return progress(100) ? XTRC_ERR_STOPPED : XTRC_OK;
}

}  // namespace xtrc
