// An entry made whole in memory, ready to be written after its local header: a file small
// enough to read at once (read, checked, deflated with libdeflate and encrypted on a worker
// thread), a link's target or a folder's nothing.
#ifndef CMPRLIB_WHOLE_ENTRY_H
#define CMPRLIB_WHOLE_ENTRY_H

#include "ZipNames.h"
#include "Records.h"
#include "Sources.h"

#include <cstdint>
#include <string>

namespace cmpr {

// Files up to this size are made whole; larger ones stream.
constexpr std::uint64_t kWholeLimit = 4u << 20;

struct WholeEntry {
    bool stream = false;  // a file that must stream after all (it grew past the limit since it was listed)
    int code = 0;   // CMPR_OK, CMPR_ERR_FILE_READ, CMPR_ERR_MEMORY or CMPR_ERR_CRYPTO
    int error = 0;  // for CMPR_ERR_FILE_READ: the errno of the failed call
    EntryFields f;  // everything but the offset
    Bytes data;     // what follows the local header
};

// Reads the regular file at source.path whole and makes its entry with fields f: deflated at
// level (stored when level is 0 or deflate would not make it smaller), encrypted when password
// is not empty: with ZipCrypto when traditional, else AES-256. Safe on any thread.
void MakeWholeFile(const Source& source, int level, const std::string& password, bool traditional,
                   WholeEntry& entry);

// Makes the entry of bytes that are stored as they are (a link's target, a folder's nothing).
void MakeStoredEntry(const std::uint8_t* bytes, std::size_t length, WholeEntry& entry);

}  // namespace cmpr

#endif
