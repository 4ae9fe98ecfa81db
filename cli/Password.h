// Password.h - reads a password from the terminal without echo, or from standard input when
// there is no terminal. The password is never shown.
#ifndef ARCWELL_CLI_PASSWORD_H
#define ARCWELL_CLI_PASSWORD_H

#include <string>

// Reads one line; answers false when nothing could be read.
bool ReadPassword(std::string& password);

#endif
