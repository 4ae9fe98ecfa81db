// exports.cpp - a shared object's exports through nm.
#include "support/exports.h"

#include "support/files.h"
#include "support/run.h"

#include <cctype>
#include <sstream>

namespace testsupport {

// Collects global symbol names from nm's three-column output, line by line, into a sorted set.
std::set<std::string> ExportedSymbols(const std::string& path) {
    std::set<std::string> symbols;
    for (const std::string& line : Lines(Output({"nm", "-D", "--defined-only", path}))) {
        std::istringstream fields(line);
        std::string address, type, name;
        // Lines without all three columns, such as blank ones, name no symbol with an address.
        if (!(fields >> address >> type >> name)) continue;
        // Lower-case types are local symbols, except u and i.
        if (type.size() == 1 && (std::isupper(static_cast<unsigned char>(type[0])) || type == "u" || type == "i"))
            symbols.insert(name);
    }
    return symbols;
}

}  // namespace testsupport
