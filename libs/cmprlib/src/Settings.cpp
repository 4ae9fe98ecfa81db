// The library-wide settings: message language and compression mode.
#include "cmprlib.h"
#include "Settings.h"

namespace cmpr {

namespace {
Settings g_settings;
}

const Settings& CurrentSettings() { return g_settings; }

}  // namespace cmpr

extern "C" int32_t ZIPSETLANGUAGE(int32_t language) {
    if (language < CMPR_LANG_FRENCH || language > CMPR_LANG_NONE) return CMPR_ERR_ARGUMENT;
    cmpr::g_settings.language = language;
    return CMPR_OK;
}

extern "C" int32_t ZIPSETMODE(int32_t mode) {
    if (mode < CMPR_MODE_NORMAL || mode > CMPR_MODE_STORE) return 0;
    cmpr::g_settings.mode = mode;
    return 1;
}

namespace cmpr {

Method MethodForMode(std::int32_t mode) {
    switch (mode) {
    case CMPR_MODE_FAST: return Method{false, 1};
    case CMPR_MODE_SLOW: return Method{false, 9};
    case CMPR_MODE_STORE: return Method{true, 0};
    default: return Method{false, 6};
    }
}

}  // namespace cmpr
