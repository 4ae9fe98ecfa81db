// The chunked inflater against streams of zlib, libdeflate, Info-ZIP zip, 7z and Python: every
// chunk size puts chunk starts inside stored, fixed and dynamic blocks and their headers.
#include "ChunkedInflate.h"
#include "xtrclib.h"

#include "support.h"

#include <gtest/gtest.h>
#include <libdeflate.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

struct Named {
    std::string name;
    Bytes stream;
};

// The peers' streams and the data they hold, made once for the program.
struct Streams {
    Bytes data;
    std::vector<Named> made;
};

Bytes Read(const std::string& path) {
    const std::string text = xtrctest::ReadFile(path);
    return Bytes(text.begin(), text.end());
}

// zlib's raw deflate of data at level with strategy; flush_every > 0 ends a piece on a byte
// boundary with a sync flush every so many bytes, as a compressor in pieces does. The lower
// memory, the smaller the blocks.
Bytes Zlib(const Bytes& data, int level, int strategy = Z_DEFAULT_STRATEGY, std::size_t flush_every = 0,
           int memory = 8) {
    z_stream z{};
    deflateInit2(&z, level, Z_DEFLATED, -15, memory, strategy);
    Bytes out(deflateBound(&z, data.size()) + 1024 + data.size() / 100);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    std::size_t at = 0;
    const std::size_t step = flush_every ? flush_every : data.size();
    while (at < data.size()) {
        const std::size_t n = std::min(step, data.size() - at);
        z.next_in = const_cast<unsigned char*>(data.data() + at);
        z.avail_in = static_cast<uInt>(n);
        at += n;
        deflate(&z, at == data.size() ? Z_FINISH : Z_SYNC_FLUSH);
    }
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

Bytes Libdeflate(const Bytes& data, int level) {
    libdeflate_compressor* c = libdeflate_alloc_compressor(level);
    Bytes out(libdeflate_deflate_compress_bound(c, data.size()));
    out.resize(libdeflate_deflate_compress(c, data.data(), data.size(), out.data(), out.size()));
    libdeflate_free_compressor(c);
    return out;
}

const Streams& All() {
    static const Streams streams = [] {
        Streams s;
        const std::string dir = xtrctest::ScratchDir() + "/streams";
        const std::string names = testsupport::Python("tests/xtrclib/deflate_streams.py", {dir});
        s.data = Read(dir + "/data");
        for (const std::string& name : xtrctest::Split(names, '\n'))
            if (!name.empty()) s.made.push_back({name, Read(dir + "/" + name + ".deflate")});
        for (int level : {0, 1, 6, 9}) s.made.push_back({"zlib-" + std::to_string(level), Zlib(s.data, level)});
        s.made.push_back({"zlib-fixed", Zlib(s.data, 6, Z_FIXED)});
        s.made.push_back({"zlib-huffman", Zlib(s.data, 6, Z_HUFFMAN_ONLY)});
        s.made.push_back({"zlib-pieces", Zlib(s.data, 6, Z_DEFAULT_STRATEGY, 200 * 1024)});
        for (int level : {1, 6, 12}) s.made.push_back({"libdeflate-" + std::to_string(level), Libdeflate(s.data, level)});
        return s;
    }();
    return streams;
}

struct Result {
    std::int32_t code;
    Bytes out;
    std::uint32_t crc = 0;
};

Result Inflate(const Bytes& stream, std::uint64_t size, std::uint64_t chunk, unsigned threads,
               const std::function<bool(int)>& progress = [](int) { return false; }) {
    Result r{0, Bytes(size)};
    xtrc::ChunkedOptions options;
    options.chunk = chunk;
    options.threads = threads;
    const xtrc::Write write = [&r](const unsigned char* data, std::size_t n, std::uint64_t at) {
        std::memcpy(r.out.data() + at, data, n);
        return XTRC_OK;
    };
    r.code = xtrc::InflateChunked(stream.data(), stream.size(), size, options, write, progress, r.crc);
    return r;
}

std::uint32_t Crc(const Bytes& data) {
    return static_cast<std::uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size())));
}

