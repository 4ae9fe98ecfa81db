// Where an entry's decoded bytes go: a file, a link's target text, or nowhere (a test); in
// every case counted against the declared size and checked against the CRC-32.
#ifndef XTRC_CHECKED_SINK_H
#define XTRC_CHECKED_SINK_H

#include "arcwell/platform.h"
#include "Decode.h"

#include <cstdint>
#include <string>
#include <vector>

namespace xtrc {

// Sends message with text to the receiving window; answers true when the window answered
// non-zero, asking the call to stop.
bool Notify(UINT message, WPARAM wParam, const std::string& text);

// Writes size bytes of data to fd, again after a short write. Answers XTRC_OK,
// XTRC_ERR_DISK_FULL or XTRC_ERR_WRITE.
std::int32_t WriteAll(int fd, const unsigned char* data, std::size_t size);

// Progress goes out when it grew by this many percent: at most 26 messages per entry.
constexpr int kProgressStep = 4;

class CheckedSink : public Sink {
public:
    // size: the declared size, never exceeded. path: the entry's path, for the progress
    // messages sent when progress is set.
    CheckedSink(std::uint64_t size, const std::string& path, bool progress);

    // Writes to fd as well (an extraction), or keeps the bytes in text (a link's target, or
    // a file decoded before it is made; size is then bounded by the caller).
    void WriteTo(int fd) { fd_ = fd; }
    void KeepIn(std::string* text) { text_ = text; }
    // Keeps the progress percentages in percents instead of sending them, for another thread
    // to send in order later.
    void RecordProgress(std::vector<int>* percents) { percents_ = percents; }

    std::int32_t Take(const unsigned char* data, std::size_t size) override;

    // After the decoder ended: XTRC_ERR_SIZE when fewer bytes came than declared,
    // XTRC_ERR_CRC when check_crc and they do not match crc, else XTRC_OK (and the last
    // progress message).
    std::int32_t Finish(bool check_crc, std::uint32_t crc);

private:
    std::uint64_t size_;
    std::uint64_t total_ = 0;
    std::uint32_t crc_ = 0;
    const std::string& path_;
    bool progress_;
    int sent_ = -1;  // the last percentage sent
    int fd_ = -1;
    std::string* text_ = nullptr;
    std::vector<int>* percents_ = nullptr;

    bool Progress(int percent);  // sends or records; true to stop
};

}  // namespace xtrc

#endif
