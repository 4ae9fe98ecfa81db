// Little-endian integers and signatures read out of ZIP records. The caller has checked the bounds.
#ifndef XTRC_LITTLE_ENDIAN_H
#define XTRC_LITTLE_ENDIAN_H

#include <cstdint>
#include <cstring>

namespace xtrc {

inline std::uint16_t Le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t Le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(Le16(p)) | (static_cast<std::uint32_t>(Le16(p + 2)) << 16);
}

inline std::uint64_t Le64(const unsigned char* p) {
    return static_cast<std::uint64_t>(Le32(p)) | (static_cast<std::uint64_t>(Le32(p + 4)) << 32);
}

// Whether the four bytes at p are the record signature given (such as "PK\1\2").
inline bool HasSignature(const unsigned char* p, const char* signature) {
    return std::memcmp(p, signature, 4) == 0;
}

}  // namespace xtrc

#endif
