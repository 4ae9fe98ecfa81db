// Childwin.h - the archive window: one archive's entries listed in tabbed columns, its entry
// count in a status panel, its Action and Special menus, and the two components that work
// on the archive.
#ifndef ARCWELL_CHILDWIN_H
#define ARCWELL_CHILDWIN_H

#include "AddOptions.h"
#include "ArchiveStatus.h"
#include "CommandReport.h"
#include "EntryRows.h"
#include "RowFilter.h"
#include "RowPath.h"
#include "UnZip20.h"
#include "Zip20.h"

#include <QList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class QAction;
class QDragEnterEvent;
class QDropEvent;
class QFileDialog;
class QKeyEvent;
class QMouseEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class TNameEncodingMenu;
class TTabList;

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
    // A window of File > New: its caption (NONAMEn) names no file, none is read, and the
    // first add asks for the archive's name and folder in SaveDialog.
    void SetUnnamed(bool unnamed) { unnamed_ = unnamed; }
    bool Unnamed() const { return unnamed_; }

    // The "&Action" and "Special" menus, which stand in the frame's menu bar while this
    // window is active.
    QList<QMenu*> MergedMenus() const;

    // The menu commands. Each runs its component operation to its end; the outcome goes to
    // Reported, a failure to the error box.
    void Fix1Click();
    void UnZip1Click();
    // UnZip into a folder chosen in UnZipToDialog, for this one command.
    void UnZipTo1Click();
    void View1Click();
    void AddFilesToZip1Click();
    void DeleteFiles1Click();
    void SelectAllFiles1Click();
    void Select1Click();
    void UnselectAllFiles1Click();
    // Adds files as Add To Zip adds the dialog's, with the same progress window; options
    // hold for this add only (the component is back at Normal, no password, afterwards).
    void AddFiles(const QStringList& files, const TAddOptions& options = {});
    // Tests the selected entries (none selected: every shown one) with UnZipForm showing the
    // progress, then lists the bad ones with their reasons or says all are sound.
    void Test1Click();
    // Shows the archive's facts in PropertiesForm; an edited comment is written to the archive.
    void Properties1Click();
    // Reads the archive's names in page ("auto": the library's guess) from now on, for this
    // archive in every window of the session, and lists it again at once.
    void NameEncodingChosen(const std::string& page);

    // The filter box above the list (Ctrl+F): only the entries whose path it keeps are
    // listed, so every command and selection helper acts on what is shown.
    QLineEdit* FilterBox() const { return filterBox_; }

    // The progress handlers: they write the shared progress windows and repaint them at once.
    void UnZipOpenFile(TUnZip20& Sender, std::string FileName, bool OK);
    void UnZipExpanding(TUnZip20& Sender, std::string FileName, std::int16_t Percentage);
    void UnZipCloseFile(TUnZip20& Sender, std::string FileName, bool OK);
    void ZipZipping(TZip20& Sender, std::string FileName, std::int32_t Size);
    void ZipFileZipped(TZip20& Sender, std::string FileName, std::int16_t Compression);
    // An entry that failed, with the library's reason: kept for the command's report.
    void UnZipReason(TUnZip20& Sender, std::string FileName, std::int32_t Code, std::string Reason);
    // A file that was not added, with the library's reason: kept for the command's report.
    void ZipReason(TZip20& Sender, std::string FileName, std::int32_t Code, std::string Reason);

    // The folder dialog of "UnZip To..."; it opens in the archive's folder.
    QFileDialog* UnZipToDialog = nullptr;
    // The save dialog that names a new archive at its first add.
    QFileDialog* SaveDialog = nullptr;
    // Where the entries dragged out of the list are extracted before they are dropped.
    QString DragFolder() const;

    TTabList* TabList1() const { return tabList1_; }
    QLabel* Panel2() const { return panel2_; }
    TUnZip20& UnZip() { return unZip_; }
    TZip20& Zip() { return zip_; }

