// The guess of an archive's code page: every page's reading of the names scored as words.
#include "PageGuess.h"

#include "arcwell/utf8.h"

#include "arcwell/codecs/Uchardet.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <vector>

namespace xtrc {

namespace {

constexpr std::size_t kMostDetectorBytes = 1u << 14;  // bytes uchardet is given at most
constexpr std::size_t kLeastDetectorBytes = 12;       // bytes above 0x7F it is heard on at least

// Bonuses, in points per byte above 0x7F of the names read (a letter of one byte scores 2).
constexpr double kDetectedBonus = 1.5;
constexpr double kDosBonus = 0.25;
constexpr double kUnreadCost = 4;    // for each byte above 0x7F of a name the page cannot read
constexpr double kCp437Bonus = 0.5;  // the format's own page, which most archives hold
constexpr double kLocaleBonus = 0.05;
constexpr double kCommonPairBonus = 3;  // a character of a first level: 4 for its two bytes

// What uchardet calls the pages it finds.
struct DetectorName {
    const char* detector;
    const char* page;
};
constexpr DetectorName kDetectorNames[] = {
    {"IBM866", "CP866"},          {"IBM852", "CP852"},          {"SHIFT_JIS", "CP932"},
    {"GB18030", "CP936"},         {"GB2312", "CP936"},          {"UHC", "CP949"},
    {"EUC-KR", "CP949"},          {"BIG5", "CP950"},            {"TIS-620", "CP874"},
    {"WINDOWS-1250", "CP1250"},   {"WINDOWS-1251", "CP1251"},   {"WINDOWS-1252", "CP1252"},
    {"WINDOWS-1253", "CP1253"},   {"WINDOWS-1254", "CP1254"},   {"WINDOWS-1255", "CP1255"},
    {"WINDOWS-1256", "CP1256"},   {"WINDOWS-1257", "CP1257"},   {"WINDOWS-1258", "CP1258"},
    {"KOI8-R", "KOI8-R"},
};

// The DOS page of a locale's language.
struct LocalePage {
    const char* language;  // "zh_TW" before "zh": the first that starts the locale is taken
    const char* page;
};
constexpr LocalePage kLocalePages[] = {
    {"ru", "CP866"}, {"uk", "CP866"}, {"be", "CP866"}, {"bg", "CP866"}, {"mk", "CP866"},
    {"sr", "CP866"}, {"kk", "CP866"}, {"ja", "CP932"}, {"zh_TW", "CP950"}, {"zh_HK", "CP950"},
    {"zh", "CP936"}, {"ko", "CP949"}, {"el", "CP737"}, {"he", "CP862"}, {"iw", "CP862"},
    {"tr", "CP857"}, {"az", "CP857"}, {"pl", "CP852"}, {"cs", "CP852"}, {"sk", "CP852"},
    {"hu", "CP852"}, {"sl", "CP852"}, {"hr", "CP852"}, {"ro", "CP852"}, {"bs", "CP852"},
    {"lt", "CP775"}, {"lv", "CP775"}, {"et", "CP775"}, {"th", "CP874"}, {"de", "CP850"},
    {"fr", "CP850"}, {"es", "CP850"}, {"it", "CP850"}, {"pt", "CP850"}, {"nl", "CP850"},
    {"da", "CP850"}, {"sv", "CP850"}, {"nb", "CP850"}, {"nn", "CP850"}, {"no", "CP850"},
    {"fi", "CP850"}, {"is", "CP850"}, {"ca", "CP850"}, {"eu", "CP850"}, {"gl", "CP850"},
};

// The next code point of UTF-8 text at i (valid text, as iconv writes it), and i past it.
char32_t NextPoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return text[i++];
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    char32_t point = lead & (0x3F >> (length - 1));
    for (int k = 1; k < length && i + k < text.size(); ++k) point = (point << 6) | (byte(i + k) & 0x3F);
    i += length;
    return point;
}

enum class Kind { kOther, kSign, kLatin, kGreek, kCyrillic, kLetter };
enum class Case { kNone, kSmall, kCapital };

struct Character {
    double score = 0;
    Kind kind = Kind::kOther;
    Case letter_case = Case::kNone;
};

// What one character above 0x7F is worth in a file name, with its script and case where they
// tell a misreading.
Character Weigh(char32_t c) {
    const auto latin1 = [&] {
        if (c == 0xD7 || c == 0xF7) return Character{-3};
        return Character{2, Kind::kLatin, c < 0xDF ? Case::kCapital : Case::kSmall};
    };
    if (c < 0xA0) return {-10};
    if (c < 0xC0) return {0, Kind::kSign};  // signs a name may hold: ° ½ £ « » ¿, not in a word
    if (c <= 0xFF) return latin1();
    if (c <= 0x17F) {
        // Capitals and small letters alternate, the capital first except in 0x139..0x148 and
        // 0x179..0x17E.
        const bool odd_capital = (c >= 0x139 && c <= 0x148) || c >= 0x179;
        const bool capital = ((c & 1) != 0) == odd_capital;
        return {1, Kind::kLatin, capital ? Case::kCapital : Case::kSmall};
    }
    if (c <= 0x24F) return {1, Kind::kLatin};
    if (c >= 0x386 && c <= 0x3CE)
        return {2, Kind::kGreek, c < 0x3AC ? Case::kCapital : Case::kSmall};
    if (c >= 0x400 && c <= 0x45F) return {2, Kind::kCyrillic, c < 0x430 ? Case::kCapital : Case::kSmall};
    if (c >= 0x460 && c <= 0x4FF) return {1, Kind::kCyrillic};
    if ((c >= 0x5D0 && c <= 0x5EA) || (c >= 0x620 && c <= 0x64A) || (c >= 0xE01 && c <= 0xE3A) ||
        (c >= 0xE40 && c <= 0xE4E))
        return {2, Kind::kLetter};
    if (c >= 0x591 && c <= 0x5C7) return {0.5, Kind::kLetter};  // Hebrew points
    if (c >= 0x64B && c <= 0x6FF) return {0.5, Kind::kLetter};
    // Kana, ideographs and Hangul syllables take two bytes each, and most count again when
    // their bytes are those of the national set's first level (CommonPairs).
    if (c >= 0x3040 && c <= 0x30FF) return {1, Kind::kLetter};
    if (c >= 0x4E00 && c <= 0x9FFF) return {1, Kind::kLetter};
    if (c >= 0xAC00 && c <= 0xD7A3) return {1, Kind::kLetter};
    if (c >= 0x3400 && c <= 0x4DBF) return {0.5, Kind::kLetter};
    if (c >= 0xFF61 && c <= 0xFF9F) return {0, Kind::kLetter};  // half-width kana
    if (c >= 0x3000 && c <= 0x303F) return {0.5};               // CJK punctuation
    if (c >= 0xFF01 && c <= 0xFF5E) return {0.5};               // full-width forms
    switch (c) {
    case 0x2013: case 0x2014: case 0x2018: case 0x2019: case 0x201C: case 0x201D: case 0x2116:
        return {0};
    default: break;
    }
    if (c >= 0x2500 && c <= 0x25FF) return {-5};  // box drawing, blocks, shapes
    if (c >= 0xE000 && c <= 0xF8FF) return {-10}; // private use
    return {-3};
}

// The double-byte pages, by the ranges of their characters in common use.
enum class Pairs { kNone, kShiftJis, kGbk, kUhc, kBig5 };

Pairs PairsOf(const CodePage& page) {
    const std::string_view name = page.name;
    if (name == "CP932") return Pairs::kShiftJis;
    if (name == "CP936") return Pairs::kGbk;
    if (name == "CP949") return Pairs::kUhc;
    if (name == "CP950") return Pairs::kBig5;
    return Pairs::kNone;
}

// Whether a character of two bytes is of the first level of its national set (kana and the
// first level of kanji, of hanzi, of Hangul syllables), which other text misread seldom gives.
bool CommonPair(Pairs pairs, unsigned lead, unsigned trail) {
    const auto in = [](unsigned v, unsigned low, unsigned high) { return v >= low && v <= high; };
    switch (pairs) {
    case Pairs::kShiftJis:
        return (lead == 0x81 && (trail == 0x5B || trail == 0x45)) || (lead == 0x82 && in(trail, 0x9F, 0xF1)) ||
               (lead == 0x83 && in(trail, 0x40, 0x96)) || (lead == 0x88 && trail >= 0x9F) || in(lead, 0x89, 0x97) ||
               (lead == 0x98 && trail <= 0x72);
    case Pairs::kGbk: return in(lead, 0xB0, 0xD7) && in(trail, 0xA1, 0xFE);
    case Pairs::kUhc: return in(lead, 0xB0, 0xC8) && in(trail, 0xA1, 0xFE);
    case Pairs::kBig5: return in(lead, 0xA4, 0xC5) && (in(trail, 0x40, 0x7E) || in(trail, 0xA1, 0xFE));
    case Pairs::kNone: break;
    }
    return false;
}

// The characters of the first level in name, read as a double-byte page reads it.
std::size_t CommonPairs(Pairs pairs, std::string_view name) {
    std::size_t common = 0;
    for (std::size_t i = 0; i < name.size();) {
        const unsigned lead = static_cast<unsigned char>(name[i]);
        const bool single = lead < 0x81 || (pairs == Pairs::kShiftJis && lead >= 0xA1 && lead <= 0xDF);
        if (single || i + 1 == name.size()) {
            ++i;
            continue;
        }
        if (CommonPair(pairs, lead, static_cast<unsigned char>(name[i + 1]))) ++common;
        i += 2;
    }
    return common;
}

bool IsLetter(Kind kind) { return kind != Kind::kOther && kind != Kind::kSign; }

// How well one name reads as words. Words of the Latin script hold few letters above ASCII in
// a row: from the third on, each costs; a Thai vowel written before its consonant must have
// one after it, and a Thai vowel or tone mark written above or below stands on a consonant.
double ScoreText(std::string_view text) {
    double score = 0;
    Character last;
    int accented_run = 0;  // letters of the Latin script above ASCII just before
    bool thai_vowel_before = false;     // a Thai vowel written before its consonant
    bool thai_after_consonant = false;  // a Thai consonant, with its marks if any
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = NextPoint(text, i);
        Character now;
        if (c < 0x80) {
            const bool small = c >= 'a' && c <= 'z', capital = c >= 'A' && c <= 'Z';
            if (small || capital) now = {0, Kind::kLatin, small ? Case::kSmall : Case::kCapital};
        } else {
            now = Weigh(c);
            score += now.score;
            if (last.letter_case == Case::kSmall && now.letter_case == Case::kCapital) score -= 3;
            const bool scripted = now.kind == Kind::kLatin || now.kind == Kind::kGreek || now.kind == Kind::kCyrillic;
            if (scripted && IsLetter(last.kind) && last.kind != now.kind) score -= 3;
            if (now.kind == Kind::kSign && IsLetter(last.kind)) score -= 3;
            if (now.kind == Kind::kLatin && accented_run >= 2) score -= 2;
        }
        accented_run = c >= 0x80 && now.kind == Kind::kLatin ? accented_run + 1 : 0;
        const bool thai_consonant = c >= 0xE01 && c <= 0xE2E;
        const bool thai_mark = c == 0xE31 || (c >= 0xE34 && c <= 0xE3A) || (c >= 0xE47 && c <= 0xE4E);
        if (thai_vowel_before && !thai_consonant) score -= 3;
        if (thai_mark && !thai_after_consonant) score -= 3;
        thai_vowel_before = c >= 0xE40 && c <= 0xE44;
        thai_after_consonant = thai_consonant || (thai_mark && thai_after_consonant);
        last = now;
    }
    return score;
}

