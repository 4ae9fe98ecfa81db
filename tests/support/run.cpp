// run.cpp - outside programs, spawned with their output and errors read through pipes.
#include "support/run.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>

extern char** environ;

namespace testsupport {

namespace {

// Reads both pipes until the program closes them, so that neither fills while the other waits.
void Drain(int out, int err, RunResult& result) {
    std::array<pollfd, 2> fds{{{out, POLLIN, 0}, {err, POLLIN, 0}}};
    std::string* texts[2] = {&result.out, &result.err};
    int open = (out >= 0) + (err >= 0);
    if (out < 0) fds[0].fd = -1;
    char buffer[65536];
    while (open > 0 && poll(fds.data(), fds.size(), -1) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                texts[i]->append(buffer, static_cast<std::size_t>(got));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

}  // namespace

RunResult Run(const std::vector<std::string>& argv, const RunOptions& options) {
    RunResult result;
    int out[2] = {-1, -1}, err[2] = {-1, -1};
    if (pipe2(err, O_CLOEXEC) != 0 || (options.output.empty() && pipe2(out, O_CLOEXEC) != 0)) {
        ADD_FAILURE() << "cannot make a pipe";
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (options.output.empty())
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    if (!options.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.folder.c_str());

    std::vector<std::string> copy = argv;
    std::vector<char*> args;
    for (std::string& argument : copy) args.push_back(argument.data());
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (out[1] >= 0) close(out[1]);
    close(err[1]);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot run " << argv[0];
        if (out[0] >= 0) close(out[0]);
        close(err[0]);
        return result;
    }
    Drain(out[0], err[0], result);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    return result;
}

std::string Output(const std::vector<std::string>& argv, const RunOptions& options) {
    RunResult result = Run(argv, options);
    EXPECT_EQ(result.status, 0) << argv[0] << ": " << result.err;
    return result.out;
}

std::string Shell(const std::string& command) { return Output({"/bin/sh", "-c", command}); }

std::string Python(const std::string& script, const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{ARCWELL_PYTHON, std::string(ARCWELL_SOURCE_DIR) + "/" + script};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return Output(argv);
}

}  // namespace testsupport
