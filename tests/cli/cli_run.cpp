// cli_run.cpp - arcwell-cli spawned with its streams in files, so that nothing it writes can
// fill a pipe while the test waits, and a background run needs no reader.
#include "cli_run.h"

#include "support/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

// Starts arcwell-cli as a child process and gathers what it leaves behind. The constructor makes a
// private temporary folder, writes the input there, points the three standard streams at files and
// spawns. Wait reaps the child and turns its wait status into one int; Out and Err read the
// gathered files back, so they are whole only after Wait. The destructor kills and reaps a child
// still running before it removes the folder. Cli strings these steps together.
extern char** environ;

namespace clitest {

CliProcess::CliProcess(const std::vector<std::string>& arguments, const CliRun& how) {
    std::string pattern = (std::filesystem::temp_directory_path() / "arcwell-cli-run-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place. When it fails, pid_ and files_ keep
    // their defaults: Wait answers -1000 and the destructor does nothing.
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a folder for the run";
        return;
    }
    files_ = pattern;
    testsupport::WriteFile(files_ / "in", how.input);
    out_ = how.output.empty() ? files_ / "out" : how.output;
    err_ = how.errors.empty() ? files_ / "err" : how.errors;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child performs these actions in the order added, so a relative output path is opened
    // inside how.folder.
    if (!how.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, how.folder.c_str());
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, (files_ / "in").c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

    std::vector<std::string> words = how.prefix;
    words.push_back(ARCWELL_CLI);
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into words, which must stay unchanged until the spawn.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = how.environment;
    for (char** variable = environ; *variable != nullptr; ++variable) variables.emplace_back(*variable);
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());  // the first of a name wins
    envp.push_back(nullptr);

    if (posix_spawnp(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0) {
        ADD_FAILURE() << "cannot run " << argv[0];
        pid_ = -1;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
}

CliProcess::~CliProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        Wait();
    }
    if (!files_.empty()) std::filesystem::remove_all(files_);
}

void CliProcess::Signal(int signal) {
    if (pid_ > 0) kill(pid_, signal);
}

int CliProcess::Wait() {
    if (pid_ <= 0) return status_;
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // Forgets the reaped pid, which the system may give to another process; a second Wait answers
    // the stored status.
    pid_ = -1;
    // An exit with 2 gives 2, an end by SIGKILL gives -9.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? -WTERMSIG(status) : -1000;
    return status_;
}

std::string CliProcess::Out() const { return out_ == files_ / "out" ? testsupport::ReadFile(out_) : std::string(); }

std::string CliProcess::Err() const { return err_ == files_ / "err" ? testsupport::ReadFile(err_) : std::string(); }

testsupport::RunResult Cli(const std::vector<std::string>& arguments, const CliRun& how) {
    CliProcess cli(arguments, how);
    const int status = cli.Wait();
    return {status >= 0 ? status : -1, cli.Out(), cli.Err()};
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

}  // namespace clitest
