// The library-wide settings: the window that hears of progress, language, background mode.
#ifndef XTRC_SETTINGS_H
#define XTRC_SETTINGS_H

#include "arcwell/platform.h"
#include "xtrclib.h"

#include <cstdint>

namespace xtrc {

struct Settings {
    HWND receiving_window = 0;             // the last window registered, 0 for none
    std::int32_t language = XTRC_LANG_ENGLISH;
    bool background = true;
};

Settings& CurrentSettings();

}  // namespace xtrc

#endif
