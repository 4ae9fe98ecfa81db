// libbz2's decompressor, loaded on first use.
#ifndef ARCWELL_CODECS_BZIP2_H
#define ARCWELL_CODECS_BZIP2_H

#include <bzlib.h>

namespace arcwell::codecs {

struct Bzip2 {
    decltype(&::BZ2_bzDecompressInit) BZ2_bzDecompressInit;
    decltype(&::BZ2_bzDecompress) BZ2_bzDecompress;
    decltype(&::BZ2_bzDecompressEnd) BZ2_bzDecompressEnd;
};

// The functions of libbz2.so.1.0, bound once (thread-safe); null when it cannot be loaded.
const Bzip2* LoadBzip2();

}  // namespace arcwell::codecs

#endif
