// The pages names are read in, and their reading through a table (CP437) or iconv.
#include "CodePage.h"

#include "arcwell/utf8.h"

#include <algorithm>
#include <cerrno>
#include <iterator>

namespace xtrc {

namespace {

// Turns name bytes of a known code page into UTF-8 and looks pages up in a fixed table. A caller
// takes a page from CodePages or FindCodePage, builds a PageReader on it and calls Read for each
// name. The reader then uses the CP437 table, a UTF-8 check or an iconv descriptor opened once in
// the constructor. Pages are handed out as references into the static table, so they stay valid
// for the reader's whole life. CP437 must stay the first entry, because the reader recognises it
// as kPages[0].
constexpr CodePage kPages[] = {
    {"CP437", Script::kLatin, true},     {"CP850", Script::kLatin, true},
    {"CP852", Script::kLatin, true},     {"CP737", Script::kGreek, true},
    {"CP775", Script::kLatin, true},     {"CP857", Script::kLatin, true},
    {"CP862", Script::kHebrew, true},    {"CP866", Script::kCyrillic, true},
    {"CP874", Script::kThai, true},      {"CP932", Script::kJapanese, true},
    {"CP936", Script::kChinese, true},   {"CP949", Script::kKorean, true},
    {"CP950", Script::kChinese, true},   {"CP1250", Script::kLatin, false},
    {"CP1251", Script::kCyrillic, false}, {"CP1252", Script::kLatin, false},
    {"CP1253", Script::kGreek, false},   {"CP1254", Script::kLatin, false},
    {"CP1255", Script::kHebrew, false},  {"CP1256", Script::kArabic, false},
    {"CP1257", Script::kLatin, false},   {"CP1258", Script::kLatin, false},
    {"KOI8-R", Script::kCyrillic, false}, {"ISO-8859-1", Script::kLatin, false},
    {"ISO-8859-2", Script::kLatin, false}, {"ISO-8859-3", Script::kLatin, false},
    {"ISO-8859-4", Script::kLatin, false}, {"ISO-8859-5", Script::kCyrillic, false},
    {"ISO-8859-6", Script::kArabic, false}, {"ISO-8859-7", Script::kGreek, false},
    {"ISO-8859-8", Script::kHebrew, false}, {"ISO-8859-9", Script::kLatin, false},
    {"ISO-8859-10", Script::kLatin, false}, {"ISO-8859-11", Script::kThai, false},
    {"ISO-8859-13", Script::kLatin, false}, {"ISO-8859-14", Script::kLatin, false},
    {"ISO-8859-15", Script::kLatin, false}, {"ISO-8859-16", Script::kLatin, false},
    {"UTF-8", Script::kUnicode, false},
};

// Code points of the bytes 0x80..0xFF in code page 437; 0x00..0x7F are ASCII.
constexpr char16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Folds A to Z alone, whatever the locale, so "koi8-r" equals "KOI8-R". Sizes are compared first
// because std::equal takes no end for b and would read past a shorter one.
bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

}  // namespace

std::span<const CodePage> CodePages() { return kPages; }

// Apart from case the whole name must match: "cp866" finds CP866, "866" gives null.
const CodePage* FindCodePage(std::string_view name) {
    const auto found = std::find_if(std::begin(kPages), std::end(kPages),
                                    [&](const CodePage& page) { return SameLetters(page.name, name); });
    return found == std::end(kPages) ? nullptr : &*found;
}

// Bytes below 0x80 are copied, zero and control bytes included; the rest become two or three bytes
// of UTF-8. 0x80 is U+00C7 and gives C3 87; 0xB0 is U+2591 and gives E2 96 91.
std::string FromCp437(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        // Where char is signed, a high byte is negative and would pass the ASCII test below.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text.push_back(c);
            continue;
        }
        const char16_t point = kCp437High[byte - 0x80];
        if (point < 0x800) {
            text.push_back(static_cast<char>(0xC0 | (point >> 6)));
        } else {
            text.push_back(static_cast<char>(0xE0 | (point >> 12)));
            text.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
        }
        text.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    }
    return text;
}

// CP437 and UTF-8 need no converter.
PageReader::PageReader(const CodePage& page) : page_(page) {
    // The names are compared as pointers, which works for pages taken from kPages. A failed
    // iconv_open returns the same -1 the field starts with, so Read and the destructor need one
    // test for "no converter".
    if (page.script != Script::kUnicode && page_.name != kPages[0].name)
        converter_ = iconv_open("UTF-8", page.name);
}

PageReader::~PageReader() {
    if (converter_ != reinterpret_cast<iconv_t>(-1)) iconv_close(converter_);
}

bool PageReader::Read(std::string_view bytes, std::string& text) {
    if (page_.name == kPages[0].name) {
        text = FromCp437(bytes);
        return true;
    }
    if (page_.script == Script::kUnicode) {
        text.assign(bytes);
        return IsValidUtf8(bytes);
    }
    if (converter_ == reinterpret_cast<iconv_t>(-1)) return false;
    // Puts the converter back in its initial state, since an earlier name that failed may have
    // left it in the middle of a sequence.
    iconv(converter_, nullptr, nullptr, nullptr, nullptr);
    text.resize(bytes.size() * 4 + 8);  // no page here takes more than 4 bytes of UTF-8 a byte
    char* in = const_cast<char*>(bytes.data());
    std::size_t in_left = bytes.size();
    char* out = text.data();
    std::size_t out_left = text.size();
    // Fails on a byte sequence the page lacks, and also on a name cut in the middle of a multibyte
    // character.
    if (iconv(converter_, &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1)) return false;
    // Some converters hold back a last character in case a combining mark follows; this call
    // writes it out. Without it such a name could lose its end.
    if (iconv(converter_, nullptr, nullptr, &out, &out_left) == static_cast<std::size_t>(-1)) return false;
    // out_left counts the unused bytes, so the difference is what was written; an empty name
    // shrinks from 8 bytes to 0.
    text.resize(text.size() - out_left);
    return true;
}

}  // namespace xtrc
