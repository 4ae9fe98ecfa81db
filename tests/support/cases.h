// cases.h - the tables of cases that the case scripts of tests/ print as they make their
// archives: a line per case, its fields separated by tabs, the first naming the archive in
// the folder the script was given.
#ifndef ARCWELL_TEST_SUPPORT_CASES_H
#define ARCWELL_TEST_SUPPORT_CASES_H

#include <cstddef>
#include <string>
#include <vector>

namespace testsupport {

// One line of a case table.
struct Case {
    std::string name;                 // the archive's file name, as printed
    std::string path;                 // the archive's path: the folder given, then name
    std::vector<std::string> fields;  // the fields after the name, "" for those left out
};

// Runs the case script (a path below the source tree) with arguments and then dir, the
// folder it makes its archives in; answers the lines it printed, each with `fields` fields
// after the name. Fails the test when the script fails.
std::vector<Case> ReadCases(const std::string& script, const std::vector<std::string>& arguments,
                            const std::string& dir, std::size_t fields);

// A case of tests/xtrclib/extract_cases.py.
struct ExtractCase {
    std::string name, path;
    std::string expect;    // "tools": the oracle that judges an extraction; "hostile": its code
    std::string password;  // "" for none
};

// The folder of the extraction cases of kind ("tools" or "hostile") in the build tree.
std::string ExtractCaseDir(const std::string& kind);

// The extraction cases of kind, made once per build for every program that reads them and
// read once per program: "tools", archives of a tree by each tool, method and feature;
// "hostile", archives whose names, links or records aim outside the destination or lie.
const std::vector<ExtractCase>& ExtractCases(const std::string& kind);

}  // namespace testsupport

#endif