TEST(Chunked, EveryToolsStreamComesOutWholeAtEveryChunkSize) {
    const Streams& s = All();
    ASSERT_GE(s.made.size(), 15u);
    const std::uint32_t crc = Crc(s.data);
    for (const Named& named : s.made) {
        for (const std::uint64_t chunk : {300u, 7777u, 65536u, 1u << 20}) {
            for (const unsigned threads : {0u, 3u}) {
                const Result r = Inflate(named.stream, s.data.size(), chunk, threads);
                ASSERT_EQ(r.code, XTRC_OK) << named.name << " chunk " << chunk << " threads " << threads;
                EXPECT_EQ(r.crc, crc) << named.name << " chunk " << chunk;
                EXPECT_TRUE(r.out == s.data) << named.name << " chunk " << chunk;
            }
        }
    }
}

// A wrong declared size, a stream cut short, bytes changed anywhere: an error, or (a change
// that still decodes) a CRC that is that of the bytes written, so the entry's CRC refuses them.
TEST(Chunked, DamageIsAnErrorOrShowsInTheCrc) {
    const Streams& s = All();
    const Bytes& stream = s.made.front().stream;
    const std::uint64_t size = s.data.size();
    EXPECT_EQ(Inflate(stream, size - 1, 4096, 3).code, XTRC_ERR_SIZE);
    EXPECT_EQ(Inflate(stream, size + 1, 4096, 3).code, XTRC_ERR_SIZE);
    for (const std::size_t cut : {std::size_t{1}, stream.size() / 3, stream.size() - 1}) {
        const Bytes part(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_NE(Inflate(part, size, 4096, 3).code, XTRC_OK) << cut;
    }
    for (const Named& named : s.made) {
        for (int i = 1; i < 24; ++i) {
            Bytes damaged = named.stream;
            damaged[damaged.size() * i / 24] ^= static_cast<unsigned char>(0x11 * i);
            const Result r = Inflate(damaged, size, 4096, 3);
            if (r.code == XTRC_OK) {
                EXPECT_EQ(r.crc, Crc(r.out)) << named.name << " " << i;
            }
        }
    }
}

// Runs of zeros among text, in small blocks: the chunks that hold them inflate to hundreds
// of times their share, past what a guessed chunk may make; they are decoded again in order,
// in rounds of whole blocks.
TEST(Chunked, AChunkThatInflatesFarPastItsShareComesOutWhole) {
    const Streams& s = All();
    Bytes data = s.data;
    data.resize(data.size() + (24 << 20), 0);
    data.insert(data.end(), s.data.begin(), s.data.end());
    const Bytes stream = Zlib(data, 6, Z_DEFAULT_STRATEGY, 0, 1);
    for (const unsigned threads : {0u, 3u}) {
        const Result r = Inflate(stream, data.size(), 4096, threads);
        ASSERT_EQ(r.code, XTRC_OK) << threads;
        EXPECT_EQ(r.crc, Crc(data));
        EXPECT_TRUE(r.out == data);
    }
}

// Progress rises in steps below 100 and a stop ends the work.
TEST(Chunked, ProgressRisesAndAStopIsHonoured) {
    const Streams& s = All();
    std::vector<int> sent;
    const Result whole = Inflate(s.made.front().stream, s.data.size(), 4096, 2, [&](int p) {
        sent.push_back(p);
        return false;
    });
    ASSERT_EQ(whole.code, XTRC_OK);
    ASSERT_FALSE(sent.empty());
    for (std::size_t i = 1; i < sent.size(); ++i) EXPECT_GT(sent[i], sent[i - 1]);
    EXPECT_LT(sent.back(), 100);
    EXPECT_EQ(Inflate(s.made.front().stream, s.data.size(), 4096, 2, [](int p) { return p > 20; }).code,
              XTRC_ERR_STOPPED);
}

}  // namespace
