// The entry points that choose the code page of an archive's names and tell the page read.
#include "ArchiveCache.h"
#include "CodePage.h"
#include "Settings.h"
#include "xtrclib.h"

#include "arcwell/utf8.h"

#include <cstring>

using namespace xtrc;

extern "C" int32_t UNZIPSETCODEPAGE(const char* path, const char* page) {
    if (path == nullptr || page == nullptr) return XTRC_ERR_ARGUMENT;
    try {
        const CodePage* chosen = nullptr;
        if (std::strcmp(page, "auto") != 0 && std::strcmp(page, "AUTO") != 0) {
            chosen = FindCodePage(page);
            if (chosen == nullptr) return XTRC_ERR_CODE_PAGE;
        }
        ChooseCodePage(path, chosen);
        return XTRC_OK;
    } catch (...) {
        return XTRC_ERR_MEMORY;
    }
}

extern "C" int32_t GETZIPCODEPAGE(const char* path, char* buffer, int32_t size) {
    if (path == nullptr || buffer == nullptr || size < 1) return XTRC_ERR_ARGUMENT;
    buffer[0] = '\0';
    try {
        std::uint64_t count = 0;
        const CodePage* page = nullptr;
        const Status status = CountEntries(path, count, &page);
        if (page != nullptr) {
            const std::string_view name = page->name;
            const std::size_t length = std::min(name.size(), static_cast<std::size_t>(size) - 1);
            std::memcpy(buffer, name.data(), length);
            buffer[length] = '\0';
        }
        return status.code;
    } catch (...) {
        return XTRC_ERR_MEMORY;
    }
}
