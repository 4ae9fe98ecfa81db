// The library's entry points. Each answers a code and lets no exception out.
#include "ArchiveCache.h"
#include "Settings.h"
#include "SortOrder.h"
#include "xtrclib.h"
#include "ZList.h"

#include <cstring>

using namespace xtrc;

namespace {

// Lists the directory of archive in the order of mode.
std::vector<LineFields> ListOf(const Archive& archive, std::int32_t mode) {
    std::vector<LineFields> lines;
    lines.reserve(archive.entries.size());
    for (std::size_t i = 0; i < archive.entries.size(); ++i)
        lines.push_back(FieldsOf(archive.entries[i], static_cast<std::uint32_t>(i)));
    if (mode != XTRC_SORT_NONE) SortLines(lines, mode);
    return lines;
}

// WriteLines empties the list before it writes; an archive that cannot be read empties it here.
std::int32_t FillList(const char* path, HWND list, std::int32_t mode) {
    std::shared_ptr<const Archive> archive;
    if (const std::int32_t code = LoadArchive(path, archive)) {
        SendMessage(list, LB_RESETCONTENT, 0, 0);
        return code;
    }
    return WriteLines(list, ListOf(*archive, mode));
}

std::int32_t SortList(HWND list, std::int32_t mode) {
    std::vector<std::string> texts;
    if (!ReadTexts(list, texts)) return XTRC_ERR_ARGUMENT;
    std::vector<LineFields> lines(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (!ParseLine(texts[i], lines[i])) return XTRC_ERR_ARGUMENT;
    SortLines(lines, mode);
    return WriteLines(list, lines);
}

}  // namespace

extern "C" int32_t UNZIPSETRECEIVINGWINDOW(HWND window) {
    CurrentSettings().receiving_window = window;
    return XTRC_OK;
}

extern "C" int32_t COUNTFILEINZIP(const char* path) {
    if (path == nullptr) return 0;
    try {
        std::shared_ptr<const Archive> archive;
        if (LoadArchive(path, archive) != XTRC_OK) return 0;
        return static_cast<int32_t>(archive->entries.size());
    } catch (...) {
        return 0;
    }
}

extern "C" int32_t GETZLIST(const char* path, HWND list, int32_t reserved, int32_t sort_mode,
                            int32_t /*background*/) {
    if (path == nullptr || !IsWindow(list) || reserved != 0 || !IsSortMode(sort_mode))
        return XTRC_ERR_ARGUMENT;
    try {
        return FillList(path, list, sort_mode);
    } catch (...) {  // only allocation throws here
        SendMessage(list, LB_RESETCONTENT, 0, 0);
        return XTRC_ERR_MEMORY;
    }
}

extern "C" int32_t GETZIPITEM(HWND list, int32_t index, TRawZipItem* item) {
    if (item == nullptr) return 0;
    try {
        static std::string text;  // kept: every call is made from one thread
        LineFields fields;
        if (!ReadText(list, index, text) || !ParseLine(text, fields)) return 0;
        FillItem(fields, *item);
        return 1;
    } catch (...) {
        return 0;
    }
}

extern "C" int32_t UNZIPSORTZLIST(HWND list, int32_t sort_mode, int32_t /*background*/) {
    if (!IsWindow(list) || !IsSortMode(sort_mode)) return XTRC_ERR_ARGUMENT;
    try {
        return SortList(list, sort_mode);
    } catch (...) {  // only allocation throws here
        return XTRC_ERR_MEMORY;
    }
}

extern "C" int32_t UNZIPSETLANGUAGE(int32_t language) {
    if (language < XTRC_LANG_FRENCH || language > XTRC_LANG_NONE) return XTRC_ERR_ARGUMENT;
    CurrentSettings().language = language;
    return XTRC_OK;
}

extern "C" int32_t UNZIPSETBACKGROUNDMODE(int32_t mode) {
    CurrentSettings().background = mode != 0;
    return XTRC_OK;
}

extern "C" int32_t GETZIPREASON(const char* path, char* buffer, int32_t size) {
    if (path == nullptr || buffer == nullptr || size < 1) return XTRC_ERR_ARGUMENT;
    std::int32_t code = XTRC_ERR_MEMORY;
    try {
        std::shared_ptr<const Archive> archive;
        code = LoadArchive(path, archive);
    } catch (...) {
    }
    const char* text = code == XTRC_OK ? "" : xtrc_error_text(code);
    std::size_t length = std::min(std::strlen(text), static_cast<std::size_t>(size) - 1);
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return code;
}
