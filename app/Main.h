// Main.h - the frame window: the archive windows in its client area, the File, Window and Help
// menus, the tool bar with Open and Exit, and the status line that shows the current hint.
#ifndef ARCWELL_MAIN_H
#define ARCWELL_MAIN_H

#include "LastFolder.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>

class QAction;
class QDragEnterEvent;
class QDropEvent;
class QFileDialog;
class QFrame;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QStyle;
class QToolButton;
class TMDIChild;
class TRecentMenu;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // Creates an archive window for the path name, shows it, captions it with name and lists
    // the archive. An archive that cannot be listed is named with the reason in the error
    // box; a missing file is no error when missingIsNew, but an archive to be written.
    // Answers the new window.
    TMDIChild* CreateMDIChild(const QString& name, bool missingIsNew = true, bool unnamed = false);
    // Creates the window of a new archive captioned caption, whose file is named at its first
    // add (File > New).
    TMDIChild* CreateNewChild(const QString& caption);

    // The open archive windows in the order they were created.
    QList<TMDIChild*> ArchiveWindows() const;

    QMdiArea* ClientArea = nullptr;
    QFrame* SpeedPanel = nullptr;
    QToolButton* OpenBtn = nullptr;
    QToolButton* ExitBtn = nullptr;
    QLabel* Panel2 = nullptr;
    QFileDialog* OpenDialog = nullptr;

    QMenu* File1 = nullptr;
    QAction* FileNewItem = nullptr;
    QAction* FileOpenItem = nullptr;
    QAction* FileCloseItem = nullptr;
    QAction* FileExitItem = nullptr;
    QMenu* Window1 = nullptr;
    QAction* WindowCascadeItem = nullptr;
    QAction* WindowTileItem = nullptr;
    QAction* WindowArrangeItem = nullptr;
    QAction* WindowMinimizeItem = nullptr;
    QMenu* Help1 = nullptr;
    QAction* HelpAboutItem = nullptr;

    void FileNewItemClick();
    void FileOpenItemClick();
    void FileCloseItemClick();
    void FileExitItemClick();
    void WindowCascadeItemClick();
    void WindowTileItemClick();
    void WindowArrangeItemClick();
    void WindowMinimizeItemClick();
    void HelpAboutItemClick();
    // Opens a recent archive picked in the File menu; one that is no longer there is told and
    // taken off the list.
    void RecentArchiveClick(const QString& path);
    // Shows what an archive window's command did in the status line.
    void ShowReport(const QString& text);
    // Enables the five items that need an archive window by whether there is one.
    void UpdateMenuItems();
    // The folder where the person last opened or named an archive; the home folder at first.
    QString LastFolder() const { return ::LastFolder(); }
    void SetLastFolder(const QString& folder) { ::SetLastFolder(folder); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateMenus();
    void CreateFileMenu();
    void CreateWindowMenu();
    void CreateHelpMenu();
    void CreateSpeedPanel();
    void CreateStatusLine();
    void CreateOpenDialog();
    void WireSignals();
    void ClearHintOnClose(QMenu* menu);
    void ActiveWindowChanged(QMdiSubWindow* window);
    void MergeMenus(TMDIChild* child);
    void ListWindowsInMenu();
    QRect LastWindowPlace() const;
    // The frame's first size: its designed size, or two thirds of the screen when larger.
    QSize OpeningSize() const;
    // Each menu key of the desktop on its item; the captions stay as designed.
    void AssignKeys();
    int CascadeStep() const;

    // The archive windows' frames, which keep the end of a long caption in view.
    QStyle* captionStyle_ = nullptr;
    TRecentMenu* recentMenu_ = nullptr;
    QList<QPointer<QAction>> mergedMenus_;
    QList<QAction*> windowList_;
    // The last command's report, which closing its menu leaves in the status line.
    QString reported_;
};

extern TMainForm* MainForm;

#endif
