// RecentArchives.h - the archives the person opened last, most recent first, which the File
// menu lists; kept in the settings, so that they outlive the run.
#ifndef ARCWELL_RECENTARCHIVES_H
#define ARCWELL_RECENTARCHIVES_H

#include <QStringList>

// How many the list keeps.
constexpr int kRecentArchivesKept = 8;

// The full paths, most recent first, at most kRecentArchivesKept.
QStringList RecentArchives();

// Puts path (a full path) first, once: an archive opened again moves up; the oldest beyond
// kRecentArchivesKept drops off.
void AddRecentArchive(const QString& path);

// Takes path off the list (an archive that is no longer there).
void RemoveRecentArchive(const QString& path);

#endif
