// Tablist.h - TTabList, the list control whose rows are tab-separated fields lined up in
// columns at eleven tab positions.
#ifndef ARCWELL_TABLIST_H
#define ARCWELL_TABLIST_H

#include "ColumnFit.h"
#include "RowSelection.h"
#include "TabRows.h"
#include "arcwell/platform_cxx.h"

#include <QListView>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QHeaderView;
class QStandardItemModel;
class QTimer;
class TListWindowModel;
class TTabStopDelegate;

// A list view over a platform list window that the control creates and owns. Rows are added
// and read through the window's handle with LB_ messages; the control hears of every change
// as the window's view and shows it. The tab positions are kept in pixels and handed to the
// window with LB_SETTABSTOPS in quarters of the font's average character width; the rows'
// fields are drawn at the stops the window holds. Each row's selected flag is kept by the
// control, so that reading or setting it stays cheap with 100,000 rows; flags set by
// SetSelected reach the view's selection model at once when events next arrive.
//
// The stops that rows are drawn at grow past the list window's where a column's widest field
// needs the room, so that the fields of every row stand under each other; a field wider
// than kWidestColumn (or its designed width, if wider) is cut in the middle instead. The
// list may show a header naming its columns at those stops; clicking one raises
// ColumnClicked. Resting on a row that shows less than its whole text shows RowToolTip.
//
// Instead of the list window's lines, the control may show rows that their owner keeps
// (SetRows): it then asks for the text of the rows it draws only, measures the first
// kMeasuredAtOnce rows for the columns at once and the rest in batches from the event loop,
// so that a list of a million rows is drawn before its last row has been made. While they
// are measured the columns only widen; once every row has been, they fit the rows exactly,
// so that rows listed again in another order keep their columns throughout.
class TTabList : public QListView, private ListWindowView {
    Q_OBJECT
public:
    static constexpr int kTabCount = 11;

    // The most a column grows to fit its fields, unless designed wider.
    static constexpr int kWidestColumn = 160;

    // Rows of a TTabRows shown one insert each when they are reset (the rest in one insert),
    // and measured then, and per turn of the event loop after.
    static constexpr std::int32_t kShownOneByOne = 64;
    static constexpr std::int32_t kMeasuredAtOnce = 4096;
    static constexpr std::int32_t kMeasuredPerTurn = 32768;

    explicit TTabList(QWidget* parent = nullptr);
    ~TTabList() override;
    TTabList(const TTabList&) = delete;
    TTabList& operator=(const TTabList&) = delete;

    // The platform list window this control shows.
    HWND Handle() const { return handle_; }

    // Sets tab position index (0 to 10) to position pixels and shows the rows with it.
    // An unchanged position sends nothing; an index outside 0 to 10 is ignored.
    void SetTab(int index, int position);
    // The tab position at index, in pixels; 0 outside 0 to 10.
    int Tab(int index) const;
    // Converts all eleven positions and sends them to the list window.
    void ApplyTabStops();

    // Appends a row with object attached; answers its index. Throws std::runtime_error
    // "Unable to insert a line" when the list window takes no more lines.
    std::int32_t AddItem(const std::string& text, void* object);
    void Clear();
    std::int32_t Count() const;
    // The text and the object of row index (the list window's line, or the rows' own while
    // rows are set); both throw std::out_of_range for a row that does not exist.
    std::string Item(std::int32_t index) const;
    void* Object(std::int32_t index) const;

    bool Selected(std::int32_t index) const;
    void SetSelected(std::int32_t index, bool selected);
    // The current row, or -1 for none. Setting it in a multiple-selection list moves the
    // current row only; in a single-selection list it also selects that row alone.
    std::int32_t ItemIndex() const;
    void SetItemIndex(std::int32_t index);
    // Extended multiple selection (shift and control with the mouse and keys) when true.
    bool MultiSelect() const;
    void SetMultiSelect(bool multiSelect);
    int ItemHeight() const;
    void SetItemHeight(int height);

    // Shows a header over the rows with one title per column, the last one running to the
    // right edge; no titles, no header.
    void SetColumnTitles(const QStringList& titles);
    QHeaderView* Header() const { return header_; }
    // Marks column as the one the rows are ordered by (ascending), or none for -1.
    void SetSortColumn(int column);
    // Where the rows' fields start, in pixels from the left of the row text.
    const std::vector<int>& ShownStops() const;

    // Shows rows, which must outlive the control or be unset, instead of the list window's
    // lines (nullptr: the lines again). While rows are set, lines added to the list window
    // are kept there but not shown. Each row starts unselected.
    void SetRows(const TTabRows* rows);
    const TTabRows* Rows() const;
    // The rows set changed wholesale: every row is shown anew, unselected, with no current
    // row, and the columns are measured again. The view hears of the first kShownOneByOne
    // rows one insert each, as of lines added, and of the rest in one insert; an error that
    // escapes an insert leaves the rows shown before it.
    void RowsReset();
    // Whether rows set are still being measured for the columns.
    bool Measuring() const;

    // The tooltip of a row whose text is cut; by default its fields, one per line.
    std::function<QString(std::int32_t row)> RowToolTip;

signals:
    void ColumnClicked(int column);

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void updateGeometries() override;

private:
    void ListChanged(const ListChange& change) override;
    // Keeps the flags in step with what the user selects in the view.
    void SelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    // Has the flags set by SetSelected handed to the view once control returns to the event loop.
    void ScheduleSelection();
    // Hands pending flags to the view's selection model, as one range per run of rows.
    void ShowSelection();
    // The font's average character width, as the tab stops are converted with it (at least 1).
    std::int16_t AverageCharWidth() const;
    // Tells the delegate the stops the list window now holds, back in pixels.
    void ShowTabStops();
    // Measures the fields of the list window's lines first to last; answers whether a
    // column grew.
    bool MeasureRows(std::int32_t first, std::int32_t last);
    // Measures up to limit more rows of the rows set into measuring_, widens the columns
    // where they need it, and has the rest measured at the next turn of the event loop; with
    // the last row measured, the columns fit what was measured.
    void MeasureSome(std::int32_t limit);
    // Shows the first count rows of the rows set, their flags unselected.
    void ShowRows(std::int32_t count);
    // Draws the rows and places the header at the window's stops, moved to fit the columns.
    void FitColumns();
    void PlaceHeader();
    // Shows the whole row under pos when the row shows less; answers whether it handled it.
    bool ShowRowToolTip(const QPoint& pos, const QPoint& globalPos);

    // Declared first: events reach the control while the members below are being made.
    TRowSelection selection_;
    bool selectionPending_ = false;
    bool showingSelection_ = false;
    HWND handle_;
    std::array<std::int16_t, kTabCount> tabs_{};
    TListWindowModel* model_;
    TTabStopDelegate* delegate_;
    // The widest fields that the columns show, and those of the rows set measured so far.
    TColumnFit fit_;
    TColumnFit measuring_;
    std::vector<int> windowStops_;
    QHeaderView* header_ = nullptr;
    QStandardItemModel* titles_ = nullptr;
    // How many of the rows set have been measured; the timer that measures the next ones.
    std::int32_t measured_ = 0;
    QTimer* measureTimer_ = nullptr;
};

#endif
