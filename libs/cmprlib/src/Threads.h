// How many threads the library's parallel work may use: the cores this process may run on,
// lowered by the environment variable ARCWELL_THREADS when it holds a smaller positive number.
#ifndef CMPRLIB_THREADS_H
#define CMPRLIB_THREADS_H

namespace cmpr {

// At least 1. Read afresh on each call, so a changed ARCWELL_THREADS holds from the next
// operation on.
unsigned ThreadCount();

}  // namespace cmpr

#endif
