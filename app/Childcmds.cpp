// Childcmds.cpp - the archive window's commands: extract, view, add, delete, repair and the
// selection helpers, each a component operation with its progress window and its report.
#include "Childwin.h"

#include "AddOptions.h"
#include "HostServices.h"
#include "InputBlock.h"
#include "LastFolder.h"
#include "MainGuard.h"
#include "ProgressTotals.h"
#include "OpenWith.h"
#include "Scoped.h"
#include "Tablist.h"
#include "Unzipfrm.h"
#include "Zipfrm.h"
#include "Zipping.h"
#include "arcwell/platform.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

// How often entries that failed with a wrong password are extracted again.
constexpr int kPasswordRounds = 2;

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Whether path lies inside one of folders (each ending in "/"), not counting itself.
bool UnderAny(std::string_view path, const std::unordered_set<std::string_view>& folders) {
    if (folders.empty()) return false;
    for (std::size_t slash = path.find('/'); slash != std::string_view::npos && slash + 1 < path.size();
         slash = path.find('/', slash + 1)) {
        if (folders.count(path.substr(0, slash + 1))) return true;
    }
    return false;
}

}  // namespace

// A folder's name takes the folder and everything under it, so an entry under a selected
// folder is left out: named twice, it would be extracted over itself (with the question
// whether to replace the file just written) or deleted twice.
TStringList TMDIChild::Selection() const {
    std::vector<std::string> selected;
    const std::int32_t count = tabList1_->Count();
    for (std::int32_t i = 0; i < count; ++i) {
        if (tabList1_->Selected(i)) selected.push_back(RowPath(*tabList1_, i));
    }
    std::unordered_set<std::string_view> folders;
    for (const std::string& path : selected) {
        if (path.ends_with('/')) folders.insert(path);
    }
    TStringList names;
    for (const std::string& path : selected) {
        if (!UnderAny(path, folders)) names.Add(path);
    }
    return names;
}

TStringList TMDIChild::ExtractionNames() const {
    TStringList names = Selection();
    if (names.Count() == 0) names.Add("*");
    return names;
}

int TMDIChild::RowsNamed(const TStringList& names) const {
    std::unordered_set<std::string_view> named;
    std::unordered_set<std::string_view> folders;
    for (std::int32_t i = 0; i < names.Count(); ++i) {
        named.insert(names.Strings(i));
        if (names.Strings(i).ends_with('/')) folders.insert(names.Strings(i));
    }
    int rows = 0;
    for (std::int32_t i = 0; i < tabList1_->Count(); ++i) {
        const std::string path = RowPath(*tabList1_, i);
        if (named.count(path) || UnderAny(path, folders)) ++rows;
    }
    return rows;
}

// Delete needs a selection; the commands that read the archive need it on disk.
void TMDIChild::UpdateCommands() {
    bool any = false;
    for (std::int32_t i = 0; i < tabList1_->Count() && !any; ++i) any = tabList1_->Selected(i);
    deletefiles1_->setEnabled(any);
    for (QAction* item : {fix1_, unZip1_, unZipTo1_, view1_}) item->setEnabled(!unnamed_);
}

// The save dialog proposes NONAMEn.zip in the last folder used; a name that exists is refused
// and asked again, so an archive that is there is never taken for the new one.
bool TMDIChild::NameNewArchive() {
    SaveDialog->setDirectory(LastFolder());
    SaveDialog->selectFile(windowTitle() + ".zip");
    for (;;) {
        if (SaveDialog->exec() != QDialog::Accepted) return false;
        const QString chosen = SaveDialog->selectedFiles().value(0);
        if (chosen.isEmpty()) return false;
        const QString name = chosen.endsWith(".zip", Qt::CaseInsensitive) ? chosen : chosen + ".zip";
        SetLastFolder(QFileInfo(name).absolutePath());
        if (!QFileInfo::exists(name)) {
            unnamed_ = false;
            setWindowTitle(name);
            zip_.SetFileName(name.toStdString());
            unZip_.SetFileName(name.toStdString());
            return true;
        }
        ShowErrorBox(tr("%1 already exists.\n\nChoose another name for the new archive, or open that one with "
                        "File > Open.").arg(name));
        SaveDialog->selectFile(QFileInfo(name).fileName());
    }
}

