// An entry's local header: where its data start, and what its local extra field says of its
// time and encryption.
#ifndef XTRC_LOCAL_HEADER_H
#define XTRC_LOCAL_HEADER_H

#include "Archive.h"
#include "ArchiveFile.h"
#include "NameIndex.h"
#include "ReadAhead.h"

#include "arcwell/zipformat/ExtraField.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xtrc {

// WinZip AES encryption as its extra field (0x9901) gives it.
using AesInfo = arcwell::zipformat::AesField;

struct EntryData {
    std::uint64_t offset = 0;            // of the (possibly encrypted) data in the file
    std::uint64_t length = 0;            // the compressed size
    std::uint16_t method = 0;            // the compression method (AES's own resolved)
    std::optional<std::int64_t> mtime;   // Unix time of the extended timestamp field
    std::optional<AesInfo> aes;
    // Where blocks start in deflated data, as the writer's piece starts block says (offsets
    // in the data, rising; nothing checked yet).
    std::vector<std::uint64_t> piece_starts;
    // The bytes from the local header on, a few KiB (read ahead, up to the end of a small
    // entry's data and descriptor): a small entry's data lie in them. They may lie in a
    // window of the file that other entries' heads share.
    std::shared_ptr<unsigned char[]> head;
    std::size_t head_size = 0;
    std::string damage;                  // what is wrong, when reading answered XTRC_ERR_DAMAGED
    // A local extra field whose blocks do not fill its declared length: harmless while the
    // data decode, else the reason why they do not (their start is then unknown).
    std::string suspect;
};

// Reads the local header of entry and checks it against the central record: the same stored
// name, no encryption that the central record lacks, data inside the file and before the next
// entry's header, and a data descriptor (when the local header announces one) that repeats
// the central record's CRC-32 and sizes. Peers write local extra fields that differ from the
// central ones in content and length (zip64, timestamps), so those are not compared.
// Answers XTRC_OK, XTRC_ERR_DAMAGED (data.damage says what), XTRC_ERR_OVERLAP,
// XTRC_ERR_METHOD (AES without its field) or XTRC_ERR_READ (XTRC_ERR_MEMORY when ahead
// cannot hold its window). With ahead, the bytes are taken from it.
std::int32_t ReadLocalHeader(const ArchiveFile& file, const NameIndex& index, const Entry& entry,
                             EntryData& data, ReadAhead* ahead = nullptr);

// Keeps in entry (whose path is decoded from bytes) what the local header's name is matched
// against, and whether the stored bytes hold a NUL byte.
void NoteStoredName(std::string_view bytes, Entry& entry);

}  // namespace xtrc

#endif
