// The table of guarded ranges and the SIGBUS handler that reads it.
#ifndef ARCWELL_MAPGUARD_GUARDS_H
#define ARCWELL_MAPGUARD_GUARDS_H

#include <cstdint>

namespace arcwell::guards {

// Installs the handler once, then takes a free slot for [begin, end) mapped with protection.
// Answers the slot, or -1 when every slot is taken.
int Add(std::uintptr_t begin, std::uintptr_t end, int protection);

// Frees the slot. No thread may touch its range any more.
void Remove(int slot);

// True when a fault inside the slot's range has been answered with zeros.
bool Cut(int slot);

}  // namespace arcwell::guards

#endif
