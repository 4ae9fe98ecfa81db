// The outcome of reading or writing ZIP records: a code and, for damage, a reason text. Each
// library turns the code into its own result code.
#ifndef ARCWELL_ZIPFORMAT_STATUS_H
#define ARCWELL_ZIPFORMAT_STATUS_H

#include <string>
#include <utility>

namespace arcwell::zipformat {

enum class Code {
    kOk,
    kNotZip,    // the file is no archive at all
    kDamaged,   // the records do not hold; reason says what
    kTooMany,   // more entries than the caller can hold
    kRead,      // the file could not be read
    kMemory,    // memory ran out
    kStopped,   // the caller's own visitor failed; it keeps its own reason
    kMissingVolume,  // a volume of a split set is not there; reason names it
};

struct Status {
    Code code = Code::kOk;
    std::string reason;  // for kDamaged: the damage found, in a short English sentence

    bool Failed() const { return code != Code::kOk; }
};

inline Status Ok() { return {}; }
inline Status Fail(Code code) { return Status{code, {}}; }
inline Status Damaged(std::string reason) { return Status{Code::kDamaged, std::move(reason)}; }

}  // namespace arcwell::zipformat

#endif
