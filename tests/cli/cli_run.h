// cli_run.h - the one way the cli tests run the built arcwell-cli: as a user runs it from a
// shell, in a session of its own (no controlling terminal, so nothing is ever asked on one),
// with a given standard input, working folder and environment; waited for, or in the
// background to be signalled.
#ifndef ARCWELL_TEST_CLI_RUN_H
#define ARCWELL_TEST_CLI_RUN_H

#include "support/run.h"

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace clitest {

struct CliRun {
    std::filesystem::path folder = {};          // working folder; empty: the test's own
    std::string input = {};                     // the whole of standard input
    std::filesystem::path output = {};          // file that takes standard output (e.g. /dev/full); empty: gathered
    std::filesystem::path errors = {};          // file that takes standard error; empty: gathered
    std::vector<std::string> environment = {};  // NAME=VALUE, over the test's own
    std::vector<std::string> prefix = {};       // a program that runs arcwell-cli (setpriv ..., strace ...)
};

// arcwell-cli with the arguments, started at construction.
class CliProcess {
public:
    explicit CliProcess(const std::vector<std::string>& arguments, const CliRun& how = {});
    // Kills a program still running, and waits for it.
    ~CliProcess();
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

    void Signal(int signal);
    // Waits for the end: the exit status, or minus the signal that ended it (-1000 when it did
    // not start).
    int Wait();
    // What it wrote on standard output and standard error once it has ended; "" for a stream
    // sent to a file of the test's.
    std::string Out() const;
    std::string Err() const;

private:
    std::filesystem::path files_;  // a private folder for its input and gathered output
    std::filesystem::path out_, err_;
    pid_t pid_ = -1;
    int status_ = -1000;
};

// Runs arcwell-cli to its end: its exit status (-1 when a signal ended it), output and errors.
testsupport::RunResult Cli(const std::vector<std::string>& arguments, const CliRun& how = {});

// The words of a command line written as one text, split at spaces (no quoting).
std::vector<std::string> Words(const std::string& line);

}  // namespace clitest

#endif
