// The archive window: its panels, menus, listing and components.
#include "Childwin.h"

#include "FormFont.h"
#include "Tablist.h"
#include "ListingRow.h"
#include "MainGuard.h"
#include "NameEncodingMenu.h"
#include "NamePages.h"
#include "RowMarks.h"
#include "Scoped.h"
#include "ZipItemRow.h"
#include "Zipping.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace {

// The headings over the columns, and the order each one lists the entries in: the time
// orders by the same stamp as the date, and the directory by directory, then name.
const char* const kColumnTitles[] = {QT_TRANSLATE_NOOP("TMDIChild", "Name"), QT_TRANSLATE_NOOP("TMDIChild", "Size"),
                                     QT_TRANSLATE_NOOP("TMDIChild", "Rate"), QT_TRANSLATE_NOOP("TMDIChild", "Date"),
                                     QT_TRANSLATE_NOOP("TMDIChild", "Time"), QT_TRANSLATE_NOOP("TMDIChild", "Directory")};
constexpr TUnZipSortOptions kColumnOrders[] = {zsName, zsSize, zsRate, zsDate, zsDate, zsFullName};

}  // namespace

TMDIChild::TMDIChild(QWidget* parent) : QWidget(parent) {
    setWindowTitle(tr("MDI Child"));
    DesignedFont(this);

    tabList1_ = new TTabList(this);
    tabList1_->SetMultiSelect(true);
    tabList1_->SetItemHeight(16);
    // A press on a selected row keeps the selection, which may then be dragged out.
    tabList1_->setDragEnabled(true);
    QStringList titles;
    for (const char* title : kColumnTitles) titles.append(tr(title));
    tabList1_->SetColumnTitles(titles);
    tabList1_->SetRows(&entries_);
    CreatePanels();
    CreateFilterBox();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(filterBox_);
    layout->addWidget(tabList1_, 1);
    layout->addWidget(panel1_);
    setFocusProxy(tabList1_);
    resize(440, 259);

    CreateMenus();
    ConfigureComponents();
    AssignEvents();
    WireCommands();
    setAcceptDrops(true);
    tabList1_->viewport()->installEventFilter(this);
    tabList1_->installEventFilter(this);
}

// The list lets go of the rows before they go; the entries last dragged out go with the window.
TMDIChild::~TMDIChild() {
    tabList1_->SetRows(nullptr);
    if (!dragFolder_.isEmpty()) QDir(dragFolder_).removeRecursively();
}

// Panel1 along the bottom edge, 26 high with a lowered bevel and a border of 1; on its left
// Panel2, 185 by 22 with lowered bevels, the status panel.
void TMDIChild::CreatePanels() {
    panel1_ = new QFrame(this);
    panel1_->setObjectName("Panel1");
    panel1_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel1_->setLineWidth(1);
    panel1_->setFixedHeight(26);
    panel2_ = new QLabel(panel1_);
    panel2_->setObjectName("Panel2");
    panel2_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel2_->setLineWidth(2);
    // 185 wide, or as wide as a reason why the archive cannot be listed needs, as far as the
    // window has room.
    panel2_->setMinimumWidth(185);
    panel2_->setFixedHeight(22);
    panel2_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    panel2_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* row = new QHBoxLayout(panel1_);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);
    row->addWidget(panel2_);
    row->addStretch();
}

// The window's menus and their items, and the folder dialog that UnZip To opens.
void TMDIChild::CreateMenus() {
    action1_ = new QMenu(tr("&Action"), this);
    action1_->setObjectName("Action1");
    fix1_ = action1_->addAction(tr("Fix"));
    action1_->addSeparator();
    unZip1_ = action1_->addAction(tr("UnZip"));
    unZipTo1_ = action1_->addAction(tr("UnZip To..."));
    view1_ = action1_->addAction(tr("View"));
    test1_ = action1_->addAction(tr("Test"));
    action1_->addSeparator();
    addToZip1_ = action1_->addAction(tr("Add To Zip"));
    deletefiles1_ = action1_->addAction(tr("Delete files"));
    action1_->addSeparator();
    properties1_ = action1_->addAction(tr("Properties..."));

    special1_ = new QMenu(tr("Special"), this);
    special1_->setObjectName("Special1");
    selectAllFiles1_ = special1_->addAction(tr("Select All Files"));
    select1_ = special1_->addAction(tr("Select"));
    unselectAllFiles1_ = special1_->addAction(tr("Unselect All Files"));
    special1_->addSeparator();
    nameEncoding1_ = new TNameEncodingMenu(special1_);
    special1_->addMenu(nameEncoding1_);

    UnZipToDialog = new QFileDialog(this, tr("UnZip To"));
    UnZipToDialog->setOption(QFileDialog::DontUseNativeDialog);
    UnZipToDialog->setFileMode(QFileDialog::Directory);
    UnZipToDialog->setOption(QFileDialog::ShowDirsOnly);

    // A name that exists is refused after the dialog, so the dialog asks nothing about it.
    SaveDialog = new QFileDialog(this, tr("Save New Archive As"), QString(), tr("Zip Files (*.zip)"));
    SaveDialog->setOption(QFileDialog::DontUseNativeDialog);
    SaveDialog->setOption(QFileDialog::DontConfirmOverwrite);
    SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog->setFileMode(QFileDialog::AnyFile);
    SaveDialog->setDefaultSuffix("zip");

    // The key the frame's Special menu has on other desktops; the caption stays as designed.
    selectAllFiles1_->setShortcut(QKeySequence::SelectAll);
    connect(action1_, &QMenu::aboutToShow, this, &TMDIChild::UpdateCommands);
}

