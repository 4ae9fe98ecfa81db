// TTabList on the offscreen platform: the tab stops its list window receives, where the
// fields of a row are drawn, selection, the current row and the objects of rows.
#include "TabRows.h"
#include "Tablist.h"
#include "TabStopDelegate.h"

#include <QApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QToolTip>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";


std::vector<std::int16_t> StopsOf(const TTabList& list) { return FindListWindow(list.Handle())->TabStops(); }

// A font of the family whose 52 letters average exactly `average` pixels, if it has one.
std::optional<QFont> FontWithAverage(const char* family, int average) {
    for (int size = 6; size <= 40; ++size) {
        QFont font(family);
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(QLatin1String(kAlphabet)) / 52 == average) return font;
    }
    return std::nullopt;
}

class TabListTest : public ::testing::Test {
protected:
    void SetUp() override {
        list = std::make_unique<TTabList>();
        list->resize(600, 200);
    }
    void AddRows(int n) {
        for (int i = 0; i < n; ++i) list->AddItem("row " + std::to_string(i), nullptr);
    }
    QRect RowRect(int row) const { return list->visualRect(list->model()->index(row, 0)); }
    std::unique_ptr<TTabList> list;
};

// With an average character width of 7 pixels the list window takes the positions in quarters
// of it: the defaults as the list is created, then the archive window's five positions.
TEST_F(TabListTest, StopsReachTheListWindowInQuartersOfTheAverageWidth) {
    std::optional<QFont> font = FontWithAverage("DejaVu Sans", 7);
    ASSERT_TRUE(font) << "no DejaVu Sans size averages 7 pixels";
    QWidget parent;
    parent.setFont(*font);
    TTabList fresh(&parent);
    EXPECT_EQ(StopsOf(fresh), (std::vector<std::int16_t>{0, 57, 114, 171, 228, 285, 342, 400, 457, 514, 571}));

    const int positions[] = {150, 220, 260, 330, 400};
    for (int i = 0; i < 5; ++i) fresh.SetTab(i + 1, positions[i]);
    EXPECT_EQ(StopsOf(fresh), (std::vector<std::int16_t>{0, 85, 125, 148, 188, 228, 342, 400, 457, 514, 571}));
}

// Positions are 16-bit and multiplied by 4 in 16-bit arithmetic, the quotient truncating.
TEST_F(TabListTest, ConversionWrapsAtSixteenBits) {
    std::optional<QFont> font = FontWithAverage("DejaVu Sans", 7);
    ASSERT_TRUE(font);
    list->setFont(*font);
    struct Case {
        int position;
        std::int16_t sent;
    } cases[] = {{8191, 4680}, {9000, -4219}, {-70, -40}, {70000, 2550}};
    for (const Case& c : cases) {
        list->SetTab(3, c.position);
        EXPECT_EQ(StopsOf(*list)[3], c.sent) << c.position;
    }
}

// An unchanged position sends nothing; a changed one sends all eleven stops again.
TEST_F(TabListTest, OnlyAChangedPositionIsSent) {
    const std::int16_t planted[] = {1, 2, 3};
    SendMessage(list->Handle(), LB_SETTABSTOPS, 3, reinterpret_cast<LPARAM>(planted));
    list->SetTab(1, 100);
    list->SetTab(11, 500);
    list->SetTab(-1, 500);
    EXPECT_EQ(StopsOf(*list), (std::vector<std::int16_t>{1, 2, 3}));
    list->SetTab(1, 150);
    EXPECT_EQ(StopsOf(*list).size(), 11u);
    EXPECT_EQ(StopsOf(*list)[0], 0);
}

