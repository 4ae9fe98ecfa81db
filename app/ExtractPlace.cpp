// ExtractPlace.cpp - choosing the folder that "Extract Here" fills.
#include "ExtractPlace.h"

#include <QDir>
#include <QFileInfo>

// A top of "." or ".." is no folder the archive would make, so it shares nothing.
QString SharedTopFolder(const QStringList& entries) {
    QString top;
    for (const QString& entry : entries) {
        const qsizetype slash = entry.indexOf('/');
        if (slash <= 0) return {};
        const QString first = entry.left(slash);
        if (first == "." || first == "..") return {};
        if (top.isEmpty()) top = first;
        else if (first != top) return {};
    }
    return top;
}

// A dangling link names something too: it is not written through.
QString UnusedName(const QString& folder, const QString& name, const QString& suffix) {
    const QDir dir(folder);
    QString candidate = name + suffix;
    for (int n = 2; QFileInfo::exists(dir.filePath(candidate)) || QFileInfo(dir.filePath(candidate)).isSymLink(); ++n)
        candidate = QString("%1 (%2)%3").arg(name).arg(n).arg(suffix);
    return candidate;
}

// An archive named only ".zip" still gets a folder with a name.
TExtractPlace ExtractHerePlace(const QString& archive, const QStringList& entries) {
    const QFileInfo info(archive);
    const QString folder = info.absolutePath();
    const QString top = SharedTopFolder(entries);
    if (!top.isEmpty() && UnusedName(folder, top) == top) return {folder, false};
    QString base = info.fileName();
    if (base.endsWith(".zip", Qt::CaseInsensitive)) base.chop(4);
    if (base.isEmpty()) base = "archive";
    return {QDir(folder).filePath(UnusedName(folder, base)), true};
}
