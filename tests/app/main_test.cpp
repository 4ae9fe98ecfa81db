// The frame window and start-up, driven through their real menus and widgets on the
// offscreen platform.
#include "AppSettings.h"
#include "CaptionStyle.h"
#include "Childwin.h"
#include "HostServices.h"
#include "Main.h"
#include "MainGuard.h"
#include "MainLayout.h"
#include "MainStartup.h"
#include "Unzipfrm.h"
#include "Zipfrm.h"
#include "Zipping.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QCompleter>
#include <QMdiArea>
#include <QScreen>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>

#include "arcwell/platform.h"

#include "support/qt_modal.h"
#include "support/qt_wait.h"
#include "support/qt_temp_dir.h"
#include "support/run.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

using testsupport::AnswerBox;
using testsupport::WhenModal;

// Makes an archive with Info-ZIP zip holding the given files (written with their names as
// contents); answers its path.
QString MakeArchive(const QString& folder, const QString& name, const QStringList& files) {
    // The function returns a value, so a failed open is reported with EXPECT; the ASSERT macros
    // work only in functions returning void.
    for (const QString& file : files) {
        QFile out(folder + "/" + file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file.toUtf8());
    }
    // zip runs inside the folder and is given bare names, so the entries are stored without any
    // path. The source files stay on disk next to the archive, and some tests use them again.
    std::vector<std::string> argv{"zip", "-q", name.toStdString()};
    for (const QString& file : files) argv.push_back(file.toStdString());
    testsupport::Output(argv, {.folder = folder.toStdString()});
    return folder + "/" + name;
}

QStringList MenuBarCaptions() {
    QStringList captions;
    // The bar is read from left to right as it stands now, including the menus an active archive
    // window has merged into it.
    for (QAction* menu : MainForm->menuBar()->actions()) captions << menu->text();
    return captions;
}

QStringList Captions(const QList<TMDIChild*>& windows) {
    QStringList captions;
    for (TMDIChild* window : windows) captions << window->windowTitle();
    return captions;
}

class FrameTest : public testing::Test {
protected:
    void SetUp() override {
        SetApplicationTitle();
        CreateForms();
        MainForm->show();
        // Shortcuts and the focus widget depend on the frame being the active window, so no test
        // body starts before that has happened.
        QApplication::setActiveWindow(MainForm);
        ASSERT_TRUE(QTest::qWaitForWindowActive(MainForm));
    }
    void TearDown() override {
        FreeForms();
        // Lets the events still queued from freeing the forms run out before the next test creates
        // its own.
        QApplication::processEvents();
    }

    QMdiArea* Area() const { return MainForm->ClientArea; }
    // In creation order index 0 is the oldest window still open, whichever one is active or on
    // top. The tests rely on this when they pick windows by index.
    QList<QMdiSubWindow*> SubWindows() const { return Area()->subWindowList(QMdiArea::CreationOrder); }

