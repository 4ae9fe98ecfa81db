// Change.h - the commands that change archives: add, delete and fix, through TZip20.
#ifndef ARCWELL_CLI_CHANGE_H
#define ARCWELL_CLI_CHANGE_H

class Output;
struct CommandLine;

// Run "add", "delete" or "fix" with the command's letters and operands as read (the archive
// first). Failures are reported on err as "arcwell-cli: NAME: reason". Answer the exit
// status: 0 done, 1 a failure, 2 wrong usage (add's -Z without -P, reported on err).
int RunAdd(const CommandLine& line, Output& out, Output& err);
int RunDelete(const CommandLine& line, Output& out, Output& err);
int RunFix(const CommandLine& line, Output& out, Output& err);

#endif
