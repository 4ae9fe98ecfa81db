// Language.cpp - the locale's language and the components' start language.
#include "Language.h"

#include <atomic>
#include <cstdlib>
#include <string_view>

namespace {

std::atomic<TLanguageOptions> g_start{lgEnglish};

}  // namespace

// The same order as the C library's message catalogue: LC_ALL overrides LC_MESSAGES, which
// overrides LANG; an empty variable counts as unset.
TLanguageOptions LocaleLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        const std::string_view locale(value);
        if (locale.starts_with("de")) return lgGerman;
        if (locale.starts_with("fr")) return lgFrench;
        return lgEnglish;
    }
    return lgEnglish;
}

TLanguageOptions StartLanguage() { return g_start.load(std::memory_order_relaxed); }

void SetStartLanguage(TLanguageOptions value) { g_start.store(value, std::memory_order_relaxed); }

TLanguageOptions FollowLocaleLanguage() {
    const TLanguageOptions language = LocaleLanguage();
    SetStartLanguage(language);
    return language;
}
