// Main.cpp - the frame window.
#include "Main.h"

#include "CaptionStyle.h"
#include "Childwin.h"
#include "DraggedFiles.h"
#include "MainGlyphs.h"
#include "MainGuard.h"
#include "MainLayout.h"
#include "RecentArchives.h"
#include "RecentMenu.h"
#include "RecentlyUsed.h"
#include "SplitVolume.h"

#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TMainForm* MainForm = nullptr;

// An archive window's designed size, its frame included.
constexpr QSize kDesignedChildSize(440, 259);

namespace {
// A hint "short|long": the short part is the pop-up tip, the long part (the whole text when
// there is no bar) goes to the status line.
QString ShortHint(const QString& hint) { return hint.section('|', 0, 0); }
QString LongHint(const QString& hint) { return hint.contains('|') ? hint.section('|', 1) : hint; }

// A menu item with its caption and hint.
QAction* AddItem(QMenu* menu, const QString& caption, const QString& hint) {
    QAction* item = menu->addAction(caption);
    item->setToolTip(ShortHint(hint));
    item->setStatusTip(LongHint(hint));
    return item;
}

// A top-level menu with its caption and hint.
QMenu* AddMenu(QMenuBar* bar, const QString& caption, const QString& hint) {
    QMenu* menu = bar->addMenu(caption);
    menu->menuAction()->setStatusTip(LongHint(hint));
    return menu;
}

// A tool-bar button of 25 x 25 with a 20 x 20 picture, at left, top of the panel. Like any
// tool-bar button it is clicked, never focused.
QToolButton* AddSpeedButton(QFrame* panel, int left, int top, const QIcon& glyph, const QString& hint) {
    auto* button = new QToolButton(panel);
    button->setGeometry(left, top, 25, 25);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(glyph);
    button->setIconSize(QSize(20, 20));
    button->setAutoRaise(true);
    button->setToolTip(ShortHint(hint));
    button->setStatusTip(LongHint(hint));
    return button;
}

// The local .zip files and volumes of split sets (in any case) among what is dragged, in order.
QStringList DraggedArchives(const QMimeData* data) {
    QStringList archives;
    for (const QString& file : DraggedFiles(data)) {
        if (IsArchiveName(file)) archives << file;
    }
    return archives;
}

// The caption of a window's line in the Window menu: numbered for the first nine, with any
// ampersand in the path shown as itself.
QString WindowListCaption(int index, const QString& caption) {
    QString text = QString(caption).replace('&', "&&");
    return index < 9 ? QString("&%1 %2").arg(index + 1).arg(text) : QString("%1 %2").arg(index + 1).arg(text);
}
}  // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(tr("Arcwell Application"));
    // The Open dialog starts in the home folder the first time, then where it was left.
    if (::LastFolder(TFolderDialog::Open, {}).isEmpty()) ::SetLastFolder(QDir::homePath());
    resize(OpeningSize());
    CreateMenus();
    CreateSpeedPanel();
    CreateStatusLine();
    CreateOpenDialog();
    WireSignals();
    AssignKeys();
    UpdateMenuItems();
    setAcceptDrops(true);
    // Made after the client area, so that it goes after the windows that use it.
    captionStyle_ = new TCaptionStyle;
    captionStyle_->setParent(this);
}

// The archive windows close as the frame goes; by then it no longer follows their activation.
TMainForm::~TMainForm() { disconnect(ClientArea, nullptr, this, nullptr); }

QSize TMainForm::OpeningSize() const {
    const QSize designed(435, 300);
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shown) return designed;
    return designed.expandedTo(shown->availableGeometry().size() * 2 / 3);
}

void TMainForm::CreateMenus() {
    CreateFileMenu();
    CreateWindowMenu();
    CreateHelpMenu();
}

