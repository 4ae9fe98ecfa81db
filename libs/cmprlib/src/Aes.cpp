// AE-2 encryption through OpenSSL's libcrypto.
#include "Aes.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <cstring>

namespace cmpr {

namespace {

constexpr int kKeySize = 32;
constexpr int kRounds = 1000;

EVP_CIPHER_CTX* Cipher(void* p) { return static_cast<EVP_CIPHER_CTX*>(p); }
EVP_MAC_CTX* Mac(void* p) { return static_cast<EVP_MAC_CTX*>(p); }

// Adds one to a 16-byte little-endian counter.
void Increment(std::uint8_t counter[16]) {
    for (int i = 0; i < 16 && ++counter[i] == 0; ++i) {
    }
}

}  // namespace

AesEncryptor::~AesEncryptor() {
    EVP_CIPHER_CTX_free(Cipher(cipher_));
    EVP_MAC_CTX_free(Mac(mac_));
    OPENSSL_cleanse(stream_, sizeof stream_);
    OPENSSL_cleanse(counter_, sizeof counter_);
}

bool AesEncryptor::Start(std::string_view password) {
    std::uint8_t keys[2 * kKeySize + 2];
    if (RAND_bytes(header_, kAesSaltSize) != 1) return false;
    bool ok = PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()), header_,
                                     kAesSaltSize, kRounds, sizeof keys, keys) == 1;
    if (ok) {
        std::memcpy(header_ + kAesSaltSize, keys + 2 * kKeySize, 2);
        cipher_ = EVP_CIPHER_CTX_new();
        ok = cipher_ != nullptr && EVP_EncryptInit_ex(Cipher(cipher_), EVP_aes_256_ecb(), nullptr, keys, nullptr) == 1 &&
             EVP_CIPHER_CTX_set_padding(Cipher(cipher_), 0) == 1;
    }
    if (ok) {
        EVP_MAC* hmac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
        mac_ = hmac ? EVP_MAC_CTX_new(hmac) : nullptr;
        EVP_MAC_free(hmac);
        char digest[] = "SHA1";
        OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                               OSSL_PARAM_construct_end()};
        ok = mac_ != nullptr && EVP_MAC_init(Mac(mac_), keys + kKeySize, kKeySize, params) == 1;
    }
    OPENSSL_cleanse(keys, sizeof keys);
    std::memset(counter_, 0, sizeof counter_);
    used_ = sizeof stream_;
    return ok;
}

// Encrypts the next run of counter blocks into the key stream.
bool AesEncryptor::Refill() {
    std::uint8_t blocks[sizeof stream_];
    for (std::size_t i = 0; i < sizeof stream_; i += 16) {
        Increment(counter_);
        std::memcpy(blocks + i, counter_, 16);
    }
    int length = 0;
    bool ok = EVP_EncryptUpdate(Cipher(cipher_), stream_, &length, blocks, sizeof blocks) == 1 &&
              length == static_cast<int>(sizeof stream_);
    used_ = 0;
    return ok;
}

bool AesEncryptor::Encrypt(std::uint8_t* data, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        if (used_ == sizeof stream_ && !Refill()) return false;
        data[i] ^= stream_[used_++];
    }
    return EVP_MAC_update(Mac(mac_), data, length) == 1;
}

bool AesEncryptor::Finish(std::uint8_t code[kAesCodeSize]) {
    std::uint8_t full[EVP_MAX_MD_SIZE];
    std::size_t length = 0;
    bool ok = EVP_MAC_final(Mac(mac_), full, &length, sizeof full) == 1 && length >= kAesCodeSize;
    if (ok) std::memcpy(code, full, kAesCodeSize);
    OPENSSL_cleanse(full, sizeof full);
    return ok;
}

}  // namespace cmpr
