// List.h - the list command: prints an archive's entries in the archive's order.
#ifndef ARCWELL_CLI_LIST_H
#define ARCWELL_CLI_LIST_H

#include <string>
#include <string_view>
#include <vector>

class Output;

struct ListOptions {
    std::string archive;
    bool rows = false;                  // print listing rows in place of paths
    bool verbose = false;               // print each entry's facts, then the archive comment
    std::vector<std::string> excludes;  // patterns of entry paths left out (EntryPattern.h)
    std::string code_page = "auto";     // -O: the page of names without a UTF-8 mark (TUnZip20::CodePage)
};

// Lists the archive on out ("-": standard input), one entry per line, less those an exclude
// pattern matches: its whole path, or its listing row; verbose, its path, size, compressed
// size, method, CRC-32 and encryption in tab-separated columns under a heading, then the
// archive comment after a line "comment:" (none when it has no comment). Control
// bytes of a name are escaped (see AppendEscaped), so a line is always one entry. Failures are
// reported on err as "arcwell-cli: ARCHIVE: text", the text of the library's code followed,
// for a damaged archive, by ": " and what is damaged. Answers the exit status (0 or 1).
int RunList(const ListOptions& options, Output& out, Output& err);

// Appends text to into with its control bytes escaped: newline as \n, tab as \t, carriage
// return as \r, the other bytes below 0x20, 0x7F and every byte that is no part of a valid
// UTF-8 character as \xHH (two lowercase hexadecimal digits). Every other byte, a backslash
// included, stands as it is.
void AppendEscaped(std::string_view text, std::string& into);

#endif
