// Progress.cpp - the progress line.
#include "Progress.h"

#include "List.h"
#include "Output.h"

#include <cstdlib>
#include <unistd.h>

namespace {

// The work's time before a line is drawn: a second, or ARCWELL_PROGRESS_AFTER_MS milliseconds.
std::chrono::milliseconds Delay() {
    const char* text = std::getenv("ARCWELL_PROGRESS_AFTER_MS");
    if (text == nullptr || *text == '\0') return std::chrono::seconds(1);
    return std::chrono::milliseconds(std::strtol(text, nullptr, 10));
}

}  // namespace

Progress::Progress(Output& err, int fd, std::string verb)
    : err_(err), terminal_(isatty(fd) == 1), verb_(std::move(verb)), start_(std::chrono::steady_clock::now()),
      delay_(Delay()) {}

Progress::~Progress() { Clear(); }

void Progress::Show(std::string_view name, int percent) {
    if (!terminal_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - start_ < delay_ || (shown_ && now - drawn_ < std::chrono::milliseconds(100))) return;
    std::string line = "\r\033[Karcwell-cli: " + verb_ + " ";
    AppendEscaped(name, line);
    if (percent >= 0) line += " " + std::to_string(percent) + "%";
    err_.Write(line);
    err_.Flush();
    shown_ = true;
    drawn_ = now;
}

void Progress::Clear() {
    if (!shown_) return;
    err_.Write("\r\033[K");
    err_.Flush();
    shown_ = false;
}
