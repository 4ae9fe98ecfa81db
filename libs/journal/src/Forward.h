// The journal's parts that the journal of an add and the journal of a forward change share.
#ifndef ARCWELL_JOURNAL_FORWARD_H
#define ARCWELL_JOURNAL_FORWARD_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace arcwell {

// The CRC-32 that ends every journal.
std::uint32_t JournalChecksum(const std::uint8_t* data, std::size_t length);

// True when bytes (a whole journal) begin as a forward change's journal.
bool IsForwardJournal(const std::vector<std::uint8_t>& bytes);

// Completes the forward change of the journal read as bytes on the archive open at fd, and
// removes the journal; one that does not check, or is of another file, is removed unused.
// Answers 0 or the errno of the failure (the journal then stays).
int RollForward(const std::string& journal, const std::vector<std::uint8_t>& bytes, int fd);

}  // namespace arcwell

#endif
