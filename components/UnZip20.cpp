// UnZip20.cpp - TUnZip20: settings, the archive directory in the hidden list, entries, and
// the dispatch of the library's notifications to events.
#include "UnZip20.h"

#include <algorithm>
#include <cstring>

TUnZip20::OwnedList::OwnedList() : handle_(CreateListWindow()) {}

TUnZip20::OwnedList::~OwnedList() { DestroyWindow(handle_); }

TUnZip20::TUnZip20(UnZipBinding binding)
    : binding_(binding),
      notifyWindow_([this](UINT message, WPARAM wParam, LPARAM lParam) {
          return Dispatch(message, wParam, lParam);
      }) {
    joinTitle_.Set("Disk %1/%2");
    joinMessage_.Set("Insert Diskette %1");
    binding_.UNZIPSETRECEIVINGWINDOW(notifyWindow_.Handle());
}

TUnZip20::~TUnZip20() = default;

void TUnZip20::SetLanguage(TLanguageOptions value) {
    if (value == language_) return;
    binding_.UNZIPSETLANGUAGE(value);
    language_ = value;
}

void TUnZip20::SetBackgroundMode(bool value) {
    if (value == backgroundMode_) return;
    binding_.UNZIPSETBACKGROUNDMODE(value ? 1 : 0);
    backgroundMode_ = value;
}

// Deactivating empties the hidden list and keeps FilesInZip. Activating reads the count,
// then the directory; the component is active when the directory was read. A failed
// activation leaves the list as the library left it.
void TUnZip20::SetActive(bool value) {
    if (value == active_) return;
    if (!value) {
        SendMessage(hiddenList_.Handle(), LB_RESETCONTENT, 0, 0);
        active_ = false;
        return;
    }
    filesInZip_ = binding_.COUNTFILEINZIP(fileName_.Pointer());
    lastResult_ = binding_.GETZLIST(fileName_.Pointer(), hiddenList_.Handle(), 0, sortMode_,
                                    backgroundMode_ ? 1 : 0);
    active_ = lastResult_ == XTRC_OK;
    lastReason_ = active_ ? std::string() : ReasonFor(fileName_.Pointer());
}

// Asks the library why path cannot be read; "" when the binding has no such entry.
std::string TUnZip20::ReasonFor(const char* path) const {
    if (binding_.GETZIPREASON == nullptr || path == nullptr) return {};
    char reason[512];
    binding_.GETZIPREASON(path, reason, sizeof reason);
    return reason;
}

void TUnZip20::SetSortMode(TUnZipSortOptions value) {
    if (value == sortMode_) return;
    sortMode_ = value;
    binding_.UNZIPSORTZLIST(hiddenList_.Handle(), value, backgroundMode_ ? 1 : 0);
}

namespace {

// Sets text to a fixed-size NUL-terminated field, never read past the field. Assigning in
// place keeps text's storage, so reading item after item into one TZipItem allocates little.
void AssignField(std::string& text, const char* field, std::size_t size) { text.assign(field, strnlen(field, size)); }

}  // namespace

// The library judges the index; the item changes only when the library filled the record.
bool TUnZip20::GetItem(std::int32_t index, TZipItem& item) {
    TRawZipItem raw;
    if (binding_.GETZIPITEM(hiddenList_.Handle(), index, &raw) == 0) return false;
    AssignField(item.Name, raw.name, sizeof raw.name);
    AssignField(item.Directory, raw.directory, sizeof raw.directory);
    item.IsDirectory = raw.is_directory != 0;
    item.Extra = raw.extra != 0;
    std::copy(std::begin(raw.stamp), std::end(raw.stamp), std::begin(item.Stamp));
    item.Size = raw.size;
    item.Rate = raw.rate;
    return true;
}

// Raises an open, close or test event: the file name at lParam, OK from wParam's low byte.
void TUnZip20::OpenCloseTest(const TUnZipOpenCloseTestEvent& event, WPARAM wParam, LPARAM lParam) {
    if (event) event(*this, NotificationText(lParam), LowByteFlag(wParam));
}

// Runs the handler of a notification number: an assigned event is raised with the decoded
// arguments; an unassigned one reads nothing. Answers false for a number without a handler.
bool TUnZip20::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_UNZIP_OPENFILE: OpenCloseTest(OnOpenFile, wParam, lParam); return true;
    case WM_UNZIP_CLOSEFILE: OpenCloseTest(OnCloseFile, wParam, lParam); return true;
    case WM_UNZIP_TEST: OpenCloseTest(OnTest, wParam, lParam); return true;
    case WM_UNZIP_EXPANDING:
        if (OnExpanding) OnExpanding(*this, NotificationText(lParam), Signed16(wParam));
        return true;
    case WM_UNZIP_JOINING:
        if (OnJoining) OnJoining(*this, NotificationText(lParam), Signed32(wParam));
        return true;
    case WM_UNZIP_JOINED:
        if (OnJoined) OnJoined(*this, Signed16(wParam), Signed32(static_cast<std::uintptr_t>(lParam)));
        return true;
    case WM_UNZIP_JOINDONESIZE:
        if (OnJoinDoneSize) OnJoinDoneSize(*this, Signed32(static_cast<std::uintptr_t>(lParam)));
        return true;
    case WM_UNZIP_JOINDONENAME:
        if (OnJoinDoneName) OnJoinDoneName(*this, NotificationText(lParam));
        return true;
    default: return false;
    }
}
