// ListingRow.cpp - listing rows whose names show their control characters.
#include "ListingRow.h"

#include "ZipItemRow.h"

namespace {

void AppendEscape(std::string& out, unsigned code) {
    static const char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[code >> 4];
    out += kHex[code & 15];
}

}  // namespace

std::string VisibleText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\t') {
            out += "\xe2\x86\x92";
        } else if (byte < 0x20 || byte == 0x7f) {
            AppendEscape(out, byte);
        } else if (byte == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
            AppendEscape(out, static_cast<unsigned char>(text[++i]));  // U+0080 to U+009F
        } else {
            out += text[i];
        }
    }
    return out;
}

namespace {

// Whether text holds a byte that VisibleText shows otherwise: a C0 control, DEL or the lead
// byte of a C1 control.
bool HasControls(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || byte == 0xc2) return true;
    }
    return false;
}

}  // namespace

// Most names hold no control character: their row is made without copying the item.
std::string ListingRowText(const TZipItem& item) {
    if (!HasControls(item.Name) && !HasControls(item.Directory)) return ZipItemRowText(item);
    TZipItem shown = item;
    shown.Name = VisibleText(item.Name);
    shown.Directory = VisibleText(item.Directory);
    return ZipItemRowText(shown);
}
