// Reading an entry's bytes: straight from the file, or through libzip's decryption
// (traditional and WinZip AES, the latter on OpenSSL's libcrypto).
#include "EntrySource.h"

#include "xtrclib.h"

#include <zip.h>

namespace xtrc {

namespace {

thread_local std::unique_ptr<unsigned char[]> g_input(new unsigned char[kChunkSize]);

// The decrypted bytes of an entry opened by libzip; closed when destroyed.
class DecryptedSource : public Source {
public:
    explicit DecryptedSource(zip_file_t* file) : file_(file) {}
    ~DecryptedSource() override { zip_fclose(file_); }
    std::int32_t Next(const unsigned char*& data, std::size_t& size) override {
        const zip_int64_t got = zip_fread(file_, g_input.get(), kChunkSize);
        if (got < 0) {
            const int error = zip_error_code_zip(zip_file_get_error(file_));
            return error == ZIP_ER_CRC ? XTRC_ERR_CRC : XTRC_ERR_CORRUPT;
        }
        data = g_input.get();
        size = static_cast<std::size_t>(got);
        return XTRC_OK;
    }

private:
    zip_file_t* file_;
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

Decryptor::~Decryptor() {
    if (archive_) zip_discard(archive_);
}

std::int32_t Decryptor::Open(const char* path, std::uint32_t index, std::uint32_t crc,
                             std::uint64_t compressed_size, const std::string& password,
                             std::unique_ptr<Source>& source) {
    if (!archive_) {
        int error = 0;
        archive_ = zip_open(path, ZIP_RDONLY, &error);
        if (!archive_) return error == ZIP_ER_MEMORY ? XTRC_ERR_MEMORY : XTRC_ERR_DAMAGED;
    }
    zip_stat_t status;
    if (zip_stat_index(archive_, index, ZIP_FL_UNCHANGED, &status) != 0 ||
        status.comp_size != compressed_size || (status.crc != crc && crc != 0))
        return XTRC_ERR_DAMAGED;
    zip_file_t* file = zip_fopen_index_encrypted(archive_, index, ZIP_FL_COMPRESSED, password.c_str());
    if (!file) {
        const int error = zip_error_code_zip(zip_get_error(archive_));
        zip_error_clear(archive_);
        if (error == ZIP_ER_WRONGPASSWD || error == ZIP_ER_NOPASSWD) return XTRC_ERR_BAD_PASSWORD;
        if (error == ZIP_ER_ENCRNOTSUPP) return XTRC_ERR_METHOD;
        return error == ZIP_ER_MEMORY ? XTRC_ERR_MEMORY : XTRC_ERR_CORRUPT;
    }
    source = std::make_unique<DecryptedSource>(file);
    return XTRC_OK;
}

}  // namespace xtrc
