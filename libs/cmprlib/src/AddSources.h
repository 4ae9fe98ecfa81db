// The add that both adding entries share: the files gathered for one name or for many are
// written to the archive in one append (or one rewrite, when an entry is replaced).
#ifndef CMPRLIB_ADD_SOURCES_H
#define CMPRLIB_ADD_SOURCES_H

#include "Sources.h"

#include "cmprlib.h"

#include <optional>
#include <string>

namespace cmpr {

// Adds what collected holds to the archive at path (a valid path and rule), after sending
// WM_ZIP_REASON for each path it could not take. Answers as ADDFILETOZIP, or nothing when
// another process created the archive first (collect again and begin again).
std::optional<int> AddCollected(const char* path, Collected& collected, int rule, HWND window, const char* password);

}  // namespace cmpr

#endif
