// DesktopActions.cpp - the modes of "Extract Here", "Extract to a folder" and "Compress to
// ZIP": their operands, the folders and archive names they choose, their errors.
#include "DesktopActions.h"

#include "ActionRunner.h"
#include "ExtractPlace.h"
#include "HostServices.h"
#include "MainGuard.h"
#include "Scoped.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <cstdio>

namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;

const char* const kUsageText =
    "usage: arcwell --extract-here ARCHIVE...\n"
    "       arcwell --extract-to FOLDER ARCHIVE...\n"
    "       arcwell --extract-ask ARCHIVE...\n"
    "       arcwell --compress ARCHIVE.zip FILE...\n"
    "       arcwell --compress-here FILE...\n";

// A failure goes to the error box and, for a caller in a shell, to standard error.
bool Told(const TCommandReport& report) {
    if (!report.failed) return true;
    std::fprintf(stderr, "arcwell: %s\n", report.text.toLocal8Bit().constData());
    ShowErrorBox(report.text);
    return false;
}

QStringList Absolute(const QStringList& paths) {
    QStringList absolute;
    for (const QString& path : paths) absolute.append(QFileInfo(path).absoluteFilePath());
    return absolute;
}

// A run that Cancel ended is not done either, though nothing failed.
int StatusOf(const TActionRunner& runner, const TCommandReport& report) {
    return Told(report) && !runner.Stopped() ? 0 : kFailed;
}

int ExtractEach(TActionRunner& runner, const QStringList& archives, const QString& folder) {
    if (!QDir().mkpath(folder)) {
        Told({true, QCoreApplication::translate("DesktopActions", "Cannot make the folder %1").arg(folder)});
        return kFailed;
    }
    int status = 0;
    for (const QString& archive : archives) {
        if (StatusOf(runner, runner.Extract(archive, folder)) != 0) status = kFailed;
        if (runner.Stopped()) break;
    }
    return status;
}

// The place is chosen from the archive's listing just before it is extracted, so two
// archives with the same top folder land in two folders.
int ExtractHere(TActionRunner& runner, const QStringList& archives) {
    int status = 0;
    for (const QString& archive : archives) {
        QStringList entries;
        QString reason;
        if (!runner.Entries(archive, entries, reason)) {
            Told({true, QCoreApplication::translate("DesktopActions", "Cannot extract %1: %2").arg(archive, reason)});
            status = kFailed;
            continue;
        }
        const TExtractPlace place = ExtractHerePlace(archive, entries);
        if (place.makeFolder && !QDir().mkdir(place.destination)) {
            Told({true, QCoreApplication::translate("DesktopActions", "Cannot make the folder %1").arg(place.destination)});
            status = kFailed;
            continue;
        }
        if (StatusOf(runner, runner.Extract(archive, place.destination)) != 0) status = kFailed;
        if (runner.Stopped()) break;
    }
    return status;
}

int ExtractAsked(TActionRunner& runner, const QStringList& archives) {
    const QString folder = QFileDialog::getExistingDirectory(nullptr, QCoreApplication::translate("DesktopActions", "Extract to"),
                                                             QFileInfo(archives.front()).absolutePath());
    if (folder.isEmpty()) return kFailed;
    return ExtractEach(runner, archives, folder);
}

int Compress(TActionRunner& runner, const QString& archive, const QStringList& files) {
    return StatusOf(runner, runner.Compress(archive, files));
}

// One file or folder names the archive ("notes.txt" gives "notes.zip"); several give it their
// folder's name. An archive that is there is never added to: the name takes " (2)" and on.
int CompressHere(TActionRunner& runner, const QStringList& files) {
    const QFileInfo first(files.front());
    const QString folder = first.absolutePath();
    QString name = files.size() == 1 ? (first.isDir() ? first.fileName() : first.completeBaseName())
                                     : QFileInfo(folder).fileName();
    if (name.isEmpty()) name = "archive";
    return Compress(runner, QDir(folder).filePath(UnusedName(folder, name, ".zip")), files);
}

}  // namespace

std::optional<int> RunDesktopAction(const QStringList& arguments) {
    const QString mode = arguments.value(1);
    const QStringList operands = Absolute(arguments.mid(2));
    const qsizetype least = mode == "--extract-to" || mode == "--compress" ? 2 : 1;
    if (mode != "--extract-here" && mode != "--extract-to" && mode != "--extract-ask" && mode != "--compress" &&
        mode != "--compress-here")
        return std::nullopt;
    if (operands.size() < least) {
        std::fputs(kUsageText, stderr);
        return kUsage;
    }
    InstallQtHostServices();
    const TClosingStep remove([] { RemoveQtHostServices(); });
    TActionRunner runner;
    if (mode == "--extract-here") return ExtractHere(runner, operands);
    if (mode == "--extract-to") return ExtractEach(runner, operands.mid(1), operands.front());
    if (mode == "--extract-ask") return ExtractAsked(runner, operands);
    if (mode == "--compress") return Compress(runner, operands.front(), operands.mid(1));
    return CompressHere(runner, operands);
}
