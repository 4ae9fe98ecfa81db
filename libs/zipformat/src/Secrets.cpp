#include "arcwell/zipformat/Secrets.h"

#include <string.h>

namespace arcwell::zipformat {

void Wipe(void* data, std::size_t size) { explicit_bzero(data, size); }

// Every byte is read through volatile and the differences gathered, so no early exit.
bool SameSecret(const void* a, const void* b, std::size_t size) {
    const volatile unsigned char* x = static_cast<const volatile unsigned char*>(a);
    const volatile unsigned char* y = static_cast<const volatile unsigned char*>(b);
    unsigned char difference = 0;
    for (std::size_t i = 0; i < size; ++i) difference |= x[i] ^ y[i];
    return difference == 0;
}

}  // namespace arcwell::zipformat
