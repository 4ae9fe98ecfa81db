// The result codes of exceptions that end an operation.
#include "Answer.h"

#include "cmprlib.h"
#include "Output.h"

#include <new>
#include <stdexcept>
#include <system_error>

namespace cmpr {

std::int32_t CodeOf(std::exception_ptr caught) noexcept {
    try {
        std::rethrow_exception(caught);
    } catch (const std::bad_alloc&) {
        return CMPR_ERR_MEMORY;
    } catch (const std::length_error&) {  // a buffer asked for more than can be had
        return CMPR_ERR_MEMORY;
    } catch (const std::system_error& e) {
        return e.code().category() == std::system_category() || e.code().category() == std::generic_category()
                   ? WriteFailure(e.code().value())
                   : CMPR_ERR_WRITE;
    } catch (...) {
        return CMPR_ERR_WRITE;
    }
}

}  // namespace cmpr
