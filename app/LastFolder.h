// LastFolder.h - the folder where the person last opened or named an archive, which the
// frame's Open dialog and an archive window's Save dialog both start in. Kept apart from the
// frame so that an archive window reaches it without knowing the frame.
#ifndef ARCWELL_LASTFOLDER_H
#define ARCWELL_LASTFOLDER_H

#include <QString>

// The home folder until a folder is set.
QString LastFolder();
void SetLastFolder(const QString& folder);

#endif
