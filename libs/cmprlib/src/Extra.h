// Walking the extra field of a local header or central record: its tagged fields in turn.
#ifndef CMPRLIB_EXTRA_H
#define CMPRLIB_EXTRA_H

#include "Bytes.h"

#include <cstddef>
#include <cstdint>

namespace cmpr {

// Calls visit(tag, data, length) for each field of extra[0, size) in stored order, until
// visit answers false. Answers false when the walk met a field running past the end (it stops
// there), true otherwise. One loop for every reader, so that each stops on the same bound.
template <class Visit>
bool WalkExtra(const std::uint8_t* extra, std::size_t size, Visit visit) {
    for (std::size_t i = 0; i + 4 <= size;) {
        const std::size_t length = Get16(extra + i + 2);
        if (i + 4 + length > size) return false;
        if (!visit(Get16(extra + i), extra + i + 4, length)) return true;
        i += 4 + length;
    }
    return true;
}

}  // namespace cmpr

#endif
