// StandardStreams.h - "-" as an archive: one read from standard input, one written to standard
// output, each through a file of the program's own while the library works on it.
#ifndef ARCWELL_CLI_STANDARDSTREAMS_H
#define ARCWELL_CLI_STANDARDSTREAMS_H

#include <string>

// A private folder (mode 0700) under $TMPDIR (else /tmp), removed with all it holds when the
// object ends: on every return path of a command, a stop signal included (the commands return
// after one).
class PrivateFolder {
public:
    PrivateFolder() = default;
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    // Makes the folder; answers false (errno set) when it cannot be made.
    bool Make();
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// The archive a command reads: name itself, or for "-" standard input. A regular file given
// as standard input is read in place (through /proc/self/fd/0); anything else (a pipe, a
// socket, a terminal) is first copied into a private file of mode 0600 under $TMPDIR (else
// /tmp) that has no name (unlinked from the start), closed when the object ends.
class InputArchive {
public:
    InputArchive() = default;
    ~InputArchive();
    InputArchive(const InputArchive&) = delete;
    InputArchive& operator=(const InputArchive&) = delete;
    // Answers false with the reason on err ("arcwell-cli: -: reason") when standard input
    // cannot be copied.
    bool Open(const std::string& name, class Output& err);
    const std::string& Path() const { return path_; }

private:
    int spool_ = -1;
    std::string path_;
};

// The archive add writes: name itself, or for "-" a new archive built in a PrivateFolder and
// copied to standard output by Deliver.
class OutputArchive {
public:
    bool Open(const std::string& name, class Output& err);
    const std::string& Path() const { return path_; }
    // For "-", writes the archive built to standard output; answers false with the reason on
    // err when it cannot. Nothing to do (true) for a named archive.
    bool Deliver(Output& err) const;

private:
    PrivateFolder folder_;
    std::string path_;
};

// Copies the file at path to the descriptor; answers false when reading or writing failed.
bool CopyFileTo(const std::string& path, int descriptor);

#endif
