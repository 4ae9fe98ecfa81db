// Stored, deflate (libdeflate at once for small entries, zlib streaming for large ones),
// bzip2 (libbz2), LZMA and xz (liblzma), zstd (libzstd); the older methods, Deflate64 and
// PPMd by decoders of this library. libbz2, liblzma and libzstd are loaded by the first entry
// that needs them; without the library the method is one this library lacks.
#include "Decode.h"

#include "xtrclib.h"

#include "arcwell/zipformat/Cursor.h"

#include "arcwell/codecs/Bzip2.h"
#include "arcwell/codecs/Lzma.h"
#include "arcwell/codecs/Zstd.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace xtrc {

namespace {

namespace codecs = arcwell::codecs;

// Entries up to this size, given whole, are inflated at once by libdeflate.
constexpr std::uint64_t kWholeLimit = 16 * 1024 * 1024;

// Passes the source's chunks to the sink unchanged. The streaming decoders below share its
// protocol: a non-zero code from Next or Take ends the work and is returned as it is, and a chunk
// of size 0 means the end of the input.
std::int32_t Stored(Source& source, Sink& sink) {
    for (;;) {
        const unsigned char* data = nullptr;
        std::size_t size = 0;
        if (const std::int32_t code = source.Next(data, size)) return code;
        if (size == 0) return XTRC_OK;
        if (const std::int32_t code = sink.Take(data, size)) return code;
    }
}

// The whole input inflated by libdeflate into a buffer of the declared size: more output
// than that is refused by the decoder itself.
std::int32_t InflateWhole(std::uint64_t size, Source& source, Sink& sink) {
    // One Next is enough because Decode comes here only when the source says its first chunk is
    // the whole input.
    const unsigned char* data = nullptr;
    std::size_t length = 0;
    if (const std::int32_t code = source.Next(data, length)) return code;
    // Buffer and decompressor are kept for later entries of this thread. resize never gives
    // capacity back, so a thread may hold on to a little over 16 MiB.
    thread_local std::vector<unsigned char> out;
    thread_local std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)>
        decompressor(libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    if (!decompressor) return XTRC_ERR_MEMORY;
    // The extra byte keeps the vector from being empty when size is 0, as data() might then be
    // null. The decoder is still told the true size.
    out.resize(static_cast<std::size_t>(size) + 1);
    std::size_t produced = 0;
    // Because produced is passed, a stream that makes fewer bytes than size also counts as
    // success; the sink gets the shorter count and has to notice it.
    switch (libdeflate_deflate_decompress(decompressor.get(), data, length, out.data(),
                                          static_cast<std::size_t>(size), &produced)) {
    case LIBDEFLATE_SUCCESS: break;
    case LIBDEFLATE_INSUFFICIENT_SPACE: return XTRC_ERR_SIZE;
    default: return XTRC_ERR_CORRUPT;
    }
    return sink.Take(out.data(), produced);
}

// Inflates chunk by chunk through a fixed buffer, so memory use does not grow with the entry.
// Success comes only from Z_STREAM_END; input that runs out earlier is corrupt.
std::int32_t Inflate(Source& source, Sink& sink) {
    z_stream stream{};
    // Negative window bits select raw deflate, without the zlib header and checksum; 15 bits make
    // the 32 KiB window.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return XTRC_ERR_MEMORY;
    // Declared after the init succeeded, so that each return below releases zlib's state.
    struct End { z_stream& s; ~End() { inflateEnd(&s); } } end{stream};
    unsigned char* out = OutputBuffer();
    for (;;) {
        const unsigned char* data = nullptr;
        std::size_t size = 0;
        if (const std::int32_t code = source.Next(data, size)) return code;
        if (size == 0) return XTRC_ERR_CORRUPT;  // the stream did not end
        stream.next_in = const_cast<unsigned char*>(data);
        stream.avail_in = static_cast<uInt>(size);
        do {
            stream.next_out = out;
            stream.avail_out = static_cast<uInt>(kChunkSize);
            const int result = inflate(&stream, Z_NO_FLUSH);
            if (result == Z_MEM_ERROR) return XTRC_ERR_MEMORY;
            // Z_BUF_ERROR only means that no progress was possible, so it is not treated as
            // corrupt here.
            if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
                return XTRC_ERR_CORRUPT;
            // Comes before the test for the end, since the call that answers Z_STREAM_END may also
            // have produced the last bytes. The buffer is reused in the next round, so the pointer
            // is good for this call only.
            if (const std::int32_t code = sink.Take(out, kChunkSize - stream.avail_out))
                return code;
            if (result == Z_STREAM_END) return XTRC_OK;
            // Happens when the previous round used up the input and filled the output exactly: the
            // extra round finds nothing to do, and the next chunk is fetched.
            if (result == Z_BUF_ERROR) break;
        } while (stream.avail_in > 0 || stream.avail_out == 0);
    }
}

// Same loop as Inflate, with libbz2 called through the table of functions that LoadBzip2 returns;
// null there means the method is unavailable. Decoding ends at the first BZ_STREAM_END, whatever
// input is left.
std::int32_t Bzip2(Source& source, Sink& sink) {
    const codecs::Bzip2* bz = codecs::LoadBzip2();
    if (bz == nullptr) return XTRC_ERR_METHOD;
    bz_stream stream{};
    if (bz->BZ2_bzDecompressInit(&stream, 0, 0) != BZ_OK) return XTRC_ERR_MEMORY;
    struct End {
        const codecs::Bzip2& bz;
        bz_stream& s;
        ~End() { bz.BZ2_bzDecompressEnd(&s); }
    } end{*bz, stream};
    unsigned char* out = OutputBuffer();
    for (;;) {
        const unsigned char* data = nullptr;
        std::size_t size = 0;
        if (const std::int32_t code = source.Next(data, size)) return code;
        if (size == 0) return XTRC_ERR_CORRUPT;
        stream.next_in = reinterpret_cast<char*>(const_cast<unsigned char*>(data));
        stream.avail_in = static_cast<unsigned>(size);
        do {
            stream.next_out = reinterpret_cast<char*>(out);
            stream.avail_out = static_cast<unsigned>(kChunkSize);
            const int result = bz->BZ2_bzDecompress(&stream);
            if (result == BZ_MEM_ERROR) return XTRC_ERR_MEMORY;
            // No case for a call without progress is needed: libbz2 answers BZ_OK then, and the
            // unfilled output ends the inner loop.
            if (result != BZ_OK && result != BZ_STREAM_END) return XTRC_ERR_CORRUPT;
            if (const std::int32_t code = sink.Take(out, kChunkSize - stream.avail_out))
                return code;
            if (result == BZ_STREAM_END) return XTRC_OK;
        } while (stream.avail_in > 0 || stream.avail_out == 0);
    }
}

// Runs an initialised liblzma stream over the rest of the source. first and first_size are
// the bytes already taken from the source's first chunk.
std::int32_t RunLzma(const codecs::Lzma& xz, lzma_stream& stream, const unsigned char* first,
                     std::size_t first_size, Source& source, Sink& sink) {
    unsigned char* out = OutputBuffer();
    const unsigned char* data = first;
    std::size_t size = first_size;
    for (;;) {
        // Xz starts with no bytes and Lzma may have none left after its head; both then read a
        // chunk before the first lzma_code.
        if (size == 0) {
            if (const std::int32_t code = source.Next(data, size)) return code;
        }
        // An empty chunk is the end of the input. LZMA_FINISH tells liblzma so, and lets it hand
        // out what it still holds.
        const lzma_action action = size == 0 ? LZMA_FINISH : LZMA_RUN;
        stream.next_in = data;
        stream.avail_in = size;
        do {
            stream.next_out = out;
            stream.avail_out = kChunkSize;
            const lzma_ret result = xz.lzma_code(&stream, action);
            if (result == LZMA_MEM_ERROR) return XTRC_ERR_MEMORY;
            if (result != LZMA_OK && result != LZMA_STREAM_END) return XTRC_ERR_CORRUPT;
            if (const std::int32_t code = sink.Take(out, kChunkSize - stream.avail_out))
                return code;
            if (result == LZMA_STREAM_END) return XTRC_OK;
            // With the input finished and room left in the output, the decoder has no more to
            // give, so the stream was cut short. A full buffer instead goes round again with
            // LZMA_FINISH.
            if (action == LZMA_FINISH && stream.avail_out != 0) return XTRC_ERR_CORRUPT;
        } while (stream.avail_in > 0 || stream.avail_out == 0);
        // Marks the chunk as used, so that the next round asks the source for another.
        size = 0;
    }
}

// Frees the decoder's memory on every way out. It must be declared after the stream it refers to,
// so that it is destroyed first.
struct LzmaEnd {
    const codecs::Lzma& xz;
    lzma_stream& s;
    ~LzmaEnd() { xz.lzma_end(&s); }
};

std::int32_t Xz(Source& source, Sink& sink) {
    const codecs::Lzma* xz = codecs::LoadLzma();
    if (xz == nullptr) return XTRC_ERR_METHOD;
    lzma_stream stream = LZMA_STREAM_INIT;
    // UINT64_MAX sets no memory limit; flags of 0 decode a single xz stream, without going on to a
    // concatenated one.
    if (xz->lzma_stream_decoder(&stream, UINT64_MAX, 0) != LZMA_OK) return XTRC_ERR_MEMORY;
    LzmaEnd end{*xz, stream};
    return RunLzma(*xz, stream, nullptr, 0, source, sink);
}

// ZIP's LZMA: a 4-byte head (version, properties size), the 5 properties bytes, then a raw
// LZMA stream that ends at the declared size, with or without an end marker after it.
std::int32_t Lzma(std::uint64_t size, Source& source, Sink& sink) {
    const codecs::Lzma* xz = codecs::LoadLzma();
    if (xz == nullptr) return XTRC_ERR_METHOD;
    unsigned char head[9];
    std::size_t have = 0;
    const unsigned char* data = nullptr;
    std::size_t length = 0;
    // The 9 bytes may be spread over several chunks. With chunks of 6 and 100 bytes, 6 and then 3
    // are taken, and data and length are left at the other 97, which RunLzma receives as its first
    // input.
    while (have < sizeof head) {
        if (const std::int32_t code = source.Next(data, length)) return code;
        if (length == 0) return XTRC_ERR_CORRUPT;
        const std::size_t take = std::min(length, sizeof head - have);
        std::copy(data, data + take, head + have);
        have += take;
        data += take;
        length -= take;
    }
    if (arcwell::zipformat::Le16(head + 2) != 5) return XTRC_ERR_CORRUPT;
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
    // Allocates the options with malloc, as no allocator is given; hence the free below.
    if (xz->lzma_properties_decode(&filters[0], nullptr, head + 4, 5) != LZMA_OK)
        return XTRC_ERR_CORRUPT;
    // The declared size ends the stream; an end marker right after it is taken too (general-
    // purpose bit 1 says one was written, but the size holds either way). No match reaches
    // farther back than that size, so the dictionary need not be larger than it, whatever
    // the properties ask for (up to 4 GiB).
    auto* options = static_cast<lzma_options_lzma*>(filters[0].options);
    // With 64 MiB asked for and a size of 1 MiB the dictionary gets 1 MiB; with a size of 100
    // bytes it gets liblzma's minimum of 4 KiB.
    options->dict_size = static_cast<std::uint32_t>(std::min<std::uint64_t>(
        options->dict_size, std::max<std::uint64_t>(size, LZMA_DICT_SIZE_MIN)));
    // The plain LZMA1 raw decoder cannot be told the uncompressed size; the extended filter reads
    // it from the ext fields, as two 32-bit halves. 5 GiB is 0x140000000, so low is 0x40000000 and
    // high is 1.
    filters[0].id = LZMA_FILTER_LZMA1EXT;
    options->ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
    options->ext_size_low = static_cast<std::uint32_t>(size);
    options->ext_size_high = static_cast<std::uint32_t>(size >> 32);
    lzma_stream stream = LZMA_STREAM_INIT;
    const lzma_ret init = xz->lzma_raw_decoder(&stream, filters);
    // Placed before the check so that the options are released whether or not the init succeeded.
    free(filters[0].options);
    if (init != LZMA_OK) return XTRC_ERR_MEMORY;
    LzmaEnd end{*xz, stream};
    return RunLzma(*xz, stream, data, length, source, sink);
}

std::int32_t Zstd(Source& source, Sink& sink) {
    const codecs::Zstd* zstd = codecs::LoadZstd();
    if (zstd == nullptr) return XTRC_ERR_METHOD;
    std::unique_ptr<ZSTD_DCtx, std::size_t (*)(ZSTD_DCtx*)> context(zstd->ZSTD_createDCtx(),
                                                                    zstd->ZSTD_freeDCtx);
    if (!context) return XTRC_ERR_MEMORY;
    unsigned char* out = OutputBuffer();
    std::size_t pending = 1;  // non-zero while a frame is not complete
    for (;;) {
        const unsigned char* data = nullptr;
        std::size_t size = 0;
        if (const std::int32_t code = source.Next(data, size)) return code;
        // Unlike the other streaming decoders, this one reads to the end of the source and judges
        // there: the last call must have completed a frame. An empty source is corrupt, because
        // pending starts at 1.
        if (size == 0) return pending == 0 ? XTRC_OK : XTRC_ERR_CORRUPT;
        ZSTD_inBuffer in{data, size, 0};
        ZSTD_outBuffer output{out, kChunkSize, kChunkSize};
        while (in.pos < in.size || output.pos == kChunkSize) {
            output.pos = 0;
            pending = zstd->ZSTD_decompressStream(context.get(), &output, &in);
            if (zstd->ZSTD_isError(pending)) return XTRC_ERR_CORRUPT;
            if (const std::int32_t code = sink.Take(out, output.pos)) return code;
        }
    }
}

}  // namespace

