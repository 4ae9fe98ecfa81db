// Encrypting a new entry's data on the format core's ciphers: AES-256 as WinZip's AE-2
// writes it (a fresh random 16-byte salt, the password verifier, the data, the authentication
// code), or the traditional PKWARE encryption (a 12-byte header of random bytes whose last one
// is the high byte of the entry's CRC-32, the check a reader makes of the password). The
// traditional one is weak against a known plain text; AES-256 stays the library's default.
// Every key is wiped when the encryptor goes.
#ifndef CMPRLIB_ENCRYPTION_H
#define CMPRLIB_ENCRYPTION_H

#include "ZipNames.h"

#include "arcwell/zipformat/Aes.h"
#include "arcwell/zipformat/ZipCrypto.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace cmpr {

constexpr std::size_t kAesSaltSize = 16;
constexpr std::size_t kAesHeaderSize = kAesSaltSize + kAesVerifierSize;
constexpr std::size_t kAesOverhead = kAesHeaderSize + kAesCodeSize;

class AesEncryptor {
public:
    // Draws a salt and derives the keys; false when the cryptography library fails.
    bool Start(std::string_view password);

    // The salt and password verifier that begin the stored data.
    const std::uint8_t* Header() const { return header_; }

    // Encrypts length bytes in place and feeds them to the authentication code.
    bool Encrypt(std::uint8_t* data, std::size_t length) { return stream_.Encrypt(data, data, length); }

    // Writes the authentication code that ends the stored data.
    bool Finish(std::uint8_t code[kAesCodeSize]) { return stream_.Finish(code); }

private:
    zf::AesStream stream_;
    std::uint8_t header_[kAesHeaderSize] = {};
};

class ZipCryptoEncryptor {
public:
    // Sets the keys from the password and makes the encrypted header for an entry of CRC-32
    // crc; false when no random bytes could be drawn.
    bool Start(std::string_view password, std::uint32_t crc);

    // The encrypted header that begins the stored data.
    const std::uint8_t* Header() const { return header_; }

    // Encrypts length bytes in place.
    void Encrypt(std::uint8_t* data, std::size_t length) { cipher_->Encrypt(data, data, length); }

private:
    std::optional<zf::ZipCrypto> cipher_;
    std::uint8_t header_[kZipCryptoHeaderSize] = {};
};

}  // namespace cmpr

#endif
