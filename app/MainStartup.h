// MainStartup.h - start-up: the application's title, the four forms that live for the whole
// run, and the archives named on the command line.
#ifndef ARCWELL_MAINSTARTUP_H
#define ARCWELL_MAINSTARTUP_H

#include <QStringList>

// Gives the running application its title and its name on the desktop.
void SetApplicationTitle();

// The archives named on a command line (the program's name first). Answers --help and
// --version itself and ends the program. newInstance, when given, tells whether
// --new-instance asked for a frame of its own rather than the running one.
QStringList ArchivesNamed(const QStringList& arguments, bool* newInstance = nullptr);

// Creates MainForm (at the size and place of the last run), UnZipForm, ZipForm and
// ZippingForm, in this order; only the frame is shown
// later, the other three stay hidden until a command shows them.
void CreateForms();

// Frees the four forms, the frame (and with it every archive window) last, after storing the
// frame's size and place for the next run.
void FreeForms();

// Opens the archives a later start of Arcwell handed over, as OpenArchives, and brings the
// frame to the front (out of its icon when minimized).
void ShowHandedArchives(const QStringList& paths);

// Opens one archive window per path, in order, each captioned with the full path; a path
// naming no file is reported, as any archive that cannot be listed.
void OpenArchives(const QStringList& paths);

#endif
