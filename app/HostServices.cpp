// HostServices.cpp - the host services answered with Qt dialogs on the GUI thread.
#include "HostServices.h"

#include "arcwell/platform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include <algorithm>
#include <cstring>

namespace {
// Shows caption and text with one button per label; answers the index of the button pressed,
// or -1 when the box was closed without one.
int32_t Ask(void*, const char* caption, const char* text, const char* const* buttons, int32_t count) {
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(caption), QString::fromUtf8(text),
                    QMessageBox::NoButton, QApplication::activeWindow());
    QList<QAbstractButton*> choices;
    for (int32_t i = 0; i < count; ++i) {
        choices.append(box.addButton(QString::fromUtf8(buttons[i]), QMessageBox::AcceptRole));
    }
    box.exec();
    return static_cast<int32_t>(choices.indexOf(box.clickedButton()));
}

// Asks for the password of entry with the typing masked; the text is wiped from our copies
// once it is in buffer.
int32_t AskPassword(void*, const char* entry, char* buffer, size_t size) {
    bool given = false;
    QString password = QInputDialog::getText(QApplication::activeWindow(), "Password",
                                             QString("Password for %1").arg(QString::fromUtf8(entry)),
                                             QLineEdit::Password, QString(), &given);
    QByteArray bytes = password.toUtf8();
    const size_t length = std::min(static_cast<size_t>(bytes.size()), size - 1);
    std::memcpy(buffer, bytes.constData(), length);
    buffer[length] = '\0';
    bytes.fill('\0');
    password.fill(QChar(0));
    return given ? 1 : 0;
}

// Opens path with the desktop's default application for its type.
int32_t OpenFile(void*, const char* path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromUtf8(path))) ? 1 : 0;
}
}  // namespace

void InstallQtHostServices() {
    const HostServices services{nullptr, Ask, AskPassword, OpenFile};
    SetHostServices(&services);
}

void RemoveQtHostServices() { SetHostServices(nullptr); }
