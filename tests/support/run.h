// run.h - runs an outside program (a peer tool, a Python fixture, arcwell-cli) and gathers
// its exit status, standard output and standard error.
#ifndef ARCWELL_TEST_SUPPORT_RUN_H
#define ARCWELL_TEST_SUPPORT_RUN_H

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct RunResult {
    int status = -1;  // exit status, or -1 when the program did not exit normally or did not start
    std::string out;
    std::string err;
};

struct RunOptions {
    std::filesystem::path folder = {};  // working folder; empty: this process's own
    std::filesystem::path output = {};  // file that takes standard output (e.g. /dev/full); empty: gathered in out
};

// Runs argv[0] (looked up in PATH when it holds no "/") with the arguments argv[1..].
RunResult Run(const std::vector<std::string>& argv, const RunOptions& options = {});

// Runs the program and answers its standard output; fails the test when it exits non-zero.
std::string Output(const std::vector<std::string>& argv, const RunOptions& options = {});

// Runs command with /bin/sh and answers its standard output; fails the test when it exits non-zero.
std::string Shell(const std::string& command);

// Runs a Python script of the source tree (path below it) with the arguments; answers its
// standard output and fails the test when it exits non-zero.
std::string Python(const std::string& script, const std::vector<std::string>& arguments);

}  // namespace testsupport

#endif
