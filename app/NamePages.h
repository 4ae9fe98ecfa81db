// NamePages.h - the code page the person chose for the names of each archive, kept for the
// session, so that an archive opened again (in this window or another) lists as it was left.
#ifndef ARCWELL_NAMEPAGES_H
#define ARCWELL_NAMEPAGES_H

#include <string>

// The page chosen for the archive at path (by its absolute path), "auto" when none was.
std::string NamePageOf(const std::string& archive);
// Keeps page for the archive at path; "auto" forgets the choice.
void KeepNamePage(const std::string& archive, const std::string& page);

#endif
