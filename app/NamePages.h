// NamePages.h - the code page the person chose for the names of each archive, kept in the
// settings, so that an archive opened again (in this window, another, or a later run) lists
// as it was left.
#ifndef ARCWELL_NAMEPAGES_H
#define ARCWELL_NAMEPAGES_H

#include <string>

// The most archives whose choice is kept; a choice beyond them drops the oldest one made.
inline constexpr int kNamePagesKept = 200;

// The page chosen for the archive at path (by its absolute path), "auto" when none was.
std::string NamePageOf(const std::string& archive);
// Keeps page for the archive at path as the newest choice; "auto" forgets the choice.
void KeepNamePage(const std::string& archive, const std::string& page);

#endif
