// Childwin.h - the archive window (placeholder until the listing lands).
#ifndef ARCWELL_CHILDWIN_H
#define ARCWELL_CHILDWIN_H

#include <QList>
#include <QWidget>

#include <string>

class QLabel;
class QMenu;
class TTabList;
class TUnZip20;
class TZip20;

// The full path of the entry a listing row shows.
class TFilePath {
public:
    explicit TFilePath(std::string path);
    const std::string& Path() const;

private:
    std::string path_;
};

// One archive window; its caption is the archive path.
class TMDIChild : public QWidget {
    Q_OBJECT
public:
    explicit TMDIChild(QWidget* parent = nullptr);

    void RefreshDirectory();
    QList<QMenu*> MergedMenus() const;

    TTabList* TabList1() const;
    QLabel* Panel2() const;
    TUnZip20& UnZip();
    TZip20& Zip();

private:
    QList<QMenu*> menus_;
    QLabel* panel2_ = nullptr;
};

#endif
