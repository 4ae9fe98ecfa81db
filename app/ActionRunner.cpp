// ActionRunner.cpp - one extraction or one add with its progress window and its report.
#include "ActionRunner.h"

#include "HostServices.h"
#include "InputBlock.h"
#include "ProgressTotals.h"
#include "Scoped.h"
#include "ZipItemRow.h"

#include "xtrclib.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPushButton>

namespace {
QString Text(const std::string& text) { return QString::fromStdString(text); }
}  // namespace

// The components are set as the archive window sets its own; the progress handlers are its
// handlers, on this runner's own progress windows.
TActionRunner::TActionRunner() {
    unZip_.SetWithPaths(true);
    unZip_.SetOverwriteMode(umQuery);
    zip_.SetOverWriteMode(owPrompt);
    zip_.SetStorePaths(false);
    zip_.SetRecurse(true);
    unZip_.OnOpenFile = [this](TUnZip20&, std::string name, bool) {
        const auto found = extractSizes_.find(name);
        unZipForm_.Meter.Begin(found == extractSizes_.end() ? 0 : found->second);
        unZipForm_.SetFile(name);
        unZipForm_.Refresh();
    };
    unZip_.OnExpanding = [this](TUnZip20&, std::string name, std::int16_t percentage) {
        if (percentage >= 0 && percentage <= 100) unZipForm_.Meter.AdvancePercent(percentage);
        unZipForm_.SetFile(name);
        unZipForm_.Refresh();
    };
    unZip_.OnCloseFile = [this](TUnZip20&, std::string name, bool ok) {
        unZipForm_.Meter.Finish();
        if (ok) ++tally_.done;
        unZipForm_.SetFile(name);
        unZipForm_.Refresh();
    };
    // A full disk stops at the first file that does not fit: the rest would not either.
    unZip_.OnReason = [this](TUnZip20& sender, std::string name, std::int32_t code, std::string reason) {
        tally_.Fail(Text(name), Text(reason));
        if (code == XTRC_ERR_DISK_FULL) sender.Stop();
    };
    // The first notice of a file gives its size in KB; later ones, for a large file, the KB read.
    zip_.OnZipping = [this](TZip20&, std::string name, std::int32_t size) {
        const std::int64_t bytes = static_cast<std::int64_t>(size) * 1024;
        if (name != zipCurrent_) {
            zipCurrent_ = name;
            zippingForm_.Meter.Begin(bytes);
            zippingForm_.SetZipping(name, size);
        } else {
            zippingForm_.Meter.Advance(bytes);
        }
        zippingForm_.Refresh();
    };
    zip_.OnFileZipped = [this](TZip20&, std::string name, std::int16_t compression) {
        zippingForm_.SetZipped(name, compression);
        if (!name.ends_with('/')) {
            zippingForm_.Meter.Finish();
            ++tally_.done;
        }
        zippingForm_.Refresh();
    };
    zip_.OnTotal = [this](TZip20&, std::int32_t files, std::int64_t bytes) { zippingForm_.Meter.Start(files, bytes); };
    zip_.OnReason = [this](TZip20&, std::string name, std::int32_t, std::string reason) {
        tally_.Fail(Text(name), Text(reason));
    };
    QObject::connect(unZipForm_.CancelBtn, &QPushButton::clicked, [this] { unZip_.Stop(); });
    QObject::connect(zippingForm_.CancelBtn, &QPushButton::clicked, [this] { zip_.Stop(); });
}

bool TActionRunner::Entries(const QString& archive, QStringList& entries, QString& reason) {
    if (unZip_.Active()) unZip_.SetActive(false);
    unZip_.SetFileName(archive.toStdString());
    unZip_.SetActive(true);
    if (!unZip_.Active()) {
        reason = unZip_.LastReason().empty() ? QCoreApplication::translate("DesktopActions", "it cannot be read")
                                             : Text(unZip_.LastReason());
        return false;
    }
    entries.clear();
    TZipItem item;
    for (std::int32_t i = 0; i < unZip_.FilesInZip(); ++i) {
        if (unZip_.GetItem(i, item)) entries.append(Text(ZipItemPath(item)));
    }
    return true;
}

// The input block lets the event loop run while the library works, so the progress window
// paints and its Cancel answers; there is no frame whose input it would drop.
TCommandReport TActionRunner::Extract(const QString& archive, const QString& folder) {
    stopped_ = false;
    QStringList entries;
    QString reason;
    if (!Entries(archive, entries, reason))
        return {true, QCoreApplication::translate("DesktopActions", "Cannot extract %1: %2").arg(archive, reason)};
    if (entries.isEmpty())
        return {false, QCoreApplication::translate("DesktopActions", "Nothing extracted: %1 holds no entries").arg(archive)};
    tally_ = {};
    TStringList names;
    names.Add("*");
    unZip_.SetFilesToExtract(names);
    unZip_.SetDestDir(folder.toStdString());
    TProgressTotals totals = ExtractTotals(unZip_, names);
    extractSizes_ = std::move(totals.sizes);
    unZipForm_.Meter.Start(totals.files, totals.bytes);
    unZipForm_.setWindowTitle(QCoreApplication::translate("DesktopActions", "UnZip %1").arg(QFileInfo(archive).fileName()));
    const TInputBlock block(nullptr);
    const TArchiveInQuestion asking(archive.toStdString());
    unZipForm_.ShowOver(nullptr);
    const TClosingStep hide([this] {
        unZipForm_.Flush();
        unZipForm_.hide();
        extractSizes_.clear();
    });
    const std::int32_t result = unZip_.Extract();
    stopped_ = result == XTRC_ERR_STOPPED;
    return ExtractReport(result, tally_, names.Count(), folder);
}

TCommandReport TActionRunner::Compress(const QString& archive, const QStringList& files) {
    stopped_ = false;
    tally_ = {};
    zipCurrent_.clear();
    TStringList names;
    for (const QString& file : files) names.Add(file.toStdString());
    zip_.SetFileName(archive.toStdString());
    zip_.SetFilesToZip(names);
    zippingForm_.Meter.Start(0, 0);
    zippingForm_.setWindowTitle(
        QCoreApplication::translate("DesktopActions", "Adding Files To %1").arg(QFileInfo(archive).fileName()));
    std::int32_t result = -1;
    {
        const TInputBlock block(nullptr);
        zippingForm_.ShowOver(nullptr);
        const TClosingStep hide([this] {
            zippingForm_.Flush();
            zippingForm_.hide();
        });
        result = zip_.Add();
    }
    stopped_ = zip_.StopAdding();
    return AddReport(result, tally_, names.Count(), zip_.StopAdding(), archive);
}
