// The rows of a platform list window, or of a TTabRows, as a Qt item model.
#include "ListWindowModel.h"

TListWindowModel::TListWindowModel(HWND list, QObject* parent) : QAbstractListModel(parent), list_(list) {
    if (const ListWindow* window = FindListWindow(list_)) rows_ = window->Count();
}

int TListWindowModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

// The line's text; nothing for a row the list window no longer holds (while a removal is
// being told, or once the window is gone), nor for one the rows no longer hold (while a
// reset is being told).
QVariant TListWindowModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    if (tabRows_) {
        if (index.row() >= tabRows_->Count()) return {};
        return QString::fromStdString(tabRows_->Text(index.row()));
    }
    const ListWindow* window = FindListWindow(list_);
    if (!window || index.row() >= window->Count()) return {};
    return QString::fromStdString(window->Line(index.row()).text);
}

void TListWindowModel::Apply(const ListChange& change) {
    if (tabRows_) return;
    switch (change.kind) {
    case ListChange::Inserted:
        beginInsertRows(QModelIndex(), change.index, change.index + change.count - 1);
        rows_ += change.count;
        endInsertRows();
        break;
    case ListChange::Removed:
        beginRemoveRows(QModelIndex(), change.index, change.index + change.count - 1);
        rows_ -= change.count;
        endRemoveRows();
        break;
    case ListChange::Reset:
        beginResetModel();
        rows_ = 0;
        endResetModel();
        break;
    case ListChange::TabStops:
        break;
    }
}

void TListWindowModel::SetRows(const TTabRows* rows) {
    tabRows_ = rows;
    ResetRows();
}

void TListWindowModel::ResetRows() {
    beginResetModel();
    if (tabRows_) {
        rows_ = 0;
    } else {
        const ListWindow* window = FindListWindow(list_);
        rows_ = window ? window->Count() : 0;
    }
    endResetModel();
}

void TListWindowModel::ShowRows(std::int32_t count) {
    if (!tabRows_ || count <= rows_) return;
    beginInsertRows(QModelIndex(), rows_, count - 1);
    rows_ = count;
    endInsertRows();
}