signals:
    // What a command did and where, for the frame's status line.
    void Reported(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreatePanels();
    void CreateFilterBox();
    // Lists again the entries the filter box keeps, and writes the count.
    void ApplyFilter();
    // The paths of every listed row, in row order.
    TStringList ListedPaths() const;
    void CreateMenus();
    void ConfigureComponents();
    void AssignEvents();
    void WireCommands();

    // Collects the paths of the selected rows, in row order.
    TStringList Selection() const;
    // What UnZip and UnZip To extract: the selection, or with nothing selected the whole
    // archive (one name that every entry matches).
    TStringList ExtractionNames() const;
    // Tells in the status line when the listing holds no entry to extract; answers whether so.
    bool NothingToExtract();
    // The number of rows that deleting names takes away: each named entry and everything
    // under a named folder.
    int RowsNamed(const TStringList& names) const;
    // Asks for a new archive's name and folder; answers false when the person gave none.
    bool NameNewArchive();
    // Enables the commands that need a selection, or an archive on disk.
    void UpdateCommands();
    // Offers to open a viewed file that no application opens with a program of the person's
    // choice.
    void OfferOpenWith(const std::string& entry);
    // Sets every row's selected flag with the list hidden, so it is drawn once.
    void SelectEveryRow(bool selected);
    // Extracts UnZip's FilesToExtract with UnZipForm shown; answers the report.
    TCommandReport ExtractShown();
    // Extracts UnZip's FilesToExtract into folder, with the entries' folders when withPaths,
    // as ExtractShown does; answers its report.
    TCommandReport ExtractInto(const QString& folder, bool withPaths);
    // Adds Zip's FilesToZip with ZippingForm shown, Cancel wired to Stop, then lists again.
    void AddShown();
    // Runs change (an add, delete or repair) and lists the archive again however it ended;
    // answers the change's result, or lets its error go on after the listing.
    std::int32_t ChangeAndListAgain(const std::function<std::int32_t()>& change);
    std::int32_t AddInProgressWindow();
    // Shows a report: the status line on success, the error box on failure.
    void Report(const TCommandReport& report);
    // Starts dragging the selected rows out, extracted into DragFolder.
    void DragOut();
    void PressedOnRow(const QMouseEvent* mouse);
    // Enter views the current row and Delete deletes the selection; answers whether the key
    // was one of them.
    bool ListKey(const QKeyEvent* key);
    void MovedFromRow(const QMouseEvent* mouse);

    // Lays the list's columns out: name, size, rate, date, time, directory.
    void FormShow();
    // A closed archive window is destroyed with its list and components.
    void FormClose(QCloseEvent* event);

    // Activates UnZip and, when it became active, lists one row per entry.
    void ListEntries();
    // Lists one row per entry of the directory UnZip holds that the filter keeps, in its
    // order (none when UnZip is not active).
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
    bool unnamed_ = false;
    // The entries the last extraction failed with a wrong password, to be asked again.
    TStringList wrongPassword_;
    TRowFilter filter_;
    // What the events of the command in progress told.
    TCommandTally tally_;
    // The sizes of the entries the extraction in progress writes; the file the add is on.
    std::unordered_map<std::string, std::int64_t> extractSizes_;
    std::string zipCurrent_;
    // Where a drag out started on a selected row; none when not pressed on one.
    QPoint dragStart_{-1, -1};
    QString dragFolder_;
    int sortColumn_ = -1;
    TUnZip20 unZip_;
    TZip20 zip_;
    // The rows the list shows: the entries of unZip_'s directory that the filter keeps.
    TEntryRows entries_{unZip_};

    TTabList* tabList1_ = nullptr;
    QFrame* panel1_ = nullptr;
    QLabel* panel2_ = nullptr;
    QLineEdit* filterBox_ = nullptr;

    QMenu* action1_ = nullptr;
    QAction* fix1_ = nullptr;
    QAction* unZip1_ = nullptr;
    QAction* unZipTo1_ = nullptr;
    QAction* view1_ = nullptr;
    QAction* test1_ = nullptr;
    QAction* properties1_ = nullptr;
    QAction* addToZip1_ = nullptr;
    QAction* deletefiles1_ = nullptr;
    QMenu* special1_ = nullptr;
    QAction* selectAllFiles1_ = nullptr;
    QAction* select1_ = nullptr;
    QAction* unselectAllFiles1_ = nullptr;
    TNameEncodingMenu* nameEncoding1_ = nullptr;
};

#endif
