// A mapping of a file that survives the file shrinking under it. Touching a mapped page past
// a file's end raises SIGBUS, which kills the process; another process may truncate an
// archive at any time. A guarded mapping is registered in a table that a SIGBUS handler
// reads: a fault inside it (a page past the file's end, or one the file system cannot read)
// is answered by mapping zero pages over the rest of it, so the reader sees zeros and
// finishes, and the mapping remembers that it was cut. The caller asks Cut() when done and
// answers its read error instead of whatever the zeros gave.
//
// The handler is installed on the first guarded mapping and stays. It keeps the action it
// found: a fault outside every guarded mapping goes to that action's handler, or, when that
// was the default or to ignore, kills the process as an unhandled fault would. A handler
// installed later must forward SIGBUS to the one it found, or the guard stops working.
#ifndef ARCWELL_MAPGUARD_H
#define ARCWELL_MAPGUARD_H

#include <cstddef>
#include <cstdint>

namespace arcwell {

class GuardedMapping {
public:
    // Maps length bytes of the file fd from offset (a multiple of the page size) as mmap(2)
    // would with protection and flags, and guards them. When the mapping fails, or every
    // slot of the guard's table is taken, data() answers nullptr and nothing is mapped.
    GuardedMapping(int fd, std::uint64_t offset, std::uint64_t length, int protection, int flags);
    // Stops guarding, then unmaps. Every thread that touches the mapping must have been
    // joined by then: a fault after this kills.
    ~GuardedMapping();
    GuardedMapping(const GuardedMapping&) = delete;
    GuardedMapping& operator=(const GuardedMapping&) = delete;

    // The first byte mapped, or nullptr.
    unsigned char* data() const { return data_; }
    std::uint64_t length() const { return length_; }
    // True when a page of the mapping faulted (past the file's end, or unreadable): from it on
    // it reads as zeros (writes to it are lost). Ask it after the threads touching the
    // mapping have been joined.
    bool Cut() const;

private:
    unsigned char* data_ = nullptr;
    std::uint64_t length_ = 0;
    int slot_ = -1;
};

}  // namespace arcwell

#endif
