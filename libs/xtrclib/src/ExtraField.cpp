// The extra field of a ZIP record: finding one block by its tag.
#include "ExtraField.h"

#include "LittleEndian.h"

namespace xtrc {

std::optional<std::string_view> FindExtraField(std::string_view extra, std::uint16_t tag) {
    const auto* p = reinterpret_cast<const unsigned char*>(extra.data());
    std::size_t at = 0;
    while (extra.size() - at >= 4) {
        const std::uint16_t block_tag = Le16(p + at);
        const std::size_t size = Le16(p + at + 2);
        at += 4;
        if (size > extra.size() - at) return std::nullopt;
        if (block_tag == tag) return extra.substr(at, size);
        at += size;
    }
    return std::nullopt;
}

}  // namespace xtrc
