// The encryptors' random parts: the AES salt and the traditional header's random bytes.
#include "Encryption.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <algorithm>

namespace cmpr {

bool AesEncryptor::Start(std::string_view password) {
    constexpr std::uint8_t kAes256 = 3;
    if (RAND_bytes(header_, kAesSaltSize) != 1) return false;
    zf::AesKeys keys;
    if (!zf::DeriveAesKeys(password, header_, kAes256, keys)) return false;
    std::copy(keys.verifier, keys.verifier + kAesVerifierSize, header_ + kAesSaltSize);
    return stream_.Start(keys);
}

bool ZipCryptoEncryptor::Start(std::string_view password, std::uint32_t crc) {
    std::uint8_t random[kZipCryptoHeaderSize - 1];
    if (RAND_bytes(random, sizeof random) != 1) return false;
    cipher_.emplace(password);
    cipher_->MakeHeader(random, crc, header_);
    OPENSSL_cleanse(random, sizeof random);
    return true;
}

}  // namespace cmpr
