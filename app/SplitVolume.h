// SplitVolume.h - the volumes of split archives as the frame opens them: any volume of a set
// opens the set, and its window is named after the set's NAME.zip.
#ifndef ARCWELL_SPLITVOLUME_H
#define ARCWELL_SPLITVOLUME_H

#include <QString>

// The path the window of the archive at path bears: NAME.zip for a disk NAME.z01, NAME.z02,
// ... of a set (in the case of its suffix) when it is there, else path itself (NAME.zip.001
// pieces have no NAME.zip volume).
QString ArchiveOfVolume(const QString& path);

// Whether a file's name is that of an archive or a volume of one: NAME.zip, NAME.zNN or
// NAME.NNN, without regard to case.
bool IsArchiveName(const QString& path);

// The open dialog's filter of those names.
inline constexpr const char* kArchiveFilter = QT_TRANSLATE_NOOP("TMainForm", "Zip Files (*.zip *.z[0-9][0-9] *.[0-9][0-9][0-9])");

#endif