void TMainForm::CreateFileMenu() {
    File1 = AddMenu(menuBar(), tr("&File"), tr("File related commands"));
    FileNewItem = AddItem(File1, tr("&New"), tr("Create a new file"));
    FileOpenItem = AddItem(File1, tr("&Open"), tr("Open an existing file"));
    FileCloseItem = AddItem(File1, tr("&Close"), tr("Close current file"));
    File1->addSeparator();
    FileExitItem = AddItem(File1, tr("E&xit"), tr("Exit the application"));
    recentMenu_ = new TRecentMenu(File1, FileExitItem, this);
}

void TMainForm::CreateWindowMenu() {
    Window1 = AddMenu(menuBar(), tr("&Window"), tr("Window related commands such as Tile and Cascade"));
    WindowCascadeItem = AddItem(Window1, tr("&Cascade"), tr("Arrange windows to overlap"));
    WindowTileItem = AddItem(Window1, tr("&Tile"), tr("Arrange windows without overlap"));
    WindowArrangeItem = AddItem(Window1, tr("&Arrange Icons"), tr("Arrange window icons at bottom of main window"));
    WindowMinimizeItem = AddItem(Window1, tr("&Minimize All"), tr("Minimize all windows"));
}

void TMainForm::CreateHelpMenu() {
    Help1 = AddMenu(menuBar(), tr("&Help"), tr("Help topics"));
    HelpAboutItem = Help1->addAction(tr("&About"));
}

// The tool bar, a panel 30 high along the top with Open and Exit at their places, and the
// client area below it that holds the archive windows. The buttons show pop-up tips and
// put nothing into the status line.
void TMainForm::CreateSpeedPanel() {
    auto* client = new QWidget(this);
    SpeedPanel = new QFrame(client);
    SpeedPanel->setObjectName("SpeedPanel");
    SpeedPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SpeedPanel->setFixedHeight(30);
    ClientArea = new QMdiArea(client);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(SpeedPanel);
    layout->addWidget(ClientArea, 1);
    setCentralWidget(client);
    OpenBtn = AddSpeedButton(SpeedPanel, 7, 2, OpenFolderGlyph(), tr("Open|"));
    ExitBtn = AddSpeedButton(SpeedPanel, 36, 2, OpenDoorGlyph(), tr("Exit|"));
    OpenBtn->installEventFilter(this);
    ExitBtn->installEventFilter(this);
}

// The status line shows the current hint; Panel2 beside it stays empty.
void TMainForm::CreateStatusLine() {
    statusBar()->setFixedHeight(26);
    statusBar()->setSizeGripEnabled(false);
    Panel2 = new QLabel(statusBar());
    Panel2->setFixedWidth(103);
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    statusBar()->addPermanentWidget(Panel2);
}

// One archive, existing or not, starting in the user's home folder; "*.zip" in any case, and
// the volumes of split sets.
// The pop-up that completes a typed name goes with the dialog, so it never stays over the
// frame.
void TMainForm::CreateOpenDialog() {
    OpenDialog = new QFileDialog(this, tr("Open Zip File"), QDir::homePath(), tr(kArchiveFilter));
    OpenDialog->setOption(QFileDialog::DontUseNativeDialog);
    OpenDialog->setFileMode(QFileDialog::AnyFile);
    OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog->setDefaultSuffix("zip");
    connect(OpenDialog, &QDialog::finished, this, [this] {
        for (QCompleter* completer : OpenDialog->findChildren<QCompleter*>()) {
            if (completer->popup()) completer->popup()->hide();
        }
    });
}

// Ctrl+F4 is the desktop's key for closing a document window, next to Ctrl+W; the
// archive windows' own frames leave both to the File menu, so that no key is claimed twice.
void TMainForm::AssignKeys() {
    FileNewItem->setShortcut(QKeySequence::New);
    FileOpenItem->setShortcut(QKeySequence::Open);
    FileCloseItem->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_F4), QKeySequence(Qt::CTRL | Qt::Key_W)});
    FileExitItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
}

