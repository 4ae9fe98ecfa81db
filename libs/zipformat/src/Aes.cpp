// WinZip AES on libcrypto, loaded by the first key derivation or stream start.
#include "arcwell/zipformat/Aes.h"

#include "arcwell/codecs/Crypto.h"
#include "arcwell/zipformat/Secrets.h"

#include <openssl/core_names.h>

#include <algorithm>
#include <cstring>

namespace arcwell::zipformat {

namespace {

// The PBKDF2 iteration count. Another value would derive other keys and verifiers from the same
// password and salt, so archives already written would no longer open.
constexpr int kRounds = 1000;

EVP_CIPHER_CTX* Cipher(void* p) { return static_cast<EVP_CIPHER_CTX*>(p); }
EVP_MAC_CTX* Mac(void* p) { return static_cast<EVP_MAC_CTX*>(p); }

// ECB encrypts each 16-byte block on its own, which lets Refill build counter mode itself. A
// strength outside 1 to 3 gives null, and Start then fails.
const EVP_CIPHER* CipherOf(const arcwell::codecs::Crypto& crypto, std::uint8_t strength) {
    switch (strength) {
    case 1: return crypto.EVP_aes_128_ecb();
    case 2: return crypto.EVP_aes_192_ecb();
    case 3: return crypto.EVP_aes_256_ecb();
    default: return nullptr;
    }
}

}  // namespace

// Strengths 1, 2 and 3 give 8, 12 and 16 bytes. 0 marks an unknown strength, which DeriveAesKeys
// refuses.
std::size_t AesSaltSize(std::uint8_t strength) { return strength >= 1 && strength <= 3 ? 4u * (strength + 1) : 0; }

AesKeys::~AesKeys() {
    Wipe(cipher, sizeof cipher);
    Wipe(mac, sizeof mac);
}

bool DeriveAesKeys(std::string_view password, const std::uint8_t* salt, std::uint8_t strength, AesKeys& keys) {
    const std::size_t salt_size = AesSaltSize(strength);
    const arcwell::codecs::Crypto* crypto = arcwell::codecs::LoadCrypto();
    if (salt_size == 0 || crypto == nullptr) return false;
    keys.strength = strength;
    // The AES key is twice the salt: 16, 24 or 32 bytes.
    keys.key_size = 2 * salt_size;
    // Room for the largest strength, 2 * 32 + 2 = 66 bytes; strength 1 fills 34 of them.
    std::uint8_t derived[2 * 32 + kAesVerifierSize];
    const std::size_t size = 2 * keys.key_size + kAesVerifierSize;
    const bool ok = crypto->PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()), salt,
                                                   static_cast<int>(salt_size), kRounds, static_cast<int>(size), derived) == 1;
    // The derived bytes are cut in a fixed order: cipher key, HMAC key of the same length, then
    // the password verifier.
    if (ok) {
        std::memcpy(keys.cipher, derived, keys.key_size);
        std::memcpy(keys.mac, derived + keys.key_size, keys.key_size);
        std::memcpy(keys.verifier, derived + 2 * keys.key_size, kAesVerifierSize);
    }
    Wipe(derived, sizeof derived);
    return ok;
}

// A stream that was started holds contexts of the loaded library; one never started, none.
AesStream::~AesStream() {
    if (crypto_ != nullptr) {
        crypto_->EVP_CIPHER_CTX_free(Cipher(cipher_));
        crypto_->EVP_MAC_CTX_free(Mac(mac_));
    }
    // Leftover key stream XORed with the encrypted data would give back the plain bytes.
    Wipe(stream_, sizeof stream_);
}

