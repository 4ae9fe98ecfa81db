// Change.h - the commands that change archives: add, delete and fix, through TZip20.
#ifndef ARCWELL_CLI_CHANGE_H
#define ARCWELL_CLI_CHANGE_H

#include <string>
#include <string_view>
#include <vector>

class Output;

// Runs "add", "delete" or "fix" with the arguments after the command's name. Failures are
// reported on err as "arcwell-cli: NAME: reason". Answers the exit status: 0 done, 1 a
// failure, 2 wrong usage.
int RunAdd(const std::vector<std::string_view>& args, Output& out, Output& err);
int RunDelete(const std::vector<std::string_view>& args, Output& out, Output& err);
int RunFix(const std::vector<std::string_view>& args, Output& out, Output& err);

#endif
