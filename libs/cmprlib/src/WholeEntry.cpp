// Entries made whole in memory.
#include "WholeEntry.h"

#include "Encryption.h"
#include "Deflate.h"
#include "Files.h"

#include "cmprlib.h"

#include <libdeflate.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <unistd.h>

namespace cmpr {

namespace {

// Deflates the data in place of themselves when that makes them smaller.
void Pack(int level, Bytes& data, std::size_t length, WholeEntry& entry) {
    if (level <= 0 || length == 0) return;
    Bytes packed(length);
    bool failed = false;
    std::size_t n = DeflateWhole(level, data.data(), length, packed.data(), length - 1, &failed);
    if (failed) {
        entry.code = CMPR_ERR_MEMORY;
        return;
    }
    if (n == 0) return;
    packed.resize(n);
    data.swap(packed);
    entry.f.method = kDeflated;
    entry.f.level = level;
}

// Encrypts the entry's data with ZipCrypto: the 12-byte header, checked by the CRC's high
// byte, before them.
void EncryptTraditional(const std::string& password, WholeEntry& entry) {
    ZipCryptoEncryptor cipher;
    if (!cipher.Start(password, entry.f.crc)) {
        entry.code = CMPR_ERR_CRYPTO;
        return;
    }
    Bytes data(kZipCryptoHeaderSize + entry.data.size());
    std::memcpy(data.data(), cipher.Header(), kZipCryptoHeaderSize);
    if (!entry.data.empty()) std::memcpy(data.data() + kZipCryptoHeaderSize, entry.data.data(), entry.data.size());
    cipher.Encrypt(data.data() + kZipCryptoHeaderSize, entry.data.size());
    entry.data.swap(data);
    entry.f.encrypted = true;
    entry.f.traditional = true;
    entry.f.compressedSize = entry.data.size();
}

// Encrypts the entry's data with AES: salt and verifier before them, the authentication code
// after.
void Encrypt(const std::string& password, WholeEntry& entry) {
    AesEncryptor aes;
    if (!aes.Start(password)) {
        entry.code = CMPR_ERR_CRYPTO;
        return;
    }
    Bytes data(kAesHeaderSize + entry.data.size() + kAesCodeSize);
    std::memcpy(data.data(), aes.Header(), kAesHeaderSize);
    if (!entry.data.empty()) std::memcpy(data.data() + kAesHeaderSize, entry.data.data(), entry.data.size());
    std::uint8_t* code = data.data() + kAesHeaderSize + entry.data.size();
    if (!aes.Encrypt(data.data() + kAesHeaderSize, entry.data.size()) || !aes.Finish(code)) {
        entry.code = CMPR_ERR_CRYPTO;
        return;
    }
    entry.data.swap(data);
    entry.f.encrypted = true;
    entry.f.compressedSize = entry.data.size();
}

void MakeFile(const Source& source, int level, const std::string& password, bool traditional,
              WholeEntry& entry) {
    int fd = open(source.path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        entry.code = CMPR_ERR_FILE_READ;
        entry.error = errno;
        return;
    }
    FileCloser closer(fd);
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        entry.code = CMPR_ERR_FILE_READ;
        entry.error = S_ISREG(st.st_mode) ? errno : EINVAL;
        return;
    }
    if (static_cast<std::uint64_t>(st.st_size) > kWholeLimit) {
        entry.stream = true;
        return;
    }
    // One byte more than the file held: a file that grew since goes the streaming way.
    std::size_t room = static_cast<std::size_t>(st.st_size) + 1;
    Bytes data(room);
    ssize_t n = ReadFull(fd, data.data(), room);
    if (n < 0) {
        entry.code = CMPR_ERR_FILE_READ;
        entry.error = errno;
        return;
    }
    if (static_cast<std::size_t>(n) == room) {
        entry.stream = true;
        return;
    }
    std::size_t length = static_cast<std::size_t>(n);
    entry.f.size = length;
    entry.f.crc = static_cast<std::uint32_t>(libdeflate_crc32(0, data.data(), length));
    entry.f.method = kStored;
    Pack(level, data, length, entry);
    if (entry.code != CMPR_OK) return;
    if (entry.f.method == kStored) data.resize(length);
    entry.data.swap(data);
    entry.f.compressedSize = entry.data.size();
    if (password.empty()) return;
    if (traditional) EncryptTraditional(password, entry);
    else Encrypt(password, entry);
}

}  // namespace

void MakeWholeFile(const Source& source, int level, const std::string& password, bool traditional,
                   WholeEntry& entry) {
    try {
        MakeFile(source, level, password, traditional, entry);
    } catch (const std::bad_alloc&) {
        entry.data = Bytes();
        entry.code = CMPR_ERR_MEMORY;
    }
}

void MakeStoredEntry(const std::uint8_t* bytes, std::size_t length, WholeEntry& entry) {
    entry.f.size = length;
    entry.f.crc = static_cast<std::uint32_t>(libdeflate_crc32(0, bytes, length));
    entry.f.method = kStored;
    entry.data.assign(bytes, bytes + length);
    entry.f.compressedSize = length;
}

}  // namespace cmpr
