// Translations.cpp - loading Arcwell's and Qt's translations at start.
#include "Translations.h"

#include "Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

QStringList TranslationFolders() {
    const QString program = QCoreApplication::applicationDirPath();
    return {program + "/translations", QDir(program).filePath("../share/arcwell/translations")};
}

// The translators live as long as the application, which keeps them installed.
QString LoadTranslations(const QStringList& folders) {
    QString code;
    switch (LocaleLanguage()) {
    case lgGerman: code = "de"; break;
    case lgFrench: code = "fr"; break;
    default: return {};
    }
    auto* qt = new QTranslator(QCoreApplication::instance());
    if (qt->load("qtbase_" + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt);
    } else {
        delete qt;
    }
    auto* own = new QTranslator(QCoreApplication::instance());
    for (const QString& folder : folders) {
        if (own->load("arcwell_" + code, folder)) {
            QCoreApplication::installTranslator(own);
            return code;
        }
    }
    delete own;
    return {};
}
