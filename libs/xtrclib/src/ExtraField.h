// The extra field of a ZIP record: a run of (tag, size, data) blocks.
#ifndef XTRC_EXTRA_FIELD_H
#define XTRC_EXTRA_FIELD_H

#include <cstdint>
#include <optional>
#include <string_view>

namespace xtrc {

// The data of the first block with the given tag, or nothing when there is none. Blocks are
// read only while they lie whole inside extra: a block that runs past its end ends the search.
std::optional<std::string_view> FindExtraField(std::string_view extra, std::uint16_t tag);

}  // namespace xtrc

#endif
