// Helpers of the extraction library's tests.
#include "support.h"

#include "arcwell/platform_cxx.h"

#include <gtest/gtest.h>

namespace xtrctest {

// The shell splits args at its spaces, so "entries /tmp/a.zip 3" reaches the script as three
// arguments.
std::string Cases(const std::string& args) {
    return Shell(std::string(ARCWELL_PYTHON) + " " ARCWELL_SOURCE_DIR "/tests/xtrclib/cases.py " + args);
}

ListHandle::ListHandle() : handle_(CreateListWindow()) {}
ListHandle::~ListHandle() { DestroyWindow(handle_); }
std::int32_t ListHandle::Lines() const {
    return static_cast<std::int32_t>(SendMessage(handle_, LB_GETCOUNT, 0, 0));
}

// Takes the line count once, then asks for each line by its index, from 0 to count - 1.
std::vector<Item> ReadItems(HWND list) {
    std::vector<Item> items;
    const auto lines = static_cast<std::int32_t>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (std::int32_t i = 0; i < lines; ++i) {
        TRawZipItem raw;
        // An answer of 0 means the line was refused. ADD_FAILURE does not leave the function, so
        // the break ends the loop and the items read so far are still returned.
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

// The lines and items are read even when GETZLIST fails, so a test can check what a refused
// archive leaves in the window.
Listing List(const std::string& path, std::int32_t sort_mode) {
    ListHandle list;
    Listing listing;
    listing.count = COUNTFILEINZIP(path.c_str());
    listing.code = GETZLIST(path.c_str(), list.get(), 0, sort_mode, 1);
    listing.lines = list.Lines();
    listing.items = ReadItems(list.get());
    return listing;
}

}  // namespace xtrctest
