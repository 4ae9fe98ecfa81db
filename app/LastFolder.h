// LastFolder.h - the folder each of the application's file dialogs last showed, kept in the
// settings so that the next run starts there too. Kept apart from the frame so that an archive
// window and the Add form reach it without knowing the frame.
#ifndef ARCWELL_LASTFOLDER_H
#define ARCWELL_LASTFOLDER_H

#include <QString>

// The dialogs that remember their folder: Open (which the Save dialog of a new archive shares:
// where the person last opened or named an archive), Add (files and folders to add), UnZip To.
enum class TFolderDialog { Open, Add, UnZipTo };

// The folder dialog last showed, or fallback when it has none yet or that folder is gone.
QString LastFolder(TFolderDialog dialog, const QString& fallback);
void SetLastFolder(TFolderDialog dialog, const QString& folder);

// The Open dialog's folder; the home folder until one is set.
QString LastFolder();
void SetLastFolder(const QString& folder);

#endif
