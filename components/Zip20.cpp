// Zip20.cpp - TZip20: settings, the library-wide language and mode, the operations add,
// delete and repair, and the dispatch of the library's notifications to events.
#include "Zip20.h"

#include "Language.h"

#include <cstdlib>
#include <vector>

namespace {

// Raises OnReason with the file's path and reason, from "path<TAB>reason" at lParam.
void RaiseReason(TZip20& sender, WPARAM wParam, LPARAM lParam) {
    if (!sender.OnReason) return;
    const std::string text = NotificationText(lParam);
    const std::size_t tab = text.find('\t');
    const std::string reason = tab == std::string::npos ? std::string() : text.substr(tab + 1);
    sender.OnReason(sender, text.substr(0, tab), Signed32(wParam), reason);
}

// Every notification number with a handler, and how it raises its event with the decoded
// arguments (an unassigned event reads nothing). The one table that both IsHandled and
// RaiseEvent read, so a number is handled exactly when it raises something.
struct Notification {
    UINT message;
    void (*raise)(TZip20& sender, WPARAM wParam, LPARAM lParam);
};

constexpr Notification kNotifications[] = {
    {WM_ZIP_FILEZIPPED,
     [](TZip20& z, WPARAM w, LPARAM l) {
         if (z.OnFileZipped) z.OnFileZipped(z, NotificationText(l), Signed16(w));
     }},
    {WM_ZIP_ZIPPING,
     [](TZip20& z, WPARAM w, LPARAM l) {
         if (z.OnZipping) z.OnZipping(z, NotificationText(l), Signed32(w));
     }},
    {WM_ZIP_DELETING,
     [](TZip20& z, WPARAM, LPARAM) {
         if (z.OnDeleting) z.OnDeleting(z);
     }},
    {WM_ZIP_WRITING,
     [](TZip20& z, WPARAM, LPARAM l) {
         if (z.OnWriting) z.OnWriting(z, NotificationText(l));
     }},
    {WM_ZIP_REPAIRING,
     [](TZip20& z, WPARAM, LPARAM) {
         if (z.OnReparing) z.OnReparing(z);
     }},
    {WM_ZIP_COMPUTE,
     [](TZip20& z, WPARAM w, LPARAM) {
         if (z.OnCompute) z.OnCompute(z, Signed32(w));
     }},
    {WM_ZIP_REPLACE,
     [](TZip20& z, WPARAM w, LPARAM l) {
         if (z.OnReplace) z.OnReplace(z, NotificationText(l), LowByteFlag(w));
     }},
    {WM_ZIP_SPLITTING,
     [](TZip20& z, WPARAM w, LPARAM l) {
         if (z.OnSplitting) z.OnSplitting(z, NotificationText(l), Signed32(w));
     }},
    {WM_ZIP_SPLITTED,
     [](TZip20& z, WPARAM w, LPARAM l) {
         if (z.OnSplitted) z.OnSplitted(z, Signed16(static_cast<std::uintptr_t>(l)), Signed32(w));
     }},
    {WM_ZIP_REASON, RaiseReason},
    {WM_ZIP_TOTAL,
     [](TZip20& z, WPARAM w, LPARAM l) {
         if (z.OnTotal) z.OnTotal(z, Signed32(w), std::strtoll(NotificationText(l).c_str(), nullptr, 10));
     }},
};

const Notification* Find(UINT message) {
    for (const Notification& notification : kNotifications)
        if (notification.message == message) return &notification;
    return nullptr;
}

bool IsHandled(UINT message) { return Find(message) != nullptr; }

}  // namespace

