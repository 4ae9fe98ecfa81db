// files.cpp - whole files and their lines.
#include "support/files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace testsupport {

// Reads and writes whole files in binary, so that no byte is translated, and splits text for the
// other helpers.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    // A file that did not open adds nothing, so it reads as empty text.
    bytes << file.rdbuf();
    return bytes.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(file.good()) << "cannot write " << path;
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Ends with the text, so a final separator adds no empty part, while inner ones do: "a\n\nb\n"
    // gives "a", "" and "b".
    while (start < text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string::npos) end = text.size();
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::vector<std::string> Lines(const std::string& text) { return Split(text, '\n'); }

}  // namespace testsupport