    // Closes the active archive window through File > Close and lets it go.
    void CloseActive() {
        MainForm->FileCloseItem->trigger();
        QApplication::processEvents();
        // A window released with deleteLater is not deleted by processEvents at this level, so the
        // deferred deletions are delivered explicitly. The second processEvents then lets the
        // frame react to the window being gone.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
};

TEST_F(FrameTest, StartsWithItsTitleCaptionAndFourForms) {
    EXPECT_EQ(QApplication::applicationName(), "Arcwell Example");
    // No display name of its own, which Qt would append to every title: it follows the name.
    QApplication::setApplicationName("renamed");
    // The display name is left unset, so Qt answers it with the application name, whatever that is
    // at the moment.
    EXPECT_EQ(QApplication::applicationDisplayName(), "renamed");
    // The name belongs to the whole process, so the real one is put back before the test goes on.
    SetApplicationTitle();
    EXPECT_EQ(MainForm->windowTitle(), "Arcwell Application");
    EXPECT_EQ(MainForm->OpenDialog->windowTitle(), "Open Zip File");
    // The application's own picture, also where no icon theme has it installed.
    EXPECT_FALSE(QApplication::windowIcon().pixmap(32, 32).isNull());
    ASSERT_NE(UnZipForm, nullptr);
    ASSERT_NE(ZipForm, nullptr);
    ASSERT_NE(ZippingForm, nullptr);
    EXPECT_FALSE(UnZipForm->isVisible());
    EXPECT_FALSE(ZipForm->isVisible());
    EXPECT_FALSE(ZippingForm->isVisible());
    EXPECT_TRUE(MainForm->Panel2->text().isEmpty());
    // At least its designed size, and two thirds of the screen where that is larger.
    const QSize screen = MainForm->screen()->availableGeometry().size();
    // expandedTo takes the larger value of each dimension by itself. On a screen with 800 by 800
    // available, two thirds is 533 by 533 and wins; with 600 by 400 it is 400 by 267, and the
    // frame stays at 435 by 300.
    EXPECT_EQ(MainForm->size(), QSize(435, 300).expandedTo(screen * 2 / 3));
}

TEST_F(FrameTest, NewNamesWindowsByTheirCount) {
    MainForm->FileNewItem->trigger();
    EXPECT_EQ(Captions(MainForm->ArchiveWindows()), QStringList{"NONAME1"});
    EXPECT_EQ(SubWindows().value(0)->windowTitle(), "NONAME1");
    MainForm->FileNewItem->trigger();
    MainForm->FileNewItem->trigger();
    EXPECT_EQ(Captions(MainForm->ArchiveWindows()), (QStringList{"NONAME1", "NONAME2", "NONAME3"}));

    // Closing one and asking again repeats a caption an open window already has.
    Area()->setActiveSubWindow(SubWindows()[0]);
    CloseActive();
    MainForm->FileNewItem->trigger();
    // The number is the count of open windows plus one, not a running number. After NONAME1 has
    // closed two are left, so the new window becomes a second NONAME3.
    EXPECT_EQ(Captions(MainForm->ArchiveWindows()), (QStringList{"NONAME2", "NONAME3", "NONAME3"}));
    EXPECT_FALSE(QFileInfo::exists("NONAME3")) << "New creates no file";
}

TEST_F(FrameTest, ArchiveWindowMenusAndItemsFollowTheWindows) {
    // Close and the four arranging commands have nothing to work on without an archive window, so
    // they follow whether one is open; the items in the second list stay enabled throughout.
    const QList<QAction*> needWindow{MainForm->FileCloseItem, MainForm->WindowCascadeItem,
                                     MainForm->WindowTileItem, MainForm->WindowArrangeItem,
                                     MainForm->WindowMinimizeItem};
    const QList<QAction*> always{MainForm->FileNewItem, MainForm->FileOpenItem, MainForm->FileExitItem,
                                 MainForm->HelpAboutItem, MainForm->Window1->menuAction(),
                                 MainForm->Help1->menuAction()};
    auto expectItems = [&](bool enabled) {
        for (QAction* item : needWindow) EXPECT_EQ(item->isEnabled(), enabled) << item->text().toStdString();
        for (QAction* item : always) EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
    };

    EXPECT_EQ(MenuBarCaptions(), (QStringList{"&File", "&Window", "&Help"}));
    expectItems(false);

    // The first archive window brings its own two menus, which go between File and Window.
    MainForm->CreateMDIChild("one.zip");
    EXPECT_EQ(MenuBarCaptions(), (QStringList{"&File", "&Action", "Special", "&Window", "&Help"}));
    expectItems(true);

    MainForm->CreateMDIChild("two.zip");
    EXPECT_EQ(MenuBarCaptions(), (QStringList{"&File", "&Action", "Special", "&Window", "&Help"}));
    // Both windows' menus have the same captions, so the captions cannot tell whose are shown.
    // Comparing the action itself can.
    EXPECT_EQ(MainForm->menuBar()->actions()[1], MainForm->ArchiveWindows()[1]->MergedMenus()[0]->menuAction())
        << "the active window's menus stand in the bar";

    // Another top-level window taking the focus leaves the frame's bar as it is.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(MenuBarCaptions(), (QStringList{"&File", "&Action", "Special", "&Window", "&Help"}));
    other.hide();
    QApplication::setActiveWindow(MainForm);
    ASSERT_TRUE(QTest::qWaitForWindowActive(MainForm));

    // Closing the active window hands its place to the first one, whose menus must take over in
    // the bar.
    CloseActive();
    EXPECT_EQ(MenuBarCaptions(), (QStringList{"&File", "&Action", "Special", "&Window", "&Help"}));
    EXPECT_EQ(MainForm->menuBar()->actions()[1], MainForm->ArchiveWindows()[0]->MergedMenus()[0]->menuAction());
    expectItems(true);

    // With the last window gone, its menus leave the bar and the commands that need a window are
    // disabled again.
    CloseActive();
    EXPECT_EQ(MenuBarCaptions(), (QStringList{"&File", "&Window", "&Help"}));
    expectItems(false);
}

TEST_F(FrameTest, WindowMenuListsTheWindowsWithTheActiveOneChecked) {
    MainForm->CreateMDIChild("/tmp/a&b.zip");
    MainForm->CreateMDIChild("/tmp/second.zip");
    // The window list is made when the menu opens, so the menu has to be shown before its actions
    // are read.
    MainForm->Window1->popup(MainForm->mapToGlobal(QPoint(0, 0)));
    QList<QAction*> items = MainForm->Window1->actions();
    ASSERT_EQ(items.size(), 7);  // four commands, a separator, two windows
    EXPECT_TRUE(items[4]->isSeparator());
    // The ampersand before the digit makes 1 the access key. The one in the file name is doubled,
    // because a single one would be taken as a marker and not shown.
    EXPECT_EQ(items[5]->text(), "&1 /tmp/a&&b.zip");
    EXPECT_EQ(items[6]->text(), "&2 /tmp/second.zip");
    EXPECT_FALSE(items[5]->isChecked());
    EXPECT_TRUE(items[6]->isChecked());

    // A minimized window picked from the list comes back.
    SubWindows()[0]->showMinimized();
    items[5]->trigger();
    MainForm->Window1->hide();
    EXPECT_EQ(Area()->currentSubWindow(), SubWindows()[0]);
    EXPECT_FALSE(SubWindows()[0]->isMinimized());
    MainForm->Window1->popup(MainForm->mapToGlobal(QPoint(0, 0)));
    // Opening the menu again rebuilds the window entries, so the actions are fetched anew and the
    // earlier list is not used any more.
    items = MainForm->Window1->actions();
    ASSERT_EQ(items.size(), 7) << "the list is rebuilt, not appended to";
    EXPECT_TRUE(items[5]->isChecked());
    MainForm->Window1->hide();

    // Rebuilding leaves nothing behind in the menu, however often it is opened.
    const qsizetype objects = MainForm->Window1->findChildren<QObject*>().size();
    for (int i = 0; i < 3; ++i) {
        MainForm->Window1->popup(MainForm->mapToGlobal(QPoint(0, 0)));
        MainForm->Window1->hide();
    }
    EXPECT_EQ(MainForm->Window1->findChildren<QObject*>().size(), objects);
}

// The tool bar runs along the top under the menu bar, 30 high, with Open and Exit at their
// places; the client area lies between it and the status line, 26 high.
TEST_F(FrameTest, SpeedPanelAndStatusLineFrameTheClientArea) {
    QWidget* panel = MainForm->SpeedPanel;
    EXPECT_EQ(MainForm->OpenBtn->parentWidget(), panel);
    EXPECT_EQ(MainForm->OpenBtn->geometry(), QRect(7, 2, 25, 25));
    EXPECT_EQ(MainForm->ExitBtn->parentWidget(), panel);
    EXPECT_EQ(MainForm->ExitBtn->geometry(), QRect(36, 2, 25, 25));
    EXPECT_EQ(MainForm->OpenBtn->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(MainForm->ExitBtn->focusPolicy(), Qt::NoFocus);
    const QRect bar = MainForm->menuBar()->geometry();
    // A widget's own geometry is relative to its parent, which need not be the frame. mapTo gives
    // the place in the frame's coordinates, where the parts can be compared.
    const QRect top(panel->mapTo(MainForm, QPoint(0, 0)), panel->size());
    // QRect::bottom() is the last row inside the rectangle, one less than top plus height, so the
    // row below the menu bar is bottom() + 1. The same sum places the client area and the status
    // line.
    EXPECT_EQ(top, QRect(0, bar.bottom() + 1, MainForm->width(), 30));
    const QRect area(Area()->mapTo(MainForm, QPoint(0, 0)), Area()->size());
    EXPECT_EQ(area.top(), top.bottom() + 1);
    EXPECT_EQ(area.width(), MainForm->width());
    EXPECT_EQ(MainForm->statusBar()->geometry(), QRect(0, area.bottom() + 1, MainForm->width(), 26));
    EXPECT_EQ(MainForm->statusBar()->geometry().bottom(), MainForm->height() - 1);
}

TEST_F(FrameTest, MinimizeAllGoesFromTheLastWindowToTheFirst) {
    for (const char* name : {"first", "second", "third"}) MainForm->CreateMDIChild(name);
    QStringList order;
    QObject watcher;  // ends the connections with order
    for (QMdiSubWindow* window : SubWindows()) {
        QObject::connect(window, &QMdiSubWindow::windowStateChanged, &watcher,
                         [&order, window](Qt::WindowStates before, Qt::WindowStates now) {
                             // The signal also reports other changes of state, such as becoming
                             // active. Only the step from not minimized to minimized is noted, so
                             // each window counts once.
                             if (!(before & Qt::WindowMinimized) && (now & Qt::WindowMinimized)) {
                                 order << window->windowTitle();
                             }
                         });
    }
    MainForm->WindowMinimizeItem->trigger();
    EXPECT_EQ(order, (QStringList{"third", "second", "first"}));

    // Arrange Icons lines the minimized windows up along the bottom, none over another.
    for (QMdiSubWindow* window : SubWindows()) window->move(40, 40);
    MainForm->WindowArrangeItem->trigger();
    const QRect area = Area()->viewport()->rect();
    QList<QRect> icons;
    for (QMdiSubWindow* window : SubWindows()) {
        EXPECT_TRUE(window->isMinimized());
        EXPECT_TRUE(area.contains(window->geometry())) << window->windowTitle().toStdString();
        // Each icon is compared with the ones placed before it, which covers each pair once.
        for (const QRect& other : icons) EXPECT_FALSE(other.intersects(window->geometry()));
        icons << window->geometry();
    }
    EXPECT_EQ(icons[0].bottom(), area.bottom());
}

TEST_F(FrameTest, TileGivesTwoWindowsFullWidthRows) {
    MainForm->CreateMDIChild("upper");
    MainForm->CreateMDIChild("lower");
    // A maximized window would keep covering the area, so Tile has to restore it before giving it
    // a row.
    SubWindows()[0]->showMaximized();
    MainForm->WindowTileItem->trigger();
    const QRect area = Area()->viewport()->rect();
    const QRect upper = SubWindows()[0]->geometry();
    const QRect lower = SubWindows()[1]->geometry();
    EXPECT_FALSE(SubWindows()[0]->isMaximized());
    EXPECT_EQ(upper, QRect(0, 0, area.width(), area.height() / 2));
    // The lower row takes what the halving leaves over. In an area 401 high the upper window gets
    // 200 and the lower 201, and no strip stays uncovered.
    EXPECT_EQ(lower, QRect(0, area.height() / 2, area.width(), area.height() - area.height() / 2));

    MainForm->WindowCascadeItem->trigger();
    // After the tiling, Cascade must bring the two windows over each other again but at different
    // corners, so both title bars can be reached.
    EXPECT_NE(SubWindows()[0]->pos(), SubWindows()[1]->pos());
    EXPECT_TRUE(SubWindows()[0]->geometry().intersects(SubWindows()[1]->geometry()));
}

// Ctrl+Tab and Ctrl+Shift+Tab go round the archive windows; Ctrl+F4 and Ctrl+W close the
// active one; Ctrl+N, Ctrl+O and Ctrl+Q do what File's items do, whose captions stay.
TEST_F(FrameTest, TheDesktopsKeysMoveBetweenAndCloseArchiveWindows) {
    for (const char* name : {"one", "two", "three", "four"}) MainForm->CreateMDIChild(name);
    // The area's current window is used because it is still answered when the frame itself is not
    // the active window. With no window open the caption is empty.
    auto active = [&] { return Area()->currentSubWindow() ? Area()->currentSubWindow()->windowTitle() : QString(); };
    auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        // Keys are sent to the widget with the focus, as a keyboard would, so the shortcuts must
        // work from inside an archive window. The frame takes them when nothing has the focus.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : MainForm, key, modifiers);
        QApplication::processEvents();
    };
    ASSERT_EQ(active(), "four");
    press(Qt::Key_W, Qt::ControlModifier);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(Captions(MainForm->ArchiveWindows()), (QStringList{"one", "two", "three"}));
    // The start is set explicitly, so the steps do not depend on which window became active when
    // the fourth was closed.
    Area()->setActiveSubWindow(SubWindows()[2]);
    press(Qt::Key_Tab, Qt::ControlModifier);
    // From three, the last window, Ctrl+Tab wraps round to one. Going back from there wraps to
    // three, and once more leads to two, which Ctrl+F4 then closes.
    EXPECT_EQ(active(), "one");
    press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(active(), "three");
    press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(active(), "two");
    press(Qt::Key_F4, Qt::ControlModifier);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Captions(MainForm->ArchiveWindows()), (QStringList{"one", "three"}));

