// EntryPattern.h - the one wildcard matching of entry and file paths that the archive
// window's filter box and arcwell-cli's -x share.
#ifndef ARCWELL_ENTRYPATTERN_H
#define ARCWELL_ENTRYPATTERN_H

#include <string_view>

// Whether pattern holds a wildcard character ("*", "?" or "[").
bool IsWildcard(std::string_view pattern);

// Whether path (UTF-8) matches pattern over its whole length: "*" any run of characters, "/"
// included (so "*.txt" takes the text files of every folder), "?" one character, "[...]" one
// of a set, as fnmatch reads them; case is ignored. A pattern without wildcards matches the
// path that equals it, case ignored.
bool PathMatches(std::string_view pattern, std::string_view path);

#endif
