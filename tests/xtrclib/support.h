// Helpers of the extraction library's tests: the cases that cases.py writes, and a listing
// read back through the library's own entries. The general ones come from tests/support.
#ifndef XTRCLIB_TEST_SUPPORT_H
#define XTRCLIB_TEST_SUPPORT_H

#include "xtrclib.h"

#include "support/files.h"
#include "support/fixtures.h"
#include "support/run.h"
#include "support/scratch.h"

#include <cstdint>
#include <string>
#include <vector>

namespace xtrctest {

using testsupport::FixtureDir;
using testsupport::ReadFile;
using testsupport::ScratchDir;
using testsupport::Shell;
using testsupport::Split;
using testsupport::WriteFile;

// Runs tests/xtrclib/cases.py with args; answers what it printed.
std::string Cases(const std::string& args);

// One entry as GETZIPITEM gave it.
struct Item {
    std::string name;
    std::string directory;
    bool is_directory = false;
    bool extra = false;
    int stamp[6] = {};
    std::int64_t size = 0;
    int rate = 0;

    std::string Path() const { return directory + name; }
};

// What the library answered for one archive: COUNTFILEINZIP, GETZLIST and every item.
struct Listing {
    std::int32_t count = 0;
    std::int32_t code = 0;
    std::int32_t lines = 0;   // lines in the list window after GETZLIST
    std::vector<Item> items;  // GETZIPITEM of each line
};

// A list window of the platform, destroyed with the object.
class ListHandle {
public:
    ListHandle();
    ~ListHandle();
    ListHandle(const ListHandle&) = delete;
    ListHandle& operator=(const ListHandle&) = delete;
    HWND get() const { return handle_; }
    std::int32_t Lines() const;

private:
    HWND handle_;
};

// Reads every line of list through GETZIPITEM; fails the test when one is refused.
std::vector<Item> ReadItems(HWND list);

// Lists the archive at path as the extraction component does.
Listing List(const std::string& path, std::int32_t sort_mode = XTRC_SORT_NONE);

}  // namespace xtrctest

#endif
