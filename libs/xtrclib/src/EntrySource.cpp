// Reading an entry's bytes: straight from the file, or decrypted with the traditional
// encryption (WinZip AES has its own source).
#include "EntrySource.h"

#include "xtrclib.h"

#include "arcwell/zipformat/ZipCrypto.h"

#include <vector>

namespace xtrc {

namespace {

thread_local std::unique_ptr<unsigned char[]> g_input(new unsigned char[kChunkSize]);

namespace zf = arcwell::zipformat;

// The data after the encrypted header, decrypted chunk by chunk as they are read.
class ZipCryptoSource : public Source {
public:
    ZipCryptoSource(const ArchiveFile& file, std::uint64_t offset, std::uint64_t length, const std::string& password)
        : data_(file, offset, length), keys_(password) {}

    // Decrypts the header that the data start with and checks its last byte.
    bool CheckHeader(const unsigned char* header, const Entry& entry) {
        return keys_.CheckHeader(header, entry.flags, entry.crc, entry.dos_time);
    }

    std::int32_t Next(const unsigned char*& data, std::size_t& size) override {
        const unsigned char* cipher_text = nullptr;
        if (const std::int32_t code = data_.Next(cipher_text, size)) return code;
        plain_.resize(size);
        keys_.Decrypt(cipher_text, plain_.data(), size);
        data = plain_.data();
        return XTRC_OK;
    }

private:
    FileSource data_;
    zf::ZipCrypto keys_;
    std::vector<unsigned char> plain_;
};

}  // namespace

FileSource::FileSource(const ArchiveFile& file, std::uint64_t offset, std::uint64_t length)
    : file_(file), offset_(offset), left_(length) {}

bool FileSource::Whole() const { return left_ <= kChunkSize; }

std::int32_t FileSource::Next(const unsigned char*& data, std::size_t& size) {
    size = static_cast<std::size_t>(std::min<std::uint64_t>(left_, kChunkSize));
    data = g_input.get();
    if (size == 0) return XTRC_OK;
    if (const std::int32_t code = file_.ReadAt(offset_, size, g_input.get()))
        return code == XTRC_ERR_DAMAGED ? XTRC_ERR_CORRUPT : code;
    offset_ += size;
    left_ -= size;
    return XTRC_OK;
}

std::int32_t OpenZipCrypto(const ArchiveFile& file, const Entry& entry, std::uint64_t offset,
                           std::uint64_t length, const std::string& password,
                           std::unique_ptr<Source>& source) {
    if (length < zf::kZipCryptoHeaderSize) return XTRC_ERR_CORRUPT;
    unsigned char header[zf::kZipCryptoHeaderSize];
    if (const std::int32_t code = file.ReadAt(offset, sizeof header, header))
        return code == XTRC_ERR_DAMAGED ? XTRC_ERR_CORRUPT : code;
    auto decrypted = std::make_unique<ZipCryptoSource>(file, offset + sizeof header, length - sizeof header, password);
    if (!decrypted->CheckHeader(header, entry)) return XTRC_ERR_BAD_PASSWORD;
    source = std::move(decrypted);
    return XTRC_OK;
}

}  // namespace xtrc