void TMainForm::WireSignals() {
    connect(FileNewItem, &QAction::triggered, this, &TMainForm::FileNewItemClick);
    connect(FileOpenItem, &QAction::triggered, this, &TMainForm::FileOpenItemClick);
    connect(FileCloseItem, &QAction::triggered, this, &TMainForm::FileCloseItemClick);
    connect(FileExitItem, &QAction::triggered, this, &TMainForm::FileExitItemClick);
    connect(WindowCascadeItem, &QAction::triggered, this, &TMainForm::WindowCascadeItemClick);
    connect(WindowTileItem, &QAction::triggered, this, &TMainForm::WindowTileItemClick);
    connect(WindowArrangeItem, &QAction::triggered, this, &TMainForm::WindowArrangeItemClick);
    connect(WindowMinimizeItem, &QAction::triggered, this, &TMainForm::WindowMinimizeItemClick);
    connect(HelpAboutItem, &QAction::triggered, this, &TMainForm::HelpAboutItemClick);
    connect(recentMenu_, &TRecentMenu::Picked, this, &TMainForm::RecentArchiveClick);
    connect(OpenBtn, &QToolButton::clicked, this, &TMainForm::FileOpenItemClick);
    connect(ExitBtn, &QToolButton::clicked, this, &TMainForm::FileExitItemClick);
    connect(Window1, &QMenu::aboutToShow, this, &TMainForm::ListWindowsInMenu);
    connect(ClientArea, &QMdiArea::subWindowActivated, this, &TMainForm::ActiveWindowChanged);
    for (QMenu* menu : {File1, Window1, Help1}) ClearHintOnClose(menu);
    // The desktop's keys for going to the next or the previous archive window, wherever the
    // focus is in the frame (Ctrl+F4 and Ctrl+W, which close the active one, are File > Close's).
    connect(new QShortcut(QKeySequence::NextChild, this), &QShortcut::activated, ClientArea,
            &QMdiArea::activateNextSubWindow);
    connect(new QShortcut(QKeySequence::PreviousChild, this), &QShortcut::activated, ClientArea,
            &QMdiArea::activatePreviousSubWindow);
}

// A menu's hint stays only while a menu is open: once the last one closes, by Esc, a click
// elsewhere or a command, the status line clears. The check waits until the menu bar has
// opened the next menu, if it moves to one. What a command that the menu started reported
// stays.
void TMainForm::ClearHintOnClose(QMenu* menu) {
    connect(menu, &QMenu::aboutToHide, this, [this] {
        QTimer::singleShot(0, this, [this] {
            if (!QApplication::activePopupWidget() && statusBar()->currentMessage() != reported_)
                statusBar()->clearMessage();
        });
    });
}

// Resting on a tool-bar button puts its long hint into the status line, also when that is
// empty, so the line clears.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter) {
        QStatusTipEvent tip(static_cast<QWidget*>(watched)->statusTip());
        QCoreApplication::sendEvent(watched, &tip);
    }
    return QMainWindow::eventFilter(watched, event);
}

