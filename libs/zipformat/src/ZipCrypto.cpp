// The traditional PKWARE encryption.
#include "arcwell/zipformat/ZipCrypto.h"

#include "arcwell/zipformat/Secrets.h"

namespace arcwell::zipformat {

namespace {

// The CRC-32 table (reflected polynomial 0xEDB88320) that the key stirring steps through.
struct CrcTable {
    std::uint32_t entry[256];
    constexpr CrcTable() : entry() {
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entry[n] = c;
        }
    }
};
constexpr CrcTable kCrc;

std::uint32_t CrcStep(std::uint32_t crc, std::uint8_t byte) { return kCrc.entry[(crc ^ byte) & 0xFF] ^ (crc >> 8); }

}  // namespace

ZipCrypto::ZipCrypto(std::string_view password) : keys_{0x12345678u, 0x23456789u, 0x34567890u} {
    for (const char c : password) Stir(static_cast<std::uint8_t>(c));
}

ZipCrypto::~ZipCrypto() { Wipe(keys_, sizeof keys_); }

// Stirs the keys with one plain byte (of the password, then of the data).
void ZipCrypto::Stir(std::uint8_t plain) {
    keys_[0] = CrcStep(keys_[0], plain);
    keys_[1] = (keys_[1] + (keys_[0] & 0xFF)) * 134775813u + 1;
    keys_[2] = CrcStep(keys_[2], static_cast<std::uint8_t>(keys_[1] >> 24));
}

std::uint8_t ZipCrypto::KeyByte() const {
    const std::uint32_t t = (keys_[2] | 2) & 0xFFFF;
    return static_cast<std::uint8_t>((t * (t ^ 1)) >> 8);
}

void ZipCrypto::Decrypt(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t plain = in[i] ^ KeyByte();
        Stir(plain);
        out[i] = plain;
    }
}

void ZipCrypto::Encrypt(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t plain = in[i];
        out[i] = plain ^ KeyByte();
        Stir(plain);
    }
}

bool ZipCrypto::CheckHeader(const std::uint8_t header[kZipCryptoHeaderSize], std::uint16_t flags, std::uint32_t crc,
                            std::uint16_t dos_time) {
    std::uint8_t plain[kZipCryptoHeaderSize];
    Decrypt(header, plain, sizeof plain);
    const std::uint8_t check = plain[kZipCryptoHeaderSize - 1];
    Wipe(plain, sizeof plain);
    if (check == static_cast<std::uint8_t>(crc >> 24)) return true;
    return (flags & kFlagDescriptor) != 0 && check == static_cast<std::uint8_t>(dos_time >> 8);
}

void ZipCrypto::MakeHeader(const std::uint8_t random[kZipCryptoHeaderSize - 1], std::uint32_t crc,
                           std::uint8_t header[kZipCryptoHeaderSize]) {
    std::uint8_t plain[kZipCryptoHeaderSize];
    for (std::size_t i = 0; i + 1 < kZipCryptoHeaderSize; ++i) plain[i] = random[i];
    plain[kZipCryptoHeaderSize - 1] = static_cast<std::uint8_t>(crc >> 24);
    Encrypt(plain, header, sizeof plain);
    Wipe(plain, sizeof plain);
}

}  // namespace arcwell::zipformat
