// exports.h - what a shared object exports.
#ifndef ARCWELL_TEST_SUPPORT_EXPORTS_H
#define ARCWELL_TEST_SUPPORT_EXPORTS_H

#include <set>
#include <string>

namespace testsupport {

// The global symbols that the shared object at path defines, as nm -D --defined-only lists
// them (of the global kinds: upper-case types, unique "u" and indirect "i").
std::set<std::string> ExportedSymbols(const std::string& path);

}  // namespace testsupport

#endif
