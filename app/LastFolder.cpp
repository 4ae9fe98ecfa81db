// LastFolder.cpp - the last folder of the Open and Save dialogs, one for the application.
#include "LastFolder.h"

#include <QDir>

namespace {

QString& Folder() {
    static QString folder;
    return folder;
}

}  // namespace

QString LastFolder() { return Folder().isEmpty() ? QDir::homePath() : Folder(); }

void SetLastFolder(const QString& folder) { Folder() = folder; }
