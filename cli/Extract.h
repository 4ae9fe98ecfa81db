// Extract.h - the extract and test commands.
#ifndef ARCWELL_CLI_EXTRACT_H
#define ARCWELL_CLI_EXTRACT_H

#include <string>
#include <vector>

class Output;

struct ExtractOptions {
    std::string archive;
    std::string dest;                // empty for a test
    std::vector<std::string> names;  // none: every entry
    bool junk_paths = false;         // -j: every file directly in dest
    bool overwrite = false;          // -o: replace existing files (else keep them)
    bool password_on_stdin = false;  // -P: passwords come from standard input (see Password.h)
    std::string code_page = "auto";  // -O: the page of names without a UTF-8 mark (TUnZip20::CodePage)
};

// Extracts (options.dest given) or tests the entries through TUnZip20. Each entry that fails is reported on
// err as "arcwell-cli: PATH: reason" (control bytes of PATH escaped as list escapes them), a failure of the archive as "arcwell-cli: ARCHIVE:
// text". A test that passes prints "ARCHIVE: N entries OK" on out. Answers the exit status:
// 0 when every entry was extracted or kept (or tested sound), else 1.
int RunExtract(const ExtractOptions& options, Output& out, Output& err);

#endif
