// RecentMenu.h - the recent archives as lines of the File menu, numbered, most recent first,
// between the frame's own items and Exit.
#ifndef ARCWELL_RECENTMENU_H
#define ARCWELL_RECENTMENU_H

#include <QList>
#include <QObject>

class QAction;
class QMenu;

class TRecentMenu : public QObject {
    Q_OBJECT
public:
    // Lists the recent archives in menu before the item before, afresh each time the menu opens.
    TRecentMenu(QMenu* menu, QAction* before, QObject* parent = nullptr);

signals:
    // The person picked the line of path.
    void Picked(const QString& path);

private:
    void List();

    QMenu* menu_;
    QAction* before_;
    QList<QAction*> lines_;
};

#endif