// A new font changes the stops only when they are sent again.
TEST_F(TabListTest, FontChangeWaitsForTheNextNewPosition) {
    std::optional<QFont> seven = FontWithAverage("DejaVu Sans", 7);
    std::optional<QFont> ten = FontWithAverage("DejaVu Sans", 10);
    ASSERT_TRUE(seven && ten);
    list->setFont(*seven);
    list->SetTab(1, 150);
    ASSERT_EQ(StopsOf(*list)[1], 85);
    const std::vector<int> pixels = dynamic_cast<TTabStopDelegate*>(list->itemDelegate())->Stops();

    list->setFont(*ten);
    list->SetTab(1, 150);
    EXPECT_EQ(StopsOf(*list)[1], 85);
    EXPECT_EQ(dynamic_cast<TTabStopDelegate*>(list->itemDelegate())->Stops(), pixels);
    list->SetTab(1, 151);
    EXPECT_EQ(StopsOf(*list)[1], 60);
    EXPECT_EQ(StopsOf(*list)[2], 80);
}

// A field starts at the first stop past the text before it, so a row that leaves fields
// empty lines its later fields up with a row that fills them.
TEST(TabFieldLayout, FieldsStartAtTheNextStopPastTheText) {
    QFont font("DejaVu Sans");
    font.setPixelSize(13);
    const QFontMetrics metrics(font);
    const std::vector<int> stops = {0, 148, 218, 259, 329, 399};
    auto starts = [&](const QString& text) {
        std::vector<int> xs;
        for (const TTabField& field : LayoutTabFields(text, metrics, stops)) xs.push_back(field.x);
        return xs;
    };
    EXPECT_EQ(starts("README.TXT\t1234\t56%\t03/07/96\t09:05\tdocs/"),
              (std::vector<int>{0, 148, 218, 259, 329, 399}));
    EXPECT_EQ(starts("Directory\t\t\t03/07/96\t09:05\tdocs/"), (std::vector<int>{0, 148, 218, 259, 329, 399}));
    EXPECT_EQ(starts("\tx"), (std::vector<int>{0, 148}));
    // A field running past a stop pushes the next one to the stop after it.
    QString wide;
    while (metrics.horizontalAdvance(wide) <= 218) wide += QLatin1Char('n');
    ASSERT_LT(metrics.horizontalAdvance(wide), 259);
    EXPECT_EQ(starts(wide + "\tx"), (std::vector<int>{0, 259}));
    // Past the last stop a tab is one space.
    const int end = 399 + metrics.horizontalAdvance("docs/");
    EXPECT_EQ(starts("a\tb\tc\td\te\tdocs/\tz").back(), end + metrics.horizontalAdvance(' '));
}

// The first column of dark pixels at or right of x0 in the band of a row, or -1.
int FirstInk(const QImage& image, QRect band, int x0) {
    for (int x = x0; x <= band.right() && x < image.width(); ++x)
        for (int y = band.top(); y <= band.bottom(); ++y)
            if (qGray(image.pixel(x, y)) < 128) return x;
    return -1;
}

// Rendered, a row's second field begins at the stop the list window holds, turned back into
// pixels, and a later row's field at the same stop lines up with it.
TEST_F(TabListTest, RenderedFieldsStartAtTheStops) {
    QFont font("DejaVu Sans");
    font.setPixelSize(13);
    list->setFont(font);
    list->SetTab(1, 150);
    list->SetTab(2, 300);
    list->AddItem("\tIIII", nullptr);
    list->AddItem("Name\t\tIIII", nullptr);
    list->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));

    QImage image(list->viewport()->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    list->viewport()->render(&image);
    const std::vector<int>& stops = dynamic_cast<TTabStopDelegate*>(list->itemDelegate())->Stops();
    const int left = RowRect(0).left() + TTabStopDelegate::TextMargin(list.get());

    const int first = FirstInk(image, RowRect(0), 0);
    EXPECT_GE(first, left + stops[1]);
    EXPECT_LE(first, left + stops[1] + 2);
    const int second = FirstInk(image, RowRect(1), left + 100);
    EXPECT_GE(second, left + stops[2]);
    EXPECT_LE(second, left + stops[2] + 2);
    EXPECT_GE(RowRect(0).width(), list->viewport()->width() - 1);
}

