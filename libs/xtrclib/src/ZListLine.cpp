// Writing and reading the directory lines, and turning one into a TRawZipItem.
#include "ZListLine.h"

#include "arcwell/utf8.h"
#include "arcwell/zipformat/Format.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace xtrc {

namespace {

constexpr std::size_t kIndexAt = 3, kSizeAt = 12, kDateAt = 29, kTimeAt = 33, kRateAt = 38,
                      kFlagsAt = 41, kPathAt = 43;
constexpr std::uint8_t kDirectoryFlag = 1, kEncryptedFlag = 2;
constexpr char kDigits[] = "0123456789abcdef";

void PutHex(std::uint64_t value, std::size_t digits, char* at) {
    for (std::size_t i = digits; i-- > 0; value >>= 4) at[i] = kDigits[value & 0xF];
}

// Reads digits hexadecimal digits at text[at]; false when one is not a digit.
bool GetHex(std::string_view text, std::size_t at, std::size_t digits, std::uint64_t& value) {
    value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const char c = text[at + i];
        unsigned digit;
        if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
        else return false;
        value = (value << 4) | digit;
    }
    return true;
}

// The percentage that compression saved, rounded, 0 to 100; 0 for an empty or stored entry.
std::uint8_t Rate(const Entry& entry) {
    if (entry.size == 0 || entry.method == arcwell::zipformat::kStored || entry.compressed_size >= entry.size) return 0;
    const double saved = static_cast<double>(entry.size - entry.compressed_size);
    const double rate = std::round(100.0 * saved / static_cast<double>(entry.size));
    return static_cast<std::uint8_t>(std::clamp(rate, 0.0, 100.0));
}

// Copies text into a field of capacity bytes, cut at a character boundary, NUL-terminated.
void PutText(std::string_view text, char* field, std::size_t capacity) {
    const std::size_t length = Utf8CutLength(text, capacity - 1);
    if (length > 0) std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

}  // namespace

std::string_view LineFields::Directory() const {
    const void* slash = path.empty() ? nullptr : memrchr(path.data(), '/', path.size());
    if (slash == nullptr) return {};
    return path.substr(0, static_cast<std::size_t>(static_cast<const char*>(slash) - path.data()) + 1);
}

std::string_view LineFields::Name() const { return path.substr(Directory().size()); }

LineFields FieldsOf(const Entry& entry, std::uint32_t index) {
    LineFields fields;
    fields.index = index;
    fields.size = entry.size;
    fields.dos_date = entry.dos_date;
    fields.dos_time = entry.dos_time;
    fields.rate = Rate(entry);
    fields.is_directory = entry.IsDirectory();
    fields.encrypted = entry.IsEncrypted();
    fields.path = entry.path;
    return fields;
}

void FormatLine(const LineFields& fields, std::string& line) {
    line.assign(kPathAt, ' ');
    line[0] = 'Z';
    line[1] = '1';
    PutHex(fields.index, 8, &line[kIndexAt]);
    PutHex(fields.size, 16, &line[kSizeAt]);
    PutHex(fields.dos_date, 4, &line[kDateAt]);
    PutHex(fields.dos_time, 4, &line[kTimeAt]);
    PutHex(fields.rate, 2, &line[kRateAt]);
    PutHex((fields.is_directory ? kDirectoryFlag : 0) | (fields.encrypted ? kEncryptedFlag : 0), 1,
           &line[kFlagsAt]);
    line.append(fields.path);
}

bool ParseLine(std::string_view line, LineFields& fields) {
    if (line.size() < kPathAt || line[0] != 'Z' || line[1] != '1') return false;
    std::uint64_t index, size, date, time, rate, flags;
    if (!GetHex(line, kIndexAt, 8, index) || !GetHex(line, kSizeAt, 16, size) ||
        !GetHex(line, kDateAt, 4, date) || !GetHex(line, kTimeAt, 4, time) ||
        !GetHex(line, kRateAt, 2, rate) || !GetHex(line, kFlagsAt, 1, flags) || rate > 100)
        return false;
    fields.index = static_cast<std::uint32_t>(index);
    fields.size = size;
    fields.dos_date = static_cast<std::uint16_t>(date);
    fields.dos_time = static_cast<std::uint16_t>(time);
    fields.rate = static_cast<std::uint8_t>(rate);
    fields.is_directory = (flags & kDirectoryFlag) != 0;
    fields.encrypted = (flags & kEncryptedFlag) != 0;
    fields.path = line.substr(kPathAt);
    return true;
}

void FillItem(const LineFields& fields, TRawZipItem& item) {
    PutText(fields.Name(), item.name, sizeof item.name);
    PutText(fields.Directory(), item.directory, sizeof item.directory);
    item.is_directory = fields.is_directory ? 1 : 0;
    item.extra = fields.encrypted ? 1 : 0;
    item.stamp[0] = static_cast<std::int16_t>((fields.dos_time & 0x1F) * 2);
    item.stamp[1] = static_cast<std::int16_t>((fields.dos_date >> 9) + 1980);
    item.stamp[2] = static_cast<std::int16_t>((fields.dos_date >> 5) & 0x0F);
    item.stamp[3] = static_cast<std::int16_t>(fields.dos_date & 0x1F);
    item.stamp[4] = static_cast<std::int16_t>(fields.dos_time >> 11);
    item.stamp[5] = static_cast<std::int16_t>((fields.dos_time >> 5) & 0x3F);
    item.size = fields.size > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX
                                                                    : static_cast<std::int64_t>(fields.size);
    item.rate = fields.rate;
}

}  // namespace xtrc
