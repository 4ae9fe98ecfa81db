// Progress.h - one progress line on standard error, redrawn in place, for work that lasts:
// drawn only when standard error is a terminal, and only once the work has run a second.
#ifndef ARCWELL_CLI_PROGRESS_H
#define ARCWELL_CLI_PROGRESS_H

#include <chrono>
#include <string>
#include <string_view>

class Output;

class Progress {
public:
    // verb: what the work does ("extracting"). Draws on err, whose descriptor is fd.
    Progress(Output& err, int fd, std::string verb);
    // Clears the line.
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // The work has reached name (percent of it done, or -1 when unknown). Redraws at most ten
    // times a second.
    void Show(std::string_view name, int percent);
    // Clears the line, so that a message written next stands alone on its own line.
    void Clear();

private:
    Output& err_;
    bool terminal_;
    std::string verb_;
    std::chrono::steady_clock::time_point start_, drawn_;
    std::chrono::milliseconds delay_;
    bool shown_ = false;
};

#endif
