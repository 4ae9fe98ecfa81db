// The library's entry points. Each answers a code and lets no exception out.
#include "ArchiveCache.h"
#include "DirectoryLines.h"
#include "JoinVolumes.h"
#include "Settings.h"
#include "SortOrder.h"
#include "xtrclib.h"
#include "ZList.h"

#include <cstring>
#include <new>
#include <typeinfo>

using namespace xtrc;

namespace {

// The source of a list that GETZLIST filled, told by its class alone; null for a list of
// other lines.
std::shared_ptr<const ZListSource> SourceOf(HWND list) {
    std::shared_ptr<const ListLineSource> source = ListSourceOf(list);
    if (!source || typeid(*source) != typeid(ZListSource)) return nullptr;
    return std::static_pointer_cast<const ZListSource>(std::move(source));
}

// Gives the list the rows of lines in the order of mode. A window that is no list window of
// this process is written line by line, and answers as such a window does.
std::int32_t ShowLines(HWND list, std::shared_ptr<const DirectoryLines> lines, std::int32_t mode) {
    std::vector<std::uint32_t> order = SortedRows(*lines, mode);
    const auto source = std::make_shared<const ZListSource>(std::move(lines), std::move(order));
    if (SetListSource(list, source)) return XTRC_OK;
    return WriteSource(list, *source);
}

// Reorders the list's lines. The rows of a list GETZLIST filled are kept and only their
// order is new; the texts of another list are read, parsed and written anew, only they and
// their sort keys held beside the list, each text going as soon as the list has its copy.
std::int32_t SortList(HWND list, std::int32_t mode) {
    if (const std::shared_ptr<const ZListSource> source = SourceOf(list)) return ShowLines(list, source->Lines(), mode);
    std::vector<std::string> texts;
    if (!ReadTexts(list, texts)) return XTRC_ERR_ARGUMENT;
    LineFields fields;
    for (const std::string& text : texts)
        if (!ParseLine(text, fields)) return XTRC_ERR_ARGUMENT;
    const std::vector<std::uint32_t> order = SortedOrder(
        texts.size(),
        [&](std::size_t i) {
            LineFields line;
            ParseLine(texts[i], line);
            return line;
        },
        mode);
    return WriteTexts(list, texts, order);
}

// The list is emptied first, so that it never holds two listings at once. A cached directory
// gives its rows; one read now gathers them as its records are read.
std::int32_t FillList(const char* path, HWND list, std::int32_t mode) {
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    LinesBuilder builder;
    std::shared_ptr<const Archive> archive;
    const Status status = StreamArchive(path, builder, archive);
    if (status.Failed()) return status.code;
    return ShowLines(list, archive ? LinesOf(*archive) : builder.Finish(), mode);
}

// The fields of the line at index of list, path holding its whole path: from the rows of a
// list GETZLIST filled, else parsed from the line's text. False for an index out of range or
// a line of another form.
bool LineAt(HWND list, std::int32_t index, std::string& path, LineFields& fields) {
    if (const std::shared_ptr<const ZListSource> source = SourceOf(list)) {
        if (index < 0 || index >= source->Count()) return false;
        fields = source->Lines()->Fields(source->Position(index), path);
        return true;
    }
    thread_local std::string text;  // kept from call to call, one per thread
    if (!ReadText(list, index, text) || !ParseLine(text, fields)) return false;
    path.assign(fields.path);
    fields.path = path;
    return true;
}

// The code for an exception that left a call: only allocation throws inside the library, so
// anything else came from the list window (its view).
std::int32_t CodeOf(std::exception_ptr caught) {
    try {
        std::rethrow_exception(caught);
    } catch (const std::bad_alloc&) {
        return XTRC_ERR_MEMORY;
    } catch (const std::length_error&) {
        return XTRC_ERR_MEMORY;
    } catch (...) {
        return XTRC_ERR_LIST;
    }
}

// Empties a list that a call left half written when an exception stopped it, and answers the
// exception's code.
std::int32_t Abandon(HWND list, std::exception_ptr caught) {
    try {
        SendMessage(list, LB_RESETCONTENT, 0, 0);
    } catch (...) {
    }
    return CodeOf(caught);
}

// Copies text into buffer of size bytes, cut at a character boundary, NUL-terminated.
void PutText(std::string_view text, char* buffer, std::int32_t size) {
    std::size_t length = std::min(text.size(), static_cast<std::size_t>(size) - 1);
    while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

}  // namespace

extern "C" int32_t UNZIPSETRECEIVINGWINDOW(HWND window) {
    SetReceivingWindow(window);
    return XTRC_OK;
}

extern "C" int32_t COUNTFILEINZIP(const char* path) {
    if (path == nullptr) return 0;
    try {
        std::uint64_t count = 0;
        if (CountEntries(path, count).Failed()) return 0;
        return static_cast<int32_t>(count);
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
    } catch (...) {
        return Abandon(list, std::current_exception());
    }
}

extern "C" int32_t GETZIPITEM(HWND list, int32_t index, TRawZipItem* item) {
    if (item == nullptr) return 0;
    try {
        thread_local std::string path;  // kept from call to call, one per thread
        LineFields fields;
        if (!LineAt(list, index, path, fields)) return 0;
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
    } catch (...) {
        return Abandon(list, std::current_exception());
    }
}

extern "C" int32_t UNZIPSETLANGUAGE(int32_t language) {
    if (language < XTRC_LANG_FRENCH || language > XTRC_LANG_NONE) return XTRC_ERR_ARGUMENT;
    SetLanguage(language);
    return XTRC_OK;
}

extern "C" int32_t UNZIPSETBACKGROUNDMODE(int32_t mode) {
    SetBackgroundMode(mode != 0);
    return XTRC_OK;
}

extern "C" int32_t UNZIPSETJOINTEXTS(const char* title, const char* message) {
    try {
        SetJoinTexts(title, message);
    } catch (const std::bad_alloc&) {
        return XTRC_ERR_MEMORY;
    }
    return XTRC_OK;
}

namespace {

// Reads the archive at path as COUNTFILEINZIP does and copies into buffer the text that
// what of its outcome gives; on an exception, the text of its code (the reason) or nothing.
template <typename What>
int32_t PutOutcome(const char* path, char* buffer, int32_t size, bool code_text_on_throw, What what) {
    if (path == nullptr || buffer == nullptr || size < 1) return XTRC_ERR_ARGUMENT;
    Status status = Fail(XTRC_ERR_MEMORY);
    try {
        std::uint64_t count = 0;
        status = CountEntries(path, count);
        PutText(what(status), buffer, size);
    } catch (...) {
        status = Fail(CodeOf(std::current_exception()));
        PutText(code_text_on_throw ? xtrc_error_text(status.code) : "", buffer, size);
    }
    return status.code;
}

}  // namespace

extern "C" int32_t GETZIPREASON(const char* path, char* buffer, int32_t size) {
    return PutOutcome(path, buffer, size, true, [](const Status& status) { return ReasonOf(status); });
}

extern "C" int32_t GETZIPWARNINGS(const char* path, char* buffer, int32_t size) {
    return PutOutcome(path, buffer, size, false, [](const Status& status) {
        std::string text;
        for (const std::string& warning : status.warnings) text += warning + "\n";
        return text;
    });
}

extern "C" int32_t GETZIPPATH(HWND list, int32_t index, char* buffer, int32_t size) {
    if (buffer == nullptr || size < 1) return -1;
    try {
        thread_local std::string path;
        LineFields fields;
        if (!LineAt(list, index, path, fields)) return -1;
        if (fields.path.size() > static_cast<std::size_t>(INT32_MAX)) return -1;
        PutText(fields.path, buffer, size);
        return static_cast<int32_t>(fields.path.size());
    } catch (...) {
        return -1;
    }
}
