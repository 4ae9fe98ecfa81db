// UnZip20.cpp - TUnZip20: settings, the archive directory in the hidden list, entries, and
// the dispatch of the library's notifications to events.
#include "UnZip20.h"

#include "Language.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

TUnZip20::OwnedList::OwnedList() : handle_(CreateListWindow()) {}

TUnZip20::OwnedList::~OwnedList() { DestroyWindow(handle_); }

TUnZip20::TUnZip20(UnZipBinding binding)
    : binding_(binding),
      notifyWindow_([this](UINT message, WPARAM wParam, LPARAM lParam) {
          return RaiseEvent(message, wParam, lParam);
      }, IsHandled, 1) {  // any non-zero answer stops the library's call
    joinTitle_.Set("Disk %1/%2");
    joinMessage_.Set("Insert Diskette %1");
    binding_.UNZIPSETRECEIVINGWINDOW(notifyWindow_.Handle());
    SetLanguage(StartLanguage());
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
    PassJoinTexts();
    if (const std::int32_t code = SendCodePage(); code != XTRC_OK) {
        lastResult_ = code;
        lastReason_.clear();
        return;
    }
    filesInZip_ = binding_.COUNTFILEINZIP(fileName_.Pointer());
    lastResult_ = binding_.GETZLIST(fileName_.Pointer(), hiddenList_.Handle(), 0, sortMode_,
                                    backgroundMode_ ? 1 : 0);
    active_ = lastResult_ == XTRC_OK;
    // The archive may have changed between the two calls: the list that was filled is what
    // GetItem reads, so its count is the one that holds.
    if (active_) filesInZip_ = static_cast<std::int32_t>(SendMessage(hiddenList_.Handle(), LB_GETCOUNT, 0, 0));
    lastReason_ = active_ ? std::string() : ReasonFor(fileName_.Pointer());
}

// A binding without the entry reads every archive in the library's automatic choice.
std::int32_t TUnZip20::SendCodePage() const {
    if (binding_.UNZIPSETCODEPAGE == nullptr || fileName_.Pointer() == nullptr) return XTRC_OK;
    return binding_.UNZIPSETCODEPAGE(fileName_.Pointer(), codePage_.c_str());
}

const std::vector<std::string>& TUnZip20::CodePages() {
    static const std::vector<std::string> pages = {
        "CP437", "CP850", "CP852", "CP737", "CP775", "CP857", "CP862", "CP866", "CP874", "CP932",
        "CP936", "CP949", "CP950", "CP1250", "CP1251", "CP1252", "CP1253", "CP1254", "CP1255",
        "CP1256", "CP1257", "CP1258", "KOI8-R", "ISO-8859-1", "ISO-8859-2", "ISO-8859-3",
        "ISO-8859-4", "ISO-8859-5", "ISO-8859-6", "ISO-8859-7", "ISO-8859-8", "ISO-8859-9",
        "ISO-8859-10", "ISO-8859-11", "ISO-8859-13", "ISO-8859-14", "ISO-8859-15", "ISO-8859-16",
        "UTF-8"};
    return pages;
}

std::int32_t TUnZip20::ReadCodePage(std::string& page) const {
    page.clear();
    if (binding_.GETZIPCODEPAGE == nullptr || fileName_.Pointer() == nullptr) return XTRC_ERR_ARGUMENT;
    if (const std::int32_t code = SendCodePage(); code != XTRC_OK) return code;
    char text[32] = "";
    const std::int32_t code = binding_.GETZIPCODEPAGE(fileName_.Pointer(), text, sizeof text);
    page = text;
    return code;
}

// Asks the library why path cannot be read; "" when the binding has no such entry.
std::string TUnZip20::ReasonFor(const char* path) const {
    if (binding_.GETZIPREASON == nullptr || path == nullptr) return {};
    char reason[512];
    binding_.GETZIPREASON(path, reason, sizeof reason);
    return reason;
}

