// WinZip AES (AE-1, AE-2) on OpenSSL's libcrypto, loaded on first use: keys from
// PBKDF2-HMAC-SHA1 (1,000 rounds over the salt), AES in counter mode with a little-endian block
// counter from 1, and the first 10 bytes of an HMAC-SHA1 of the encrypted data as the
// authentication code. The stored data are: salt, 2-byte password verifier, encrypted data,
// authentication code.
#ifndef ARCWELL_ZIPFORMAT_AES_H
#define ARCWELL_ZIPFORMAT_AES_H

#include "arcwell/zipformat/Format.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace arcwell::codecs {
struct Crypto;
}

namespace arcwell::zipformat {

// The salt size of strength 1, 2 or 3 (AES-128, 192, 256): 8, 12 or 16; 0 for another.
std::size_t AesSaltSize(std::uint8_t strength);

// The keys derived from a password and salt; wiped when they go.
struct AesKeys {
    AesKeys() = default;
    ~AesKeys();
    AesKeys(const AesKeys&) = delete;
    AesKeys& operator=(const AesKeys&) = delete;

    std::uint8_t strength = 0;
    std::size_t key_size = 0;  // 16, 24 or 32
    std::uint8_t cipher[32] = {};
    std::uint8_t mac[32] = {};
    std::uint8_t verifier[kAesVerifierSize] = {};
};

// Derives the keys of strength from password and salt (AesSaltSize bytes). False for an
// unknown strength or when the cryptography library fails or cannot be loaded.
bool DeriveAesKeys(std::string_view password, const std::uint8_t* salt, std::uint8_t strength, AesKeys& keys);

// The counter stream and authentication code of one entry's data.
class AesStream {
public:
    AesStream() = default;
    ~AesStream();
    AesStream(const AesStream&) = delete;
    AesStream& operator=(const AesStream&) = delete;

    // Keys the cipher and the code; false when the cryptography library fails or cannot be
    // loaded. The other calls are made only after a Start that succeeded.
    bool Start(const AesKeys& keys);
    // Encrypts size bytes of in into out (they may be the same), feeding the code.
    bool Encrypt(const std::uint8_t* in, std::uint8_t* out, std::size_t size);
    // Feeds size encrypted bytes of in to the code and decrypts them into out (may be in).
    bool Decrypt(const std::uint8_t* in, std::uint8_t* out, std::size_t size);
    // Feeds encrypted bytes to the code alone: data a decoder did not ask for.
    bool Authenticate(const std::uint8_t* in, std::size_t size);
    // The authentication code of the data so far.
    bool Finish(std::uint8_t code[kAesCodeSize]);

private:
    bool Xor(const std::uint8_t* in, std::uint8_t* out, std::size_t size);
    bool Refill();

    const arcwell::codecs::Crypto* crypto_ = nullptr;  // the library, once started
    void* cipher_ = nullptr;  // EVP_CIPHER_CTX
    void* mac_ = nullptr;     // EVP_MAC_CTX
    std::uint64_t counter_ = 0;
    std::uint8_t stream_[16 * 256] = {};
    std::size_t used_ = sizeof stream_;
};

}  // namespace arcwell::zipformat

#endif
