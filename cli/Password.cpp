// Password.cpp - passwords from standard input, a line each, or from the terminal with its
// echo off.
#include "Password.h"

#include "Signals.h"
#include "arcwell/platform.h"

#include <cstdio>
#include <string.h>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Reads a line from fd into buffer (size bytes, NUL-terminated, the line end dropped, a longer
// line cut). False at the end of the input with nothing read.
bool ReadLine(int fd, char* buffer, size_t size) {
    size_t used = 0;
    bool any = false;
    char c = 0;
    while (read(fd, &c, 1) == 1) {
        any = true;
        if (c == '\n') break;
        if (used + 1 < size) buffer[used++] = c;
    }
    buffer[used] = '\0';
    if (used > 0 && buffer[used - 1] == '\r') buffer[--used] = '\0';
    return any;
}

// Asks on the terminal, echo off, restored on every path.
bool AskTerminal(const char* subject, char* buffer, size_t size) {
    const int tty = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (tty < 0) return false;
    dprintf(tty, "Password for %s: ", subject);
    termios saved{};
    const bool terminal = tcgetattr(tty, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(tty, TCSAFLUSH, &quiet);
    }
    const bool given = ReadLine(tty, buffer, size);
    if (terminal) tcsetattr(tty, TCSAFLUSH, &saved);
    dprintf(tty, "\n");
    close(tty);
    return given;
}

// The one rule: standard input when -P was given and it is no terminal, else the terminal
// when standard input is one, else no password.
bool Ask(bool fromInput, const char* subject, char* buffer, size_t size) {
    const bool terminal = isatty(STDIN_FILENO) != 0;
    if (fromInput && !terminal) return ReadLine(STDIN_FILENO, buffer, size);
    if (terminal) return AskTerminal(subject, buffer, size);
    return false;
}

// A stop signal while the question waits ends the program at once, as it did before any
// extraction ran: the read would otherwise go on waiting for a line.
int32_t AskPassword(void* context, const char* entry, char* buffer, size_t size) {
    const bool fromInput = *static_cast<const bool*>(context);
    const bool extracting = SetExtracting(false);
    const bool given = Ask(fromInput, entry, buffer, size);
    SetExtracting(extracting);
    return given ? 1 : 0;
}

}  // namespace

PasswordService::PasswordService(bool fromInput) : fromInput_(fromInput) {}

PasswordService::~PasswordService() {
    if (serving_) SetHostServices(nullptr);
}

bool PasswordService::Read(const std::string& subject, std::string& password) const {
    char buffer[1024];
    const bool given = Ask(fromInput_, subject.c_str(), buffer, sizeof buffer);
    password = given ? buffer : "";
    explicit_bzero(buffer, sizeof buffer);
    return !password.empty();
}

void PasswordService::Serve() {
    HostServices host{};
    host.context = &fromInput_;
    host.ask_password = AskPassword;
    SetHostServices(&host);
    serving_ = true;
}
