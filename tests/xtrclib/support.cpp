// Helpers of the extraction library's tests.
#include "support.hpp"

#include "arcwell/platform.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace xtrctest {

namespace {

// Removes the scratch folder when the program ends.
struct Scratch {
    std::string path;
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "xtrclib-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern;
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

const std::string& ScratchDir() {
    static Scratch scratch;
    return scratch.path;
}

std::string Shell(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return output;
    }
    char buffer[4096];
    for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << command;
    return output;
}

std::string Cases(const std::string& args) {
    return Shell(std::string(ARCWELL_PYTHON) + " " ARCWELL_SOURCE_DIR "/tests/xtrclib/cases.py " + args);
}

const std::string& FixtureDir() {
    static const std::string dir = [] {
        const std::string out = ScratchDir() + "/fixtures";
        Shell(std::string(ARCWELL_PYTHON) + " " ARCWELL_SOURCE_DIR "/tests/fixtures/make_archives.py " + out);
        return out;
    }();
    return dir;
}

ListHandle::ListHandle() : handle_(CreateListWindow()) {}
ListHandle::~ListHandle() { DestroyWindow(handle_); }
std::int32_t ListHandle::Lines() const {
    return static_cast<std::int32_t>(SendMessage(handle_, LB_GETCOUNT, 0, 0));
}

std::vector<Item> ReadItems(HWND list) {
    std::vector<Item> items;
    const auto lines = static_cast<std::int32_t>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (std::int32_t i = 0; i < lines; ++i) {
        TRawZipItem raw;
        if (GETZIPITEM(list, i, &raw) == 0) {
            ADD_FAILURE() << "GETZIPITEM refused line " << i;
            break;
        }
        Item item;
        item.name = raw.name;
        item.directory = raw.directory;
        item.is_directory = raw.is_directory != 0;
        item.extra = raw.extra != 0;
        for (int k = 0; k < 6; ++k) item.stamp[k] = raw.stamp[k];
        item.size = raw.size;
        item.rate = raw.rate;
        items.push_back(item);
    }
    return items;
}

Listing List(const std::string& path, std::int32_t sort_mode) {
    ListHandle list;
    Listing listing;
    listing.count = COUNTFILEINZIP(path.c_str());
    listing.code = GETZLIST(path.c_str(), list.get(), 0, sort_mode, 1);
    listing.lines = list.Lines();
    listing.items = ReadItems(list.get());
    return listing;
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string::npos) end = text.size();
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

}  // namespace xtrctest
