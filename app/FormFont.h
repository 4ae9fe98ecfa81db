// FormFont.h - the font of the archive window and the dialogs: the desktop's own family at
// the height their layouts were drawn for, 13 pixels, so that captions and rows fit the
// fixed heights of their labels and rows whatever size the desktop's font has.
#ifndef ARCWELL_FORMFONT_H
#define ARCWELL_FORMFONT_H

#include <QFont>
#include <QWidget>

inline void DesignedFont(QWidget* form) {
    QFont designed = form->font();
    designed.setPixelSize(13);
    form->setFont(designed);
}

#endif