// Rows and their objects, read back through the control and through the window's handle.
TEST_F(TabListTest, RowsCarryTheirObjects) {
    int a = 1, b = 2;
    EXPECT_EQ(list->AddItem("first\t1", &a), 0);
    EXPECT_EQ(list->AddItem("second\t2", &b), 1);
    EXPECT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Item(1), "second\t2");
    EXPECT_EQ(list->Object(0), &a);
    EXPECT_EQ(SendMessage(list->Handle(), LB_GETITEMDATA, 1, 0), reinterpret_cast<LRESULT>(&b));
    EXPECT_EQ(list->model()->rowCount(), 2);
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), "first\t1");
    EXPECT_THROW(list->Item(2), std::out_of_range);
    EXPECT_THROW(list->Object(-1), std::out_of_range);
    list->Clear();
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(list->model()->rowCount(), 0);
}

// Lines that another party adds, inserts or deletes through the handle show as rows.
TEST_F(TabListTest, ViewFollowsTheListWindow) {
    const HWND h = list->Handle();
    SendMessage(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("b"));
    SendMessage(h, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("a"));
    SendMessage(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("c"));
    SendMessage(h, LB_DELETESTRING, 1, 0);
    QAbstractItemModel* model = list->model();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->index(0, 0).data().toString(), "a");
    EXPECT_EQ(model->index(1, 0).data().toString(), "c");
    SendMessage(h, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(model->rowCount(), 0);
}

// Extended selection: a click selects one row, control adds a row, shift extends a range
// from the anchor, and shift with the arrow keys extends it further.
TEST_F(TabListTest, ExtendedSelectionWithMouseAndKeys) {
    list->SetMultiSelect(true);
    AddRows(10);
    list->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    auto selected = [&] {
        std::vector<int> rows;
        for (int i = 0; i < list->Count(); ++i)
            if (list->Selected(i)) rows.push_back(i);
        return rows;
    };
    auto click = [&](int row, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, RowRect(row).center());
    };
    click(1);
    EXPECT_EQ(selected(), (std::vector<int>{1}));
    click(3, Qt::ControlModifier);
    EXPECT_EQ(selected(), (std::vector<int>{1, 3}));
    click(5, Qt::ShiftModifier);
    EXPECT_EQ(selected(), (std::vector<int>{1, 3, 4, 5}));
    EXPECT_EQ(list->ItemIndex(), 5);
    QTest::keyClick(list.get(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(selected(), (std::vector<int>{1, 3, 4, 5, 6}));
    click(8);
    EXPECT_EQ(selected(), (std::vector<int>{8}));

    list->SetSelected(2, true);
    list->SetSelected(8, false);
    EXPECT_EQ(selected(), (std::vector<int>{2}));
}

// Rows selected one by one, as a select-all loop does, reach the view as one range, and the
// view paints them selected.
TEST_F(TabListTest, RowsSelectedOneByOneReachTheViewAsOneRange) {
    list->SetMultiSelect(true);
    AddRows(100000);
    list->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    list->hide();
    for (std::int32_t i = 0; i < list->Count(); ++i) list->SetSelected(i, true);
    list->show();
    QApplication::processEvents();
    EXPECT_EQ(list->selectionModel()->selection().size(), 1);
    EXPECT_TRUE(list->selectionModel()->isSelected(list->model()->index(99999, 0)));
    std::int32_t selected = 0;
    for (std::int32_t i = 0; i < list->Count(); ++i) selected += list->Selected(i);
    EXPECT_EQ(selected, 100000);
}

// The selected flags move with their rows when lines are deleted or inserted.
TEST_F(TabListTest, SelectionMovesWithTheRows) {
    list->SetMultiSelect(true);
    AddRows(6);
    list->SetSelected(2, true);
    list->SetSelected(4, true);
    SendMessage(list->Handle(), LB_DELETESTRING, 1, 0);
    SendMessage(list->Handle(), LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("new"));
    QApplication::processEvents();
    for (std::int32_t i = 0; i < list->Count(); ++i) {
        EXPECT_EQ(list->Selected(i), i == 2 || i == 4) << i;
        EXPECT_EQ(list->selectionModel()->isSelected(list->model()->index(i, 0)), list->Selected(i)) << i;
    }
}

// A click that follows SetSelected at once, before the event loop ran, starts from the rows
// SetSelected chose.
TEST_F(TabListTest, ClickRightAfterSetSelectedSeesIt) {
    list->SetMultiSelect(true);
    AddRows(10);
    list->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    for (int row : {0, 1, 2}) list->SetSelected(row, true);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, RowRect(5).center());
    for (std::int32_t i = 0; i < 10; ++i) EXPECT_EQ(list->Selected(i), i <= 2 || i == 5) << i;
    list->SetSelected(9, true);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, RowRect(7).center());
    for (std::int32_t i = 0; i < 10; ++i) EXPECT_EQ(list->Selected(i), i == 7) << i;
}

