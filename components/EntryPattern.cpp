// EntryPattern.cpp - wildcard matching through fnmatch.
#include "EntryPattern.h"

#include <fnmatch.h>

#include <string>

bool IsWildcard(std::string_view pattern) { return pattern.find_first_of("*?[") != std::string_view::npos; }

// Without FNM_PATHNAME "*" crosses "/", and without FNM_PERIOD a leading "." is matched by
// "*": an entry path is a name, not a shell's folder walk.
bool PathMatches(std::string_view pattern, std::string_view path) {
    return fnmatch(std::string(pattern).c_str(), std::string(path).c_str(), FNM_CASEFOLD) == 0;
}
