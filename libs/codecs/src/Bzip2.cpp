#include "arcwell/codecs/Bzip2.h"

#include "arcwell/codecs/Library.h"

namespace arcwell::codecs {

const Bzip2* LoadBzip2() {
    static const Bzip2* const loaded = []() -> const Bzip2* {
        static Bzip2 table;
        Library library("libbz2.so.1.0");
        ARCWELL_BIND(library, table, BZ2_bzDecompressInit);
        ARCWELL_BIND(library, table, BZ2_bzDecompress);
        ARCWELL_BIND(library, table, BZ2_bzDecompressEnd);
        return library.Bound() ? &table : nullptr;
    }();
    return loaded;
}

}  // namespace arcwell::codecs