// Without multiple selection a click or SetSelected leaves one row selected, and that row
// is the item index.
TEST_F(TabListTest, SingleSelectionKeepsOneRow) {
    AddRows(5);
    EXPECT_FALSE(list->MultiSelect());
    list->SetSelected(1, true);
    list->SetSelected(3, true);
    EXPECT_FALSE(list->Selected(1));
    EXPECT_TRUE(list->Selected(3));
    EXPECT_EQ(list->ItemIndex(), 3);
    list->SetItemIndex(4);
    EXPECT_TRUE(list->Selected(4));
    EXPECT_FALSE(list->Selected(3));
    list->SetSelected(2, false);
    EXPECT_TRUE(list->Selected(4)) << "deselecting another row changes nothing";
    EXPECT_EQ(list->ItemIndex(), 4);
    list->SetSelected(4, false);
    EXPECT_FALSE(list->Selected(4));
    EXPECT_EQ(list->ItemIndex(), -1);
}

// The item index is the current row: -1 until there is one; in a multiple-selection list
// moving it leaves the selection alone.
TEST_F(TabListTest, ItemIndexIsTheCurrentRow) {
    list->SetMultiSelect(true);
    AddRows(5);
    EXPECT_EQ(list->ItemIndex(), -1);
    list->SetSelected(0, true);
    list->SetItemIndex(3);
    EXPECT_EQ(list->ItemIndex(), 3);
    EXPECT_TRUE(list->Selected(0));
    EXPECT_FALSE(list->Selected(3));
    list->SetItemIndex(-1);
    EXPECT_EQ(list->ItemIndex(), -1);
    list->SetItemIndex(2);
    list->Clear();
    EXPECT_EQ(list->ItemIndex(), -1);
}

// Every row is ItemHeight pixels high.
TEST_F(TabListTest, RowsTakeTheItemHeight) {
    AddRows(3);
    list->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    EXPECT_EQ(list->ItemHeight(), 16);
    EXPECT_EQ(RowRect(2).height(), 16);
    list->SetItemHeight(22);
    QApplication::processEvents();
    EXPECT_EQ(RowRect(2).height(), 22);
    EXPECT_EQ(RowRect(2).top(), 44);
}

// The x of each field of text as the list draws it in a row of the list's width.
std::vector<int> ShownStarts(const TTabList& list, const std::string& text) {
    const auto* delegate = dynamic_cast<const TTabStopDelegate*>(list.itemDelegate());
    std::vector<int> xs;
    for (const TTabField& field : delegate->Shown(QString::fromStdString(text), list.fontMetrics(), 10000))
        xs.push_back(field.x);
    return xs;
}

