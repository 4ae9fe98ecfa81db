// DesktopActions.h - the application's command-line modes that the file managers' actions
// start: each shows only its progress window and its errors, then ends.
#ifndef ARCWELL_DESKTOPACTIONS_H
#define ARCWELL_DESKTOPACTIONS_H

#include <QStringList>

#include <optional>

// Runs the mode that arguments (the program's name first) name, and answers the exit status:
//   --extract-here ARCHIVE...       each archive beside itself: as its one top folder when
//                                   every entry lies in it, else in a new folder named after
//                                   the archive
//   --extract-to FOLDER ARCHIVE...  each archive into FOLDER (made when missing)
//   --extract-ask ARCHIVE...        asks for the folder, then as --extract-to
//   --compress ARCHIVE.zip FILE...  the files and folders into ARCHIVE.zip, each stored by
//                                   its path from the folder it lies in
//   --compress-here FILE...         as --compress into a new archive beside the first file,
//                                   named after it (one file) or after its folder (several)
// 0 when every archive or file was done, 1 when something failed (told in an error box and
// on standard error) or the person cancelled (Cancel also skips the archives after), 2 for a mode without its operands (the usage on
// standard error). Answers nothing when arguments name none of these modes.
std::optional<int> RunDesktopAction(const QStringList& arguments);

#endif
