// RecentArchives.cpp - the recent archives, in the settings.
#include "RecentArchives.h"

#include "AppSettings.h"

namespace {

constexpr auto kKey = "RecentArchives/Files";

void Store(QStringList paths) {
    if (paths.size() > kRecentArchivesKept) paths.resize(kRecentArchivesKept);
    OpenSettings()->setValue(kKey, paths);
}

}  // namespace

QStringList RecentArchives() {
    QStringList paths = OpenSettings()->value(kKey).toStringList();
    if (paths.size() > kRecentArchivesKept) paths.resize(kRecentArchivesKept);
    return paths;
}

void AddRecentArchive(const QString& path) {
    QStringList paths = RecentArchives();
    paths.removeAll(path);
    paths.prepend(path);
    Store(paths);
}

void RemoveRecentArchive(const QString& path) {
    QStringList paths = RecentArchives();
    paths.removeAll(path);
    Store(paths);
}
