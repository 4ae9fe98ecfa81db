// Words.cpp - the table of arcwell-cli's own failure texts in French, English and German.
#include "Words.h"

#include "Language.h"

namespace {

struct Words {
    std::string_view french, english, german;
};

constexpr Words kWords[] = {
    {"op\xC3\xA9rande manquant", "missing operand", "Operand fehlt"},
    {"trop d'op\xC3\xA9randes", "too many operands", "zu viele Operanden"},
    {"commande inconnue", "unknown command", "unbekannter Befehl"},
    {"aucune commande donn\xC3\xA9" "e", "no command given", "kein Befehl angegeben"},
    {"aucune entr\xC3\xA9" "e de ce nom", "no such entry", "kein solcher Eintrag"},
    {"aucun mot de passe donn\xC3\xA9", "no password given", "kein Passwort angegeben"},
    {"tous les fichiers sont exclus", "every file is excluded", "jede Datei ist ausgeschlossen"},
    {"impossible d'entrer dans le dossier", "cannot enter the folder", "der Ordner kann nicht betreten werden"},
    {"la destination est vide", "the destination is empty", "das Ziel ist leer"},
    {"il existe (-o pour le remplacer)", "it exists (use -o to replace it)", "sie ist vorhanden (-o ersetzt sie)"},
    {"impossible d'\xC3\xA9" "crire la liste", "cannot write the listing", "die Liste kann nicht geschrieben werden"},
    {"impossible d'\xC3\xA9" "crire sur la sortie standard", "cannot write to standard output", "die Standardausgabe kann nicht geschrieben werden"},
    {"impossible de lire les donn\xC3\xA9" "es des entr\xC3\xA9" "es", "cannot read the entries' facts", "die Angaben der Eintr\xC3\xA4ge k\xC3\xB6nnen nicht gelesen werden"},
};

}  // namespace

std::string_view InLanguage(std::string_view english) {
    const TLanguageOptions language = StartLanguage();
    if (language != lgFrench && language != lgGerman) return english;
    for (const Words& words : kWords) {
        if (words.english == english) return language == lgFrench ? words.french : words.german;
    }
    return english;
}
