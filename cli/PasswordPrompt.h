// PasswordPrompt.h - the host service that gives the library a password: read from standard
// input (-P), or asked on the terminal without echo; never from the command line.
#ifndef ARCWELL_CLI_PASSWORD_PROMPT_H
#define ARCWELL_CLI_PASSWORD_PROMPT_H

// Installs the host services for the life of the object; removes them after.
class PasswordPrompt {
public:
    explicit PasswordPrompt(bool from_stdin);
    ~PasswordPrompt();
    PasswordPrompt(const PasswordPrompt&) = delete;
    PasswordPrompt& operator=(const PasswordPrompt&) = delete;

private:
    bool from_stdin_;
};

#endif
