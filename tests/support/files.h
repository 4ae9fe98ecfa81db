// files.h - whole files read and written, and texts cut into lines and fields.
#ifndef ARCWELL_TEST_SUPPORT_FILES_H
#define ARCWELL_TEST_SUPPORT_FILES_H

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// The bytes of the file at path; "" when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// Writes bytes as the whole file at path; fails the test when it cannot.
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

// Cuts text at each separator; a separator at the very end opens no further part.
std::vector<std::string> Split(const std::string& text, char separator);

// The lines of text, without their line ends.
std::vector<std::string> Lines(const std::string& text);

}  // namespace testsupport

#endif
