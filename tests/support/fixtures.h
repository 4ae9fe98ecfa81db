// fixtures.h - the archives of tests/fixtures/make_archives.py, made by the independent tools
// once per test run into the build tree (by CTest's fixture step, or by the first test
// program that finds them missing or older than the script).
#ifndef ARCWELL_TEST_SUPPORT_FIXTURES_H
#define ARCWELL_TEST_SUPPORT_FIXTURES_H

#include <string>

namespace testsupport {

// The folder that holds the archives and their manifest.json. Read only: a test that
// changes an archive copies it into a folder of its own first.
const std::string& FixtureDir();

}  // namespace testsupport

#endif
