// The library's questions in its language.
#ifndef XTRC_MESSAGES_H
#define XTRC_MESSAGES_H

#include <cstdint>
#include <string>

namespace xtrc {

// The answers of the overwrite question, in the order of its buttons.
enum OverwriteAnswer : std::int32_t { kYes = 0, kNo = 1, kYesToAll = 2, kNoToAll = 3 };

// Asks whether the file at path (as the entry names it) is to be replaced, in language;
// answers kNo without asking for language none or when no host service is installed.
OverwriteAnswer AskOverwrite(std::int32_t language, const std::string& path);

}  // namespace xtrc

#endif
