// FramePlace.h - the frame's size and place on the screen, kept in the settings so that the
// next run opens the frame where the person left it.
#ifndef ARCWELL_FRAMEPLACE_H
#define ARCWELL_FRAMEPLACE_H

class QWidget;

// Gives frame the size and place stored last; keeps its own when none is stored or the stored
// one is unreadable.
void RestoreFramePlace(QWidget* frame);

// Stores frame's size and place (its normal one while maximized).
void SaveFramePlace(const QWidget* frame);

#endif
