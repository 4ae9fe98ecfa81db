// NameEncodingMenu.cpp - one checkable item per page, in one exclusive group.
#include "NameEncodingMenu.h"

#include "UnZip20.h"

#include <QActionGroup>

// Builds one exclusive group of checkable items, Automatic and the code pages, and reports a pick
// by emitting Chosen with the page's string. Each item also carries that string as its data, which
// Show compares to decide what is checked. Show emits no Chosen, because setChecked does not raise
// triggered, so it can mirror a state without looking like a new pick.
TNameEncodingMenu::TNameEncodingMenu(QWidget* parent) : QMenu(tr("Name Encoding"), parent) {
    setObjectName("NameEncoding1");
    group_ = new QActionGroup(this);
    group_->setExclusive(true);
    const auto add = [this](const QString& text, const std::string& page) {
        QAction* item = addAction(text);
        item->setCheckable(true);
        item->setData(QString::fromStdString(page));
        group_->addAction(item);
        connect(item, &QAction::triggered, this, [this, page] { emit Chosen(page); });
        return item;
    };
    automatic_ = add(tr("Automatic"), "auto");
    automatic_->setStatusTip(tr("Guess the code page of the names that do not say theirs"));
    addSeparator();
    for (const std::string& page : TUnZip20::CodePages()) add(QString::fromStdString(page), page);
}

// A page the list lacks (a case the person typed elsewhere) checks nothing.
void TNameEncodingMenu::Show(const std::string& page, const std::string& guessed) {
    // An empty guess restores the plain caption, so an earlier guess does not linger.
    automatic_->setText(guessed.empty() ? tr("Automatic") : tr("Automatic (%1)").arg(QString::fromStdString(guessed)));
    for (QAction* item : group_->actions())
        item->setChecked(item->data().toString().compare(QString::fromStdString(page), Qt::CaseInsensitive) == 0);
}
