// The edge of every entry: nothing thrown inside an operation leaves the library. What the
// operation had changed is put back on the way out by the guards that hold it (the old
// directory, a file begun beside the archive), and the entry answers a result code.
#ifndef CMPRLIB_ANSWER_H
#define CMPRLIB_ANSWER_H

#include <cstdint>
#include <exception>

namespace cmpr {

// The result code for an exception that ended an operation: CMPR_ERR_MEMORY for memory that
// could not be had, the write failure of a system error, CMPR_ERR_WRITE for the rest.
std::int32_t CodeOf(std::exception_ptr caught) noexcept;

// Runs an operation and answers its result, or the code of what it threw.
template <class Operation>
std::int32_t Answer(Operation&& operation) noexcept {
    try {
        return operation();
    } catch (...) {
        return CodeOf(std::current_exception());
    }
}

}  // namespace cmpr

#endif
