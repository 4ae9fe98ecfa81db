// Words.cpp - the table of arcwell-cli's own texts in French, English and German: its failures,
// its summaries and its usage's help.
#include "Words.h"

#include "Language.h"

#include <cstddef>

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
    {"-P ne peut pas lire les mots de passe sur l'entr\xC3\xA9" "e standard qui contient l'archive",
     "-P cannot read passwords from the standard input that holds the archive",
     "-P kann keine Passw\xC3\xB6rter aus der Standardeingabe lesen, die das Archiv enth\xC3\xA4lt"},
    {"-o et -n s'excluent",
     "-o and -n exclude each other",
     "-o und -n schlie\xC3\x9F" "en einander aus"},
    {"page de code inconnue %1",
     "unknown code page %1",
     "unbekannte Codepage %1"},
    {"l'option %1 demande une valeur",
     "option %1 needs a value",
     "die Option %1 braucht einen Wert"},
    {"l'option %1 ne prend pas de valeur",
     "option %1 takes no value",
     "die Option %1 nimmt keinen Wert"},
    {"option inconnue %1",
     "unknown option %1",
     "unbekannte Option %1"},
    {"-s ne peut pas \xC3\xA9" "crire sur la sortie standard : une archive d\xC3\xA9" "coup\xC3\xA9" "e fait plusieurs fichiers",
     "-s cannot write to standard output: a split set is several files",
     "-s kann nicht in die Standardausgabe schreiben: ein geteiltes Archiv sind mehrere Dateien"},
    {"-s prend une taille de volume d'au moins 64k, comme 100m ou 4g",
     "-s takes a volume size of at least 64k, such as 100m or 4g",
     "-s nimmt eine Teilgr\xC3\xB6\xC3\x9F" "e von mindestens 64k, etwa 100m oder 4g"},
    {"-Z demande -P",
     "-Z needs -P",
     "-Z braucht -P"},
    {"-x sans -p prend les fichiers d'un seul dossier",
     "-x without -p takes files of one folder",
     "-x ohne -p nimmt Dateien eines einzigen Ordners"},
    {"impossible de cr\xC3\xA9" "er un dossier priv\xC3\xA9",
     "cannot make a private folder",
     "ein privater Ordner kann nicht angelegt werden"},
    {"impossible d'\xC3\xA9" "crire l'archive sur la sortie standard",
     "cannot write the archive to standard output",
     "das Archiv kann nicht in die Standardausgabe geschrieben werden"},
    {"%1 gard\xC3\xA9",
     "kept %1",
     "%1 behalten"},
    {"avertissement : %1",
     "warning: %1",
     "Warnung: %1"},
    {"l'archive est saine",
     "the archive is sound",
     "das Archiv ist fehlerfrei"},
    {"%1 entr\xC3\xA9" "es r\xC3\xA9" "cup\xC3\xA9r\xC3\xA9" "es, %2 abandonn\xC3\xA9" "es",
     "recovered %1 entries, dropped %2",
     "%1 Eintr\xC3\xA4ge wiederhergestellt, %2 verworfen"},
    {"%1 entr\xC3\xA9" "es r\xC3\xA9" "cup\xC3\xA9r\xC3\xA9" "es, %2 abandonn\xC3\xA9" "es, dont %3 endommag\xC3\xA9" "es",
     "recovered %1 entries, dropped %2, %3 of them damaged",
     "%1 Eintr\xC3\xA4ge wiederhergestellt, %2 verworfen, davon %3 besch\xC3\xA4" "digt"},
    {"%1 : %2 entr\xC3\xA9" "es correctes",
     "%1: %2 entries OK",
     "%1: %2 Eintr\xC3\xA4ge in Ordnung"},
    {"  list ARCHIVE     affiche le chemin de chaque entr\xC3\xA9" "e, une par ligne, dans l'ordre de l'archive\n"
     "  list -l ARCHIVE  affiche la ligne de liste de chaque entr\xC3\xA9" "e : nom, taille, taux, date,\n"
     "                   heure, r\xC3\xA9pertoire\n"
     "  list -v ARCHIVE  affiche le chemin, la taille, la taille compress\xC3\xA9" "e, la m\xC3\xA9thode, le CRC-32\n"
     "                   et le chiffrement de chaque entr\xC3\xA9" "e, puis le commentaire de l'archive\n",
     "  list ARCHIVE     print the path of every entry, one per line, in the archive's order\n"
     "  list -l ARCHIVE  print each entry's listing row: name, size, rate, date, time, directory\n"
     "  list -v ARCHIVE  print each entry's path, size, compressed size, method, CRC-32 and\n"
     "                   encryption, then the archive comment\n",
     "  list ARCHIVE     gibt den Pfad jedes Eintrags aus, einen je Zeile, in der Reihenfolge des\n"
     "                   Archivs\n"
     "  list -l ARCHIVE  gibt die Listenzeile jedes Eintrags aus: Name, Gr\xC3\xB6\xC3\x9F" "e, Rate, Datum, Zeit,\n"
     "                   Verzeichnis\n"
     "  list -v ARCHIVE  gibt Pfad, Gr\xC3\xB6\xC3\x9F" "e, gepackte Gr\xC3\xB6\xC3\x9F" "e, Methode, CRC-32 und Verschl\xC3\xBCsselung\n"
     "                   jedes Eintrags aus, dann den Kommentar des Archivs\n"},
    {"  extract          extrait les entr\xC3\xA9" "es nomm\xC3\xA9" "es (le chemin d'un dossier prend tout ce qu'il\n"
     "                   contient ; aucune : chaque entr\xC3\xA9" "e) dans DEST avec leurs chemins ; -j met\n"
     "                   chaque fichier directement dans DEST ; -o remplace les fichiers existants ;\n"
     "                   sinon ils sont gard\xC3\xA9s, chacun nomm\xC3\xA9 sur la sortie d'erreur, et le statut\n"
     "                   est 1, sauf si -n les garde sans rien dire ; -p \xC3\xA9" "crit les donn\xC3\xA9" "es des\n"
     "                   entr\xC3\xA9" "es sur la sortie standard (pas de DEST)\n",
     "  extract          extract the named entries (a folder's path takes all under it; none:\n"
     "                   every entry) into DEST with their paths; -j puts every file directly\n"
     "                   in DEST; -o replaces existing files; else they are kept, each named on\n"
     "                   standard error, and the status is 1, unless -n keeps them quietly;\n"
     "                   -p writes the entries' data to standard output (no DEST)\n",
     "  extract          entpackt die genannten Eintr\xC3\xA4ge (der Pfad eines Ordners nimmt alles darin;\n"
     "                   keiner: jeden Eintrag) mit ihren Pfaden nach DEST; -j legt jede Datei\n"
     "                   direkt in DEST ab; -o ersetzt vorhandene Dateien; sonst bleiben sie, jede\n"
     "                   in der Standardfehlerausgabe genannt, und der Status ist 1, au\xC3\x9F" "er -n\n"
     "                   beh\xC3\xA4lt sie stillschweigend; -p schreibt die Daten der Eintr\xC3\xA4ge in die\n"
     "                   Standardausgabe (kein DEST)\n"},
    {"  test             v\xC3\xA9rifie que les entr\xC3\xA9" "es nomm\xC3\xA9" "es (aucune : chaque entr\xC3\xA9" "e) se d\xC3\xA9" "codent\n"
     "                   en leur CRC\n",
     "  test             check that the named entries (none: every entry) decode to their CRC\n",
     "  test             pr\xC3\xBC" "ft, dass die genannten Eintr\xC3\xA4ge (keiner: jeder Eintrag) zu ihrer CRC\n"
     "                   entpackt werden\n"},
    {"  add ARCHIVE FILE...  ajoute des fichiers (un joker dans le dernier \xC3\xA9l\xC3\xA9ment ajoute ce qu'il\n"
     "                   d\xC3\xA9signe), en cr\xC3\xA9" "ant l'archive s'il n'y en a pas ; -r descend dans les\n"
     "                   dossiers, -p enregistre les chemins, -u ne remplace les entr\xC3\xA9" "es que par\n"
     "                   des fichiers plus r\xC3\xA9" "cents, -P chiffre avec un mot de passe (AES-256 ;\n"
     "                   avec -Z le faible ZipCrypto que lisent les vieux outils), -0 stocke,\n"
     "                   -1 rapide, -9 maximal (par d\xC3\xA9" "faut : normal) ; -s TAILLE \xC3\xA9" "crit l'archive\n"
     "                   d\xC3\xA9" "coup\xC3\xA9" "e en NOM.z01, ..., NOM.zip, volumes d'au plus TAILLE (un nombre\n"
     "                   de k, m ou g : 64k, 100m, 4g ; sans unit\xC3\xA9, m) ;\n"
     "                   ARCHIVE - \xC3\xA9" "crit l'archive sur la sortie standard (pas avec -s)\n",
     "  add ARCHIVE FILE...  add files (a wildcard in the last component adds its matches),\n"
     "                   creating the archive when there is none; -r recurse into folders,\n"
     "                   -p store paths, -u replace entries only with newer files, -P encrypt\n"
     "                   with a password (AES-256; with -Z the weak ZipCrypto old tools read),\n"
     "                   -0 store, -1 fast, -9 best (default: normal); -s SIZE writes the\n"
     "                   archive as a split set NAME.z01, ..., NAME.zip of volumes of at most\n"
     "                   SIZE (a number of k, m or g: 64k, 100m, 4g; without one, m);\n"
     "                   ARCHIVE - writes the archive to standard output (not with -s)\n",
     "  add ARCHIVE FILE...  f\xC3\xBCgt Dateien hinzu (ein Platzhalter im letzten Teil f\xC3\xBCgt seine Treffer\n"
     "                   hinzu) und legt das Archiv an, wenn es keines gibt; -r steigt in Ordner\n"
     "                   hinab, -p speichert Pfade, -u ersetzt Eintr\xC3\xA4ge nur durch neuere Dateien,\n"
     "                   -P verschl\xC3\xBCsselt mit einem Passwort (AES-256; mit -Z das schwache\n"
     "                   ZipCrypto, das alte Programme lesen), -0 speichern, -1 schnell, -9 beste\n"
     "                   (Vorgabe: normal); -s GR\xC3\x96SSE schreibt das Archiv geteilt als NAME.z01,\n"
     "                   ..., NAME.zip in Teilen von h\xC3\xB6" "chstens GR\xC3\x96SSE (eine Zahl von k, m oder g:\n"
     "                   64k, 100m, 4g; ohne Einheit m);\n"
     "                   ARCHIVE - schreibt das Archiv in die Standardausgabe (nicht mit -s)\n"},
    {"  delete ARCHIVE NAME...  supprime des entr\xC3\xA9" "es ; le nom d'un dossier supprime tout ce qu'il\n"
     "                   contient\n",
     "  delete ARCHIVE NAME...  delete entries; a folder's name deletes everything under it\n",
     "  delete ARCHIVE NAME...  l\xC3\xB6scht Eintr\xC3\xA4ge; der Name eines Ordners l\xC3\xB6scht alles darin\n"},
    {"  fix ARCHIVE      reconstruit le r\xC3\xA9pertoire d'une archive endommag\xC3\xA9" "e \xC3\xA0 partir de ses entr\xC3\xA9" "es\n",
     "  fix ARCHIVE      rebuild a damaged archive's directory from its entries\n",
     "  fix ARCHIVE      baut das Verzeichnis eines besch\xC3\xA4" "digten Archivs aus seinen Eintr\xC3\xA4gen neu auf\n"},
    {"                   -O CODEPAGE lit dans cette page de code les noms sans marque UTF-8\n"
     "                   (CP437, CP850, CP866, CP932, CP936, CP949, CP950, CP1250 \xC3\xA0 CP1258,\n"
     "                   KOI8-R, ISO-8859-N, UTF-8, ...) ; -O auto (par d\xC3\xA9" "faut) la devine\n",
     "                   -O CODEPAGE reads the names that carry no UTF-8 mark in that code page\n"
     "                   (CP437, CP850, CP866, CP932, CP936, CP949, CP950, CP1250 to CP1258,\n"
     "                   KOI8-R, ISO-8859-N, UTF-8, ...); -O auto (the default) guesses it\n",
     "                   -O CODEPAGE liest die Namen ohne UTF-8-Kennzeichen in dieser Codepage\n"
     "                   (CP437, CP850, CP866, CP932, CP936, CP949, CP950, CP1250 bis CP1258,\n"
     "                   KOI8-R, ISO-8859-N, UTF-8, ...); -O auto (die Vorgabe) err\xC3\xA4t sie\n"},
    {"                   -P lit les mots de passe sur l'entr\xC3\xA9" "e standard, un par ligne, quand ce\n"
     "                   n'est pas un terminal ; sur un terminal ils y sont demand\xC3\xA9s, sans \xC3\xA9" "cho ;\n"
     "                   un mot de passe n'est jamais pris sur la ligne de commande\n",
     "                   -P reads passwords from standard input, a line each, when it is no\n"
     "                   terminal; on a terminal they are asked there, echo off; a password is\n"
     "                   never taken from the command line\n",
     "                   -P liest Passw\xC3\xB6rter aus der Standardeingabe, eines je Zeile, wenn sie\n"
     "                   kein Terminal ist; an einem Terminal werden sie dort ohne Echo erfragt;\n"
     "                   ein Passwort wird nie von der Befehlszeile genommen\n"},
    {"                   ARCHIVE - lit l'archive sur l'entr\xC3\xA9" "e standard (list, test, extract) ;\n"
     "                   -x MOTIF laisse de c\xC3\xB4t\xC3\xA9 les entr\xC3\xA9" "es (ou les fichiers, pour add) dont le\n"
     "                   chemin lui correspond : *, ? et [...], * aussi \xC3\xA0 travers les dossiers,\n"
     "                   sans tenir compte de la casse\n",
     "                   ARCHIVE - reads the archive from standard input (list, test, extract);\n"
     "                   -x PATTERN leaves out the entries (or files, for add) whose path\n"
     "                   matches it: *, ? and [...], * also across folders, case ignored\n",
     "                   ARCHIVE - liest das Archiv aus der Standardeingabe (list, test, extract);\n"
     "                   -x MUSTER l\xC3\xA4sst die Eintr\xC3\xA4ge (oder Dateien, bei add) aus, deren Pfad\n"
     "                   darauf passt: *, ? und [...], * auch \xC3\xBC" "ber Ordner hinweg, ohne R\xC3\xBC" "cksicht\n"
     "                   auf Gro\xC3\x9F- und Kleinschreibung\n"},
    {"Les octets de contr\xC3\xB4le des noms sont montr\xC3\xA9s \xC3\xA9" "chapp\xC3\xA9s : \\n, \\t, \\r, et \\xHH pour les autres.\n",
     "Control bytes in names are shown escaped: \\n, \\t, \\r, and \\xHH for the others.\n",
     "Steuerbytes in Namen werden maskiert gezeigt: \\n, \\t, \\r und \\xHH f\xC3\xBCr die \xC3\xBC" "brigen.\n"},
    {"Statut de sortie : 0 fait, 1 un \xC3\xA9" "chec (ou un fichier qu'extract a gard\xC3\xA9), 2 mauvais usage,\n"
     "128 + N quand le signal N a arr\xC3\xAAt\xC3\xA9 la commande.\n",
     "Exit status: 0 done, 1 a failure (or a file extract kept), 2 wrong usage, 128 + N when\n"
     "signal N stopped the command.\n",
     "Exit-Status: 0 erledigt, 1 ein Fehler (oder eine Datei, die extract behielt), 2 falscher\n"
     "Aufruf, 128 + N, wenn das Signal N den Befehl anhielt.\n"},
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

std::string InLanguage(std::string_view english, std::initializer_list<std::string_view> values) {
    const std::string_view words = InLanguage(english);
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const char next = i + 1 < words.size() ? words[i + 1] : '\0';
        if (words[i] == '%' && next >= '1' && next < '1' + static_cast<int>(values.size())) {
            text += values.begin()[next - '1'];
            ++i;
        } else {
            text += words[i];
        }
    }
    return text;
}
