// Decoding an entry's compressed data, chunk by chunk, by the library made for its method.
#ifndef XTRC_DECODE_H
#define XTRC_DECODE_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace xtrc {

// The compressed bytes of one entry, in order.
class Source {
public:
    virtual ~Source() = default;
    // Sets data and size to the next chunk; size 0 at the end. Answers XTRC_OK or a code.
    virtual std::int32_t Next(const unsigned char*& data, std::size_t& size) = 0;
    // True when the first chunk holds the whole input (so it may be decoded at once).
    virtual bool Whole() const { return false; }
    // Called once the decoder ended, whether or not it read to the end: reads what is left
    // and checks what covers the whole input (an authentication code). Answers XTRC_OK or a code.
    virtual std::int32_t Finish() { return 0; }
};

// Where decoded bytes go. Take answers XTRC_OK to go on, or a code that stops the decoding
// (XTRC_ERR_SIZE for data past the declared size, a write failure, a stop).
class Sink {
public:
    virtual ~Sink() = default;
    virtual std::int32_t Take(const unsigned char* data, std::size_t size) = 0;
};

// The compression methods this library decodes.
enum Method : std::uint16_t {
    kStored = 0, kShrink = 1, kReduce1 = 2, kReduce4 = 5, kImplode = 6, kDeflate = 8, kDeflate64 = 9,
    kBzip2 = 12, kLzma = 14, kZstd = 93, kXz = 95, kPpmd = 98
};

// Whether entries of method can be decoded here; for bzip2, LZMA, xz and zstd this opens the
// library on first use, and answers false when it cannot be opened.
bool CanDecode(std::uint16_t method);

// A method's name as people know it: "PPMd (98)", "method 77" for one without a name.
std::string MethodName(std::uint16_t method);

// Decodes source into sink by method; flags are the entry's general-purpose bits (Implode's
// dictionary and trees, LZMA's end marker), size is the declared uncompressed size. Answers
// XTRC_OK when the stream ended as it should, XTRC_ERR_CORRUPT for data that do not decode or
// end early, XTRC_ERR_METHOD, XTRC_ERR_MEMORY, or the first code of the source or the sink.
// The sink checks the size; the decoder stops as soon as it refuses.
std::int32_t Decode(std::uint16_t method, std::uint16_t flags, std::uint64_t size, Source& source,
                    Sink& sink);

// The decoder of Deflate64 (deflate with a 64 KiB window and longer matches).
std::int32_t DecodeDeflate64(Source& source, Sink& sink);

// The decoders of the methods without an end code, which stop at size, the entry's declared
// size: Shrink, Reduce with factor 1 to 4, Implode with the entry's general-purpose flags.
// Each answers as Decode does; XTRC_ERR_CORRUPT also when the data end before size.
std::int32_t DecodeShrink(std::uint64_t size, Source& source, Sink& sink);
std::int32_t DecodeReduce(int factor, std::uint64_t size, Source& source, Sink& sink);
std::int32_t DecodeImplode(std::uint16_t flags, std::uint64_t size, Source& source, Sink& sink);

// The decoder of PPMd (variant I, revision 1, as ZIP holds it): stops at the declared size.
// Answers as Decode: XTRC_ERR_CORRUPT also for a model ZIP does not define (order 1, or
// frozen when its memory is full).
std::int32_t DecodePpmd(std::uint64_t size, Source& source, Sink& sink);

// The shape of a PPMd model: order 2 to 16, memory 16 KiB to 256 MiB, restoration method 0
// (start again when the memory is full) or 1 (cut the model down).
struct PpmdModel {
    unsigned order;
    std::uint32_t memory;
    unsigned restore;
};

// Decodes a PPMd stream that has no header word, its model given apart (the fuzz target
// gives small memories, so that the model fills often). Answers as DecodePpmd.
std::int32_t DecodePpmdStream(std::uint64_t size, const PpmdModel& model, Source& source,
                              Sink& sink);

// An output buffer of the decoders, kept across entries of this thread.
constexpr std::size_t kChunkSize = 256 * 1024;
unsigned char* OutputBuffer();

}  // namespace xtrc

#endif
