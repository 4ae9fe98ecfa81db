// What the format core's tests share: an archive read whole and its directory read by the core.
#ifndef ARCWELL_TESTS_ZIPFORMAT_SUPPORT_H
#define ARCWELL_TESTS_ZIPFORMAT_SUPPORT_H

#include "arcwell/zipformat/Directory.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zftest {

// One record as the core parsed it, its views copied.
struct Row {
    arcwell::zipformat::CentralRecord record;
    std::string name, extra;
};

// What ReadDirectory made of an archive.
struct Read {
    arcwell::zipformat::Status status;
    arcwell::zipformat::DirectoryFound found;
    std::vector<Row> rows;
};

// Reads the directory of bytes.
Read ReadBytes(const std::string& bytes);

// The folder of the case archives of cases.py, made once per test program.
const std::string& CaseDir();

}  // namespace zftest

#endif
