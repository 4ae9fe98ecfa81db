// The encryptors' random parts: the AES salt and the traditional header's random bytes.
#include "Encryption.h"

#include "arcwell/zipformat/Secrets.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>

namespace cmpr {

namespace {

// size bytes from the kernel's random source (the one the cryptography library seeds from),
// so that the traditional encryption needs no library loaded; false when it fails.
bool RandomBytes(std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t got = getrandom(data, size, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        data += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace

bool AesEncryptor::Start(std::string_view password) {
    constexpr std::uint8_t kAes256 = 3;
    if (!RandomBytes(header_, kAesSaltSize)) return false;
    zf::AesKeys keys;
    if (!zf::DeriveAesKeys(password, header_, kAes256, keys)) return false;
    std::copy(keys.verifier, keys.verifier + kAesVerifierSize, header_ + kAesSaltSize);
    return stream_.Start(keys);
}

bool ZipCryptoEncryptor::Start(std::string_view password, std::uint32_t crc) {
    std::uint8_t random[kZipCryptoHeaderSize - 1];
    if (!RandomBytes(random, sizeof random)) return false;
    cipher_.emplace(password);
    cipher_->MakeHeader(random, crc, header_);
    zf::Wipe(random, sizeof random);
    return true;
}

}  // namespace cmpr
