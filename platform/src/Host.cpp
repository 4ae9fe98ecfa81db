// Host services: questions, passwords and opening files, answered safely when no host is set.
#include "arcwell/platform.h"

#include <cstring>

namespace {
HostServices g_host{};
bool g_installed = false;
}  // namespace

extern "C" void SetHostServices(const HostServices* services) {
    g_installed = services != nullptr;
    g_host = services ? *services : HostServices{};
}

extern "C" int32_t HostAsk(const char* caption, const char* text, const char* const* buttons, int32_t count,
                           int32_t safe_answer) {
    if (!g_installed || !g_host.ask) return safe_answer;
    int32_t answer = g_host.ask(g_host.context, caption ? caption : "", text ? text : "", buttons, count);
    return answer >= 0 && answer < count ? answer : safe_answer;
}

extern "C" int32_t HostAskPassword(const char* entry, char* buffer, size_t size) {
    if (buffer == nullptr || size == 0) return 0;
    buffer[0] = '\0';
    if (!g_installed || !g_host.ask_password) return 0;
    if (g_host.ask_password(g_host.context, entry ? entry : "", buffer, size) != 1) {
        std::memset(buffer, 0, size);
        return 0;
    }
    buffer[size - 1] = '\0';
    return 1;
}

extern "C" int32_t HostOpenFile(const char* path) {
    if (!g_installed || !g_host.open_file || path == nullptr) return 0;
    return g_host.open_file(g_host.context, path) == 1 ? 1 : 0;
}
