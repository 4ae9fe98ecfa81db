// LastFolder.cpp - the last folder of each file dialog, in the settings.
#include "LastFolder.h"

#include "AppSettings.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString Key(TFolderDialog dialog) {
    switch (dialog) {
    case TFolderDialog::Open: return "LastFolders/Open";
    case TFolderDialog::Add: return "LastFolders/Add";
    case TFolderDialog::UnZipTo: return "LastFolders/UnZipTo";
    }
    return {};
}

}  // namespace

// A folder removed since it was stored would leave the dialog in an arbitrary place.
QString LastFolder(TFolderDialog dialog, const QString& fallback) {
    const QString folder = OpenSettings()->value(Key(dialog)).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : fallback;
}

void SetLastFolder(TFolderDialog dialog, const QString& folder) {
    if (!folder.isEmpty()) OpenSettings()->setValue(Key(dialog), folder);
}

QString LastFolder() { return LastFolder(TFolderDialog::Open, QDir::homePath()); }

void SetLastFolder(const QString& folder) { SetLastFolder(TFolderDialog::Open, folder); }
