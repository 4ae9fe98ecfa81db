// ArchiveStatus.cpp - the status panel's words for an archive that reads and for one that
// does not.
#include "ArchiveStatus.h"

#include "Language.h"
#include "xtrclib.h"

#include <QCoreApplication>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("ArchiveStatus", text); }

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
    case XTRC_ERR_NOT_FOUND: return Tr(QT_TRANSLATE_NOOP("ArchiveStatus", "No such file"));
    case XTRC_ERR_IS_FOLDER: return Tr(QT_TRANSLATE_NOOP("ArchiveStatus", "A folder, not a ZIP archive"));
    case XTRC_ERR_ACCESS: return Tr(QT_TRANSLATE_NOOP("ArchiveStatus", "Permission denied"));
    case XTRC_ERR_READ: return Tr(QT_TRANSLATE_NOOP("ArchiveStatus", "Read error"));
    case XTRC_ERR_EMPTY_FILE: return Tr(QT_TRANSLATE_NOOP("ArchiveStatus", "Empty file, not a ZIP archive"));
    case XTRC_ERR_NOT_ZIP: return Tr(QT_TRANSLATE_NOOP("ArchiveStatus", "Not a ZIP archive"));
    case XTRC_ERR_DAMAGED: return Tr(QT_TRANSLATE_NOOP("ArchiveStatus", "Damaged: %1")).arg(LibraryReason(outcome));
    default: return Capitalized(LibraryReason(outcome));
    }
}

QString ArchiveStatusText(const TListingOutcome& outcome, bool missingIsNew) {
    if (Failed(outcome, missingIsNew)) return ArchiveListingError(outcome, missingIsNew);
    if (!outcome.active && outcome.result == XTRC_ERR_NOT_FOUND) return Tr(QT_TRANSLATE_NOOP("ArchiveStatus", "New archive"));
    return Tr(QT_TRANSLATE_NOOP("ArchiveStatus", "%1 Files")).arg(outcome.filesInZip);
}
