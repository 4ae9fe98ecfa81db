// Extract.h - the extract and test commands.
#ifndef ARCWELL_CLI_EXTRACT_H
#define ARCWELL_CLI_EXTRACT_H

#include <string>
#include <vector>

class Output;

struct ExtractOptions {
    std::string archive;                // "-": standard input (StandardStreams.h)
    std::string dest;                   // empty for a test, or with to_stdout
    std::vector<std::string> names;     // none: every entry
    std::vector<std::string> excludes;  // -x: patterns of entry paths left out (EntryPattern.h)
    bool junk_paths = false;            // -j: every file directly in dest
    bool overwrite = false;             // -o: replace existing files (else keep them)
    bool never_overwrite = false;       // -n: keep existing files quietly
    bool to_stdout = false;             // -p: write the files' data to standard output
    bool password_on_stdin = false;     // -P: passwords come from standard input (see Password.h)
    bool test = false;                  // test the entries, writing nothing
    std::string code_page = "auto";     // -O: the page of names without a UTF-8 mark (TUnZip20::CodePage)
};

// Extracts (into options.dest, or to out with to_stdout) or tests the entries through
// TUnZip20. Each entry that fails is reported on err as "arcwell-cli: PATH: reason" (control
// bytes of PATH escaped as list escapes them), a failure of the archive as "arcwell-cli:
// ARCHIVE: text". Each existing file an extraction kept (neither -o nor -n) is reported as
// "arcwell-cli: kept FILE: it exists (use -o to replace it)". A test that passes prints
// "ARCHIVE: N entries OK" on out. Answers the exit status: 0 when every entry was extracted
// (or kept with -n, or tested sound), else 1 (a file kept without -n included).
int RunExtract(const ExtractOptions& options, Output& out, Output& err);

#endif
