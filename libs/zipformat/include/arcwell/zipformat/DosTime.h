// DOS date and time, the 2-second local time of every record, and seconds since 1970.
// One time-zone rule for both directions: a DOS time is local time, as it is written.
#ifndef ARCWELL_ZIPFORMAT_DOS_TIME_H
#define ARCWELL_ZIPFORMAT_DOS_TIME_H

#include <cstdint>

namespace arcwell::zipformat {

struct DosTime {
    std::uint16_t date = 0x21;  // (year - 1980) << 9 | month << 5 | day; 1980-01-01 by default
    std::uint16_t time = 0;     // hour << 11 | minute << 5 | seconds / 2
};

// The moment a DOS date and time stand for, read as local time.
std::int64_t DosToUnix(DosTime dos);

// The DOS date and time of a moment in local time: 1980-01-01 00:00 for one before 1980,
// years past 2107 held at 2107, odd seconds rounded down.
DosTime UnixToDos(std::int64_t moment);

}  // namespace arcwell::zipformat

#endif