// A field wider than its column moves the later stops right, never below the designed
// ones, so every row's fields stand under each other; emptying the list gives them back.
TEST_F(TabListTest, StopsGrowToFitTheWidestField) {
    QFont font("DejaVu Sans");
    font.setPixelSize(13);
    list->setFont(font);
    const int designed[] = {150, 220, 260, 350, 400};
    for (int i = 0; i < 5; ++i) list->SetTab(i + 1, designed[i]);
    const std::vector<int> before = list->ShownStops();
    const std::string small = "a.txt\t12\t50%\t2024/01/02\t03:04\tdir/";
    const std::string big = "b.bin\t18446744073709551615\t100%\t2024/01/02\t03:04\tdir/";
    list->AddItem(small, nullptr);
    EXPECT_EQ(list->ShownStops(), before) << "fields that fit move nothing";
    list->AddItem(big, nullptr);

    const std::vector<int> after = list->ShownStops();
    for (std::size_t k = 0; k < after.size(); ++k) EXPECT_GE(after[k], before[k]) << k;
    EXPECT_EQ(after[1], before[1]);
    EXPECT_GT(after[2], before[1] + list->fontMetrics().horizontalAdvance("18446744073709551615"));
    EXPECT_EQ(ShownStarts(*list, small), ShownStarts(*list, big));
    EXPECT_EQ(ShownStarts(*list, big)[2], after[2]);

    list->Clear();
    EXPECT_EQ(list->ShownStops(), before);
}

// A field wider than a column may grow is cut in the middle, and the fields after it keep
// their columns; the last field runs to the row's end.
TEST_F(TabListTest, AFieldPastTheWidestColumnIsCut) {
    list->SetTab(1, 100);
    const std::string wide = std::string(200, 'W') + "\t7\t" + std::string(200, 'D');
    list->AddItem(wide, nullptr);
    list->AddItem("n\t8\tdir", nullptr);
    const auto* delegate = dynamic_cast<const TTabStopDelegate*>(list->itemDelegate());
    const std::vector<TTabField> fields = delegate->Shown(QString::fromStdString(wide), list->fontMetrics(), 10000);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_TRUE(fields[0].cut);
    EXPECT_TRUE(fields[0].text.contains(QChar(0x2026)));
    EXPECT_EQ(fields[1].x, list->ShownStops()[1]);
    EXPECT_EQ(ShownStarts(*list, "n\t8\tdir"), (std::vector<int>{0, fields[1].x, fields[2].x}));
    EXPECT_LE(list->ShownStops()[1], TTabList::kWidestColumn + list->fontMetrics().horizontalAdvance("  "));
    EXPECT_FALSE(fields[2].cut);
    EXPECT_TRUE(delegate->Cut(QString::fromStdString(wide), list->fontMetrics(), 10000));
    EXPECT_FALSE(delegate->Cut("n\t8\tdir", list->fontMetrics(), 10000));
    EXPECT_TRUE(delegate->Cut("n\t8\tdir", list->fontMetrics(), fields[1].x + 2));
}

// The header names the columns at the stops the rows are drawn at, follows them as they
// grow, and tells of a click on a heading.
TEST_F(TabListTest, HeaderFollowsTheStopsAndTellsOfClicks) {
    list->SetTab(1, 150);
    list->SetTab(2, 220);
    list->SetColumnTitles({"Name", "Size", "Directory"});
    list->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    QHeaderView* header = list->Header();
    ASSERT_NE(header, nullptr);
    const int margin = TTabStopDelegate::TextMargin(list.get());
    auto expectAtStops = [&] {
        for (int k = 1; k < 3; ++k) EXPECT_EQ(header->sectionPosition(k), margin + list->ShownStops()[k]) << k;
        EXPECT_EQ(header->geometry().bottom() + 1, list->viewport()->geometry().top());
    };
    expectAtStops();
    list->AddItem("name\t" + std::string(30, '9') + "\tdir", nullptr);
    expectAtStops();
    EXPECT_GT(list->ShownStops()[2], 220);

    QSignalSpy clicks(list.get(), &TTabList::ColumnClicked);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(1) + 5, 5));
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), 1);
    list->SetSortColumn(1);
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), 1);
    list->SetSortColumn(-1);
    EXPECT_FALSE(header->isSortIndicatorShown());
}

