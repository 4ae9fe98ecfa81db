// InputBlock.cpp - an application-wide event filter that drops the frame's input.
#include "InputBlock.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>
#include <QWidget>

namespace {
int depth = 0;

// The events by which a person can start something.
bool IsInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Close:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}
}  // namespace

TInputBlock::TInputBlock(QWidget* frame) : frame_(frame) {
    ++depth;
    QCoreApplication::instance()->installEventFilter(this);
}

TInputBlock::~TInputBlock() {
    QCoreApplication::instance()->removeEventFilter(this);
    --depth;
}

void TInputBlock::Breathe() {
    if (depth > 0) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool TInputBlock::Active() { return depth > 0; }

// A widget belongs to the frame when its window is the frame, or a pop-up menu that the
// frame opened; a dialog the frame owns (a question, a password) is a window of its own. A
// shortcut is a menu item's or the frame's own.
bool TInputBlock::Blocks(QObject* watched) const {
    if (!frame_) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return qobject_cast<QAction*>(watched) || qobject_cast<QShortcut*>(watched);
    QWidget* window = widget->window();
    while (qobject_cast<QMenu*>(window) && window->parentWidget()) window = window->parentWidget()->window();
    return window == frame_;
}

bool TInputBlock::eventFilter(QObject* watched, QEvent* event) {
    if (IsInput(event->type()) && Blocks(watched)) {
        if (event->type() == QEvent::KeyPress && onEscape_ &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel))
            onEscape_();
        event->ignore();
        return true;
    }
    return false;
}
