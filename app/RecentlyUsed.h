// RecentlyUsed.h - the desktop's list of recently used files, which file managers and file
// dialogs show: $XDG_DATA_HOME/recently-used.xbel (~/.local/share/recently-used.xbel), an XBEL
// file of the freedesktop.org desktop bookmarks.
#ifndef ARCWELL_RECENTLYUSED_H
#define ARCWELL_RECENTLYUSED_H

#include <QString>

// Records that Arcwell used the file path (a full path) now: its bookmark is added, or its
// times and Arcwell's count are brought up to date, every other bookmark and every other
// application's record staying as they are. The file is replaced whole, at once, so a reader
// never sees half of it. Answers false when it could not be written, or when the one there
// cannot be read (it is then left untouched).
bool AddToRecentlyUsed(const QString& path);

#endif
