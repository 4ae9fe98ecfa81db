// Translations.h - the windows' texts in the user's language: Arcwell's own translation and
// Qt's, for its dialogs.
#ifndef ARCWELL_TRANSLATIONS_H
#define ARCWELL_TRANSLATIONS_H

#include <QString>
#include <QStringList>

// The folders where Arcwell's translations are looked for: beside the program (a build tree)
// and in the install tree's share/arcwell/translations.
QStringList TranslationFolders();

// Installs in the application, for the locale's language (LocaleLanguage: German or French),
// arcwell_XX.qm from the first of folders that holds it and Qt's own qtbase_XX.qm. English
// needs neither. Answers the language code loaded ("de", "fr"), or "" when Arcwell's own
// translation was not loaded (English, or no file found).
QString LoadTranslations(const QStringList& folders);

#endif
