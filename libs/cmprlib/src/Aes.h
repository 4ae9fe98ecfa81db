// AES-256 encryption of entry data as WinZip's AE-2 defines it: keys from PBKDF2-HMAC-SHA1
// (1,000 rounds over a random 16-byte salt), AES in counter mode with a little-endian block
// counter starting at 1, and the first 10 bytes of an HMAC-SHA1 of the encrypted data as the
// authentication code. The stored data are: salt, 2-byte password verifier, encrypted data,
// authentication code. Every key is wiped when the encryptor goes.
#ifndef CMPRLIB_AES_H
#define CMPRLIB_AES_H

#include "Bytes.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace cmpr {

constexpr std::size_t kAesSaltSize = 16;
constexpr std::size_t kAesHeaderSize = kAesSaltSize + 2;
constexpr std::size_t kAesCodeSize = 10;
constexpr std::size_t kAesOverhead = kAesHeaderSize + kAesCodeSize;

class AesEncryptor {
public:
    AesEncryptor() = default;
    ~AesEncryptor();
    AesEncryptor(const AesEncryptor&) = delete;
    AesEncryptor& operator=(const AesEncryptor&) = delete;

    // Draws a salt and derives the keys; false when the cryptography library fails.
    bool Start(std::string_view password);

    // The salt and password verifier that begin the stored data.
    const std::uint8_t* Header() const { return header_; }

    // Encrypts length bytes in place and feeds them to the authentication code.
    bool Encrypt(std::uint8_t* data, std::size_t length);

    // Writes the authentication code that ends the stored data.
    bool Finish(std::uint8_t code[kAesCodeSize]);

private:
    bool Refill();

    void* cipher_ = nullptr;  // EVP_CIPHER_CTX
    void* mac_ = nullptr;     // EVP_MAC_CTX
    std::uint8_t header_[kAesHeaderSize] = {};
    std::uint8_t counter_[16] = {};
    std::uint8_t stream_[16 * 256] = {};
    std::size_t used_ = sizeof stream_;
};

}  // namespace cmpr

#endif
