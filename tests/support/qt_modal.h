// qt_modal.h - answering a modal window in a widget test: the action runs once the window is up,
// from the event loop that the window's exec() runs.
#ifndef ARCWELL_TEST_SUPPORT_QT_MODAL_H
#define ARCWELL_TEST_SUPPORT_QT_MODAL_H

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace testsupport {

// Runs action on the next window that is up as the application's modal one and is accepted by
// wanted (any, when wanted is empty); the timer that waits for it belongs to the application,
// so a test in which none came leaks nothing. An action that failed an assertion and left its
// window up has the window rejected, so the test reports the failure instead of waiting forever.
inline void WhenModalIs(std::function<bool(QWidget*)> wanted, std::function<void(QWidget*)> action) {
    auto* timer = new QTimer(qApp);  // freed with the application when no modal window came
    QObject::connect(timer, &QTimer::timeout, [timer, wanted, action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || (wanted && !wanted(modal))) return;
        timer->stop();
        timer->deleteLater();
        QPointer<QWidget> window = modal;
        action(modal);
        if (window && window->isVisible() && ::testing::Test::HasFailure()) {
            if (auto* dialog = qobject_cast<QDialog*>(window.data())) dialog->reject();
            else window->close();
        }
    });
    timer->start(10);
}

// Runs action on the next modal window other than skip, once it is up.
inline void WhenModal(std::function<void(QWidget*)> action, QWidget* skip = nullptr) {
    WhenModalIs(skip ? std::function<bool(QWidget*)>([skip](QWidget* modal) { return modal != skip; }) : nullptr,
                std::move(action));
}

// Answers the next message box once it is up (other modal windows before it are left alone):
// look sees it first, when given; then the button whose text, '&' left out, is button is
// clicked, or the box accepted when button is empty. A box without that button fails the test.
inline void AnswerBox(const QString& button, std::function<void(QMessageBox*)> look) {
    WhenModalIs([](QWidget* modal) { return qobject_cast<QMessageBox*>(modal) != nullptr; },
                [button, look](QWidget* modal) {
                    auto* box = qobject_cast<QMessageBox*>(modal);
                    if (look) look(box);
                    if (button.isEmpty()) return box->accept();
                    for (QAbstractButton* choice : box->buttons()) {
                        if (choice->text().remove('&') == button) return choice->click();
                    }
                    ADD_FAILURE() << "no button " << button.toStdString() << " in " << box->text().toStdString();
                });
}

// As above, the box's text going to text and its title to title when they are given.
inline void AnswerBox(const QString& button = {}, QString* text = nullptr, QString* title = nullptr) {
    AnswerBox(button, [text, title](QMessageBox* box) {
        if (text) *text = box->text();
        if (title) *title = box->windowTitle();
    });
}

}  // namespace testsupport

#endif
