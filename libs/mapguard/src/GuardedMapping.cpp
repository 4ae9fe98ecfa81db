// A guarded mapping: mapped, then registered; unregistered, then unmapped.
#include "arcwell/mapguard.h"

#include "Guards.h"

#include <sys/mman.h>
#include <sys/types.h>

namespace arcwell {

GuardedMapping::GuardedMapping(int fd, std::uint64_t offset, std::uint64_t length, int protection,
                               int flags) {
    if (length == 0) return;
    void* at = mmap(nullptr, length, protection, flags, fd, static_cast<off_t>(offset));
    if (at == MAP_FAILED) return;
    const auto begin = reinterpret_cast<std::uintptr_t>(at);
    slot_ = guards::Add(begin, begin + length, protection);
    if (slot_ < 0) {
        munmap(at, length);
        return;
    }
    data_ = static_cast<unsigned char*>(at);
    length_ = length;
}

GuardedMapping::~GuardedMapping() {
    if (!data_) return;
    guards::Remove(slot_);
    munmap(data_, length_);
}

bool GuardedMapping::Cut() const { return data_ && guards::Cut(slot_); }

}  // namespace arcwell
