// The traditional PKWARE encryption ("ZipCrypto"): three 32-bit keys stirred by the password
// and by every plain byte, a 12-byte encrypted header of random bytes whose last one checks
// the password, then the data, each byte XORed with a byte drawn from the keys. It is weak
// against a known plain text; it is read, and written only when asked for.
#ifndef ARCWELL_ZIPFORMAT_ZIPCRYPTO_H
#define ARCWELL_ZIPFORMAT_ZIPCRYPTO_H

#include "arcwell/zipformat/Format.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace arcwell::zipformat {

class ZipCrypto {
public:
    // Keys set from the password.
    explicit ZipCrypto(std::string_view password);
    ~ZipCrypto();
    ZipCrypto(const ZipCrypto&) = delete;
    ZipCrypto& operator=(const ZipCrypto&) = delete;

    // Decrypts the 12-byte header and says whether its last byte is the check byte: the high
    // byte of the CRC-32, or, for an entry whose sizes follow in a data descriptor, of the DOS
    // time (the CRC being unknown when the header was written). A writer that knew the CRC
    // all the same may have put it there, so that is accepted too. One wrong password in 256
    // passes; the data's CRC catches it.
    bool CheckHeader(const std::uint8_t header[kZipCryptoHeaderSize], std::uint16_t flags, std::uint32_t crc,
                     std::uint16_t dos_time);

    // Makes the encrypted header from 11 random bytes and the check byte (the CRC's high byte).
    void MakeHeader(const std::uint8_t random[kZipCryptoHeaderSize - 1], std::uint32_t crc,
                    std::uint8_t header[kZipCryptoHeaderSize]);

    void Decrypt(const std::uint8_t* in, std::uint8_t* out, std::size_t size);
    void Encrypt(const std::uint8_t* in, std::uint8_t* out, std::size_t size);

private:
    void Stir(std::uint8_t plain);
    std::uint8_t KeyByte() const;

    std::uint32_t keys_[3];
};

}  // namespace arcwell::zipformat

#endif