// The page uchardet finds for the names, among those listed here; null for none, also when
// libuchardet cannot be loaded (the guess then goes by the pages' own scores, as when it
// finds nothing).
const CodePage* Detected(std::span<const std::string_view> names) {
    const arcwell::codecs::Uchardet* api = arcwell::codecs::LoadUchardet();
    if (api == nullptr) return nullptr;
    std::unique_ptr<uchardet, decltype(&uchardet_delete)> detector(api->uchardet_new(), api->uchardet_delete);
    if (!detector) return nullptr;
    std::size_t given = 0;
    for (const std::string_view name : names) {
        if (given + name.size() + 1 > kMostDetectorBytes) break;
        if (api->uchardet_handle_data(detector.get(), name.data(), name.size()) != 0) return nullptr;
        api->uchardet_handle_data(detector.get(), "\n", 1);
        given += name.size() + 1;
    }
    api->uchardet_data_end(detector.get());
    const std::string_view found = api->uchardet_get_charset(detector.get());
    for (const DetectorName& known : kDetectorNames)
        if (found == known.detector) return FindCodePage(known.page);
    return FindCodePage(found);  // the ISO 8859 pages go by their own names
}

const CodePage* LocaleDosPage(std::string_view locale) {
    for (const LocalePage& entry : kLocalePages)
        if (locale.starts_with(entry.language)) return FindCodePage(entry.page);
    return FindCodePage("CP437");
}