bool AesStream::Start(const AesKeys& keys) {
    const arcwell::codecs::Crypto* crypto = arcwell::codecs::LoadCrypto();
    if (crypto == nullptr) return false;
    const EVP_CIPHER* cipher = CipherOf(*crypto, keys.strength);
    if (cipher == nullptr) return false;
    // Set before the contexts are made, so the destructor frees them even when a later step here
    // fails.
    crypto_ = crypto;
    crypto->EVP_CIPHER_CTX_free(Cipher(cipher_));
    crypto->EVP_MAC_CTX_free(Mac(mac_));
    cipher_ = crypto->EVP_CIPHER_CTX_new();
    EVP_MAC* hmac = crypto->EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    mac_ = hmac ? crypto->EVP_MAC_CTX_new(hmac) : nullptr;
    // The MAC context keeps its own reference to the algorithm, so this one can be released at
    // once.
    crypto->EVP_MAC_free(hmac);
    char digest[] = "SHA1";
    const OSSL_PARAM params[] = {crypto->OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                                 crypto->OSSL_PARAM_construct_end()};
    counter_ = 0;
    // Marks the key stream as used up, so the first Xor calls Refill.
    used_ = sizeof stream_;
    return cipher_ != nullptr && mac_ != nullptr &&
           crypto->EVP_EncryptInit_ex(Cipher(cipher_), cipher, nullptr, keys.cipher, nullptr) == 1 &&
           crypto->EVP_CIPHER_CTX_set_padding(Cipher(cipher_), 0) == 1 &&
           crypto->EVP_MAC_init(Mac(mac_), keys.mac, keys.key_size, params) == 1;
}

// Encrypts the next run of counter blocks into the key stream.
bool AesStream::Refill() {
    std::uint8_t blocks[sizeof stream_] = {};
    for (std::size_t i = 0; i < sizeof stream_; i += 16) {
        // Counting starts at 1 and is stored low byte first, so block 256 begins 00 01. OpenSSL's
        // own CTR mode counts from the high end, hence the hand-made blocks.
        std::uint64_t n = ++counter_;
        for (std::size_t k = 0; k < 8; ++k, n >>= 8) blocks[i + k] = static_cast<std::uint8_t>(n);
    }
    int made = 0;
    used_ = 0;
    return crypto_->EVP_EncryptUpdate(Cipher(cipher_), stream_, &made, blocks, sizeof blocks) == 1 &&
           made == static_cast<int>(sizeof stream_);
}

bool AesStream::Xor(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
    while (size > 0) {
        // Key stream left over from one call serves the next, so callers may cut the data at any
        // byte.
        if (used_ == sizeof stream_ && !Refill()) return false;
        const std::size_t n = std::min(size, sizeof stream_ - used_);
        const std::uint8_t* key = stream_ + used_;
        for (std::size_t i = 0; i < n; ++i) out[i] = in[i] ^ key[i];
        used_ += n;
        in += n;
        out += n;
        size -= n;
    }
    return true;
}

// The HMAC covers the encrypted bytes, so it is fed from out after the XOR. False before Start.
bool AesStream::Encrypt(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
    return crypto_ != nullptr && Xor(in, out, size) && crypto_->EVP_MAC_update(Mac(mac_), out, size) == 1;
}

// The HMAC reads in before the XOR, so in and out may be the same buffer.
bool AesStream::Decrypt(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
    return crypto_ != nullptr && crypto_->EVP_MAC_update(Mac(mac_), in, size) == 1 && Xor(in, out, size);
}

// Feeds encrypted bytes to the HMAC alone; the key stream does not advance, so a Decrypt
// afterwards would be out of step.
bool AesStream::Authenticate(const std::uint8_t* in, std::size_t size) {
    return crypto_ != nullptr && crypto_->EVP_MAC_update(Mac(mac_), in, size) == 1;
}

// HMAC-SHA1 yields 20 bytes, of which the first 10 are the code. On failure code is left
// untouched.
bool AesStream::Finish(std::uint8_t code[kAesCodeSize]) {
    std::uint8_t full[EVP_MAX_MD_SIZE];
    std::size_t size = 0;
    const bool ok = crypto_ != nullptr && crypto_->EVP_MAC_final(Mac(mac_), full, &size, sizeof full) == 1 &&
                    size >= kAesCodeSize;
    if (ok) std::memcpy(code, full, kAesCodeSize);
    Wipe(full, sizeof full);
    return ok;
}

}  // namespace arcwell::zipformat
