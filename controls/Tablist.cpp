// TTabList: a list view over a platform list window, its rows' fields lined up at tab stops.
#include "Tablist.h"

#include "ListWindowModel.h"
#include "TabStopDelegate.h"

#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QStandardItemModel>
#include <QTimer>
#include <QToolTip>

#include <stdexcept>
#include <vector>

namespace {
// The text whose width, over its 52 letters, is the font's average character width.
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
}  // namespace

// Creates the list window and shows it; the window starts with every tab position at
// index × 100 pixels, sent to it at once.
TTabList::TTabList(QWidget* parent)
    : QListView(parent), handle_(CreateListWindow()), model_(new TListWindowModel(handle_, this)),
      delegate_(new TTabStopDelegate(this)), fit_(font()),
      measuring_(font()) {
    FindListWindow(handle_)->SetView(this);
    setModel(model_);
    setItemDelegate(delegate_);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &TTabList::SelectionChanged);
    measureTimer_ = new QTimer(this);
    measureTimer_->setSingleShot(true);
    measureTimer_->setInterval(0);
    connect(measureTimer_, &QTimer::timeout, this, [this] { MeasureSome(kMeasuredPerTurn); });
    for (int i = 0; i < kTabCount; ++i) tabs_[i] = static_cast<std::int16_t>(i * 100);
    ApplyTabStops();
}

// The window goes before the model it tells of changes.
TTabList::~TTabList() {
    if (ListWindow* window = FindListWindow(handle_)) window->SetView(nullptr);
    DestroyWindow(handle_);
}

void TTabList::SetTab(int index, int position) {
    if (index < 0 || index >= kTabCount) return;
    const auto value = static_cast<std::int16_t>(position);
    if (tabs_[index] == value) return;
    tabs_[index] = value;
    ApplyTabStops();
    viewport()->update();
}

int TTabList::Tab(int index) const { return index >= 0 && index < kTabCount ? tabs_[index] : 0; }

std::int16_t TTabList::AverageCharWidth() const {
    const auto width = static_cast<std::int16_t>(fontMetrics().horizontalAdvance(QLatin1String(kAlphabet)));
    const auto average = static_cast<std::int16_t>(width / 52);
    return average == 0 ? std::int16_t{1} : average;
}

// Each position becomes (pixels × 4) div average width, in 16-bit arithmetic as the list
// window keeps them: quarters of the average character width.
void TTabList::ApplyTabStops() {
    const std::int16_t average = AverageCharWidth();
    std::array<std::int16_t, kTabCount> converted{};
    for (int i = 0; i < kTabCount; ++i) {
        const auto quarters = static_cast<std::int16_t>(tabs_[i] * 4);
        converted[i] = static_cast<std::int16_t>(quarters / average);
    }
    SendMessage(handle_, LB_SETTABSTOPS, kTabCount, reinterpret_cast<LPARAM>(converted.data()));
}

// The list window turns the stops into pixels with the font it has when it receives them,
// as a list box does; a later font change moves them only when they are sent again.
void TTabList::ShowTabStops() {
    const ListWindow* window = FindListWindow(handle_);
    if (!window) return;
    const int average = AverageCharWidth();
    std::vector<int> pixels;
    for (std::int16_t quarters : window->TabStops()) pixels.push_back(quarters * average / 4);
    windowStops_ = std::move(pixels);
    FitColumns();
}

bool TTabList::MeasureRows(std::int32_t first, std::int32_t last) {
    const ListWindow* window = FindListWindow(handle_);
    if (!window) return false;
    bool grew = false;
    for (std::int32_t row = first; row <= last && row < window->Count(); ++row) {
        grew |= fit_.Add(window->Line(row).text);
    }
    return grew;
}

void TTabList::MeasureSome(std::int32_t limit) {
    const TTabRows* rows = model_->Rows();
    if (!rows) return;
    const std::int32_t count = Count();
    const std::int32_t last = count - measured_ > limit ? measured_ + limit : count;
    for (; measured_ < last; ++measured_) measuring_.Add(rows->Text(measured_));
    if (measured_ < count) {
        if (fit_.Widen(measuring_)) FitColumns();
        measureTimer_->start();
        return;
    }
    fit_ = measuring_;
    FitColumns();
}

bool TTabList::Measuring() const { return model_->Rows() && measured_ < Count(); }

void TTabList::SetRows(const TTabRows* rows) {
    model_->SetRows(rows);
    RowsReset();
}

const TTabRows* TTabList::Rows() const { return model_->Rows(); }

