// Childtest.cpp - the archive window's Test and Properties: the entries' data checked with
// the progress window up, and the archive's facts with its comment, which CMPRLIB writes.
#include "Childwin.h"

#include "HostServices.h"
#include "InputBlock.h"
#include "MainGuard.h"
#include "PropertiesForm.h"
#include "Scoped.h"
#include "Tablist.h"
#include "TestResultsForm.h"
#include "Unzipfrm.h"

#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>

#include <set>

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

QString ArchiveName(const QString& caption) { return QFileInfo(caption).fileName(); }

}  // namespace

// With no row selected every entry is tested, or under a filter every listed one. The gauge
// shows the entries tested out of those asked for (a folder's name tests more than its row).
void TMDIChild::Test1Click() {
    TStringList names = Selection();
    if (names.Count() == 0 && !filter_.KeepsAll()) {
        names = ListedPaths();
        if (names.Count() == 0) {
            emit Reported(tr("Nothing tested: the filter lists no entry"));
            return;
        }
    }
    unZip_.SetFilesToExtract(names);
    const int asked = names.Count() == 0 ? tabList1_->Count() : names.Count();
    tally_ = {};
    std::set<QString> bad;
    std::int32_t result = XTRC_OK;
    {
        const TInputBlock block(window());
        const TArchiveInQuestion asking(windowTitle().toStdString());
        unZip_.OnTest = [&](TUnZip20&, std::string FileName, bool OK) {
            ++tally_.done;
            if (!OK) bad.insert(Text(FileName));
            UnZipForm->FileNameLabel->setText(Text(FileName));
            UnZipForm->Gauge1->setValue(asked > 0 ? std::min(100, tally_.done * 100 / asked) : 100);
            UnZipForm->repaint();
            TInputBlock::Breathe();
        };
        const TClosingStep unassign([this] { unZip_.OnTest = nullptr; });
        UnZipForm->Clear();
        UnZipForm->show();
        UnZipForm->raise();
        const TClosingStep hide([] { UnZipForm->hide(); });
        result = unZip_.Test();
    }
    // Each bad entry has its reason from the library; one that came without gets the code's.
    for (const QString& path : tally_.failedPaths) bad.erase(path);
    const QString reason = QString::fromUtf8(xtrc_error_text_in(result, unZip_.Language()));
    for (const QString& path : bad) tally_.Fail(path, reason);
    if (tally_.done == 0 && result != XTRC_OK) {
        ShowErrorBox(tr("Cannot test %1: %2").arg(ArchiveName(windowTitle()), reason));
        return;
    }
    TTestResultsForm results(windowTitle(), tally_.done, tally_.failedPaths, tally_.reasons, window());
    emit Reported(results.Summary->text());
    results.exec();
}

// The comment is written only when OK leaves it changed; the outcome goes to the status line,
// a failure to the error box.
void TMDIChild::Properties1Click() {
    unZip_.SetFileName(windowTitle().toStdString());
    TZipInfo info{};
    std::string comment;
    const std::int32_t read = unZip_.ArchiveInfo(info, comment);
    if (read != XTRC_OK) {
        ShowErrorBox(tr("Cannot read %1: %2")
                         .arg(ArchiveName(windowTitle()), QString::fromUtf8(xtrc_error_text_in(read, unZip_.Language()))));
        return;
    }
    TPropertiesForm form(windowTitle(), info, Text(comment), window());
    if (form.exec() != QDialog::Accepted || !form.CommentChanged()) return;
    zip_.SetFileName(windowTitle().toStdString());
    zip_.SetComment(form.Comment().toStdString());
    std::int32_t written = CMPR_OK;
    {
        const TInputBlock block(window());
        written = zip_.WriteComment();
    }
    if (written > CMPR_SKIPPED) {
        ShowErrorBox(tr("The comment of %1 was not written: %2")
                         .arg(ArchiveName(windowTitle()), QString::fromUtf8(cmpr_error_text_in(written, zip_.Language()))));
        return;
    }
    emit Reported(tr("Comment written to %1").arg(windowTitle()));
}
