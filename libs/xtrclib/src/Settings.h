// The library's settings: the window that hears of progress (one per calling thread), and the
// language and background mode (one for the process). Safe to use from several threads.
#ifndef XTRC_SETTINGS_H
#define XTRC_SETTINGS_H

#include "arcwell/platform.h"
#include "xtrclib.h"

#include <cstdint>

namespace xtrc {

// The window registered by the calling thread, 0 for none.
HWND ReceivingWindow();
void SetReceivingWindow(HWND window);

// XTRC_LANG_ of prompts and messages, English at first.
std::int32_t Language();
void SetLanguage(std::int32_t language);

bool BackgroundMode();
void SetBackgroundMode(bool on);

}  // namespace xtrc

#endif