std::size_t HighBytes(std::string_view name) {
    return static_cast<std::size_t>(std::count_if(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
}

}  // namespace

std::string_view GuessLocale() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') return value;
    return {};
}

const CodePage& GuessCodePage(std::span<const std::string_view> names, bool dos_host, std::string_view locale) {
    const CodePage& utf8 = *FindCodePage("UTF-8");
    if (std::all_of(names.begin(), names.end(), [](std::string_view n) { return IsValidUtf8(n); })) return utf8;
    // uchardet's finding on a few bytes is chance.
    const std::size_t high = std::accumulate(names.begin(), names.end(), std::size_t{0},
                                             [](std::size_t sum, std::string_view n) { return sum + HighBytes(n); });
    const CodePage* detected = high >= kLeastDetectorBytes ? Detected(names) : nullptr;
    if (detected && dos_host && detected->script == Script::kLatin && !detected->oem) detected = nullptr;
    const CodePage* local = LocaleDosPage(locale);

    const CodePage* best = nullptr;
    double best_score = 0;
    std::string text;
    for (const CodePage& page : CodePages()) {
        if (&page == &utf8) continue;
        PageReader reader(page);
        const Pairs pairs = PairsOf(page);
        std::size_t high = 0;  // bytes above 0x7F of the names read
        double score = 0;
        for (const std::string_view name : names) {
            if (!reader.Read(name, text)) {
                score -= kUnreadCost * static_cast<double>(HighBytes(name));
                continue;
            }
            high += HighBytes(name);
            score += ScoreText(text);
            if (pairs != Pairs::kNone) score += kCommonPairBonus * static_cast<double>(CommonPairs(pairs, name));
        }
        const double bytes = static_cast<double>(high);
        if (&page == detected) score += kDetectedBonus * bytes;
        if (dos_host && page.oem) score += kDosBonus * bytes;
        if (&page == &CodePages()[0]) score += kCp437Bonus * bytes;
        if (&page == local) score += kLocaleBonus * bytes;
        if (!best || score > best_score) {
            best = &page;
            best_score = score;
        }
    }
    return *best;
}

}  // namespace xtrc