// Archives dragged from a file manager may be dropped anywhere on the frame.
void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    if (!DraggedArchives(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

// Each dropped archive opens in its own window, as File > Open would open it.
void TMainForm::dropEvent(QDropEvent* event) {
    const QStringList archives = DraggedArchives(event->mimeData());
    if (archives.isEmpty()) return;
    event->acceptProposedAction();
    Guarded([&] {
        for (const QString& archive : archives) CreateMDIChild(archive, false);
    });
}

TMDIChild* TMainForm::CreateNewChild(const QString& caption) { return CreateMDIChild(caption, true, true); }

// A volume of a split set opens the set: the window bears the set's NAME.zip.
TMDIChild* TMainForm::CreateMDIChild(const QString& given, bool missingIsNew, bool unnamed) {
    const QString name = unnamed ? given : ArchiveOfVolume(given);
    auto* child = new TMDIChild;
    child->SetMissingIsNew(missingIsNew);
    child->SetUnnamed(unnamed);
    for (QMenu* menu : child->MergedMenus()) ClearHintOnClose(menu);
    connect(child, &TMDIChild::Reported, this, &TMainForm::ShowReport);
    // The first window fills the client area; the next ones stagger at their designed size.
    const QRect place = ClientArea->subWindowList().isEmpty()
                            ? ClientArea->viewport()->rect()
                            : NewWindowPlace(ClientArea->viewport()->rect(), LastWindowPlace(), kDesignedChildSize,
                                             CascadeStep());
    QMdiSubWindow* window = ClientArea->addSubWindow(child);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setStyle(captionStyle_);
    // Its menu's close key would claim Ctrl+W beside File > Close, and neither would run.
    if (QMenu* menu = window->systemMenu()) {
        for (QAction* item : menu->actions()) item->setShortcuts({});
    }
    window->setGeometry(place);
    window->show();
    child->setWindowTitle(name);
    child->RefreshDirectory();
    if (const QString error = child->ListingError(); !error.isEmpty()) {
        ShowErrorBox(name + "\n\n" + error);
    } else if (!unnamed && QFileInfo(name).isFile()) {
        // An archive opened, not one yet to be written: the File menu and the desktop list it.
        const QString path = QFileInfo(name).absoluteFilePath();
        AddRecentArchive(path);
        AddToRecentlyUsed(path);
    }
    return child;
}

void TMainForm::ShowReport(const QString& text) {
    reported_ = text;
    statusBar()->showMessage(text);
}

QList<TMDIChild*> TMainForm::ArchiveWindows() const {
    QList<TMDIChild*> children;
    for (QMdiSubWindow* window : ClientArea->subWindowList(QMdiArea::CreationOrder)) {
        if (auto* child = qobject_cast<TMDIChild*>(window->widget())) children.append(child);
    }
    return children;
}

// The active archive window's menus stand between File and Window; with none, the bar holds
// only the frame's own. While another window of the application (a dialog, a progress window)
// has the focus, the archive window that was active keeps its menus in the bar.
void TMainForm::ActiveWindowChanged(QMdiSubWindow* window) {
    if (!window) window = ClientArea->currentSubWindow();
    MergeMenus(window ? qobject_cast<TMDIChild*>(window->widget()) : nullptr);
    UpdateMenuItems();
}

void TMainForm::MergeMenus(TMDIChild* child) {
    for (const QPointer<QAction>& merged : mergedMenus_) {
        if (merged) menuBar()->removeAction(merged);
    }
    mergedMenus_.clear();
    if (!child) return;
    for (QMenu* menu : child->MergedMenus()) {
        menuBar()->insertAction(Window1->menuAction(), menu->menuAction());
        mergedMenus_.append(menu->menuAction());
    }
}

void TMainForm::UpdateMenuItems() {
    const bool any = !ArchiveWindows().isEmpty();
    for (QAction* item : {FileCloseItem, WindowCascadeItem, WindowTileItem, WindowArrangeItem, WindowMinimizeItem}) {
        item->setEnabled(any);
    }
}

// The Window menu ends with one line per archive window, the active one checked.
void TMainForm::ListWindowsInMenu() {
    qDeleteAll(windowList_);
    windowList_.clear();
    const QList<QMdiSubWindow*> windows = ClientArea->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty()) return;
    windowList_.append(Window1->addSeparator());
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        QAction* line = Window1->addAction(WindowListCaption(i, window->windowTitle()));
        line->setCheckable(true);
        line->setChecked(window == ClientArea->currentSubWindow());
        connect(line, &QAction::triggered, window, [this, window] {
            if (window->isMinimized()) window->showNormal();
            ClientArea->setActiveSubWindow(window);
        });
        windowList_.append(line);
    }
}

// A new archive is only a caption until its first add names its file; no file of that
// caption is looked for.
void TMainForm::FileNewItemClick() {
    Guarded([this] { CreateNewChild(QString("NONAME%1").arg(ArchiveWindows().size() + 1)); });
}

void TMainForm::FileOpenItemClick() {
    Guarded([this] {
        OpenDialog->setDirectory(::LastFolder());
        if (OpenDialog->exec() != QDialog::Accepted) return;
        const QString chosen = OpenDialog->selectedFiles().value(0);
        ::SetLastFolder(QFileInfo(chosen).absolutePath());
        CreateMDIChild(chosen);
    });
}