// The components' settings: extraction into the temporary folder with the archive's folders,
// and adds that ask before replacing an entry. A chosen folder is added with everything under
// it; each chosen file or folder is stored by its path from the folder it was chosen in
// ("nested/a/f1.txt" for the folder nested), never by its absolute path.
void TMDIChild::ConfigureComponents() {
    unZip_.SetDestDir(QDir::tempPath().toStdString());
    unZip_.SetWithPaths(true);
    unZip_.SetJoinTitle(tr("Disk %1/%2").toStdString());
    unZip_.SetJoinMessage(tr("Insert Diskette %1").toStdString());
    zip_.SetOverWriteMode(owPrompt);
    zip_.SetStorePaths(false);
    zip_.SetRecurse(true);
    zip_.SetSplitTitle(tr("Disk %1/%2").toStdString());
    zip_.SetSplitMessage(tr("Insert Diskette %1").toStdString());
}

// The progress handlers, and what the commands count of the operations' other events.
void TMDIChild::AssignEvents() {
    using namespace std::placeholders;
    unZip_.OnOpenFile = std::bind(&TMDIChild::UnZipOpenFile, this, _1, _2, _3);
    unZip_.OnExpanding = std::bind(&TMDIChild::UnZipExpanding, this, _1, _2, _3);
    unZip_.OnCloseFile = std::bind(&TMDIChild::UnZipCloseFile, this, _1, _2, _3);
    // A stop is no entry's failure; a wrong password is asked again once the call is done.
    unZip_.OnReason = [this](TUnZip20& sender, std::string name, std::int32_t code, std::string reason) {
        if (code == XTRC_ERR_STOPPED) return;
        if (code == XTRC_ERR_BAD_PASSWORD) wrongPassword_.Add(name);
        UnZipReason(sender, std::move(name), code, std::move(reason));
    };
    zip_.OnZipping = std::bind(&TMDIChild::ZipZipping, this, _1, _2, _3);
    zip_.OnFileZipped = std::bind(&TMDIChild::ZipFileZipped, this, _1, _2, _3);
    zip_.OnReason = std::bind(&TMDIChild::ZipReason, this, _1, _2, _3, _4);
    zip_.OnTotal = [](TZip20&, std::int32_t files, std::int64_t bytes) { ZippingForm->Meter.Start(files, bytes); };
    zip_.OnDeleting = [this](TZip20&) { ++tally_.done; };
    zip_.OnReparing = [this](TZip20&) { tally_.rebuilt = true; };
    zip_.OnCompute = [this](TZip20&, std::int32_t count) { tally_.recovered = count; };
    zip_.OnReason = [this](TZip20&, std::string name, std::int32_t code, std::string reason) {
        if (code != CMPR_SKIPPED) tally_.Fail(QString::fromStdString(name), QString::fromStdString(reason));
    };
}

// Each item runs its command, and a heading's click sorts the listing; an error that escapes
// one reaches the error box. A row that shows cut asks the window for its tooltip.
void TMDIChild::WireCommands() {
    const std::pair<QAction*, void (TMDIChild::*)()> commands[] = {
        {fix1_, &TMDIChild::Fix1Click},
        {unZip1_, &TMDIChild::UnZip1Click},
        {unZipTo1_, &TMDIChild::UnZipTo1Click},
        {view1_, &TMDIChild::View1Click},
        {test1_, &TMDIChild::Test1Click},
        {properties1_, &TMDIChild::Properties1Click},
        {addToZip1_, &TMDIChild::AddFilesToZip1Click},
        {deletefiles1_, &TMDIChild::DeleteFiles1Click},
        {selectAllFiles1_, &TMDIChild::SelectAllFiles1Click},
        {select1_, &TMDIChild::Select1Click},
        {unselectAllFiles1_, &TMDIChild::UnselectAllFiles1Click},
    };
    for (const auto& [item, command] : commands) {
        connect(item, &QAction::triggered, this, [this, command] { Guarded([&] { (this->*command)(); }); });
    }
    connect(tabList1_, &TTabList::ColumnClicked, this, [this](int column) { Guarded([&] { ColumnClicked(column); }); });
    connect(tabList1_, &QAbstractItemView::doubleClicked, this, [this] { Guarded([this] { View1Click(); }); });
    tabList1_->RowToolTip = [this](std::int32_t row) { return RowToolTip(row); };
    connect(nameEncoding1_, &TNameEncodingMenu::Chosen, this,
            [this](const std::string& page) { Guarded([&] { NameEncodingChosen(page); }); });
    // The page the archive is read in, asked when the menu opens: the guess may differ from
    // archive to archive, and from version to version of one.
    connect(nameEncoding1_, &QMenu::aboutToShow, this, [this] {
        std::string guessed;
        if (unZip_.CodePage() == "auto" && unZip_.Active()) unZip_.ReadCodePage(guessed);
        nameEncoding1_->Show(unZip_.CodePage(), guessed);
    });
}