// The model is reset before the flags, as the view lets go of its selection in the reset.
// The columns keep their widths until the new rows have been measured.
void TTabList::RowsReset() {
    model_->ResetRows();
    selection_.Reset();
    measuring_.Clear();
    measured_ = 0;
    measureTimer_->stop();
    const TTabRows* rows = model_->Rows();
    if (!rows) {
        selection_.Inserted(0, model_->rowCount());
        fit_.Clear();
        MeasureRows(0, Count() - 1);
        FitColumns();
        return;
    }
    const std::int32_t count = rows->Count();
    for (std::int32_t row = 0; row < count && row < kShownOneByOne; ++row) ShowRows(row + 1);
    ShowRows(count);
    MeasureSome(kMeasuredAtOnce);
}

// The flags come before the rows, as for lines inserted.
void TTabList::ShowRows(std::int32_t count) {
    const std::int32_t shown = model_->rowCount();
    if (count <= shown) return;
    selection_.Inserted(shown, count - shown);
    model_->ShowRows(count);
}

void TTabList::FitColumns() {
    delegate_->SetStops(fit_.Fit(windowStops_, TTabStopDelegate::ColumnGap(fontMetrics()), kWidestColumn));
    PlaceHeader();
    viewport()->update();
}

const std::vector<int>& TTabList::ShownStops() const { return delegate_->Stops(); }

// Section k spans from column k's stop to column k + 1's; the first also covers the margin
// before the row text, and the last runs to the right edge.
void TTabList::PlaceHeader() {
    if (!header_) return;
    const std::vector<int>& stops = delegate_->Stops();
    const int margin = TTabStopDelegate::TextMargin(this);
    const auto sections = static_cast<std::size_t>(header_->count());
    for (std::size_t k = 0; k + 1 < sections && k + 1 < stops.size(); ++k) {
        const int left = k == 0 ? 0 : margin + stops[k];
        header_->resizeSection(static_cast<int>(k), std::max(margin + stops[k + 1] - left, 1));
    }
}

void TTabList::SetColumnTitles(const QStringList& titles) {
    if (!header_) {
        titles_ = new QStandardItemModel(this);
        header_ = new QHeaderView(Qt::Horizontal, this);
        header_->setModel(titles_);
        header_->setSectionsClickable(true);
        header_->setSectionResizeMode(QHeaderView::Fixed);
        header_->setStretchLastSection(true);
        header_->setSortIndicatorShown(false);
        header_->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        header_->setFocusPolicy(Qt::NoFocus);
        connect(header_, &QHeaderView::sectionClicked, this, &TTabList::ColumnClicked);
    }
    titles_->setColumnCount(static_cast<int>(titles.size()));
    titles_->setHorizontalHeaderLabels(titles);
    header_->setVisible(!titles.isEmpty());
    PlaceHeader();
    updateGeometries();
}

void TTabList::SetSortColumn(int column) {
    if (!header_) return;
    header_->setSortIndicatorShown(column >= 0);
    header_->setSortIndicator(column, Qt::AscendingOrder);
}

// The header stands above the viewport, across its width.
void TTabList::updateGeometries() {
    const bool shown = header_ && header_->isVisibleTo(this);
    const int height = shown ? header_->sizeHint().height() : 0;
    setViewportMargins(0, height, 0, 0);
    if (shown) {
        const QRect area = viewport()->geometry();
        header_->setGeometry(area.left(), area.top() - height, area.width(), height);
    }
    QListView::updateGeometries();
}

// The rows are measured again in the new font; the list window's stops wait for the next
// new position, as they are in the font they were sent with.
void TTabList::changeEvent(QEvent* event) {
    QListView::changeEvent(event);
    if (event->type() != QEvent::FontChange) return;
    fit_.SetFont(font());
    if (model_->Rows()) {
        measuring_.SetFont(font());
        measured_ = 0;
        FitColumns();
        MeasureSome(kMeasuredAtOnce);
        return;
    }
    MeasureRows(0, Count() - 1);
    FitColumns();
}