void TMainForm::RecentArchiveClick(const QString& path) {
    Guarded([&] {
        if (QFileInfo(path).isFile()) {
            CreateMDIChild(path, false);
            return;
        }
        RemoveRecentArchive(path);
        ShowErrorBox(path + "\n\n" + tr("This archive is no longer there; it is taken off the recent archives."));
    });
}

void TMainForm::FileCloseItemClick() {
    if (QMdiSubWindow* window = ClientArea->currentSubWindow()) window->close();
}

void TMainForm::FileExitItemClick() { close(); }

// The place of the most recent archive window that is neither minimized nor maximized;
// none when there is no such window.
QRect TMainForm::LastWindowPlace() const {
    const QList<QMdiSubWindow*> windows = ClientArea->subWindowList(QMdiArea::CreationOrder);
    for (auto i = windows.size() - 1; i >= 0; --i) {
        if (!windows[i]->isMinimized() && !windows[i]->isMaximized()) return windows[i]->geometry();
    }
    return {};
}

// Windows stagger by the height of a title bar, so each one's title stays in view.
int TMainForm::CascadeStep() const {
    return ClientArea->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, ClientArea) + 4;
}

// The windows that are not minimized overlap, their title bars staggered, each sized so that
// its title bar and its status panel stay inside the client area.
void TMainForm::WindowCascadeItemClick() {
    QList<QMdiSubWindow*> cascaded;
    for (QMdiSubWindow* window : ClientArea->subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isMinimized()) cascaded.append(window);
    }
    const QList<QRect> places = CascadePlaces(ClientArea->viewport()->rect(), static_cast<int>(cascaded.size()),
                                              CascadeStep(), kDesignedChildSize / 2);
    for (int i = 0; i < cascaded.size(); ++i) {
        if (cascaded[i]->isMaximized()) cascaded[i]->showNormal();
        cascaded[i]->setGeometry(places[i]);
        cascaded[i]->raise();
    }
}

// Rows the full width of the client area (a grid from four windows on); minimized windows
// keep their row at the bottom, which the tiles leave free.
void TMainForm::WindowTileItemClick() {
    QList<QMdiSubWindow*> tiled;
    int iconRows = 0;
    for (QMdiSubWindow* window : ClientArea->subWindowList(QMdiArea::CreationOrder)) {
        if (window->isMinimized()) {
            iconRows = std::max(iconRows, window->height());
        } else {
            tiled.append(window);
        }
    }
    QRect area = ClientArea->viewport()->rect();
    area.setBottom(area.bottom() - iconRows);
    const QList<QRect> places = TileHorizontally(area, static_cast<int>(tiled.size()));
    for (int i = 0; i < tiled.size(); ++i) {
        if (tiled[i]->isMaximized()) tiled[i]->showNormal();
        tiled[i]->setGeometry(places[i]);
    }
}

void TMainForm::WindowArrangeItemClick() {
    QList<QMdiSubWindow*> icons;
    QList<QSize> sizes;
    for (QMdiSubWindow* window : ClientArea->subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isMinimized()) continue;
        icons.append(window);
        sizes.append(window->size());
    }
    const QList<QRect> places = IconRow(ClientArea->viewport()->rect(), sizes);
    for (int i = 0; i < icons.size(); ++i) icons[i]->move(places[i].topLeft());
}

// From the last window to the first, so the last in the frame's order is minimized first.
void TMainForm::WindowMinimizeItemClick() {
    const QList<QMdiSubWindow*> windows = ClientArea->subWindowList(QMdiArea::CreationOrder);
    for (auto i = windows.size() - 1; i >= 0; --i) windows[i]->showMinimized();
}

void TMainForm::HelpAboutItemClick() {
    QMessageBox::about(this, tr("About Arcwell"),
                       QString("<b>Arcwell</b> %1<p>%2</p>").arg(ARCWELL_VERSION, tr("A ZIP archive manager.")));
}
