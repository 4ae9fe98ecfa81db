// Output.h - a buffered writer to a file descriptor: texts gather in memory and go out in
// large writes, and a failed write is remembered so the program can report it.
#ifndef ARCWELL_CLI_OUTPUT_H
#define ARCWELL_CLI_OUTPUT_H

#include <cstddef>
#include <string>
#include <string_view>

class Output {
public:
    explicit Output(int descriptor);
    ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // Appends text; writes the buffer out once it is full.
    void Write(std::string_view text) {
        buffer_.append(text);
        if (buffer_.size() >= kFlushSize) Flush();
    }
    void Write(char c) {
        buffer_.push_back(c);
        if (buffer_.size() >= kFlushSize) Flush();
    }

    // Writes out everything buffered. Answers false when any write so far failed.
    bool Flush();

private:
    static constexpr std::size_t kFlushSize = 1 << 16;

    int descriptor_;
    std::string buffer_;
    bool failed_ = false;
};

// Writes "arcwell-cli: SUBJECT: text" as one line on err, text in the user's language when it
// is one of arcwell-cli's own (InLanguage); answers 1, the exit status of a failure.
int Fail(Output& err, std::string_view subject, std::string_view text);

#endif
