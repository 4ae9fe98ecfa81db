// DOS time against seconds since 1970, in local time, and the extended timestamp's number.
#include "arcwell/zipformat/DosTime.h"
#include "arcwell/zipformat/ExtraField.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace zf = arcwell::zipformat;

namespace {

// Sets the process's time zone for the test's length.
class Zone {
public:
    explicit Zone(const char* zone) {
        // The old value is copied before setenv, which may invalidate the pointer getenv returned.
        // had_ tells an unset TZ from an empty one, so the destructor can restore either.
        if (const char* was = std::getenv("TZ")) was_ = was, had_ = true;
        setenv("TZ", zone, 1);
        // Makes the C library take up the new TZ; not every conversion function is bound to reread
        // it.
        tzset();
    }
    ~Zone() {
        if (had_) setenv("TZ", was_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::string was_;
    bool had_ = false;
};

// Year since 1980 in the top seven bits, then four for the month and five for the day: 2021-06-15
// gives 41 << 9 | 6 << 5 | 15 = 21199.
constexpr std::uint16_t Date(int y, int m, int d) { return static_cast<std::uint16_t>((y - 1980) << 9 | m << 5 | d); }
// Seconds are stored halved: 12:30:10 gives 12 << 11 | 30 << 5 | 5 = 25541.
constexpr std::uint16_t Time(int h, int m, int s) { return static_cast<std::uint16_t>(h << 11 | m << 5 | s / 2); }

TEST(DosTime, ReadAsLocalTimeAndBack) {
    struct Row {
        const char* zone;
        zf::DosTime dos;
        std::int64_t unix_time;
    };
    // Each time has even seconds, or the way back could not give the same value. Zones east of UTC
    // subtract their offset, those west add it; 2147483648 is the first second past a signed
    // 32-bit count.
    const Row rows[] = {
        {"UTC", {Date(1980, 1, 1), Time(0, 0, 0)}, 315532800},
        {"UTC", {Date(2021, 6, 15), Time(12, 30, 10)}, 1623760210},
        {"Europe/Berlin", {Date(2021, 6, 15), Time(12, 30, 10)}, 1623760210 - 2 * 3600},  // summer time
        {"Europe/Berlin", {Date(2021, 1, 15), Time(12, 30, 10)}, 1610713810 - 3600},
        {"America/New_York", {Date(2038, 1, 19), Time(3, 14, 8)}, 2147483648 + 5 * 3600},
        {"UTC", {Date(2107, 12, 31), Time(23, 59, 58)}, 4354819198},
    };
    for (const Row& row : rows) {
        const Zone zone(row.zone);
        EXPECT_EQ(zf::DosToUnix(row.dos), row.unix_time) << row.zone << " " << row.unix_time;
        const zf::DosTime back = zf::UnixToDos(row.unix_time);
        EXPECT_EQ(back.date, row.dos.date) << row.unix_time;
        EXPECT_EQ(back.time, row.dos.time) << row.unix_time;
    }
}

TEST(DosTime, MomentsOutsideItsRange) {
    const Zone zone("UTC");
    EXPECT_EQ(zf::UnixToDos(0).date, Date(1980, 1, 1));  // before 1980: its first day
    EXPECT_EQ(zf::UnixToDos(0).time, 0);
    // A further 366 days lands in 2108, whose year 128 would not fit seven bits; the shift leaves
    // just the year, 127 for 2107.
    EXPECT_EQ(zf::UnixToDos(4354819198 + 366 * 86400).date >> 9, 127);  // past 2107: held there
    EXPECT_EQ(zf::UnixToDos(1623760211).time, Time(12, 30, 10));  // odd seconds round down
}

// The 32-bit timestamp is read as the unsigned number it is written as: past 2038 as itself.
TEST(ExtendedTimestamp, WrittenAndReadAsUnsigned) {
    // Read as signed, 3000000000 would come back as -1294967296. The second time is t + 1, so
    // returning it by mistake would fail.
    for (const std::int64_t t : {std::int64_t{0}, std::int64_t{1623760210}, std::int64_t{3000000000}}) {
        zf::Bytes bytes;
        zf::Writer out(bytes);
        ASSERT_TRUE(zf::PutExtendedTimestamp(out, t, t + 1));
        EXPECT_EQ(zf::ExtendedModificationTime({reinterpret_cast<const char*>(bytes.data()), bytes.size()}), t);
    }
    zf::Bytes bytes;
    zf::Writer out(bytes);
    // Both values lie just outside 0 to 4294967295, and a refusal must leave the buffer untouched.
    EXPECT_FALSE(zf::PutExtendedTimestamp(out, -1, std::nullopt));
    EXPECT_FALSE(zf::PutExtendedTimestamp(out, std::int64_t{1} << 32, std::nullopt));
    EXPECT_TRUE(bytes.empty());
}

}  // namespace
