// CommandReport.cpp - the texts of the commands' outcomes, from the libraries' result codes
// and the reasons their messages gave.
#include "CommandReport.h"

#include "Language.h"
#include "cmprlib.h"
#include "xtrclib.h"

#include <QCoreApplication>

namespace {
// The most failed entries named one by one in the error box.
constexpr int kNamedFailures = 10;

QString XtrcText(std::int32_t code) { return QString::fromUtf8(xtrc_error_text_in(code, StartLanguage())); }
QString CmprText(std::int32_t code) { return QString::fromUtf8(cmpr_error_text_in(code, StartLanguage())); }

// The context of the texts below in the translations.
struct CommandReport {
    Q_DECLARE_TR_FUNCTIONS(CommandReport)
};

// "2 entries failed: wrong password", then one line per entry (the first ten) with its reason.
QString FailuresText(const TCommandTally& tally) {
    QStringList distinct = tally.reasons;
    distinct.removeDuplicates();
    QString text = CommandReport::tr("%1 failed: %2")
                       .arg(CountOf(static_cast<int>(tally.failedPaths.size()), "entry"), distinct.join("; "));
    const auto shown = std::min<qsizetype>(tally.failedPaths.size(), kNamedFailures);
    text += "\n";
    for (qsizetype i = 0; i < shown; ++i) text += "\n" + tally.failedPaths[i] + ": " + tally.reasons[i];
    if (tally.failedPaths.size() > shown)
        text += "\n" + CommandReport::tr("... and %1 more").arg(tally.failedPaths.size() - shown);
    return text;
}
}  // namespace

void TCommandTally::Fail(const QString& path, const QString& reason) {
    failedPaths.append(path);
    reasons.append(reason);
}

// The words the windows count in, one and many of each, in the user's language; any other
// word is counted in English.
QString CountOf(int count, const QString& singular) {
    struct TCounted {
        const char* singular;
        const char* one;
        const char* many;
    };
    static const TCounted kCounted[] = {
        {"entry", QT_TRANSLATE_NOOP("CommandReport", "1 entry"), QT_TRANSLATE_NOOP("CommandReport", "%1 entries")},
        {"file", QT_TRANSLATE_NOOP("CommandReport", "1 file"), QT_TRANSLATE_NOOP("CommandReport", "%1 files")},
        {"folder", QT_TRANSLATE_NOOP("CommandReport", "1 folder"), QT_TRANSLATE_NOOP("CommandReport", "%1 folders")},
    };
    for (const TCounted& counted : kCounted) {
        if (singular == QLatin1String(counted.singular))
            return count == 1 ? CommandReport::tr(counted.one) : CommandReport::tr(counted.many).arg(count);
    }
    if (count == 1) return "1 " + singular;
    const QString plural = singular.endsWith('y') ? singular.chopped(1) + "ies" : singular + "s";
    return QString("%1 %2").arg(count).arg(plural);
}

// Entries that failed are named with their reasons; a failure that is the call's own (the
// destination, the archive) has no entry's reason and is told by its code.
TCommandReport ExtractReport(std::int32_t result, const TCommandTally& tally, int names, const QString& folder) {
    // The library sends the destination's failure as a reason of its own, the system's words.
    if (result == XTRC_ERR_DEST)
        return {true, CommandReport::tr("Cannot extract to %1: %2")
                          .arg(folder, tally.reasons.isEmpty() ? XtrcText(result) : tally.reasons.front())};
    if (!tally.failedPaths.isEmpty()) return {true, FailuresText(tally)};
    if (names == 0) return {false, CommandReport::tr("Nothing extracted: no entry is selected")};
    if (result == XTRC_ERR_STOPPED)
        return {false, CommandReport::tr("Stopped: %1 extracted to %2").arg(CountOf(tally.done, "file"), folder)};
    if (result != XTRC_OK) return {true, CommandReport::tr("Extraction failed: %1").arg(XtrcText(result))};
    return {false, CommandReport::tr("%1 extracted to %2").arg(CountOf(tally.done, "file"), folder)};
}

// Every file that was not added is named with its reason; a cancelled add (in one call)
// leaves the archive as it was.
TCommandReport AddReport(std::int32_t result, const TCommandTally& tally, int names, bool stopped,
                         const QString& archive) {
    const QString added = CommandReport::tr("%1 added to %2").arg(CountOf(tally.done, "file"), archive);
    if (names == 0) return {false, CommandReport::tr("Nothing added: no file was chosen")};
    if (stopped && result == CMPR_ERR_CANCELLED)
        return {false, CommandReport::tr("Cancelled: nothing added to %1").arg(archive)};
    if (result > CMPR_SKIPPED)
        return {true, CommandReport::tr("Adding to %1 failed: %2").arg(archive, CmprText(result)) +
                          (tally.done ? "\n\n" + CommandReport::tr("%1 before the failure").arg(added) : QString())};
    if (!tally.failedPaths.isEmpty()) {
        QString text = CommandReport::tr("%1 could not be added to %2:")
                           .arg(CountOf(static_cast<int>(tally.failedPaths.size()), "file"), archive) +
                       "\n";
        for (qsizetype i = 0; i < tally.failedPaths.size(); ++i)
            text += "\n" + tally.failedPaths[i] + ": " + tally.reasons[i];
        return {true, text + "\n\n" + added};
    }
    if (result < 0)
        return {true, CommandReport::tr("Some files could not be added: %1").arg(CmprText(result)) + "\n\n" + added};
    if (stopped) return {false, CommandReport::tr("Stopped: %1").arg(added)};
    if (result == CMPR_SKIPPED && tally.done == 0)
        return {false, CommandReport::tr("Nothing added: %1 already holds every file").arg(archive)};
    return {false, added};
}

TCommandReport DeleteReport(std::int32_t result, const TCommandTally& tally, int names, const QString& archive) {
    if (names == 0) return {false, CommandReport::tr("Nothing deleted: no entry is selected")};
    if (result > CMPR_SKIPPED)
        return {true, CommandReport::tr("Deleting from %1 failed: %2").arg(archive, CmprText(result))};
    if (tally.done == 0) return {false, CommandReport::tr("Nothing deleted: no entry matched")};
    return {false, CommandReport::tr("%1 deleted from %2").arg(CountOf(tally.done, "entry"), archive)};
}

// A repair that dropped entries or kept them damaged is told in the error box, each entry
// with the library's reason; a failure the library gave a reason for (a read-only archive)
// is told by it.
TCommandReport RepairReport(std::int32_t result, const TCommandTally& tally, const QString& archive) {
    if (result == CMPR_ERR_DROPPED || result == CMPR_ERR_KEPT_DAMAGED)
        return {true, CommandReport::tr("%1 repaired: %2 recovered").arg(archive, CountOf(tally.recovered, "entry")) +
                          "\n\n" + FailuresText(tally)};
    if (result > CMPR_SKIPPED)
        return {true, CommandReport::tr("Repairing %1 failed: %2")
                          .arg(archive, tally.reasons.isEmpty() ? CmprText(result) : tally.reasons.join("; "))};
    if (tally.rebuilt)
        return {false, CommandReport::tr("%1 repaired: %2 recovered").arg(archive, CountOf(tally.recovered, "entry"))};
    return {false, CommandReport::tr("%1 is sound: nothing to repair").arg(archive)};
}