void TMDIChild::Report(const TCommandReport& report) {
    if (report.failed) {
        ShowErrorBox(report.text);
    } else {
        emit Reported(report.text);
    }
}

void TMDIChild::SelectEveryRow(bool selected) {
    tabList1_->setVisible(false);
    const TClosingStep show([this] { tabList1_->setVisible(true); });
    const std::int32_t count = tabList1_->Count();
    for (std::int32_t i = 0; i < count; ++i) tabList1_->SetSelected(i, selected);
}

void TMDIChild::SelectAllFiles1Click() { SelectEveryRow(true); }

void TMDIChild::UnselectAllFiles1Click() { SelectEveryRow(false); }

void TMDIChild::Select1Click() {
    const std::int32_t index = tabList1_->ItemIndex();
    if (index != -1) tabList1_->SetSelected(index, true);
}

// The frame and the archive windows take no input while the library works; the progress
// window opens over this archive window, in front of the frame (not modal: the frame keeps
// the keyboard, this window its menus), and its Cancel, Esc and close box stop the
// extraction after the entry in progress. Entries that a wrong password failed are extracted
// again while the person gives another password, a few rounds at most (the library asks up to
// three times in each).
TCommandReport TMDIChild::ExtractShown() {
    tally_ = {};
    wrongPassword_.Clear();
    const int names = unZip_.FilesToExtract().Count();
    TProgressTotals totals = unZip_.Active() ? ExtractTotals(unZip_, unZip_.FilesToExtract()) : TProgressTotals{};
    extractSizes_ = std::move(totals.sizes);
    UnZipForm->Clear();
    UnZipForm->Meter.Start(totals.files, totals.bytes);
    TInputBlock block(window());
    block.SetOnEscape([] { UnZipForm->reject(); });
    const TArchiveInQuestion asking(windowTitle().toStdString());
    const QMetaObject::Connection cancel =
        connect(UnZipForm->CancelBtn, &QPushButton::clicked, this, [this] { unZip_.Stop(); });
    UnZipForm->ShowOver(this);
    const TClosingStep hide([this, cancel] {
        UnZipForm->Flush();
        UnZipForm->hide();
        QObject::disconnect(cancel);
        extractSizes_.clear();
    });
    std::int32_t asked = HostPasswordsAsked();
    std::int32_t result = unZip_.Extract();
    for (int round = 0; round < kPasswordRounds && wrongPassword_.Count() > 0 && HostPasswordsAsked() > asked &&
                        result != XTRC_ERR_STOPPED;
         ++round) {
        for (std::int32_t i = 0; i < wrongPassword_.Count(); ++i) {
            const auto failed = tally_.failedPaths.indexOf(Text(wrongPassword_.Strings(i)));
            if (failed < 0) continue;
            tally_.failedPaths.removeAt(failed);
            tally_.reasons.removeAt(failed);
        }
        unZip_.SetFilesToExtract(wrongPassword_);
        wrongPassword_.Clear();
        asked = HostPasswordsAsked();
        result = unZip_.Extract();
    }
    return ExtractReport(result, tally_, names, Text(unZip_.DestDir()));
}

// An archive that lists nothing has nothing to extract, and no entry to name: the status
// line says so, or why it does not list.
bool TMDIChild::NothingToExtract() {
    if (tabList1_->Count() > 0) return false;
    const QString error = ListingError();
    emit Reported(error.isEmpty() ? tr("Nothing extracted: %1 holds no entries").arg(windowTitle())
                                  : tr("Nothing extracted: %1 cannot be read: %2").arg(windowTitle(), error));
    return true;
}

void TMDIChild::UnZip1Click() {
    if (NothingToExtract()) return;
    unZip_.SetFilesToExtract(ExtractionNames());
    Report(ExtractInto(Text(unZip_.DestDir()), true));
}

