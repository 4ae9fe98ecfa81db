// MainGuard.h - the application's error box: an error that escapes a menu or button handler
// is shown to the user instead of unwinding through the toolkit's event loop.
#ifndef ARCWELL_MAINGUARD_H
#define ARCWELL_MAINGUARD_H

#include <QString>

#include <exception>
#include <utility>

// Shows text in the application's error box.
void ShowErrorBox(const QString& text);

// Runs handler; an error that it raises ends in the error box.
template <class Handler>
void Guarded(Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        ShowErrorBox(QString::fromLocal8Bit(error.what()));
    }
}

#endif
