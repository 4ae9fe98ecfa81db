// support.h - what the compression library's tests share beyond tests/support: a shell, a
// tree of sample files, the peer tools' verdicts on an archive, and the library's
// notifications as lines.
#ifndef ARCWELL_TESTS_CMPRLIB_SUPPORT_H
#define ARCWELL_TESTS_CMPRLIB_SUPPORT_H

#include "arcwell/platform_cxx.h"
#include "support/files.h"
#include "support/scratch.h"
#include "support/scripted_host.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace cmprtest {

namespace fs = std::filesystem;

using testsupport::NotificationLog;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

struct RunResult {
    int status = -1;
    std::string out;  // standard output and standard error together
};

// Runs a command with /bin/sh.
RunResult Sh(const std::string& command);

// Quotes a text for /bin/sh.
std::string Quote(const std::string& text);

// Runs tests/cmprlib/peers.py with the arguments; answers its output, failing the test when
// it exits non-zero.
std::string Peers(const std::vector<std::string>& arguments);

// Incompressible bytes of their own for each seed, so that their presence in a file can be
// searched for.
std::string Noise(unsigned seed, std::size_t size);

// Makes a tree of sample files under root: compressible text, incompressible data, an empty
// file, a UTF-8 name, a symbolic link, an empty folder, each with its own permissions and a
// fixed modification time.
void MakeTree(const fs::path& root);

// Adds to a tree of MakeTree two files too large to be made whole in memory, which stream:
// docs/large.txt (6 MiB of text, deflated) and bin/large.dat (noise of seed and size, stored
// after deflate made it larger).
void AddStreamedFiles(const fs::path& root, unsigned seed, std::size_t size);

// Expects unzip -t, 7z t and Python's testzip to pass the archive (7z and bsdtar with the
// password for an encrypted one, which unzip and Python cannot read).
void ExpectPeersPass(const fs::path& archive, const std::string& password = "");

// Expects the files under extracted to equal those under source: the same names, bytes, links,
// and (with metadata) permissions and modification times.
void ExpectSameTree(const fs::path& source, const fs::path& extracted, bool metadata);

// The messages the log's window received, one line each: "number wParam text", or
// "number wParam" for a message without text.
std::vector<std::string> LoggedLines(const NotificationLog& log);

// Runs body in a child process and answers its exit status, or -signal when a signal ended it.
template <class Body>
int InChild(Body body) {
    pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// Flips the low bit of the last byte of the file at path, so its checksum no longer holds.
inline void FlipLastByte(const std::filesystem::path& path) {
    std::string bytes = testsupport::ReadFile(path);
    bytes.back() ^= 1;
    testsupport::WriteFile(path, bytes);
}

}  // namespace cmprtest

#endif
