// Words.h - arcwell-cli's own texts in the user's language: its failures, its summaries and
// its usage. What scripts read (the listings, list -v's heading and columns, "comment:", the
// usage's synopsis lines, --version) stays as it is in every language.
#ifndef ARCWELL_CLI_WORDS_H
#define ARCWELL_CLI_WORDS_H

#include <initializer_list>
#include <string>
#include <string_view>

// The French or German of one of arcwell-cli's own English texts, in the components' start
// language; the text as it is for English, or for a text the table does not hold (the
// libraries' texts come already in the language).
std::string_view InLanguage(std::string_view english);

// InLanguage(english) with each %1, %2, ... replaced by the value of its rank, so that each
// language puts the values where its words want them.
std::string InLanguage(std::string_view english, std::initializer_list<std::string_view> values);

#endif
