// NameEncodingMenu.h - the archive window's Name Encoding menu: Automatic, then every code
// page the extraction component reads names in, the one the archive is read in checked.
#ifndef ARCWELL_NAMEENCODINGMENU_H
#define ARCWELL_NAMEENCODINGMENU_H

#include <QMenu>

#include <string>

class QActionGroup;

class TNameEncodingMenu : public QMenu {
    Q_OBJECT
public:
    explicit TNameEncodingMenu(QWidget* parent = nullptr);

    // Checks the item of page ("auto": Automatic, which then names guessed, the page the
    // library took, when it is not "").
    void Show(const std::string& page, const std::string& guessed);

signals:
    // The person picked the item of page ("auto" for Automatic).
    void Chosen(const std::string& page);

private:
    QActionGroup* group_ = nullptr;
    QAction* automatic_ = nullptr;
};

#endif
