// uchardet's character set detector, loaded on first use.
#ifndef ARCWELL_CODECS_UCHARDET_H
#define ARCWELL_CODECS_UCHARDET_H

#include <uchardet.h>

namespace arcwell::codecs {

struct Uchardet {
    decltype(&::uchardet_new) uchardet_new;
    decltype(&::uchardet_delete) uchardet_delete;
    decltype(&::uchardet_handle_data) uchardet_handle_data;
    decltype(&::uchardet_data_end) uchardet_data_end;
    decltype(&::uchardet_get_charset) uchardet_get_charset;
};

// The functions of libuchardet.so.0, bound once (thread-safe); null when it cannot be loaded.
const Uchardet* LoadUchardet();

}  // namespace arcwell::codecs

#endif
