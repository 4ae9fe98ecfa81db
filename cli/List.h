// List.h - the list command: prints an archive's entries in the archive's order.
#ifndef ARCWELL_CLI_LIST_H
#define ARCWELL_CLI_LIST_H

#include <string>

class Output;

struct ListOptions {
    std::string archive;
    bool rows = false;  // print listing rows in place of paths
};

// Lists the archive on out, one entry per line: its path, or its listing row. Failures are
// reported on err as "arcwell-cli: ARCHIVE: text". Answers the exit status (0 or 1).
int RunList(const ListOptions& options, Output& out, Output& err);

#endif
