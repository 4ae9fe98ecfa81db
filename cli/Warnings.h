// Warnings.h - what the library found odd in an archive it read, told on standard error.
#ifndef ARCWELL_CLI_WARNINGS_H
#define ARCWELL_CLI_WARNINGS_H

#include <string_view>

class Output;
class TUnZip20;

// Writes each warning the library keeps for unzip's archive (TUnZip20::Warnings) on err as
// "arcwell-cli: ARCHIVE: warning: TEXT", ARCHIVE the name given on the command line ("-" for
// standard input), it and the text escaped as names are. Writes nothing when there is none;
// the exit status is the command's own.
void ReportWarnings(Output& err, const TUnZip20& unzip, std::string_view archive);

#endif