void TMDIChild::NameEncodingChosen(const std::string& page) {
    if (unnamed_) return;
    KeepNamePage(windowTitle().toStdString(), page);
    RefreshDirectory();
}

QList<QMenu*> TMDIChild::MergedMenus() const { return {action1_, special1_}; }

void TMDIChild::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormShow();
}

void TMDIChild::closeEvent(QCloseEvent* event) { FormClose(event); }

// The date column is wider than its first design (a four-digit year, so that no reader
// takes the day for the year): the time starts at 350, not 330, so that a date never
// pushes the time to the directory's column.
void TMDIChild::FormShow() {
    tabList1_->SetTab(1, 150);
    tabList1_->SetTab(2, 220);
    tabList1_->SetTab(3, 260);
    tabList1_->SetTab(4, 350);
    tabList1_->SetTab(5, 400);
}

void TMDIChild::FormClose(QCloseEvent* event) {
    event->accept();
    setAttribute(Qt::WA_DeleteOnClose);
}

// The hourglass shows throughout; the status panel is set once the component has been
// asked, also when listing fails part way, and the failure then goes on to the caller. A new
// archive that has no name yet is not looked for.
void TMDIChild::RefreshDirectory() {
    if (unnamed_) {
        entries_.Clear();
        tabList1_->RowsReset();
        panel2_->setText(tr("New archive"));
        return;
    }
    const std::string archive = windowTitle().toStdString();
    zip_.SetFileName(archive);
    const THourglass hourglass;
    if (unZip_.Active()) unZip_.SetActive(false);
    entries_.Clear();
    tabList1_->RowsReset();
    unZip_.SetFileName(archive);
    unZip_.SetCodePage(NamePageOf(archive));
    const TClosingStep showCount([this] { ShowFileCount(); });
    ListEntries();
}

void TMDIChild::ListEntries() {
    unZip_.SetActive(true);
    if (unZip_.Active()) AppendRows();
}

// The list is given the count at once and asks for the texts of the rows it draws, so the
// first rows are drawn without waiting for the last entry's row to be made.
void TMDIChild::AppendRows() {
    entries_.List(filter_);
    tabList1_->RowsReset();
}

void TMDIChild::ColumnClicked(int column) {
    if (column < 0 || column >= static_cast<int>(std::size(kColumnOrders))) return;
    const bool again = column == sortColumn_;
    sortColumn_ = again ? -1 : column;
    const THourglass hourglass;
    const TRowMarks marks = TRowMarks::Take(*tabList1_);
    unZip_.SetSortMode(again ? zsNone : kColumnOrders[column]);
    tabList1_->SetSortColumn(sortColumn_);
    if (!unZip_.Active()) return;
    AppendRows();
    marks.Restore(*tabList1_);
}

QString TMDIChild::RowToolTip(std::int32_t row) const {
    const std::string path = RowPath(*tabList1_, row);
    const QString fields = QString::fromStdString(tabList1_->Item(row)).replace('\t', "   ");
    return QString::fromStdString(VisibleText(path)) + "\n" + fields;
}

TListingOutcome TMDIChild::Outcome() const {
    return {unZip_.Active(), unZip_.FilesInZip(), unZip_.LastResult(), unZip_.LastReason()};
}

// A reason longer than the panel shows whole in its tooltip.
void TMDIChild::ShowFileCount() {
    QString status = ArchiveStatusText(Outcome(), missingIsNew_);
    if (unZip_.Active() && !filter_.KeepsAll())
        status = tr("%1 of %2 Files").arg(tabList1_->Count()).arg(unZip_.FilesInZip());
    panel2_->setText(status);
    panel2_->setToolTip(status);
}

QString TMDIChild::ListingError() const { return ArchiveListingError(Outcome(), missingIsNew_); }
