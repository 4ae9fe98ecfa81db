// ListWindowModel.h - the rows of a platform list window as a Qt item model.
#ifndef ARCWELL_LISTWINDOWMODEL_H
#define ARCWELL_LISTWINDOWMODEL_H

#include "arcwell/platform_cxx.h"

#include <QAbstractListModel>

#include <cstdint>

// Shows the lines of one list window, one row per line, with the line's text as the display
// role. The model does not hear of changes itself: whoever views the list window passes each
// ListChange on to Apply, right when it happens.
class TListWindowModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit TListWindowModel(HWND list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Turns one change of the list window into the matching row inserts, removes or reset.
    void Apply(const ListChange& change);

private:
    HWND list_;
    std::int32_t rows_ = 0;
};

#endif
