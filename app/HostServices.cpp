// HostServices.cpp - the host services answered with Qt dialogs on the GUI thread.
#include "HostServices.h"

#include "OpenWith.h"
#include "arcwell/platform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <cstring>

namespace {
// The archive of the command in progress, named in the password prompt.
std::string archiveInQuestion;
QString unopenedFile;

// A question box that a person may also leave with Esc or its close box: it then answers
// no button, and the library takes its safe answer.
class TQuestionBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Cancel)) {
            reject();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        event->accept();
        reject();
    }
};

// Shows caption and text with one button per label, the first the default; answers the index
// of the button pressed, or cancel when the box was left without one (Esc, its close box).
int32_t AskWithCancel(const char* caption, const char* text, const char* const* buttons, int32_t count,
                      int32_t cancel) {
    TQuestionBox box(QMessageBox::Question, QString::fromUtf8(caption), QString::fromUtf8(text),
                     QMessageBox::NoButton, QApplication::activeWindow());
    QList<QAbstractButton*> choices;
    for (int32_t i = 0; i < count; ++i) {
        choices.append(box.addButton(QString::fromUtf8(buttons[i]), QMessageBox::AcceptRole));
    }
    if (!choices.isEmpty()) box.setDefaultButton(static_cast<QPushButton*>(choices.first()));
    box.exec();
    const auto chosen = static_cast<int32_t>(choices.indexOf(box.clickedButton()));
    return chosen >= 0 ? chosen : cancel;
}

int32_t Ask(void*, const char* caption, const char* text, const char* const* buttons, int32_t count) {
    return AskWithCancel(caption, text, buttons, count, -1);
}

// The library's text already names both files with their sizes and dates.
int32_t AskReplace(void*, const char* caption, const char* text, const char* const* buttons, int32_t count,
                   int32_t cancel, const HostReplaceFacts*) {
    return AskWithCancel(caption, text, buttons, count, cancel);
}

QString PasswordPrompt(const char* entry) {
    const QString name = QString::fromUtf8(entry);
    if (archiveInQuestion.empty()) return QCoreApplication::translate("HostServices", "Password for %1").arg(name);
    return QCoreApplication::translate("HostServices", "Password for %1 in %2")
        .arg(name, QString::fromStdString(archiveInQuestion));
}

// Asks for the password of entry, naming the archive, with the typing masked; the text is
// wiped from our copies once it is in buffer.
int32_t AskPassword(void*, const char* entry, char* buffer, size_t size) {
    bool given = false;
    QString password = QInputDialog::getText(QApplication::activeWindow(), QCoreApplication::translate("HostServices", "Password"),
                                             PasswordPrompt(entry),
                                             QLineEdit::Password, QString(), &given);
    QByteArray bytes = password.toUtf8();
    const size_t length = std::min(static_cast<size_t>(bytes.size()), size - 1);
    std::memcpy(buffer, bytes.constData(), length);
    buffer[length] = '\0';
    bytes.fill('\0');
    password.fill(QChar(0));
    return given ? 1 : 0;
}

// Opens path with the desktop's default application for its type: GLib's "gio open" where
// it is installed (it fails at once when no application takes the type), else xdg-open, which
// fails within a few seconds, else Qt's own call. A file that nothing opened is kept in mind
// for the caller to offer another program.
int32_t OpenFile(void*, const char* path) {
    const QString file = QString::fromUtf8(path);
    unopenedFile.clear();
    if (DesktopOpens(file)) return 1;
    unopenedFile = file;
    return 0;
}
}  // namespace

void InstallQtHostServices() {
    const HostServices services{nullptr, Ask, AskPassword, OpenFile, AskReplace};
    SetHostServices(&services);
}

void RemoveQtHostServices() { SetHostServices(nullptr); }

QString UnopenedFile() { return unopenedFile; }

void ForgetUnopenedFile() { unopenedFile.clear(); }

TArchiveInQuestion::TArchiveInQuestion(const std::string& archive) : previous_(archiveInQuestion) {
    archiveInQuestion = archive;
}

TArchiveInQuestion::~TArchiveInQuestion() { archiveInQuestion = previous_; }
