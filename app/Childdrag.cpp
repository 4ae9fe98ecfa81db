// Childdrag.cpp - files dragged onto an archive window are added to its archive; selected rows
// dragged out of its list are extracted, by way of a private folder, where they are dropped.
#include "Childwin.h"

#include "DraggedFiles.h"
#include "MainGuard.h"
#include "Tablist.h"

#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QUrl>

#include <stdexcept>

namespace {
// The first part of an entry path: what stands at the top of the folder it is extracted to.
QString TopPart(const std::string& path) {
    const QString text = QString::fromStdString(path);
    return text.section('/', 0, 0, QString::SectionSkipEmpty);
}
}  // namespace

void TMDIChild::dragEnterEvent(QDragEnterEvent* event) {
    if (event->source() == tabList1_) return;  // the window's own rows, dragged out
    if (!DraggedFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TMDIChild::dropEvent(QDropEvent* event) {
    const QStringList files = DraggedFiles(event->mimeData());
    if (files.isEmpty() || event->source() == tabList1_) return;
    event->acceptProposedAction();
    Guarded([&] { AddFiles(files); });
}

// A press on a selected row may start a drag of the selection; the list sees every event but
// the keys that run a command.
bool TMDIChild::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tabList1_ && event->type() == QEvent::KeyPress)
        return ListKey(static_cast<QKeyEvent*>(event)) || QWidget::eventFilter(watched, event);
    if (watched != tabList1_->viewport()) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: PressedOnRow(static_cast<QMouseEvent*>(event)); break;
    case QEvent::MouseButtonRelease: dragStart_ = {-1, -1}; break;
    case QEvent::MouseMove: MovedFromRow(static_cast<QMouseEvent*>(event)); break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

// A left press on a selected row is where a drag out may start.
void TMDIChild::PressedOnRow(const QMouseEvent* mouse) {
    dragStart_ = {-1, -1};
    if (mouse->button() != Qt::LeftButton) return;
    const QModelIndex row = tabList1_->indexAt(mouse->position().toPoint());
    if (row.isValid() && tabList1_->Selected(row.row())) dragStart_ = mouse->position().toPoint();
}

// Far enough from that press with the button held, the drag starts.
void TMDIChild::MovedFromRow(const QMouseEvent* mouse) {
    if (dragStart_.x() < 0 || !(mouse->buttons() & Qt::LeftButton)) return;
    if ((mouse->position().toPoint() - dragStart_).manhattanLength() < QApplication::startDragDistance()) return;
    dragStart_ = {-1, -1};
    Guarded([this] { DragOut(); });
}

QString TMDIChild::DragFolder() const { return dragFolder_; }

// The selection is extracted, with its folders, into a fresh private folder that lives until
// the next drag or the window's end, as long as a file manager may take to copy from it; the
// drag carries the top-level files and folders of what was extracted.
void TMDIChild::DragOut() {
    const TStringList names = Selection();
    if (names.Count() == 0) return;
    if (!dragFolder_.isEmpty()) QDir(dragFolder_).removeRecursively();
    dragFolder_.clear();
    QTemporaryDir folder(QDir::tempPath() + "/arcwell-drag-XXXXXX");
    if (!folder.isValid()) throw std::runtime_error(tr("Cannot make a folder to drag the entries from").toStdString());
    folder.setAutoRemove(false);
    dragFolder_ = folder.path();
    unZip_.SetFilesToExtract(names);
    const TCommandReport report = ExtractInto(dragFolder_, true);
    if (report.failed) {
        ShowErrorBox(report.text);
        return;
    }
    QList<QUrl> urls;
    QStringList tops;
    for (std::int32_t i = 0; i < names.Count(); ++i) {
        const QString top = TopPart(names.Strings(i));
        if (top.isEmpty() || tops.contains(top) || !QFileInfo::exists(dragFolder_ + "/" + top)) continue;
        tops << top;
        urls << QUrl::fromLocalFile(dragFolder_ + "/" + top);
    }
    if (urls.isEmpty()) return;
    auto* data = new QMimeData;
    data->setUrls(urls);
    auto* drag = new QDrag(tabList1_);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
}
