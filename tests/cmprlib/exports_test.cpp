// libcmprlib.so exports its entries and nothing else.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>

namespace {

// The global symbols that the shared object defines, as nm -D --defined-only lists them.
std::set<std::string> ExportedSymbols(const std::string& library) {
    std::string command = "nm -D --defined-only '" + library + "'";
    FILE* pipe = popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    std::set<std::string> symbols;
    if (pipe == nullptr) return symbols;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) {
        std::istringstream fields(line);
        std::string address, type, name;
        if (!(fields >> address >> type >> name)) continue;
        if (type.size() == 1 && (std::isupper(static_cast<unsigned char>(type[0])) || type == "u" || type == "i"))
            symbols.insert(name);
    }
    EXPECT_EQ(pclose(pipe), 0) << command;
    return symbols;
}

TEST(CmprlibExports, ExactlyTheLibraryEntries) {
    EXPECT_EQ(ExportedSymbols(CMPRLIB_FILE), (std::set<std::string>{"ZIPSETLANGUAGE", "ZIPSETMODE"}));
}

}  // namespace