bool TTabList::ShowRowToolTip(const QPoint& pos, const QPoint& globalPos) {
    const QModelIndex index = indexAt(pos);
    if (!index.isValid()) return false;
    const QRect row = visualRect(index);
    const int width = row.right() - (row.left() + TTabStopDelegate::TextMargin(this));
    const QString text = index.data().toString();
    if (!delegate_->Cut(text, fontMetrics(), width)) {
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(globalPos, RowToolTip ? RowToolTip(index.row()) : text.split(QLatin1Char('\t')).join('\n'),
                       viewport(), row);
    return true;
}

// The flags of removed rows go after the view has let go of their selection. While rows are
// set, the list window's lines are not what is shown.
void TTabList::ListChanged(const ListChange& change) {
    if (model_->Rows() && change.kind != ListChange::TabStops) return;
    switch (change.kind) {
    case ListChange::TabStops:
        ShowTabStops();
        return;
    case ListChange::Inserted:
        selection_.Inserted(change.index, change.count);
        model_->Apply(change);
        if (MeasureRows(change.index, change.index + change.count - 1)) FitColumns();
        return;
    case ListChange::Removed:
        model_->Apply(change);
        selection_.Removed(change.index, change.count);
        return;
    case ListChange::Reset:
        model_->Apply(change);
        selection_.Reset();
        fit_.Clear();
        FitColumns();
        return;
    }
}

std::int32_t TTabList::AddItem(const std::string& text, void* object) {
    const LRESULT index = SendMessage(handle_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (index < 0) throw std::runtime_error("Unable to insert a line");
    SendMessage(handle_, LB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(object));
    return static_cast<std::int32_t>(index);
}

void TTabList::Clear() { SendMessage(handle_, LB_RESETCONTENT, 0, 0); }

std::int32_t TTabList::Count() const {
    if (model_->Rows()) return model_->rowCount();
    return static_cast<std::int32_t>(SendMessage(handle_, LB_GETCOUNT, 0, 0));
}

std::string TTabList::Item(std::int32_t index) const {
    if (const TTabRows* rows = model_->Rows()) {
        if (index < 0 || index >= Count()) throw std::out_of_range("List index out of bounds");
        return rows->Text(index);
    }
    const LRESULT length = SendMessage(handle_, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0) throw std::out_of_range("List index out of bounds");
    std::string text(static_cast<std::size_t>(length), '\0');
    SendMessage(handle_, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    return text;
}

void* TTabList::Object(std::int32_t index) const {
    if (index < 0 || index >= Count()) throw std::out_of_range("List index out of bounds");
    if (const TTabRows* rows = model_->Rows()) return rows->Object(index);
    return reinterpret_cast<void*>(SendMessage(handle_, LB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

bool TTabList::Selected(std::int32_t index) const { return selection_.Selected(index); }

// In a multiple-selection list only the row's flag changes now. In a single-selection list
// the selected row is the current one: selecting a row makes it the item index, which clears
// the other row, and deselecting the current row leaves none.
void TTabList::SetSelected(std::int32_t index, bool selected) {
    if (MultiSelect()) {
        if (selection_.Set(index, selected)) ScheduleSelection();
        return;
    }
    if (!model_->index(index).isValid()) return;
    if (selected) {
        SetItemIndex(index);
    } else if (ItemIndex() == index) {
        SetItemIndex(-1);
    }
}

void TTabList::SelectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    if (showingSelection_) return;
    for (const QItemSelectionRange& range : deselected) selection_.SetRange(range.top(), range.bottom(), false);
    for (const QItemSelectionRange& range : selected) selection_.SetRange(range.top(), range.bottom(), true);
}

void TTabList::ScheduleSelection() {
    if (selectionPending_) return;
    selectionPending_ = true;
    QMetaObject::invokeMethod(this, [this] { ShowSelection(); }, Qt::QueuedConnection);
}

void TTabList::ShowSelection() {
    if (!selectionPending_) return;
    selectionPending_ = false;
    QItemSelection selection;
    for (const auto& [first, last] : selection_.Runs())
        selection.append(QItemSelectionRange(model_->index(first), model_->index(last)));
    showingSelection_ = true;
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    showingSelection_ = false;
}

// Whatever the user does next, and whatever is painted, starts from the flags as they stand.
bool TTabList::event(QEvent* event) {
    ShowSelection();
    return QListView::event(event);
}

bool TTabList::viewportEvent(QEvent* event) {
    ShowSelection();
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (ShowRowToolTip(help->pos(), help->globalPos())) return true;
    }
    return QListView::viewportEvent(event);
}

std::int32_t TTabList::ItemIndex() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TTabList::SetItemIndex(std::int32_t index) {
    ShowSelection();
    const auto select = MultiSelect() ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect;
    selectionModel()->setCurrentIndex(model_->index(index), select);
}

bool TTabList::MultiSelect() const { return selectionMode() == QAbstractItemView::ExtendedSelection; }

void TTabList::SetMultiSelect(bool multiSelect) {
    setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

int TTabList::ItemHeight() const { return delegate_->ItemHeight(); }

// Every row takes the new height at the next layout.
void TTabList::SetItemHeight(int height) {
    if (height == delegate_->ItemHeight()) return;
    delegate_->SetItemHeight(height);
    scheduleDelayedItemsLayout();
}
