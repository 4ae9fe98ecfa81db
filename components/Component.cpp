// Component.cpp - the text copy, the notification window and the decoding of notification
// texts that both components share.
#include "Component.h"

#include <cstring>

// Replaces the copy with one of value, or with none for the empty text, unless value is
// already the current text.
bool TTextCopy::Set(std::string_view value) {
    if (value == View()) return false;
    copy_.reset();
    if (value.empty()) return true;
    copy_ = std::make_unique<char[]>(value.size() + 1);
    std::memcpy(copy_.get(), value.data(), value.size());
    copy_[value.size()] = '\0';
    return true;
}

TNotifyWindow::TNotifyWindow(Dispatch dispatch) : dispatch_(std::move(dispatch)) {
    handle_ = AllocateHWnd([this](UINT message, WPARAM wParam, LPARAM lParam) {
        return Procedure(message, wParam, lParam);
    });
}

TNotifyWindow::~TNotifyWindow() { DeallocateHWnd(handle_); }

LRESULT TNotifyWindow::DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam) const {
    return DefWindowProc(handle_, message, wParam, lParam);
}

// Hands the message to the component's dispatch; a message it takes answers 0.
LRESULT TNotifyWindow::Procedure(UINT message, WPARAM wParam, LPARAM lParam) {
    if (dispatch_ && dispatch_(message, wParam, lParam)) return 0;
    return DefaultHandler(message, wParam, lParam);
}

// Reads the text at lParam up to its NUL, never past kNotificationTextLimit bytes.
std::string NotificationText(LPARAM lParam) {
    const char* text = reinterpret_cast<const char*>(lParam);
    if (text == nullptr) return {};
    std::string_view read(text, strnlen(text, kNotificationTextLimit));
    if (read.size() < kNotificationTextLimit) return std::string(read);
    return std::string(read.substr(0, WholeCharactersLength(read)));
}

// The length of text without a last character that the cut left incomplete.
std::size_t WholeCharactersLength(std::string_view text) {
    std::size_t lead = text.size();
    while (lead > 0 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0u) == 0x80u) --lead;
    if (lead == 0) return text.size();  // no lead byte: nothing to judge
    unsigned char first = static_cast<unsigned char>(text[lead - 1]);
    std::size_t needed = first < 0x80u ? 1 : first >= 0xF0u ? 4 : first >= 0xE0u ? 3 : first >= 0xC0u ? 2 : 1;
    return text.size() - (lead - 1) >= needed ? text.size() : lead - 1;
}

// Counts characters by their lead bytes (every byte that is not 10xxxxxx starts one) and
// stops before the first character beyond max_characters.
std::size_t Utf8PrefixLength(std::string_view text, std::size_t max_characters) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool starts = (static_cast<unsigned char>(text[i]) & 0xC0u) != 0x80u;
        if (starts && characters++ == max_characters) return i;
    }
    return text.size();
}
