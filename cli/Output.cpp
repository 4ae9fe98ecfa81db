// Output.cpp - the buffered writer.
#include "Output.h"

#include "Words.h"

#include <cerrno>
#include <unistd.h>

Output::Output(int descriptor) : descriptor_(descriptor) { buffer_.reserve(kFlushSize * 2); }

Output::~Output() { Flush(); }

// Writes the buffer in as many writes as the descriptor takes, retrying interrupted ones.
// After a failure nothing more is written.
bool Output::Flush() {
    std::size_t done = 0;
    while (!failed_ && done < buffer_.size()) {
        ssize_t written = ::write(descriptor_, buffer_.data() + done, buffer_.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) failed_ = true;
        else done += static_cast<std::size_t>(written);
    }
    buffer_.clear();
    return !failed_;
}

int Fail(Output& err, std::string_view subject, std::string_view text) {
    err.Write("arcwell-cli: ");
    err.Write(subject);
    err.Write(": ");
    err.Write(InLanguage(text));
    err.Write('\n');
    return 1;
}
