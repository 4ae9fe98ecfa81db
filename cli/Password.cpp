// Password.cpp - the password prompt.
#include "Password.h"

#include <cstdio>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Reads a line from fd without its newline.
bool ReadLine(int fd, std::string& line) {
    line.clear();
    char c;
    ssize_t n;
    bool any = false;
    while ((n = read(fd, &c, 1)) == 1) {
        any = true;
        if (c == '\n') break;
        line.push_back(c);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}

}  // namespace

bool ReadPassword(std::string& password) {
    int tty = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (tty < 0) return ReadLine(STDIN_FILENO, password);
    termios old{};
    bool echoOff = tcgetattr(tty, &old) == 0;
    if (echoOff) {
        termios quiet = old;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(tty, TCSAFLUSH, &quiet);
    }
    (void)!write(tty, "Password: ", 10);
    bool ok = ReadLine(tty, password);
    if (echoOff) tcsetattr(tty, TCSAFLUSH, &old);
    (void)!write(tty, "\n", 1);
    close(tty);
    return ok;
}