    press(Qt::Key_N, Qt::ControlModifier);
    // Two windows are open, so the new one is the third.
    EXPECT_EQ(Captions(MainForm->ArchiveWindows()), (QStringList{"one", "three", "NONAME3"}));
    QString opened;
    // The dialog is modal and would hold up the key press that opens it, so the answer that
    // rejects it is arranged first.
    WhenModal([&](QWidget* modal) {
        opened = modal->windowTitle();
        qobject_cast<QDialog*>(modal)->reject();
    });
    press(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(opened, "Open Zip File");
    // The shortcuts must work without being written into the captions, so these are compared in
    // full.
    EXPECT_EQ(MainForm->FileOpenItem->text(), "&Open");
    EXPECT_EQ(MainForm->FileCloseItem->text(), "&Close");
    QApplication::setActiveWindow(MainForm);  // back from the dialog
    press(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(MainForm->isVisible());
}

// Dropped .zip files open one window each, as File > Open would; anything else is refused.
TEST_F(FrameTest, DroppedArchivesOpenOneWindowEach) {
    QTemporaryDir folder;
    // Making the archive also leaves a.txt in the folder, and the drags below use it as the file
    // that is no archive.
    const QString first = MakeArchive(folder.path(), "first.zip", {"a.txt"});
    // The upper-case ending checks that archives are recognized in any case, and the two entries
    // make its status text differ from the first one's.
    const QString second = MakeArchive(folder.path(), "SECOND.ZIP", {"b.txt", "c.txt"});
    auto dragged = [](const QStringList& files) {
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const QString& file : files) urls << QUrl::fromLocalFile(file);
        data->setUrls(urls);
        return data;
    };
    const QPoint at = Area()->mapTo(MainForm, Area()->rect().center());
    // A drag event only refers to its data, so the data is held here for as long as the events use
    // it. With no archive among the files, the drag must be refused.
    std::unique_ptr<QMimeData> text(dragged({folder.filePath("a.txt")}));
    QDragEnterEvent refused(at, Qt::CopyAction, text.get(), Qt::LeftButton, {});
    QApplication::sendEvent(MainForm, &refused);
    EXPECT_FALSE(refused.isAccepted());

    // One archive is enough for the drag to be accepted. The text file between the two is passed
    // over when they are dropped.
    std::unique_ptr<QMimeData> archives(dragged({first, folder.filePath("a.txt"), second}));
    QDragEnterEvent enter(at, Qt::CopyAction, archives.get(), Qt::LeftButton, {});
    QApplication::sendEvent(MainForm, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, archives.get(), Qt::LeftButton, {});
    QApplication::sendEvent(MainForm, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(Captions(MainForm->ArchiveWindows()), (QStringList{first, second}));
    // The count shows that the archive was really listed, not just that a window was opened under
    // its name.
    EXPECT_EQ(MainForm->ArchiveWindows()[1]->Panel2()->text(), "2 Files");
}

// New windows open at the designed size where the frame has room for it, each one down and
// right of the last, and never reach past the client area; in a small frame they shrink.
TEST_F(FrameTest, NewWindowsOpenAtTheDesignedSizeEachOffsetFromTheLast) {
    for (QSize frame : {QSize(1000, 800), QSize(435, 300)}) {
        SCOPED_TRACE(frame.width());
        MainForm->resize(frame);
        // The client area takes its new size as the layout runs, which must be done before windows
        // are placed in it.
        QApplication::processEvents();
        for (int i = 0; i < 3; ++i) MainForm->FileNewItem->trigger();
        const QRect area = Area()->viewport()->rect();
        const QList<QMdiSubWindow*> windows = SubWindows();
        ASSERT_EQ(windows.size(), 3);
        EXPECT_EQ(windows[0]->geometry(), area) << "the only window fills the client area";
        // The offset is read from the second window and not fixed here; the third must then lie at
        // twice that distance, right and down. The lower limit of 16 keeps each title bar
        // reachable.
        const int step = windows[1]->x();
        EXPECT_GE(step, 16);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(windows[i]->pos(), QPoint(i * step, i * step));
            EXPECT_TRUE(area.contains(windows[i]->geometry())) << i;
            // The designed 440 by 259 fits only in the larger frame; the other, 435 wide, is
            // narrower than one such window. The first window is left out because it fills the
            // client area.
            if (frame.width() == 1000 && i > 0) {
                EXPECT_EQ(windows[i]->size(), QSize(440, 259));
            }
        }
        // The windows are closed and their deferred deletion delivered, so the next frame size
        // starts with none and again counts three.
        for (QMdiSubWindow* window : windows) window->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Cascade keeps every window's title bar and status panel inside the client area, the
// title bars staggered.
TEST_F(FrameTest, CascadeKeepsEveryWindowInsideTheFrame) {
    for (int i = 0; i < 4; ++i) MainForm->FileNewItem->trigger();
    // One window is maximized so that Cascade has to restore it before it can take its place among
    // the others.
    SubWindows()[1]->showMaximized();
    MainForm->WindowCascadeItem->trigger();
    const QRect area = Area()->viewport()->rect();
    QSet<int> tops;
    for (QMdiSubWindow* window : SubWindows()) {
        EXPECT_TRUE(area.contains(window->geometry())) << window->windowTitle().toStdString();
        const QWidget* status = qobject_cast<TMDIChild*>(window->widget())->Panel2();
        // The panel's position is mapped into the client area's viewport, the coordinates in which
        // area is given. A window may lie inside while its panel is squeezed out, so both are
        // checked.
        EXPECT_TRUE(area.contains(QRect(status->mapTo(Area()->viewport(), QPoint(0, 0)), status->size())));
        tops.insert(window->y());
    }
    EXPECT_GE(tops.size(), 2);

    for (QSize room : {QSize(600, 400), QSize(300, 200), QSize(100, 50)}) {
        // The places are worked out here without windows, for rooms no frame would shrink to. The
        // last, 100 by 50, is smaller than the 220 by 130 passed in, and the twelve places must
        // still lie within it.
        const QList<QRect> places = CascadePlaces(QRect(QPoint(0, 0), room), 12, 24, QSize(220, 130));
        ASSERT_EQ(places.size(), 12);
        for (const QRect& place : places) EXPECT_TRUE(QRect(QPoint(0, 0), room).contains(place)) << room.width();
    }
}

// A style that draws as the application's and keeps the caption each title bar is drawn with.
class CaptionRecorder : public QProxyStyle {
public:
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        // The cast answers null for options of other controls, so only the drawing of a title bar
        // is recorded. The caption is taken from the option because that is the text about to be
        // painted.
        if (const auto* bar = qstyleoption_cast<const QStyleOptionTitleBar*>(option)) drawn = bar->text;
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
    // Mutable because the drawing function that fills it is const.
    mutable QString drawn;
};

// A caption too long for a narrow window is cut at the left, so the file name stays; one
// that fits is drawn whole.
TEST(CaptionStyle, ALongCaptionKeepsTheFileName) {
    auto* recorder = new CaptionRecorder;
    // The recorder lies beneath the caption style, so it receives the text after that style has
    // cut it. The style is declared before the area and therefore outlives the window; setStyle
    // does not take ownership.
    TCaptionStyle style(recorder);
    QMdiArea area;
    area.resize(600, 400);
    QMdiSubWindow* window = area.addSubWindow(new QWidget);
    window->setStyle(&style);
    window->setWindowTitle("/home/me/archives/with/many/folders/nested-zip.zip");
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    window->resize(260, 120);
    // grab() paints the window at once, so the recorder holds the caption for the new width when
    // the checks run.
    window->grab();
    EXPECT_TRUE(recorder->drawn.endsWith("nested-zip.zip")) << recorder->drawn.toStdString();
    // U+2026 is the ellipsis, which must stand at the left, where the text was removed.
    EXPECT_TRUE(recorder->drawn.startsWith(QChar(0x2026))) << recorder->drawn.toStdString();
    window->resize(590, 120);
    window->grab();
    EXPECT_EQ(recorder->drawn, window->windowTitle());
}

TEST(TileHorizontally, CoversTheAreaWithoutOverlapInColumnsOfRows) {
    const QRect area(0, 0, 600, 400);
    struct Case {
        int count;
        int columns;
    };
    // The number of columns is the whole part of the square root of the count: 3 windows give 1, 4
    // to 8 give 2, 9 and 10 give 3. The counts that do not divide evenly, such as 5 and 7, need
    // columns with different numbers of rows.
    for (Case c : {Case{1, 1}, Case{2, 1}, Case{3, 1}, Case{4, 2}, Case{5, 2}, Case{7, 2}, Case{9, 3}, Case{10, 3}}) {
        const QList<QRect> places = TileHorizontally(area, c.count);
        ASSERT_EQ(places.size(), c.count);
        int covered = 0;
        QSet<int> lefts;
        for (int i = 0; i < places.size(); ++i) {
            EXPECT_TRUE(area.contains(places[i]));
            for (int j = 0; j < i; ++j) EXPECT_FALSE(places[i].intersects(places[j])) << c.count;
            covered += places[i].width() * places[i].height();
            lefts.insert(places[i].left());
        }
        // The places lie inside the area and do not overlap, so a sum equal to the area's size
        // means that no pixel is left uncovered.
        EXPECT_EQ(covered, area.width() * area.height()) << c.count;
        // Windows in one column share their left edge, so the distinct left edges are the columns.
        EXPECT_EQ(lefts.size(), c.columns) << c.count;
    }
    EXPECT_TRUE(TileHorizontally(area, 0).isEmpty());
}

TEST_F(FrameTest, HintsReachTheStatusLineAndTheTips) {
    MainForm->menuBar()->setActiveAction(MainForm->File1->menuAction());
    EXPECT_EQ(MainForm->statusBar()->currentMessage(), "File related commands");
    ASSERT_TRUE(MainForm->File1->isVisible());
    MainForm->File1->setActiveAction(MainForm->FileNewItem);
    EXPECT_EQ(MainForm->statusBar()->currentMessage(), "Create a new file");
    MainForm->File1->setActiveAction(MainForm->FileExitItem);
    EXPECT_EQ(MainForm->statusBar()->currentMessage(), "Exit the application");
    MainForm->menuBar()->setActiveAction(nullptr);
    MainForm->File1->hide();

    // The archive window's menus carry no hints, so highlighting them clears the line.
    QMenu* action = MainForm->CreateMDIChild("hints.zip")->MergedMenus()[0];
    // The line is filled with a text first; otherwise an empty line could not tell that
    // highlighting cleared it.
    MainForm->statusBar()->showMessage("left over");
    MainForm->menuBar()->setActiveAction(action->menuAction());
    EXPECT_EQ(MainForm->statusBar()->currentMessage(), QString());
    MainForm->statusBar()->showMessage("left over");
    action->setActiveAction(action->actions()[0]);
    EXPECT_EQ(MainForm->statusBar()->currentMessage(), QString());
    MainForm->menuBar()->setActiveAction(nullptr);
    action->hide();

    // The pointer is first put on a free part of the panel, so that the later move to the button
    // is an entry into it. Entering clears the line, since the buttons explain themselves by tips.
    QTest::mouseMove(MainForm->SpeedPanel, QPoint(MainForm->SpeedPanel->width() - 5, 5));
    QTest::qWait(100);
    MainForm->statusBar()->showMessage("left over");
    QTest::mouseMove(MainForm->OpenBtn);
    QTest::qWait(100);
    EXPECT_EQ(MainForm->statusBar()->currentMessage(), QString());
    // The tip is asked for directly, without waiting for the pointer to rest on the button.
    QHelpEvent tipRequest(QEvent::ToolTip, QPoint(5, 5), MainForm->OpenBtn->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(MainForm->OpenBtn, &tipRequest);
    ASSERT_TRUE(testsupport::WaitUntil([] { return QToolTip::text() == "Open"; })) << QToolTip::text().toStdString();
    EXPECT_EQ(MainForm->ExitBtn->toolTip(), "Exit");
    // The tip is shared by the application, so it is taken down before the next test.
    QToolTip::hideText();
}

// A menu opened by its title and closed with Esc leaves no hint behind, for the frame's own
// menus and an archive window's alike.
TEST_F(FrameTest, HintClearsWhenAMenuClosesWithEsc) {
    MainForm->CreateMDIChild("hint.zip");
    for (QMenu* menu : {MainForm->File1, MainForm->Window1, MainForm->ArchiveWindows()[0]->MergedMenus()[0]}) {
        SCOPED_TRACE(menu->title().toStdString());
        MainForm->statusBar()->showMessage("left over");
        const QRect title = MainForm->menuBar()->actionGeometry(menu->menuAction());
        QTest::mouseClick(MainForm->menuBar(), Qt::LeftButton, {}, title.center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
        // The frame's own menus show their hint here. The archive window's menu has an empty one,
        // so there the left-over text must already be gone.
        EXPECT_EQ(MainForm->statusBar()->currentMessage().toStdString(), menu->menuAction()->statusTip().toStdString());
        QTest::keyClick(menu, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }));
        // The line may be cleared only once further events have run, so up to a second is allowed
        // for it.
        EXPECT_TRUE(QTest::qWaitFor([] { return MainForm->statusBar()->currentMessage().isEmpty(); }, 1000))
            << MainForm->statusBar()->currentMessage().toStdString();
        // Esc in the menu closes only the menu and can leave its title highlighted. The second Esc
        // leaves the menu bar, so the next title is opened from a resting bar.
        QTest::keyClick(MainForm->menuBar(), Qt::Key_Escape);
    }
}

TEST_F(FrameTest, OpenStartsAtHomeShowsZipFilesInAnyCaseAndTakesANewName) {
    testsupport::QtTempDir home;
    MakeArchive(home.path(), "lower.zip", {"a.txt"});
    MakeArchive(home.path(), "UPPER.ZIP", {"a.txt"});
    // A file the name filter has to hide, so the dialog is expected to show two entries and not
    // three.
    QFile(home.path() + "/notes.txt").open(QIODevice::WriteOnly);
    const QByteArray realHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    // The frame is built again while HOME points to the temporary folder and no settings are
    // stored, so the folder the dialog starts in can only come from HOME. The real value is put
    // back once the frame exists.
    FreeForms();
    OpenSettings()->clear();  // a first run: no folder stored yet
    CreateForms();
    MainForm->show();
    qputenv("HOME", realHome);

    QStringList shown;
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Open Zip File");
        EXPECT_EQ(QDir(dialog->directory()), QDir(home.path()));
        auto* view = dialog->findChild<QListView*>("listView");
        // The dialog reads the folder in the background, so the rows are awaited before their
        // names are taken.
        ASSERT_TRUE(testsupport::WaitUntil([&] { return view->model()->rowCount(view->rootIndex()) == 2; }));
        for (int row = 0; row < 2; ++row) shown << view->model()->index(row, 0, view->rootIndex()).data().toString();
        // Neither an existing file nor an ending is given: the dialog must accept the new name and
        // complete it to fresh.zip.
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText("fresh");
        QMetaObject::invokeMethod(dialog, "accept");
    });
    MainForm->OpenBtn->click();
    // The dialog's own order is not what is tested. Sorting puts the upper-case name first.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"UPPER.ZIP", "lower.zip"}));
    EXPECT_EQ(Captions(MainForm->ArchiveWindows()), QStringList{home.path() + "/fresh.zip"});

    WhenModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    MainForm->FileOpenItem->trigger();
    EXPECT_EQ(MainForm->ArchiveWindows().size(), 1) << "cancelling opens nothing";

    // The pop-up that completes a typed name goes with the dialog.
    QWidget* popup = nullptr;
    WhenModal([&](QWidget* modal) {
        auto* edit = modal->findChild<QLineEdit*>("fileNameEdit");
        // The completer offers the names of the folder the dialog has read: typed before, the
        // keys find nothing to complete.
        auto* view = modal->findChild<QListView*>("listView");
        ASSERT_TRUE(testsupport::WaitUntil([&] { return view->model()->rowCount(view->rootIndex()) > 0; }));
        edit->setFocus();
        // These letters begin lower.zip, which gives the completer something to offer.
        QTest::keyClicks(edit, "lo");
        ASSERT_TRUE(testsupport::WaitUntil([&] { return edit->completer() && edit->completer()->popup()->isVisible(); }));
        popup = edit->completer()->popup();
        qobject_cast<QDialog*>(modal)->reject();
    });
    MainForm->FileOpenItem->trigger();
    // The pop-up is set only if the steps above got as far as seeing it, so this stops the test
    // before a null pointer is used.
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(FrameTest, ArchivesNamedOnTheCommandLineOpenOneWindowEach) {
    testsupport::QtTempDir folder;
    const QString first = MakeArchive(folder.path(), "first.zip", {"a.txt", "b.txt"});
    MakeArchive(folder.path(), "second.zip", {"c.txt"});
    // The second archive is named without a folder, so it must be looked for in the current
    // directory. Its window still shows the full path.
    QDir::setCurrent(folder.path());
    // The first word is the program's own name, which is not to be opened as an archive.
    OpenArchives(ArchivesNamed({"arcwell", first, "second.zip"}));
    const QList<TMDIChild*> windows = MainForm->ArchiveWindows();
    EXPECT_EQ(Captions(windows), (QStringList{first, folder.path() + "/second.zip"}));
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(windows[0]->Panel2()->text(), "2 Files");
    EXPECT_EQ(windows[1]->Panel2()->text(), "1 Files");
    EXPECT_TRUE(ArchivesNamed({"arcwell"}).isEmpty());
}

// Any volume of a split set, opened or dropped, opens the whole set in a window named after
// its NAME.zip; a set cut into pieces keeps the name given.
TEST_F(FrameTest, AVolumeOfASplitSetOpensTheSetUnderItsZipName) {
    testsupport::QtTempDir folder;
    QFile noise(folder.path() + "/noise.bin");
    ASSERT_TRUE(noise.open(QIODevice::WriteOnly));
    // The products wrap at 32 bits and their digits repeat little, so the roughly 2 MB written
    // here still fill several volumes of 64k when compressed.
    for (int i = 0; i < 200000; ++i) noise.write(QByteArray::number(i * 2654435761u));
    noise.close();
    // With -s, zip writes set.z01, set.z02 and so on, and ends with set.zip. The volumes 7z cuts
    // below are cut.zip.001, cut.zip.002 and so on, with no plain cut.zip among them.
    testsupport::Output({"zip", "-q", "-s", "64k", "set.zip", "noise.bin"}, {.folder = folder.path().toStdString()});
    testsupport::Output({"7z", "a", "-bd", "-v64k", "cut.zip", "noise.bin"}, {.folder = folder.path().toStdString()});
    ASSERT_TRUE(QFileInfo::exists(folder.path() + "/set.z02"));
    // Both names are second volumes, so opening them only works if the rest of each set is found
    // from there.
    OpenArchives(ArchivesNamed({"arcwell", folder.path() + "/set.z02", folder.path() + "/cut.zip.002"}));
    const QList<TMDIChild*> windows = MainForm->ArchiveWindows();
    EXPECT_EQ(Captions(windows), (QStringList{folder.path() + "/set.zip", folder.path() + "/cut.zip.002"}));
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(windows[0]->Panel2()->text(), "1 Files");
    EXPECT_EQ(windows[1]->Panel2()->text(), "1 Files");
}

// An archive named on the command line that cannot be listed is named once in the error
// box with the reason its window shows; a new name from File > New is no error.
TEST_F(FrameTest, AnArchiveThatCannotBeListedIsReportedOnce) {
    QTemporaryDir folder;
    QFile text(folder.filePath("notes.zip"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("plain text\n");
    text.close();
    QStringList shown;
    // One call answers one box and notes its text, so it is repeated before each opening that must
    // report an error.
    auto answer = [&] { AnswerBox({}, [&](QMessageBox* box) { shown << box->text(); }); };
    answer();
    OpenArchives({text.fileName()});
    answer();
    OpenArchives({folder.filePath("missing.zip")});
    // Each box holds the path, an empty line and the reason. Exactly two texts also mean that
    // neither archive was reported twice.
    EXPECT_EQ(shown, (QStringList{text.fileName() + "\n\nNot a ZIP archive",
                                  folder.filePath("missing.zip") + "\n\nNo such file"}));
    EXPECT_EQ(MainForm->ArchiveWindows()[0]->Panel2()->text(), "Not a ZIP archive");

    MainForm->FileNewItem->trigger();
    // Gives a box that was only queued the chance to appear before the count is checked again.
    QApplication::processEvents();
    EXPECT_EQ(shown.size(), 2);
    // The windows of the two archives that failed stay open, so the new one has index 2.
    EXPECT_EQ(MainForm->ArchiveWindows()[2]->Panel2()->text(), "New archive");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(FrameTest, AboutNamesTheApplicationAndItsVersion) {
    QString text;
    AnswerBox({}, &text);
    MainForm->HelpAboutItem->trigger();
    EXPECT_TRUE(text.contains("Arcwell"));
    // Compared with the constant and not with a written number, so the test holds for each new
    // version.
    EXPECT_TRUE(text.contains(ARCWELL_VERSION));
}

TEST_F(FrameTest, ExitClosesTheFrameWhichEndsTheApplication) {
    MainForm->CreateMDIChild("x.zip");
    // The click waits for the event loop started below, since closing the last window can only end
    // a loop that is already running.
    QTimer::singleShot(0, MainForm->ExitBtn, &QToolButton::click);
    // If the frame did not end the application, exec() would never return. This ends it after five
    // seconds with 1, which the check for 0 reports.
    QTimer::singleShot(5000, [] { QApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(MainForm->isVisible());
}

TEST(Guarded, AnErrorLeavingAHandlerEndsInTheErrorBox) {
    QString shown;
    AnswerBox({}, &shown);
    // Qt does not support exceptions passing through its event handling, so one thrown in a
    // handler has to be caught there. Guarded shows its message instead and returns normally.
    Guarded([] { throw std::runtime_error("Unable to insert a line"); });
    EXPECT_EQ(shown, "Unable to insert a line");
}

TEST(HostServices, QuestionsAndPasswordsGoThroughQtDialogs) {
    InstallQtHostServices();
    const char* const buttons[] = {"Yes", "No", "Cancel"};
    QString shownText;
    AnswerBox("No", [&](QMessageBox* box) { shownText = box->windowTitle() + ": " + box->text(); });
    // The answer is the index of the button pressed, counted from 0, so No gives 1. The final 2 is
    // the index answered when the question is left without a button, as the Esc case further down
    // shows.
    EXPECT_EQ(HostAsk("Replace", "Replace a.txt?", buttons, 3, 2), 1);
    EXPECT_EQ(shownText, "Replace: Replace a.txt?");

    char buffer[8];
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        echo = dialog->textEchoMode();
        dialog->setTextValue("longer than the buffer");
        dialog->accept();
    });
    EXPECT_EQ(HostAskPassword("secret.txt", buffer, sizeof buffer), 1);
    EXPECT_EQ(echo, QLineEdit::Password);
    // The buffer holds 8 characters including the closing null, so the first 7 of the text remain,
    // the last of them the space after longer.
    EXPECT_STREQ(buffer, "longer ");

    WhenModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    EXPECT_EQ(HostAskPassword("secret.txt", buffer, sizeof buffer), 0);
    // The buffer still held the earlier password before this call, so cancelling must also empty
    // it.
    EXPECT_STREQ(buffer, "");

    // Esc leaves a question with no button: the library's safe answer.
    WhenModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    EXPECT_EQ(HostAsk("Replace", "Replace a.txt?", buttons, 3, 2), 2);

    // While a command works on an archive, the prompt names it.
    QString label;
    WhenModal([&](QWidget* modal) {
        label = qobject_cast<QInputDialog*>(modal)->labelText();
        qobject_cast<QDialog*>(modal)->reject();
    });
    {
        // The archive is named for as long as this object lives, so the braces limit it to the one
        // prompt.
        const TArchiveInQuestion asking("/home/a/locked.zip");
        HostAskPassword("secret.txt", buffer, sizeof buffer);
    }
    EXPECT_EQ(label, "Password for secret.txt in /home/a/locked.zip");
    // The services are installed for the whole process, so they are taken out again before other
    // tests run.
    RemoveQtHostServices();
}

}  // namespace
