// ExtractPlace.h - where "Extract Here" puts an archive: as its one top folder when every
// entry lies in it, else in a new folder named after the archive; never onto a file or
// folder that is already there.
#ifndef ARCWELL_EXTRACTPLACE_H
#define ARCWELL_EXTRACTPLACE_H

#include <QString>
#include <QStringList>

// The one top folder that every entry path lies in ("docs" for "docs/", "docs/a.txt"), or ""
// when the entries have several tops, a file at the top, or none at all.
QString SharedTopFolder(const QStringList& entries);

// "name" + suffix, or "name (2)" + suffix, "name (3)" + suffix, ...: the first that names
// nothing in folder.
QString UnusedName(const QString& folder, const QString& name, const QString& suffix = {});

// The folder to extract into for an archive at archive holding entries: archive's own folder
// when the shared top folder is not there yet, else a new folder beside the archive named
// after it without ".zip" (made by the caller).
struct TExtractPlace {
    QString destination;  // the folder handed to the extraction
    bool makeFolder = false;  // destination is new and must be made first
};
TExtractPlace ExtractHerePlace(const QString& archive, const QStringList& entries);

#endif
