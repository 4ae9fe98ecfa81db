// Childwin.h - the archive window: one archive's entries listed in tabbed columns, its entry
// count in a status panel, its Action and Special menus, and the two components that work
// on the archive; and TFilePath, the full entry path attached to each listing row.
#ifndef ARCWELL_CHILDWIN_H
#define ARCWELL_CHILDWIN_H

#include "ArchiveStatus.h"
#include "UnZip20.h"
#include "Zip20.h"

#include <QList>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class TTabList;

// The full path inside the archive of the entry a listing row shows: its directory part
// followed by its name part, held whole.
class TFilePath {
public:
    explicit TFilePath(std::string path);
    const std::string& Path() const;

private:
    std::string path_;
};

// One archive window. Its caption (windowTitle) is the path of the archive it shows; every
// refresh hands it to both components.
class TMDIChild : public QWidget {
    Q_OBJECT
public:
    explicit TMDIChild(QWidget* parent = nullptr);
    ~TMDIChild() override;

    // Reads the archive's directory again and lists one row per entry.
    void RefreshDirectory();

    // Whether a caption naming no file is an archive yet to be written (true, as File > New
    // and File > Open name them) or an error to report.
    void SetMissingIsNew(bool missingIsNew) { missingIsNew_ = missingIsNew; }
    // Why the last refresh listed nothing, in the status panel's words; "" when the archive
    // read, also when it is empty, and for a new archive.
    QString ListingError() const;

    // The "&Action" and "Special" menus, which stand in the frame's menu bar while this
    // window is active.
    QList<QMenu*> MergedMenus() const;

    TTabList* TabList1() const { return tabList1_; }
    QLabel* Panel2() const { return panel2_; }
    TUnZip20& UnZip() { return unZip_; }
    TZip20& Zip() { return zip_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreatePanels();
    void CreateMenus();
    void ConfigureComponents();

    // Lays the list's columns out: name, size, rate, date, time, directory.
    void FormShow();
    // A closed archive window is destroyed with its list and components.
    void FormClose(QCloseEvent* event);

    // Activates UnZip and, when it became active, appends one row per entry.
    void ListEntries();
    // Appends one row per entry of the directory UnZip holds, in its order.
    void AppendRows();
    // A heading's click: the listing in that column's order, or in the archive's own order
    // when it is already in that column's. Selection and current row follow their entries.
    void ColumnClicked(int column);
    // The whole entry path and row, for a row whose text is cut.
    QString RowToolTip(std::int32_t row) const;
    // The status panel: the entry count that UnZip last reported, then " Files"; or why
    // the archive could not be listed.
    void ShowFileCount();
    TListingOutcome Outcome() const;

    bool missingIsNew_ = true;
    int sortColumn_ = -1;
    TUnZip20 unZip_;
    TZip20 zip_;
    // The objects of the rows; each lives as long as its row.
    std::vector<std::unique_ptr<TFilePath>> paths_;

    TTabList* tabList1_ = nullptr;
    QFrame* panel1_ = nullptr;
    QLabel* panel2_ = nullptr;

    QMenu* action1_ = nullptr;
    QAction* fix1_ = nullptr;
    QAction* unZip1_ = nullptr;
    QAction* view1_ = nullptr;
    QAction* addToZip1_ = nullptr;
    QAction* deletefiles1_ = nullptr;
    QMenu* special1_ = nullptr;
    QAction* selectAllFiles1_ = nullptr;
    QAction* select1_ = nullptr;
    QAction* unselectAllFiles1_ = nullptr;
};

#endif
