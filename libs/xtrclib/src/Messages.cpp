// The overwrite question in French, English and German.
#include "Messages.h"

#include "arcwell/platform.h"
#include "xtrclib.h"

namespace xtrc {

namespace {

struct Question {
    const char* caption;
    const char* before;  // the text before the file's path
    const char* after;   // and after it
    const char* buttons[4];
};

const Question kQuestions[] = {
    {"Confirmation", "Le fichier \xC2\xAB ", " \xC2\xBB existe d\xC3\xA9j\xC3\xA0. Le remplacer ?",
     {"Oui", "Non", "Oui pour tout", "Non pour tout"}},
    {"Confirm", "The file \"", "\" already exists. Replace it?",
     {"Yes", "No", "Yes to all", "No to all"}},
    {"Best\xC3\xA4tigen", "Die Datei \xE2\x80\x9E", "\xE2\x80\x9C ist schon vorhanden. Ersetzen?",
     {"Ja", "Nein", "Ja, alle", "Nein, keine"}},
};

}  // namespace

OverwriteAnswer AskOverwrite(std::int32_t language, const std::string& path) {
    if (language < XTRC_LANG_FRENCH || language > XTRC_LANG_GERMAN) return kNo;
    const Question& q = kQuestions[language];
    const std::string text = q.before + path + q.after;
    return static_cast<OverwriteAnswer>(HostAsk(q.caption, text.c_str(), q.buttons, 4, kNo));
}

}  // namespace xtrc
