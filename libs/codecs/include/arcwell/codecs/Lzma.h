// liblzma's decoders (xz streams and raw LZMA1), loaded on first use.
#ifndef ARCWELL_CODECS_LZMA_H
#define ARCWELL_CODECS_LZMA_H

#include <lzma.h>

namespace arcwell::codecs {

struct Lzma {
    decltype(&::lzma_stream_decoder) lzma_stream_decoder;
    decltype(&::lzma_raw_decoder) lzma_raw_decoder;
    decltype(&::lzma_properties_decode) lzma_properties_decode;
    decltype(&::lzma_code) lzma_code;
    decltype(&::lzma_end) lzma_end;
};

// The functions of liblzma.so.5, bound once (thread-safe); null when it cannot be loaded.
const Lzma* LoadLzma();

}  // namespace arcwell::codecs

#endif
