// CommandReport.h - what an archive command did, in the words the frame's status line and the
// error box give a person: how many files, and where, or why not.
#ifndef ARCWELL_COMMANDREPORT_H
#define ARCWELL_COMMANDREPORT_H

#include <QString>
#include <QStringList>

#include <cstdint>

// What the events of one command told: files done, and the entries that failed with the
// library's reason for each.
struct TCommandTally {
    int done = 0;
    QStringList failedPaths;
    QStringList reasons;
    // A repair rebuilt the directory; the entries it recovered.
    bool rebuilt = false;
    std::int32_t recovered = 0;

    void Fail(const QString& path, const QString& reason);
};

// A command's outcome: the status line's text on success, or the error box's text.
struct TCommandReport {
    bool failed = false;
    QString text;
};

// "3 files", "1 file".
QString CountOf(int count, const QString& singular);

// An extraction into folder: Extract's result and the tally.
TCommandReport ExtractReport(std::int32_t result, const TCommandTally& tally, int names, const QString& folder);
// An add to archive: Add's result, the tally, whether Cancel stopped it.
TCommandReport AddReport(std::int32_t result, const TCommandTally& tally, int names, bool stopped,
                         const QString& archive);
// A delete from archive: Delete's result and the number of names asked for.
TCommandReport DeleteReport(std::int32_t result, const TCommandTally& tally, int names, const QString& archive);
// A repair of archive: Repair's result and the tally.
TCommandReport RepairReport(std::int32_t result, const TCommandTally& tally, const QString& archive);

#endif
