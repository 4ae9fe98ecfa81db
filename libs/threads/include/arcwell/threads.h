// How many threads the libraries' parallel work may use: the cores this process may run on,
// lowered by the environment variable ARCWELL_THREADS when it holds a smaller positive number.
#ifndef ARCWELL_THREADS_H
#define ARCWELL_THREADS_H

namespace arcwell {

// At least 1. Read afresh on each call, so a changed ARCWELL_THREADS holds from the next
// operation on.
unsigned ThreadCount();

}  // namespace arcwell

#endif
