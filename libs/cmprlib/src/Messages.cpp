// The replace question in French, English and German.
#include "Messages.h"

#include "cmprlib.h"

namespace cmpr {

namespace {

struct ReplaceTexts {
    const char* caption;
    const char* question;  // followed by the name
    const char* newer;
    const char* older;
    const char* yes;
    const char* no;
};

constexpr ReplaceTexts kTexts[] = {
    {"Remplacer", "L'archive contient d\xC3\xA9j\xC3\xA0 ", "Le fichier est plus r\xC3\xA9" "cent. Le remplacer ?",
     "Le fichier n'est pas plus r\xC3\xA9" "cent. Le remplacer ?", "Oui", "Non"},
    {"Replace", "The archive already holds ", "The file is newer. Replace it?", "The file is not newer. Replace it?",
     "Yes", "No"},
    {"Ersetzen", "Das Archiv enth\xC3\xA4lt bereits ", "Die Datei ist neuer. Ersetzen?",
     "Die Datei ist nicht neuer. Ersetzen?", "Ja", "Nein"},
};

}  // namespace

bool AskReplace(int language, const std::string& name, bool newer) {
    if (language < CMPR_LANG_FRENCH || language > CMPR_LANG_GERMAN) return false;
    const ReplaceTexts& t = kTexts[language];
    std::string text = std::string(t.question) + name + ".\n" + (newer ? t.newer : t.older);
    const char* buttons[] = {t.yes, t.no};
    return HostAsk(t.caption, text.c_str(), buttons, 2, 1) == 0;
}

}  // namespace cmpr
