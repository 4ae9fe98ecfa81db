// cases.cpp - the case tables, read from what the scripts print.
#include "support/cases.h"

#include "support/files.h"
#include "support/run.h"

#include <map>

namespace testsupport {

// Turns a script's printed table into cases: ReadCases runs the script with the folder as its last
// argument and splits each line at tabs, and ExtractCases keeps the result by kind for later
// calls.
std::vector<Case> ReadCases(const std::string& script, const std::vector<std::string>& arguments,
                            const std::string& dir, std::size_t fields) {
    std::vector<std::string> all = arguments;
    all.push_back(dir);
    std::vector<Case> cases;
    for (const std::string& line : Lines(Python(script, all))) {
        std::vector<std::string> f = Split(line, '\t');
        // Makes f[0] and every field exist: with 2 fields, a name and one field gain an empty
        // third part, and parts beyond that are dropped.
        f.resize(fields + 1);
        cases.push_back({f[0], dir + "/" + f[0], std::vector<std::string>(f.begin() + 1, f.end())});
    }
    return cases;
}

std::string ExtractCaseDir(const std::string& kind) {
    return ARCWELL_BINARY_DIR "/tests/xtrclib/extract-" + kind;
}

const std::vector<ExtractCase>& ExtractCases(const std::string& kind) {
    static std::map<std::string, std::vector<ExtractCase>> read;
    if (const auto found = read.find(kind); found != read.end()) return found->second;
    std::vector<ExtractCase> cases;
    for (const Case& c : ReadCases("tests/xtrclib/extract_cases.py", {kind}, ExtractCaseDir(kind), 2))
        cases.push_back({c.name, c.path, c.fields[0], c.fields[1]});
    // Map entries stay in place as others are added, so references handed out earlier remain
    // valid.
    return read.emplace(kind, std::move(cases)).first->second;
}

}  // namespace testsupport
