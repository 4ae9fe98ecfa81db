// Guessing the code page an archive's names were written in, when they do not say.
#ifndef XTRC_PAGE_GUESS_H
#define XTRC_PAGE_GUESS_H

#include "CodePage.h"

#include <span>
#include <string>
#include <string_view>

namespace xtrc {

// The page that the names of one archive (their stored bytes, each holding a byte above
// 0x7F) most likely were written in; one page for all of them:
//   UTF-8 when every name is well-formed UTF-8;
//   else the page in which the names read best as words: each page that reads them is scored
//   by what its characters are (letters of one script score, box drawings, symbols and
//   control characters cost, so do a capital after a small letter and a change of script
//   within a word), with a bonus for the page uchardet finds, for a DOS page when the names
//   come from a DOS or Windows host (dos_host: their archivers wrote the console's page;
//   uchardet, which knows no DOS page of the Latin script, is not heard there for Latin
//   pages), for CP437, the page most archives hold, and, to break ties, for the DOS page
//   of the locale's language (locale as in LANG, e.g. "ru_RU.UTF-8"). A name the page
//   cannot read costs it twice what a letter gives, for each byte above 0x7F of the name.
const CodePage& GuessCodePage(std::span<const std::string_view> names, bool dos_host, std::string_view locale);

// The locale the guess breaks ties by: LC_ALL, LC_CTYPE or LANG, the first that is set.
std::string_view GuessLocale();

}  // namespace xtrc

#endif
