// MainGuard.cpp - the application's error box.
#include "MainGuard.h"

#include <QApplication>
#include <QMessageBox>

void ShowErrorBox(const QString& text) {
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationDisplayName(), text);
}
