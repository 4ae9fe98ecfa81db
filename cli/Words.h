// Words.h - arcwell-cli's own failure texts in the user's language.
#ifndef ARCWELL_CLI_WORDS_H
#define ARCWELL_CLI_WORDS_H

#include <string_view>

// The French or German of one of arcwell-cli's own English failure texts, in the components'
// start language; the text as it is for English, or for a text the table does not hold (the
// libraries' texts come already in the language).
std::string_view InLanguage(std::string_view english);

#endif
