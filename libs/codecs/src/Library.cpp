// Opening a library on first use, and the absent list tests set.
#include "arcwell/codecs/Library.h"

#include <dlfcn.h>

#include <cstdlib>
#include <string_view>

namespace arcwell::codecs {

namespace {

// Whether soname is one of the ':'-separated names of the absent variable.
bool ListedAbsent(std::string_view soname) {
    const char* value = std::getenv(kAbsentVariable);
    if (value == nullptr) return false;
    std::string_view rest = value;
    while (!rest.empty()) {
        const std::size_t end = rest.find(':');
        if (rest.substr(0, end) == soname) return true;
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return false;
}

}  // namespace

Library::Library(const char* soname) {
    if (!ListedAbsent(soname)) handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
}

Library::~Library() {
    if (handle_ != nullptr && !complete_) dlclose(handle_);
}

void* Library::Symbol(const char* name) {
    void* found = handle_ != nullptr ? dlsym(handle_, name) : nullptr;
    if (found == nullptr) complete_ = false;
    return found;
}

}  // namespace arcwell::codecs
