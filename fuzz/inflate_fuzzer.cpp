// libFuzzer target of the chunked inflater, checked against zlib. The input: a byte giving
// the chunk size (16 + 8 times it, so that chunk starts fall everywhere), then a raw deflate
// stream. Where zlib inflates the stream, the chunked inflater must give the same bytes and
// their CRC-32; where zlib refuses it, the chunked inflater must refuse it too.
#include "ChunkedInflate.h"
#include "xtrclib.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kMostOutput = 4 << 20;

// zlib's inflate of the raw stream; false when it refuses it or it makes too much.
bool Zlib(const unsigned char* in, std::size_t length, std::vector<unsigned char>& out) {
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) return false;
    out.resize(kMostOutput);
    z.next_in = const_cast<unsigned char*>(in);
    z.avail_in = static_cast<uInt>(length);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&z, Z_FINISH);
    out.resize(z.total_out);
    inflateEnd(&z);
    return result == Z_STREAM_END;
}

[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "chunked inflate: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    xtrc::ChunkedOptions options;
    options.chunk = 16 + 8 * static_cast<std::uint64_t>(data[0]);
    options.threads = 0;
    const unsigned char* in = data + 1;
    const std::size_t length = size - 1;
    std::vector<unsigned char> expected;
    const bool sound = Zlib(in, length, expected);
    if (!sound && expected.size() == kMostOutput) return 0;  // too large to judge
    // Refused streams are given the size zlib reached, and one more byte.
    const std::uint64_t declared = sound ? expected.size() : expected.size() + 1;
    std::vector<unsigned char> out(declared);
    const xtrc::Write write = [&](const unsigned char* bytes, std::size_t n, std::uint64_t at) {
        if (at + n > out.size()) Broken("a write past the declared size");
        std::memcpy(out.data() + at, bytes, n);
        return XTRC_OK;
    };
    std::uint32_t crc = 0;
    const std::int32_t code = xtrc::InflateChunked(in, length, declared, options, write, [](int) { return false; }, crc);
    if (!sound) {
        if (code == XTRC_OK) Broken("a stream zlib refuses was taken");
        return 0;
    }
    if (code != XTRC_OK) Broken("a stream zlib inflates was refused");
    if (out != expected) Broken("bytes unlike zlib's");
    if (crc != crc32(0, out.data(), static_cast<uInt>(out.size()))) Broken("a CRC-32 unlike the bytes'");
    return 0;
}
