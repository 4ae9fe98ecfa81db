#include "arcwell/codecs/Uchardet.h"

#include "arcwell/codecs/Library.h"

namespace arcwell::codecs {

const Uchardet* LoadUchardet() {
    static const Uchardet* const loaded = []() -> const Uchardet* {
        static Uchardet table;
        Library library("libuchardet.so.0");
        ARCWELL_BIND(library, table, uchardet_new);
        ARCWELL_BIND(library, table, uchardet_delete);
        ARCWELL_BIND(library, table, uchardet_handle_data);
        ARCWELL_BIND(library, table, uchardet_data_end);
        ARCWELL_BIND(library, table, uchardet_get_charset);
        return library.Bound() ? &table : nullptr;
    }();
    return loaded;
}

}  // namespace arcwell::codecs
