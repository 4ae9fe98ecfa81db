// Password.h - the one way every command gets a password. With -P it is read from standard
// input, one line a password, when that is no terminal; on a terminal it is asked there with
// the echo off, with or without -P (without -P only extract and test ask, when an entry needs
// one). It is never taken from the command line, and never shown.
#ifndef ARCWELL_CLI_PASSWORD_H
#define ARCWELL_CLI_PASSWORD_H

#include <string>

class PasswordService {
public:
    // fromInput: -P was given.
    explicit PasswordService(bool fromInput);
    // Takes the libraries' questions back, when Serve gave them to this object.
    ~PasswordService();
    PasswordService(const PasswordService&) = delete;
    PasswordService& operator=(const PasswordService&) = delete;

    // Reads one password now, for subject (add -P). Answers false when none could be read or
    // it is empty.
    bool Read(const std::string& subject, std::string& password) const;

    // From now until this object ends, an entry that needs a password is asked for through
    // this object (the window-message layer's host service).
    void Serve();

private:
    bool fromInput_;
    bool serving_ = false;
};

#endif
