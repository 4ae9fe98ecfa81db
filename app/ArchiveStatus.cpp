// ArchiveStatus.cpp - the status panel's words for an archive that reads and for one that
// does not.
#include "ArchiveStatus.h"

#include "Language.h"
#include "xtrclib.h"

#include <QCoreApplication>

namespace {

// The context of the texts below in the translations.
struct ArchiveStatus {
    Q_DECLARE_TR_FUNCTIONS(ArchiveStatus)
};

// The library's reason, or the text of its code when it gave none.
QString LibraryReason(const TListingOutcome& outcome) {
    return QString::fromStdString(outcome.reason.empty() ? std::string(xtrc_error_text_in(outcome.result, StartLanguage()))
                                                         : outcome.reason);
}

QString Capitalized(QString text) {
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

// A listing that did not load, for a reason the panel has to show. A component never
// activated (result XTRC_OK) has nothing to report.
bool Failed(const TListingOutcome& outcome, bool missingIsNew) {
    if (outcome.active || outcome.result == XTRC_OK) return false;
    return !(missingIsNew && outcome.result == XTRC_ERR_NOT_FOUND);
}

}  // namespace

QString ArchiveListingError(const TListingOutcome& outcome, bool missingIsNew) {
    if (!Failed(outcome, missingIsNew)) return {};
    switch (outcome.result) {
    case XTRC_ERR_NOT_FOUND: return ArchiveStatus::tr("No such file");
    case XTRC_ERR_IS_FOLDER: return ArchiveStatus::tr("A folder, not a ZIP archive");
    case XTRC_ERR_ACCESS: return ArchiveStatus::tr("Permission denied");
    case XTRC_ERR_READ: return ArchiveStatus::tr("Read error");
    case XTRC_ERR_EMPTY_FILE: return ArchiveStatus::tr("Empty file, not a ZIP archive");
    case XTRC_ERR_NOT_ZIP: return ArchiveStatus::tr("Not a ZIP archive");
    case XTRC_ERR_DAMAGED: return ArchiveStatus::tr("Damaged: %1").arg(LibraryReason(outcome));
    default: return Capitalized(LibraryReason(outcome));
    }
}

QString ArchiveStatusText(const TListingOutcome& outcome, bool missingIsNew) {
    if (Failed(outcome, missingIsNew)) return ArchiveListingError(outcome, missingIsNew);
    if (!outcome.active && outcome.result == XTRC_ERR_NOT_FOUND) return ArchiveStatus::tr("New archive");
    return ArchiveStatus::tr("%1 Files").arg(outcome.filesInZip);
}
