// The compressed bytes of an entry: read from the archive file, or decrypted from it.
#ifndef XTRC_ENTRY_SOURCE_H
#define XTRC_ENTRY_SOURCE_H

#include "Archive.h"
#include "ArchiveFile.h"
#include "Decode.h"

#include <cstdint>
#include <memory>
#include <string>

namespace xtrc {

// A range of the archive file, in chunks; a small range is read in one.
class FileSource : public Source {
public:
    FileSource(const ArchiveFile& file, std::uint64_t offset, std::uint64_t length);
    std::int32_t Next(const unsigned char*& data, std::size_t& size) override;
    bool Whole() const override;

private:
    const ArchiveFile& file_;
    std::uint64_t offset_;
    std::uint64_t left_;
};

// Bytes already read, given in one chunk.
class BufferSource : public Source {
public:
    BufferSource(const unsigned char* data, std::size_t size) : data_(data), left_(size) {}
    std::int32_t Next(const unsigned char*& data, std::size_t& size) override {
        data = data_;
        size = left_;
        left_ = 0;
        return 0;
    }
    bool Whole() const override { return true; }

private:
    const unsigned char* data_;
    std::size_t left_;
};

// Opens the traditionally (ZipCrypto) encrypted data of entry at offset, length bytes: the
// 12-byte encrypted header, then the data, giving the decrypted (still compressed) bytes. The
// header's last byte checks the password against the entry's CRC-32 (or DOS time).
// Answers XTRC_OK, XTRC_ERR_BAD_PASSWORD, XTRC_ERR_CORRUPT (shorter than its header) or a
// read code.
std::int32_t OpenZipCrypto(const ArchiveFile& file, const Entry& entry, std::uint64_t offset,
                           std::uint64_t length, const std::string& password,
                           std::unique_ptr<Source>& source);

}  // namespace xtrc

#endif
