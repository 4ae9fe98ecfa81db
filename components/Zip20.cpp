// Zip20.cpp - TZip20: settings, the library-wide language and mode, and the dispatch of the
// library's notifications to events.
#include "Zip20.h"

TZip20::TZip20(ZipBinding binding)
    : binding_(binding),
      notifyWindow_([this](UINT message, WPARAM wParam, LPARAM lParam) {
          return Dispatch(message, wParam, lParam);
      }) {
    splitTitle_.Set("Disk %1/%2");
    splitMessage_.Set("Insert Diskette %1");
}

// Stored whatever the library answers.
void TZip20::SetLanguage(TLanguageOptions value) {
    if (value == language_) return;
    binding_.ZIPSETLANGUAGE(value);
    language_ = value;
}

// Stored only when the library took the mode; a refused mode leaves the old one.
void TZip20::SetZipMode(TZipModeOptions value) {
    if (value == zipMode_) return;
    if (binding_.ZIPSETMODE(value) != 0) zipMode_ = value;
}

// Runs the handler of a notification number: an assigned event is raised with the decoded
// arguments; an unassigned one reads nothing. Answers false for a number without a handler.
bool TZip20::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ZIP_FILEZIPPED:
        if (OnFileZipped) OnFileZipped(*this, NotificationText(lParam), Signed16(wParam));
        return true;
    case WM_ZIP_ZIPPING:
        if (OnZipping) OnZipping(*this, NotificationText(lParam), Signed32(wParam));
        return true;
    case WM_ZIP_DELETING:
        if (OnDeleting) OnDeleting(*this);
        return true;
    case WM_ZIP_WRITING:
        if (OnWriting) OnWriting(*this, NotificationText(lParam));
        return true;
    case WM_ZIP_REPAIRING:
        if (OnReparing) OnReparing(*this);
        return true;
    case WM_ZIP_COMPUTE:
        if (OnCompute) OnCompute(*this, Signed32(wParam));
        return true;
    case WM_ZIP_REPLACE:
        if (OnReplace) OnReplace(*this, NotificationText(lParam), LowByteFlag(wParam));
        return true;
    case WM_ZIP_SPLITTING:
        if (OnSplitting) OnSplitting(*this, NotificationText(lParam), Signed32(wParam));
        return true;
    case WM_ZIP_SPLITTED:
        if (OnSplitted) OnSplitted(*this, Signed16(static_cast<std::uintptr_t>(lParam)), Signed32(wParam));
        return true;
    default: return false;
    }
}