TZip20::TZip20(ZipBinding binding)
    : binding_(binding),
      notifyWindow_([this](UINT message, WPARAM wParam, LPARAM lParam) {
          return RaiseEvent(message, wParam, lParam);
      }, IsHandled, CMPR_ANSWER_CANCEL) {
    splitTitle_.Set("Disk %1/%2");
    splitMessage_.Set("Insert Diskette %1");
    SetLanguage(StartLanguage());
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

void TZip20::Stop() {
    stopAdding_ = true;
    if (oneCall_) notifyWindow_.Stop();
}

std::int32_t TZip20::Add() {
    if (filesToZip_.Count() == 0) return -1;
    const std::int64_t volume = JoinSet();
    return SplitAgain(AddFiles(), volume, true);
}

// Joins the archive when it is a split set, so that CMPRLIB can change it; answers the size of
// its volumes, or 0 when it is none.
std::int64_t TZip20::JoinSet() {
    if (binding_.ZIPJOINARCHIVE == nullptr || binding_.ZIPSPLITARCHIVE == nullptr) return 0;
    std::int64_t volume = 0;
    notifyWindow_.BeginCall();
    const std::int32_t joined = binding_.ZIPJOINARCHIVE(fileName_.Pointer(), &volume, NotifyWindow());
    notifyWindow_.EndCall();
    return joined == CMPR_OK ? volume : 0;
}

// Writes the archive as a split set after a change: of Split's sizes after an add that wrote
// it, or of the set's own volume size when it was one (whatever the change answered). Answers
// the split's failure, else the change's result.
std::int32_t TZip20::SplitAgain(std::int32_t result, std::int64_t volume, bool added) {
    const bool asked = added && split_ && result <= 1;
    if (binding_.ZIPSPLITARCHIVE == nullptr || (!asked && volume == 0)) return result;
    const std::int64_t first = asked ? splitFirstSize_ : volume, next = asked ? splitNextSize_ : volume;
    notifyWindow_.BeginCall();
    const std::int32_t split = binding_.ZIPSPLITARCHIVE(fileName_.Pointer(), first, next, NotifyWindow());
    notifyWindow_.EndCall();
    return split > 1 ? split : result;
}

std::int32_t TZip20::AddFiles() {
    const std::int32_t last = filesToZip_.Count() - 1;
    if (last < 0) return -1;
    stopAdding_ = false;
    if (password_.Pointer() != nullptr && binding_.ZIPSETENCRYPTION != nullptr)
        binding_.ZIPSETENCRYPTION(encryption_);
    if (binding_.ADDFILESTOZIP) return AddList();
    std::int32_t result = -1;
    notifyWindow_.BeginCall();
    for (std::int32_t i = 0; i <= last; ++i) {
        const std::string name = filesToZip_.Strings(i);
        result = binding_.ADDFILETOZIP(fileName_.Pointer(), name.c_str(), overWriteMode_, storePaths_ ? 1 : 0,
                                       recurse_ ? 1 : 0, NotifyWindow(), password_.Pointer());
        if (notifyWindow_.Holding() || result > 1 || stopAdding_) break;
    }
    notifyWindow_.EndCall();
    return result;
}

// The whole list in one call: the files of every name are written in one append.
std::int32_t TZip20::AddList() {
    const TNameArray names(filesToZip_);
    notifyWindow_.BeginCall();
    oneCall_ = true;
    const std::int32_t result =
        binding_.ADDFILESTOZIP(fileName_.Pointer(), names.Data(), names.Count(), overWriteMode_, storePaths_ ? 1 : 0,
                               recurse_ ? 1 : 0, NotifyWindow(), password_.Pointer());
    oneCall_ = false;
    notifyWindow_.EndCall();
    return result;
}

std::int32_t TZip20::Delete() {
    if (filesToZip_.Count() == 0) return -1;
    const std::int64_t volume = JoinSet();
    return SplitAgain(DeleteNames(), volume, false);
}

std::int32_t TZip20::DeleteNames() {
    const std::int32_t last = filesToZip_.Count() - 1;
    std::int32_t result = -1;
    notifyWindow_.BeginCall();
    for (std::int32_t i = 0; i <= last && !notifyWindow_.Holding(); ++i) {
        const std::string name = filesToZip_.Strings(i);
        result = binding_.ZIPDELETEFILES(fileName_.Pointer(), name.c_str(), NotifyWindow());
    }
    notifyWindow_.EndCall();
    return result;
}

std::int32_t TZip20::Repair() {
    notifyWindow_.BeginCall();
    std::int32_t result = binding_.ZIPREPARE(fileName_.Pointer(), NotifyWindow());
    notifyWindow_.EndCall();
    return result;
}

std::int32_t TZip20::WriteComment() {
    if (binding_.ZIPSETCOMMENT == nullptr) return CMPR_ERR_ARGUMENT;
    notifyWindow_.BeginCall();
    std::int32_t result = binding_.ZIPSETCOMMENT(fileName_.Pointer(), comment_.Pointer(), NotifyWindow());
    notifyWindow_.EndCall();
    return result;
}

// Runs the handler of a notification number; answers false for a number without one.
bool TZip20::RaiseEvent(UINT message, WPARAM wParam, LPARAM lParam) {
    const Notification* notification = Find(message);
    if (notification == nullptr) return false;
    notification->raise(*this, wParam, lParam);
    return true;
}
