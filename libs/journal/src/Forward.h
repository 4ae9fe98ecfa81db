// The journal's parts that the journal of an add and the journal of a forward change share.
#ifndef ARCWELL_JOURNAL_FORWARD_H
#define ARCWELL_JOURNAL_FORWARD_H

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <sys/types.h>
#include <vector>

namespace arcwell {

// The CRC-32 that ends every journal; from is the CRC-32 of the bytes before data.
std::uint32_t JournalChecksum(const std::uint8_t* data, std::size_t length, std::uint32_t from = 0);

// A stretch of a journal's bytes, written where it stands.
using JournalPiece = std::span<const std::uint8_t>;

// Writes pieces, one after another, as the journal file, readable and writable as the archive
// (of mode) is, and syncs it and its folder. Answers 0 or the errno of the failure, the journal
// then removed.
int WriteJournalFile(const std::string& journal, mode_t mode, std::initializer_list<JournalPiece> pieces);

// True when bytes (a whole journal) begin as a forward change's journal.
bool IsForwardJournal(const std::vector<std::uint8_t>& bytes);

// Completes the forward change of the journal read as bytes on the archive open at fd, and
// removes the journal; one that does not check, or is of another file, is removed unused.
// Answers 0 or the errno of the failure (the journal then stays).
int RollForward(const std::string& journal, const std::vector<std::uint8_t>& bytes, int fd);

}  // namespace arcwell

#endif
