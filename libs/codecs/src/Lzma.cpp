#include "arcwell/codecs/Lzma.h"

#include "arcwell/codecs/Library.h"

namespace arcwell::codecs {

const Lzma* LoadLzma() {
    static const Lzma* const loaded = []() -> const Lzma* {
        static Lzma table;
        Library library("liblzma.so.5");
        ARCWELL_BIND(library, table, lzma_stream_decoder);
        ARCWELL_BIND(library, table, lzma_raw_decoder);
        ARCWELL_BIND(library, table, lzma_properties_decode);
        ARCWELL_BIND(library, table, lzma_code);
        ARCWELL_BIND(library, table, lzma_end);
        return library.Bound() ? &table : nullptr;
    }();
    return loaded;
}

}  // namespace arcwell::codecs