// The dialog starts in the folder last extracted to, or beside the archive at first.
void TMDIChild::UnZipTo1Click() {
    if (NothingToExtract()) return;
    UnZipToDialog->setDirectory(LastFolder(TFolderDialog::UnZipTo, QFileInfo(windowTitle()).absolutePath()));
    if (UnZipToDialog->exec() != QDialog::Accepted) return;
    const QString folder = UnZipToDialog->selectedFiles().value(0);
    if (folder.isEmpty()) return;
    SetLastFolder(TFolderDialog::UnZipTo, folder);
    unZip_.SetFilesToExtract(ExtractionNames());
    Report(ExtractInto(folder, true));
}

// The folder and the choice of paths hold for this one extraction: the component's own
// DestDir and WithPaths are back however it ended.
TCommandReport TMDIChild::ExtractInto(const QString& folder, bool withPaths) {
    const std::string destDir = unZip_.DestDir();
    const bool paths = unZip_.WithPaths();
    unZip_.SetDestDir(folder.toStdString());
    unZip_.SetWithPaths(withPaths);
    const TClosingStep restore([&] {
        unZip_.SetDestDir(destDir);
        unZip_.SetWithPaths(paths);
    });
    return ExtractShown();
}

// The current row's entry, selected or not; a directory row or an entry no application
// takes is told in the status line, and for a file that no application opens a program
// of the person's choice is offered.
void TMDIChild::View1Click() {
    const std::int32_t index = tabList1_->ItemIndex();
    if (index == -1 || unnamed_) return;
    const std::string entry = RowPath(*tabList1_, index);
    ForgetUnopenedFile();
    bool shown = false;
    {
        const TInputBlock block(window());
        const TArchiveInQuestion asking(windowTitle().toStdString());
        shown = unZip_.View(entry, true);
    }
    if (shown) return;
    if (entry.ends_with('/')) return emit Reported(tr("Cannot view %1: it is a folder").arg(Text(entry)));
    if (UnopenedFile().isEmpty()) return emit Reported(tr("Cannot view %1: it could not be extracted").arg(Text(entry)));
    emit Reported(tr("Cannot view %1: no application opens it").arg(Text(entry)));
    OfferOpenWith(entry);
}

void TMDIChild::OfferOpenWith(const std::string& entry) {
    const QString file = UnopenedFile();
    QMessageBox box(QMessageBox::Information, tr("View"), tr("No application is set to open %1.").arg(Text(entry)),
                    QMessageBox::Cancel, this);
    QPushButton* openWith = box.addButton(tr("Open With..."), QMessageBox::AcceptRole);
    box.setDefaultButton(openWith);
    box.exec();
    if (box.clickedButton() != openWith) return;
    TOpenWithDialog chooser(file, this);
    if (chooser.exec() != QDialog::Accepted) return;
    if (!chooser.Launch()) {
        ShowErrorBox(tr("Cannot start %1 for %2").arg(chooser.Command(), Text(entry)));
        return;
    }
    emit Reported(tr("%1 opened with %2").arg(Text(entry), chooser.Command()));
}

// The dialog's password is taken out of it at once, so neither it nor the component keeps
// one after the add.
void TMDIChild::AddFilesToZip1Click() {
    const int result = ZipForm->exec();
    TAddOptions options;
    options.mode = ZipForm->Level();
    options.keepPaths = ZipForm->KeepPaths();
    options.password = ZipForm->Password().toStdString();
    options.traditionalEncryption = ZipForm->TraditionalEncryption();
    ZipForm->ForgetPassword();
    const TClosingStep wipe([&] { std::fill(options.password.begin(), options.password.end(), '\0'); });
    if (result != QDialog::Accepted) return;
    QStringList files;
    for (int i = 0; i < ZipForm->ListBox1->count(); ++i) files.append(ZipForm->ListBox1->item(i)->text());
    AddFiles(files, options);
}

