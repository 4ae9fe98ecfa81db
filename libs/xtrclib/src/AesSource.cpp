// WinZip AES decryption through the format core's key derivation, counter stream and code.
#include "AesSource.h"

#include "EntrySource.h"
#include "xtrclib.h"

#include "arcwell/codecs/Crypto.h"
#include "arcwell/zipformat/Aes.h"
#include "arcwell/zipformat/Secrets.h"

#include <vector>

namespace xtrc {

namespace zf = arcwell::zipformat;

namespace {

// Yields plaintext block by block while the stream keeps a running authentication code over the
// ciphertext. Key must succeed before the first Next; OpenAes sees to that before handing the
// object out.
class AesSource : public Source {
public:
    AesSource(const ArchiveFile& file, std::uint64_t offset, std::uint64_t length, std::uint64_t code_at)
        : data_(file, offset, length), file_(file), code_at_(code_at) {}

    bool Key(const zf::AesKeys& keys) { return stream_.Start(keys); }

    std::int32_t Next(const unsigned char*& data, std::size_t& size) override {
        const unsigned char* cipher_text = nullptr;
        if (const std::int32_t code = data_.Next(cipher_text, size)) return code;
        // Size 0 marks the end of the data, so the last read carries the verdict on everything
        // delivered before it. Earlier blocks reach the caller unverified.
        if (size == 0) return Check();
        plain_.resize(size);
        if (!stream_.Decrypt(cipher_text, plain_.data(), size)) return XTRC_ERR_MEMORY;
        // The pointer leads into plain_, which the next call overwrites, so a caller must use or
        // copy the block first.
        data = plain_.data();
        return XTRC_OK;
    }

    // A decoder may stop at its stream's end before the last bytes were asked for (inflate
    // after its final block): the code covers every byte, so the rest is read and hashed.
    std::int32_t Finish() override {
        while (!checked_) {
            const unsigned char* cipher_text = nullptr;
            std::size_t size = 0;
            if (const std::int32_t code = data_.Next(cipher_text, size)) return code;
            if (size == 0) return Check();
            // These bytes only feed the code; no plaintext is made, as nobody will read it.
            if (!stream_.Authenticate(cipher_text, size)) return XTRC_ERR_MEMORY;
        }
        return verdict_;
    }

private:
    // The code's verdict, found once: the end of the data may be reached again.
    std::int32_t Check() {
        if (!checked_) {
            // A failed read of the stored code is kept as the verdict too, and is not retried.
            verdict_ = CheckCode();
            checked_ = true;
        }
        return verdict_;
    }

    std::int32_t CheckCode() {
        unsigned char stored[zf::kAesCodeSize];
        if (const std::int32_t code = file_.ReadAt(code_at_, sizeof stored, stored)) return code;
        unsigned char made[zf::kAesCodeSize];
        if (!stream_.Finish(made)) return XTRC_ERR_MEMORY;
        return zf::SameSecret(made, stored, sizeof made) ? XTRC_OK : XTRC_ERR_CRC;
    }

    FileSource data_;
    // Held by reference: the archive file must outlive this source.
    const ArchiveFile& file_;
    std::uint64_t code_at_;
    bool checked_ = false;
    std::int32_t verdict_ = XTRC_OK;
    zf::AesStream stream_;
    std::vector<unsigned char> plain_;
};

}  // namespace

std::int32_t OpenAes(const ArchiveFile& file, std::uint64_t offset, std::uint64_t length,
                     std::uint8_t strength, const std::string& password,
                     std::unique_ptr<Source>& source) {
    const std::size_t salt_size = zf::AesSaltSize(strength);
    if (salt_size == 0) return XTRC_ERR_CORRUPT;
    if (arcwell::codecs::LoadCrypto() == nullptr) return XTRC_ERR_ENCRYPTION;  // libcrypto is not there
    // Keeps the subtraction for data_size from wrapping below zero. Equality passes and means
    // empty data.
    if (length < salt_size + zf::kAesVerifierSize + zf::kAesCodeSize) return XTRC_ERR_CORRUPT;
    unsigned char head[16 + zf::kAesVerifierSize];
    if (const std::int32_t code = file.ReadAt(offset, salt_size + zf::kAesVerifierSize, head)) return code;
    zf::AesKeys keys;
    if (!zf::DeriveAesKeys(password, head, strength, keys)) return XTRC_ERR_MEMORY;
    // The verifier is only two bytes, so about 1 wrong password in 65536 gets past it; the
    // authentication code then catches it at the end.
    if (!zf::SameSecret(keys.verifier, head + salt_size, zf::kAesVerifierSize)) return XTRC_ERR_BAD_PASSWORD;
    const std::uint64_t data_at = offset + salt_size + zf::kAesVerifierSize;
    // With strength 3 and length 100: 100 - 16 salt - 2 verifier - 10 code leaves 72 bytes, and
    // the code starts right after them.
    const std::uint64_t data_size = length - salt_size - zf::kAesVerifierSize - zf::kAesCodeSize;
    auto aes = std::make_unique<AesSource>(file, data_at, data_size, data_at + data_size);
    if (!aes->Key(keys)) return XTRC_ERR_MEMORY;
    // The caller's source is replaced only on success; each earlier return leaves it untouched.
    source = std::move(aes);
    return XTRC_OK;
}

}  // namespace xtrc
