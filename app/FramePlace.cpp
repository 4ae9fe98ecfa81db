// FramePlace.cpp - the frame's geometry in the settings.
#include "FramePlace.h"

#include "AppSettings.h"

#include <QWidget>

namespace {
constexpr auto kKey = "Frame/Geometry";
}

// Qt's own record of a window's geometry, which also brings a place on a screen that is gone
// back onto one that is there.
void RestoreFramePlace(QWidget* frame) {
    const QByteArray stored = OpenSettings()->value(kKey).toByteArray();
    if (!stored.isEmpty()) frame->restoreGeometry(stored);
}

void SaveFramePlace(const QWidget* frame) { OpenSettings()->setValue(kKey, frame->saveGeometry()); }