// Resting on a row whose text is cut shows the row whole; on a row shown whole, nothing.
TEST_F(TabListTest, ACutRowShowsItsWholeTextInATooltip) {
    list->resize(200, 100);
    list->AddItem("short", nullptr);
    list->AddItem("name\t" + std::string(80, 'x'), nullptr);
    list->RowToolTip = [](std::int32_t row) { return QString("row %1").arg(row); };
    list->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    auto tipAt = [&](int row) {
        QToolTip::hideText();
        const QPoint pos = RowRect(row).center();
        QHelpEvent request(QEvent::ToolTip, pos, list->viewport()->mapToGlobal(pos));
        QApplication::sendEvent(list->viewport(), &request);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tipAt(0), QString());
    EXPECT_EQ(tipAt(1), "row 1");
    QToolTip::hideText();
}

// Rows of a count chosen by the test, the last one's first field the widest; each text asked
// for is counted.
class TCountedRows : public TTabRows {
public:
    explicit TCountedRows(std::int32_t count) : count_(count) {}
    std::int32_t Count() const override { return count_; }
    std::string Text(std::int32_t row) const override {
        ++asked;
        return (wide && row == count_ - 1 ? std::string(60, 'W') : "row " + std::to_string(row)) + "\t" + std::to_string(row);
    }
    void* Object(std::int32_t row) const override { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(row) + 1); }
    mutable std::int64_t asked = 0;
    bool wide = true;

private:
    std::int32_t count_;
};

// Rows kept by their owner are shown at once, their texts asked for only as they are drawn
// and measured: the columns reach the last row's widest field from the event loop, and keep
// their widths through a reset until every row has been measured again. A reset leaves
// every row unselected; without rows the list window's lines are shown again.
TEST_F(TabListTest, RowsKeptByTheirOwnerAreMadeWhenDrawnAndMeasuredLater) {
    const std::int32_t count = 200000;
    TCountedRows rows(count);
    list->SetMultiSelect(true);
    list->AddItem("a line", nullptr);
    list->SetRows(&rows);
    EXPECT_EQ(list->Count(), count);
    EXPECT_EQ(list->model()->rowCount(), count);
    EXPECT_LE(rows.asked, TTabList::kMeasuredAtOnce);
    const int wide = list->fontMetrics().horizontalAdvance(QString(60, 'W'));
    ASSERT_TRUE(list->Measuring());
    EXPECT_LT(list->ShownStops()[1], std::min(wide, TTabList::kWidestColumn));
    list->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    EXPECT_EQ(list->Item(7), "row 7\t7");
    EXPECT_EQ(list->Object(7), reinterpret_cast<void*>(8));
    EXPECT_THROW(list->Item(count), std::out_of_range);
    EXPECT_THROW(list->Object(-1), std::out_of_range);

    for (int turns = 0; list->Measuring() && turns < 1000; ++turns) QApplication::processEvents();
    EXPECT_FALSE(list->Measuring());
    const std::vector<int> fitted = list->ShownStops();
    EXPECT_GE(fitted[1], TTabList::kWidestColumn);

    // Listed again, the same rows keep their columns while they are measured anew.
    list->SetSelected(5, true);
    list->SetSelected(count - 1, true);
    QApplication::processEvents();
    EXPECT_EQ(list->selectionModel()->selectedIndexes().size(), 2);
    list->RowsReset();
    EXPECT_TRUE(list->Measuring());
    EXPECT_EQ(list->ShownStops(), fitted);
    QApplication::processEvents();
    EXPECT_FALSE(list->Selected(5));
    EXPECT_TRUE(list->selectionModel()->selectedIndexes().isEmpty());
    rows.wide = false;
    list->RowsReset();
    for (int turns = 0; list->Measuring() && turns < 1000; ++turns) QApplication::processEvents();
    EXPECT_LT(list->ShownStops()[1], fitted[1]);

    list->SetRows(nullptr);
    EXPECT_EQ(list->Count(), 1);
    EXPECT_EQ(list->Item(0), "a line");
    EXPECT_EQ(list->model()->rowCount(), 1);
}

}  // namespace
