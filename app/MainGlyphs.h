// MainGlyphs.h - the pictures on the frame's and the add-files dialog's buttons: the desktop
// theme's icon where it has one, else one drawn here, so a bare machine still shows them.
#ifndef ARCWELL_MAINGLYPHS_H
#define ARCWELL_MAINGLYPHS_H

#include <QIcon>

QIcon OpenFolderGlyph();  // the Open button: an open folder
QIcon OpenDoorGlyph();    // the Exit button: an open door
QIcon SelectGlyph();      // the add-files dialog's Select button: a plus
QIcon ClearGlyph();       // the add-files dialog's Clear button: a cross

#endif