// Allocated at a thread's first call and shared by the decoders that run on it. Two decodings must
// therefore not be interleaved on one thread, and a sink must be done with the bytes when Take
// returns.
unsigned char* OutputBuffer() {
    thread_local std::unique_ptr<unsigned char[]> buffer(new unsigned char[kChunkSize]);
    return buffer.get();
}

// Has to agree with the switch in Decode: a method added to one belongs in the other as well. The
// literals 3 and 4 are the Reduce methods between kReduce1 and kReduce4.
bool CanDecode(std::uint16_t method) {
    switch (method) {
    case kStored: case kDeflate: case kDeflate64: case kPpmd: return true;
    case kBzip2: return codecs::LoadBzip2() != nullptr;
    case kLzma: case kXz: return codecs::LoadLzma() != nullptr;
    case kZstd: return codecs::LoadZstd() != nullptr;
    case kShrink: case kReduce1: case 3: case 4: case kReduce4: case kImplode: return true;
    default: return false;
    }
}

// Also names methods that Decode refuses, such as 96, "JPEG (96)", so a name does not mean the
// method can be decoded.
std::string MethodName(std::uint16_t method) {
    const char* name = nullptr;
    switch (method) {
    case kStored: name = "stored"; break;
    case 1: name = "shrunk"; break;
    case 2: case 3: case 4: case 5: name = "reduced"; break;
    case 6: name = "imploded"; break;
    case kDeflate: name = "deflate"; break;
    case kDeflate64: name = "Deflate64"; break;
    case 10: name = "PKWARE DCL implode"; break;
    case kBzip2: name = "bzip2"; break;
    case kLzma: name = "LZMA"; break;
    case 16: name = "IBM z/OS CMPSC"; break;
    case 18: name = "IBM TERSE"; break;
    case 19: name = "IBM LZ77"; break;
    case 20: case kZstd: name = "zstd"; break;
    case 94: name = "MP3"; break;
    case kXz: name = "xz"; break;
    case 96: name = "JPEG"; break;
    case 97: name = "WavPack"; break;
    case kPpmd: name = "PPMd"; break;
    case 99: name = "AES"; break;
    }
    const std::string number = std::to_string(method);
    return name ? std::string(name) + " (" + number + ")" : "method " + number;
}

std::int32_t Decode(std::uint16_t method, std::uint16_t flags, std::uint64_t size, Source& source,
                    Sink& sink) {
    switch (method) {
    case kStored: return Stored(source, sink);
    case kShrink: return DecodeShrink(size, source, sink);
    // Methods 2 to 5 stand for the factors 1 to 4.
    case kReduce1: case 3: case 4: case kReduce4: return DecodeReduce(method - 1, size, source, sink);
    case kImplode: return DecodeImplode(flags, size, source, sink);
    case kDeflate:
        // InflateWhole allocates the declared size up front, so the limit bounds what an entry can
        // make it claim. Exactly 16 MiB still goes there; one byte more, or input that comes in
        // pieces, is streamed.
        return source.Whole() && size <= kWholeLimit ? InflateWhole(size, source, sink)
                                                     : Inflate(source, sink);
    case kDeflate64: return DecodeDeflate64(source, sink);
    case kBzip2: return Bzip2(source, sink);
    case kLzma: return Lzma(size, source, sink);
    case kZstd: return Zstd(source, sink);
    case kXz: return Xz(source, sink);
    case kPpmd: return DecodePpmd(size, source, sink);
    default: return XTRC_ERR_METHOD;
    }
}

}  // namespace xtrc
