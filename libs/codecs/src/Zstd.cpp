#include "arcwell/codecs/Zstd.h"

#include "arcwell/codecs/Library.h"

namespace arcwell::codecs {

const Zstd* LoadZstd() {
    static const Zstd* const loaded = []() -> const Zstd* {
        static Zstd table;
        Library library("libzstd.so.1");
        ARCWELL_BIND(library, table, ZSTD_createDCtx);
        ARCWELL_BIND(library, table, ZSTD_freeDCtx);
        ARCWELL_BIND(library, table, ZSTD_decompressStream);
        ARCWELL_BIND(library, table, ZSTD_isError);
        return library.Bound() ? &table : nullptr;
    }();
    return loaded;
}

}  // namespace arcwell::codecs
