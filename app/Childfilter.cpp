// Childfilter.cpp - the archive window's filter box: only the entries whose path it keeps
// are listed, and their count stands in the status panel.
#include "Childwin.h"

#include "MainGuard.h"
#include "RowMarks.h"
#include "Scoped.h"
#include "Tablist.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTimer>

#include <functional>
#include <utility>

namespace {

// The box takes Esc itself: empty, it gives the focus back to the list.
class TFilterBox : public QLineEdit {
public:
    TFilterBox(QWidget* parent, std::function<void()> onEscape) : QLineEdit(parent), onEscape_(std::move(onEscape)) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier) return QLineEdit::keyPressEvent(event);
        event->accept();
        onEscape_();
    }

private:
    std::function<void()> onEscape_;
};

// Above this many entries a pass of the filter takes a noticeable time (some 150 ms at a
// million), so the box waits for a pause in the typing rather than filtering at each key.
constexpr std::int32_t kFilterAtOnceUpTo = 20000;
constexpr int kTypingPauseMs = 150;

}  // namespace

// Ctrl+F reaches the box from anywhere in the window; Esc in the box empties it and goes
// back to the list.
void TMDIChild::CreateFilterBox() {
    filterBox_ = new TFilterBox(this, [this] {
        filterBox_->clear();
        tabList1_->setFocus(Qt::OtherFocusReason);
    });
    filterBox_->setObjectName("FilterBox");
    filterBox_->setPlaceholderText(tr("Filter (Ctrl+F): part of a path, or a pattern such as *.txt"));
    filterBox_->setClearButtonEnabled(true);
    auto* pause = new QTimer(this);
    pause->setSingleShot(true);
    pause->setInterval(kTypingPauseMs);
    const auto refilter = [this] {
        filter_ = TRowFilter(filterBox_->text());
        Guarded([this] { ApplyFilter(); });
    };
    connect(pause, &QTimer::timeout, this, refilter);
    connect(filterBox_, &QLineEdit::textChanged, this, [this, pause, refilter] {
        if (unZip_.FilesInZip() > kFilterAtOnceUpTo) return pause->start();
        pause->stop();
        refilter();
    });
    auto* find = new QShortcut(QKeySequence::Find, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(find, &QShortcut::activated, this, [this] {
        filterBox_->setFocus(Qt::ShortcutFocusReason);
        filterBox_->selectAll();
    });
}

// The rows are made anew from the directory the component holds: hiding rows of a list view
// one by one costs it a search of those already hidden, which grows with their square. The
// selection and current row follow their entries where they stay listed.
void TMDIChild::ApplyFilter() {
    const THourglass hourglass;
    const TRowMarks marks = TRowMarks::Take(*tabList1_);
    AppendRows();
    marks.Restore(*tabList1_);
    ShowFileCount();
}

TStringList TMDIChild::ListedPaths() const {
    TStringList names;
    const std::int32_t count = tabList1_->Count();
    for (std::int32_t i = 0; i < count; ++i) names.Add(RowPath(*tabList1_, i));
    return names;
}
