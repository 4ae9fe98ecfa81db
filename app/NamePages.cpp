// NamePages.cpp - the pages chosen for archives' names, in the settings' NameEncodings array,
// the newest choice first.
#include "NamePages.h"

#include "AppSettings.h"

#include <QFileInfo>
#include <QList>
#include <QString>

namespace {

constexpr auto kArray = "NameEncodings";

struct TNamePage {
    QString archive;
    QString page;
};

// One archive opened by two relative paths, or by its path and a relative one, is one key.
QString Key(const std::string& archive) { return QFileInfo(QString::fromStdString(archive)).absoluteFilePath(); }

QList<TNamePage> Stored(QSettings& settings) {
    QList<TNamePage> pages;
    const int count = settings.beginReadArray(kArray);
    for (int i = 0; i < count && pages.size() < kNamePagesKept; ++i) {
        settings.setArrayIndex(i);
        const TNamePage kept{settings.value("archive").toString(), settings.value("page").toString()};
        if (!kept.archive.isEmpty() && !kept.page.isEmpty()) pages.append(kept);
    }
    settings.endArray();
    return pages;
}

// The array is written whole, so entries past a shorter list do not linger.
void Store(QSettings& settings, const QList<TNamePage>& pages) {
    settings.remove(kArray);
    settings.beginWriteArray(kArray, static_cast<int>(pages.size()));
    for (int i = 0; i < pages.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue("archive", pages[i].archive);
        settings.setValue("page", pages[i].page);
    }
    settings.endArray();
}

}  // namespace

std::string NamePageOf(const std::string& archive) {
    const QString key = Key(archive);
    for (const TNamePage& kept : Stored(*OpenSettings()))
        if (kept.archive == key) return kept.page.toStdString();
    return "auto";
}

void KeepNamePage(const std::string& archive, const std::string& page) {
    const QString key = Key(archive);
    const std::unique_ptr<QSettings> settings = OpenSettings();
    QList<TNamePage> pages = Stored(*settings);
    pages.removeIf([&](const TNamePage& kept) { return kept.archive == key; });
    if (page != "auto") pages.prepend({key, QString::fromStdString(page)});
    if (pages.size() > kNamePagesKept) pages.resize(kNamePagesKept);
    Store(*settings, pages);
}