// A new archive is named at its first add; without a name nothing is added. Without paths a
// chosen folder stands for the files under it, each stored by its name alone; two files that
// would take one name stop the add before anything is asked or written, as the library would
// keep only the first.
void TMDIChild::AddFiles(const QStringList& files, const TAddOptions& options) {
    QStringList clashes;
    const QStringList chosen = options.keepPaths ? files : FlatFiles(files, &clashes);
    if (!clashes.isEmpty()) {
        constexpr int kShown = 10;
        const qsizetype more = clashes.size() - kShown;
        ShowErrorBox(tr("Nothing added to %1: stored by their names alone, these files would take "
                        "the same name:").arg(windowTitle()) + "\n\n" + clashes.mid(0, kShown).join('\n') +
                     (more > 0 ? "\n" + tr("... and %1 more").arg(more) : QString()) + "\n\n" +
                     tr("Keep the paths below the chosen folders, or choose one file of each name."));
        return;
    }
    if (unnamed_ && !files.isEmpty() && !NameNewArchive()) return;
    TStringList names;
    for (const QString& file : chosen) names.Add(file.toStdString());
    zip_.SetFilesToZip(names);
    zip_.SetZipMode(options.mode);
    zip_.SetPassword(options.password);
    zip_.SetEncryption(options.traditionalEncryption ? zeZipCrypto : zeAes256);
    const TClosingStep restore([this] {
        zip_.SetPassword("");
        zip_.SetZipMode(zmNormal);
        zip_.SetEncryption(zeAes256);
    });
    AddShown();
}

// Cancel in the progress window ends the add after the file in progress.
void TMDIChild::AddShown() {
    tally_ = {};
    const int names = zip_.FilesToZip().Count();
    const std::int32_t result = ChangeAndListAgain([this] { return AddInProgressWindow(); });
    Report(AddReport(result, tally_, names, zip_.StopAdding(), windowTitle()));
}

// The archive on disk is what the change left, whether it ended or raised an error, so it is
// listed again either way; the error goes on once the listing is read. Not listed from a
// closing step's destructor: listing may fail with an error of its own.
std::int32_t TMDIChild::ChangeAndListAgain(const std::function<std::int32_t()>& change) {
    std::int32_t result = -1;
    try {
        result = change();
    } catch (...) {
        RefreshDirectory();
        throw;
    }
    RefreshDirectory();
    return result;
}

// The library tells the files and bytes of the whole add before it writes (OnTotal).
std::int32_t TMDIChild::AddInProgressWindow() {
    ZippingForm->Meter.Start(0, 0);
    zipCurrent_.clear();
    TInputBlock block(window());
    block.SetOnEscape([] { ZippingForm->reject(); });
    const QMetaObject::Connection cancel =
        connect(ZippingForm->CancelBtn, &QPushButton::clicked, this, [this] { zip_.Stop(); });
    ZippingForm->ShowOver(this);
    const TClosingStep hide([cancel] {
        ZippingForm->Flush();
        ZippingForm->hide();
        QObject::disconnect(cancel);
    });
    return zip_.Add();
}

// With nothing selected there is nothing to delete and nothing is asked. The question counts
// the entries that go, a folder's with everything under it.
void TMDIChild::DeleteFiles1Click() {
    const TStringList selection = Selection();
    if (selection.Count() == 0) return;
    const QString question = tr("Delete %1 from %2?")
                                 .arg(CountOf(RowsNamed(selection), "entry"), QFileInfo(windowTitle()).fileName());
    if (QMessageBox::warning(this, tr("Warning"), question, QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    tally_ = {};
    zip_.SetFilesToZip(selection);
    const int names = zip_.FilesToZip().Count();
    const std::int32_t result = ChangeAndListAgain([this] {
        const THourglass hourglass;
        const TInputBlock block(window());
        return zip_.Delete();
    });
    Report(DeleteReport(result, tally_, names, windowTitle()));
}

// The listing is read again, so a repaired archive shows its entries at once. A file that
// still cannot be listed (an empty file, no archive at all) is no sound archive: the error
// says what the status panel says.
void TMDIChild::Fix1Click() {
    if (unnamed_) return;
    tally_ = {};
    const std::int32_t result = ChangeAndListAgain([this] {
        const TInputBlock block(window());
        return zip_.Repair();
    });
    TCommandReport report = RepairReport(result, tally_, windowTitle());
    if (const QString error = ListingError(); !report.failed && !error.isEmpty())
        report = {true, tr("Cannot repair %1: %2").arg(windowTitle(), error)};
    Report(report);
}

bool TMDIChild::ListKey(const QKeyEvent* key) {
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: Guarded([this] { View1Click(); }); return true;
    case Qt::Key_Delete: Guarded([this] { DeleteFiles1Click(); }); return true;
    default: return false;
    }
}
