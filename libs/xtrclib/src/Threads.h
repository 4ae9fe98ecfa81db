// How many threads an extraction may use: the cores this process may run on, lowered by the
// environment variable ARCWELL_THREADS when it holds a smaller positive number.
#ifndef XTRC_THREADS_H
#define XTRC_THREADS_H

namespace xtrc {

// At least 1. Read afresh on each call, so a changed ARCWELL_THREADS holds from the next call.
unsigned ThreadCount();

}  // namespace xtrc

#endif