std::int32_t TUnZip20::ReadReason(std::string& reason) const {
    reason.clear();
    if (binding_.GETZIPREASON == nullptr || fileName_.Pointer() == nullptr) return XTRC_ERR_ARGUMENT;
    char text[1024] = "";
    const std::int32_t code = binding_.GETZIPREASON(fileName_.Pointer(), text, sizeof text);
    reason = text;
    return code;
}

// A text that fills the buffer may have been cut: it is read again into a larger one, up to
// 1 MiB.
std::string TUnZip20::Warnings() const {
    if (binding_.GETZIPWARNINGS == nullptr || fileName_.Pointer() == nullptr) return {};
    std::vector<char> buffer(4096);
    for (;;) {
        buffer[0] = '\0';
        if (binding_.GETZIPWARNINGS(fileName_.Pointer(), buffer.data(), static_cast<std::int32_t>(buffer.size())) ==
            XTRC_ERR_ARGUMENT)
            return {};
        if (std::strlen(buffer.data()) + 1 < buffer.size() || buffer.size() >= (1u << 20)) break;
        buffer.resize(buffer.size() * 4);
    }
    return buffer.data();
}

// Most paths fit the first buffer: one call each.
bool TUnZip20::GetPath(std::int32_t index, std::string& path) const {
    if (binding_.GETZIPPATH == nullptr) return false;
    char first[512];
    const std::int32_t length = binding_.GETZIPPATH(hiddenList_.Handle(), index, first, sizeof first);
    if (length < 0) return false;
    if (static_cast<std::size_t>(length) < sizeof first) {
        path.assign(first, static_cast<std::size_t>(length));
        return true;
    }
    if (length == INT32_MAX) return false;
    path.resize(static_cast<std::size_t>(length) + 1);
    if (binding_.GETZIPPATH(hiddenList_.Handle(), index, path.data(), length + 1) != length) return false;
    path.resize(static_cast<std::size_t>(length));
    return true;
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
    if (item.Name.size() == sizeof raw.name - 1 || item.Directory.size() == sizeof raw.directory - 1)
        TakeWholePath(index, item);
    item.Extra = raw.extra != 0;
    std::copy(std::begin(raw.stamp), std::end(raw.stamp), std::begin(item.Stamp));
    item.Size = raw.size;
    item.Rate = raw.rate;
    return true;
}

// The record's fields hold at most 255 and 4095 bytes; when either may have been cut, the
// whole path is read from the list (GETZIPPATH) and split again at its last "/".
void TUnZip20::TakeWholePath(std::int32_t index, TZipItem& item) const {
    std::string path;
    if (!GetPath(index, path)) return;
    // npos + 1 is 0: a path without "/" is all name.
    const std::size_t cut = item.IsDirectory ? path.size() : path.rfind('/') + 1;
    item.Directory = path.substr(0, cut);
    item.Name = path.substr(cut);
}

// Registers this component's window for the call about to be made, with no error held.
void TUnZip20::BeginCall() {
    notifyWindow_.BeginCall();
    binding_.UNZIPSETRECEIVINGWINDOW(notifyWindow_.Handle());
    PassJoinTexts();
}

// The library asks for the disks of a split set with this component's join title and
// message; they are one for the library, so each component gives its own before it reads.
void TUnZip20::PassJoinTexts() {
    if (binding_.UNZIPSETJOINTEXTS) binding_.UNZIPSETJOINTEXTS(joinTitle_.Pointer(), joinMessage_.Pointer());
}

