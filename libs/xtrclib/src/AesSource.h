// The data of a WinZip AES entry (AE-1, AE-2), decrypted through OpenSSL's libcrypto: key
// from PBKDF2-HMAC-SHA1, AES in counter mode with the format's little-endian counter, and
// the HMAC-SHA1 authentication code checked at the end.
#ifndef XTRC_AES_SOURCE_H
#define XTRC_AES_SOURCE_H

#include "ArchiveFile.h"
#include "Decode.h"

#include <cstdint>
#include <memory>
#include <string>

namespace xtrc {

// Opens the AES data at offset (length bytes: salt, password check, data, code) of strength
// 1, 2 or 3 (AES-128, 192, 256) with password. Answers XTRC_OK, XTRC_ERR_BAD_PASSWORD
// (the password check fails), XTRC_ERR_CORRUPT (too short, unknown strength),
// XTRC_ERR_ENCRYPTION (libcrypto cannot be loaded), XTRC_ERR_MEMORY or a read code. The source's last read, and its Finish (which reads what the decoder left),
// answer XTRC_ERR_CRC when the authentication code does not match the whole data.
std::int32_t OpenAes(const ArchiveFile& file, std::uint64_t offset, std::uint64_t length,
                     std::uint8_t strength, const std::string& password,
                     std::unique_ptr<Source>& source);

}  // namespace xtrc

#endif
