// libzstd's streaming decompressor, loaded on first use.
#ifndef ARCWELL_CODECS_ZSTD_H
#define ARCWELL_CODECS_ZSTD_H

#include <zstd.h>

namespace arcwell::codecs {

struct Zstd {
    decltype(&::ZSTD_createDCtx) ZSTD_createDCtx;
    decltype(&::ZSTD_freeDCtx) ZSTD_freeDCtx;
    decltype(&::ZSTD_decompressStream) ZSTD_decompressStream;
    decltype(&::ZSTD_isError) ZSTD_isError;
};

// The functions of libzstd.so.1, bound once (thread-safe); null when it cannot be loaded.
const Zstd* LoadZstd();

}  // namespace arcwell::codecs

#endif
