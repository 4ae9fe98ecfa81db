// The library's settings: the window that hears of progress (one per calling thread), and the
// language, background mode and code pages chosen for archives (one for the process). Safe to
// use from several threads.
#ifndef XTRC_SETTINGS_H
#define XTRC_SETTINGS_H

#include "arcwell/platform.h"
#include "xtrclib.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace xtrc {

// The window registered by the calling thread, 0 for none.
HWND ReceivingWindow();
void SetReceivingWindow(HWND window);

// XTRC_LANG_ of prompts and messages, English at first.
std::int32_t Language();
void SetLanguage(std::int32_t language);

bool BackgroundMode();
void SetBackgroundMode(bool on);

struct CodePage;

// The code page chosen for the names of the archive at path (as the calls name it), null for
// the automatic choice (as at first).
const CodePage* ChosenCodePage(std::string_view path);
void ChooseCodePage(std::string path, const CodePage* page);

}  // namespace xtrc

#endif