namespace {

// A heap NUL-terminated copy of text, as the library is handed each name.
std::unique_ptr<char[]> HeapCopy(std::string_view text) {
    auto copy = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(copy.get(), text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

}  // namespace

std::int32_t TUnZip20::Extract() {
    const std::int32_t count = filesToExtract_.Count();
    if (count == 0) return 1;
    if (const std::int32_t code = SendCodePage(); code != XTRC_OK) return code;
    if (binding_.EXTRACTZIPFILELIST) return ExtractList();
    std::int32_t result = 1;
    std::uint8_t mode = overwriteMode_;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::unique_ptr<char[]> name = HeapCopy(filesToExtract_.Strings(i));
        BeginCall();
        result = binding_.EXTRACTZIPFILES(fileName_.Pointer(), name.get(), destDir_.Pointer(), mode,
                                          withPaths_ ? 1 : 0);
        const bool stopped = notifyWindow_.Stopping();
        notifyWindow_.EndCall();
        if (stopped) break;
        if (mode == umQuery) mode = static_cast<std::uint8_t>(binding_.GETQUERYFLAG() & 0xFF);
    }
    return result;
}

std::int32_t TUnZip20::ExtractAll() {
    if (const std::int32_t code = SendCodePage(); code != XTRC_OK) return code;
    BeginCall();
    const std::int32_t result =
        binding_.EXTRACTZIPFILES(fileName_.Pointer(), nullptr, destDir_.Pointer(), overwriteMode_, withPaths_ ? 1 : 0);
    notifyWindow_.EndCall();
    return result;
}

// The whole list in one call: the library pays for the archive and the destination once,
// not once per name.
std::int32_t TUnZip20::ExtractList() {
    const TNameArray names(filesToExtract_);
    BeginCall();
    const std::int32_t result = binding_.EXTRACTZIPFILELIST(fileName_.Pointer(), names.Data(), names.Count(),
                                                            destDir_.Pointer(), overwriteMode_, withPaths_ ? 1 : 0);
    notifyWindow_.EndCall();
    return result;
}

std::int32_t TUnZip20::Test() {
    if (const std::int32_t code = SendCodePage(); code != XTRC_OK) return code;
    if (filesToExtract_.Count() == 0) {
        BeginCall();
        const std::int32_t result = binding_.TESTZIPFILES(fileName_.Pointer(), nullptr);
        notifyWindow_.EndCall();
        return result;
    }
    std::int32_t result = XTRC_OK;
    for (std::int32_t i = 0; i < filesToExtract_.Count(); ++i) {
        const std::unique_ptr<char[]> name = HeapCopy(filesToExtract_.Strings(i));
        BeginCall();
        result = binding_.TESTZIPFILES(fileName_.Pointer(), name.get());
        notifyWindow_.EndCall();
    }
    return result;
}

// A comment holds at most 65,535 bytes, which code page 437 may widen to three times as many.
std::int32_t TUnZip20::ArchiveInfo(TZipInfo& info, std::string& comment) const {
    if (binding_.GETZIPINFO == nullptr) return XTRC_ERR_ARGUMENT;
    std::string text(3 * 65535 + 1, '\0');
    const std::int32_t result = binding_.GETZIPINFO(fileName_.Pointer(), &info, text.data(),
                                                    static_cast<std::int32_t>(text.size()));
    if (result != XTRC_OK) return result;
    text.resize(std::strlen(text.c_str()));
    comment = std::move(text);
    return result;
}

// The count comes from the library as well, so the facts cover the archive as it is now.
std::int32_t TUnZip20::EntryFacts(std::vector<TZipEntryFacts>& facts) const {
    facts.clear();
    if (binding_.GETZIPENTRYFACTS == nullptr || binding_.COUNTFILEINZIP == nullptr) return XTRC_ERR_ARGUMENT;
    facts.resize(static_cast<std::size_t>(std::max(0, binding_.COUNTFILEINZIP(fileName_.Pointer()))));
    const std::int32_t result = binding_.GETZIPENTRYFACTS(fileName_.Pointer(), 0, static_cast<std::int32_t>(facts.size()),
                                                          facts.data());
    if (result != XTRC_OK) facts.clear();
    return result;
}

bool TUnZip20::View(std::string_view entry, bool flag) {
    if (SendCodePage() != XTRC_OK) return false;
    const std::unique_ptr<char[]> copy = HeapCopy(entry);
    BeginCall();
    const bool shown = binding_.VIEWFILEFROMZIP(fileName_.Pointer(), copy.get(), flag ? 1 : 0) != 0;
    notifyWindow_.EndCall();
    return shown;
}

namespace {

// Raises an open, close or test event: the file name at lParam, OK from wParam's low byte.
void OpenCloseTest(TUnZip20& sender, const TUnZipOpenCloseTestEvent& event, WPARAM wParam, LPARAM lParam) {
    if (event) event(sender, NotificationText(lParam), LowByteFlag(wParam));
}

// Raises OnReason with the failed entry's path and reason, from "path<TAB>reason" at lParam.
void RaiseReason(TUnZip20& sender, WPARAM wParam, LPARAM lParam) {
    if (!sender.OnReason) return;
    const std::string text = NotificationText(lParam);
    const std::size_t tab = text.find('\t');
    const std::string reason = tab == std::string::npos ? std::string() : text.substr(tab + 1);
    sender.OnReason(sender, text.substr(0, tab), static_cast<std::int32_t>(wParam), reason);
}

// Every notification number with a handler, and how it raises its event with the decoded
// arguments (an unassigned event reads nothing). The one table both IsHandled and RaiseEvent
// read, so a number is handled exactly when it raises something.
struct Notification {
    UINT message;
    void (*raise)(TUnZip20& sender, WPARAM wParam, LPARAM lParam);
};

constexpr Notification kNotifications[] = {
    {WM_UNZIP_OPENFILE, [](TUnZip20& u, WPARAM w, LPARAM l) { OpenCloseTest(u, u.OnOpenFile, w, l); }},
    {WM_UNZIP_EXPANDING,
     [](TUnZip20& u, WPARAM w, LPARAM l) {
         if (u.OnExpanding) u.OnExpanding(u, NotificationText(l), Signed16(w));
     }},
    {WM_UNZIP_CLOSEFILE, [](TUnZip20& u, WPARAM w, LPARAM l) { OpenCloseTest(u, u.OnCloseFile, w, l); }},
    {WM_UNZIP_JOINING,
     [](TUnZip20& u, WPARAM w, LPARAM l) {
         if (u.OnJoining) u.OnJoining(u, NotificationText(l), Signed32(w));
     }},
    {WM_UNZIP_JOINED,
     [](TUnZip20& u, WPARAM w, LPARAM l) {
         if (u.OnJoined) u.OnJoined(u, Signed16(w), Signed32(static_cast<std::uintptr_t>(l)));
     }},
    {WM_UNZIP_JOINDONESIZE,
     [](TUnZip20& u, WPARAM, LPARAM l) {
         if (u.OnJoinDoneSize) u.OnJoinDoneSize(u, Signed32(static_cast<std::uintptr_t>(l)));
     }},
    {WM_UNZIP_JOINDONENAME,
     [](TUnZip20& u, WPARAM, LPARAM l) {
         if (u.OnJoinDoneName) u.OnJoinDoneName(u, NotificationText(l));
     }},
    {WM_UNZIP_REASON, RaiseReason},
    {WM_UNZIP_TEST, [](TUnZip20& u, WPARAM w, LPARAM l) { OpenCloseTest(u, u.OnTest, w, l); }},
};

const Notification* Find(UINT message) {
    for (const Notification& notification : kNotifications)
        if (notification.message == message) return &notification;
    return nullptr;
}

}  // namespace

bool TUnZip20::IsHandled(UINT message) { return Find(message) != nullptr; }

// Answers false for a number without a handler.
bool TUnZip20::RaiseEvent(UINT message, WPARAM wParam, LPARAM lParam) {
    const Notification* notification = Find(message);
    if (notification == nullptr) return false;
    notification->raise(*this, wParam, lParam);
    return true;
}
