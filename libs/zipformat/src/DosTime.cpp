// Converting between DOS time and seconds since 1970, in local time.
#include "arcwell/zipformat/DosTime.h"

#include <ctime>

namespace arcwell::zipformat {

// mktime would read the zone file again for every entry of a listing, so the fields are taken
// as UTC and moved by the zone's offset at that moment (found twice, for a time near a change
// of offset).
std::int64_t DosToUnix(DosTime dos) {
    std::tm parts{};
    parts.tm_year = 80 + (dos.date >> 9);
    parts.tm_mon = ((dos.date >> 5) & 15) - 1;
    parts.tm_mday = dos.date & 31;
    parts.tm_hour = dos.time >> 11;
    parts.tm_min = (dos.time >> 5) & 63;
    parts.tm_sec = (dos.time & 31) * 2;
    const std::time_t as_utc = timegm(&parts);
    std::tm local{};
    std::time_t moment = as_utc;
    for (int pass = 0; pass < 2; ++pass) {
        if (localtime_r(&moment, &local) == nullptr) return as_utc;
        moment = as_utc - local.tm_gmtoff;
    }
    return moment;
}

DosTime UnixToDos(std::int64_t moment) {
    const auto t = static_cast<std::time_t>(moment);
    std::tm parts{};
    if (localtime_r(&t, &parts) == nullptr || parts.tm_year < 80) return DosTime{};
    if (parts.tm_year > 207) parts.tm_year = 207;
    DosTime dos;
    dos.date = static_cast<std::uint16_t>((parts.tm_year - 80) << 9 | (parts.tm_mon + 1) << 5 | parts.tm_mday);
    dos.time = static_cast<std::uint16_t>(parts.tm_hour << 11 | parts.tm_min << 5 | parts.tm_sec / 2);
    return dos;
}

}  // namespace arcwell::zipformat
