// ListWindowModel.h - the rows of a platform list window, or of a TTabRows, as a Qt item model.
#ifndef ARCWELL_LISTWINDOWMODEL_H
#define ARCWELL_LISTWINDOWMODEL_H

#include "TabRows.h"
#include "arcwell/platform_cxx.h"

#include <QAbstractListModel>

#include <cstdint>

// Shows the lines of one list window, one row per line, with the line's text as the display
// role. The model does not hear of changes itself: whoever views the list window passes each
// ListChange on to Apply, right when it happens. Once SetRows has given it rows of their own,
// it shows those instead, as many as ShowRows last told it, and the list window's line
// changes are not its rows' any more.
class TListWindowModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit TListWindowModel(HWND list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Turns one change of the list window into the matching row inserts, removes or reset.
    void Apply(const ListChange& change);

    // Shows rows (nullptr: the list window's lines again), in a model reset.
    void SetRows(const TTabRows* rows);
    const TTabRows* Rows() const { return tabRows_; }
    // The rows changed wholesale: the model is reset, to no rows of a TTabRows (ShowRows then
    // tells how many), or to every line of the list window.
    void ResetRows();
    // Shows the first count rows of the TTabRows, count no less than those shown, in one
    // insert of the rows not shown yet.
    void ShowRows(std::int32_t count);

private:
    HWND list_;
    const TTabRows* tabRows_ = nullptr;
    std::int32_t rows_ = 0;
};

#endif
