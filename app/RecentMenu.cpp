// RecentMenu.cpp - the recent archives' lines of the File menu.
#include "RecentMenu.h"

#include "RecentArchives.h"

#include <QAction>
#include <QMenu>

TRecentMenu::TRecentMenu(QMenu* menu, QAction* before, QObject* parent)
    : QObject(parent), menu_(menu), before_(before) {
    connect(menu_, &QMenu::aboutToShow, this, &TRecentMenu::List);
    List();
}

// Each line shows the full path, any ampersand in it as itself, with its number as its key;
// a separator ends the lines when there are any.
void TRecentMenu::List() {
    qDeleteAll(lines_);
    lines_.clear();
    const QStringList paths = RecentArchives();
    for (int i = 0; i < paths.size(); ++i) {
        const QString path = paths[i];
        auto* line = new QAction(QString("&%1 %2").arg(i + 1).arg(QString(path).replace('&', "&&")), menu_);
        line->setStatusTip(tr("Open %1").arg(path));
        connect(line, &QAction::triggered, this, [this, path] { emit Picked(path); });
        menu_->insertAction(before_, line);
        lines_.append(line);
    }
    if (!lines_.isEmpty()) {
        QAction* separator = new QAction(menu_);
        separator->setSeparator(true);
        menu_->insertAction(before_, separator);
        lines_.append(separator);
    }
}
