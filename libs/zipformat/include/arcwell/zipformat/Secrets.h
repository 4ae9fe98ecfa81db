// Wiping and comparing keys, verifiers and authentication codes without the cryptography
// library, so that code which only holds or checks a secret need not load it.
#ifndef ARCWELL_ZIPFORMAT_SECRETS_H
#define ARCWELL_ZIPFORMAT_SECRETS_H

#include <cstddef>

namespace arcwell::zipformat {

// Zeroes size bytes at data by a write the compiler may not drop (explicit_bzero).
void Wipe(void* data, std::size_t size);

// Whether the size bytes at a and b are equal, in a time that does not depend on where they
// differ.
bool SameSecret(const void* a, const void* b, std::size_t size);

}  // namespace arcwell::zipformat

#endif
