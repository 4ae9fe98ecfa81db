// GETZIPINFO: the facts of a whole archive that its entries and end records hold, gathered as
// the central directory is read once more, for a person's look at it.
#include "ArchiveFile.h"
#include "CentralDirectory.h"
#include "EntryName.h"
#include "xtrclib.h"

#include "arcwell/zipformat/Directory.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <new>
#include <utility>

using namespace xtrc;
namespace zf = arcwell::zipformat;

namespace {

// Adds up the entries as they come and keeps the end records they came from.
class InfoSink : public EntrySink {
public:
    explicit InfoSink(TZipInfo& info) : info_(info) {}
    Status Take(Entry&& entry) override {
        ++info_.entries;
        if (entry.IsDirectory()) ++info_.folders;
        info_.size += static_cast<std::int64_t>(entry.size);
        info_.compressed_size += static_cast<std::int64_t>(entry.compressed_size);
        if (entry.IsEncrypted()) ++info_.encrypted;
        if (entry.method == zf::kAesMethod) ++info_.aes;
        if (entry.size >= zf::kMax32 || entry.compressed_size >= zf::kMax32 || entry.local_offset >= zf::kMax32)
            info_.zip64 = 1;
        AddMethod(entry.method);
        ++makers_[{entry.host, entry.made_version}];
        return Ok();
    }
    void Clear() override {
        const TZipInfo cleared{};
        info_ = cleared;
        makers_.clear();
    }
    void Located(const DirectoryLocation& location) override { location_ = location; }

    // The maker most entries name, the first in (host, version) order among equals.
    void SetMaker() const {
        info_.made_by_host = -1;
        info_.made_by_version = 0;
        std::uint64_t most = 0;
        for (const auto& [maker, count] : makers_) {
            if (count <= most) continue;
            most = count;
            info_.made_by_host = maker.first;
            info_.made_by_version = maker.second;
        }
    }
    const DirectoryLocation& Location() const { return location_; }

private:
    void AddMethod(std::uint16_t method) {
        const std::int32_t count = std::min<std::int32_t>(info_.method_count, XTRC_INFO_METHODS);
        for (std::int32_t i = 0; i < count; ++i)
            if (info_.methods[i] == method) return;
        if (info_.method_count < XTRC_INFO_METHODS) info_.methods[info_.method_count] = method;
        ++info_.method_count;
    }

    TZipInfo& info_;
    std::map<std::pair<std::uint8_t, std::uint8_t>, std::uint64_t> makers_;
    DirectoryLocation location_;
};

// The archive comment after the end record, as UTF-8 (stored UTF-8 kept, else read as code
// page 437); a comment that runs past the file keeps what the file holds.
Status ReadComment(const ArchiveFile& file, const DirectoryLocation& location, std::string& comment) {
    unsigned char bytes_of_end[zf::kEndSize];
    if (const std::int32_t code = file.ReadAt(location.end_record, sizeof bytes_of_end, bytes_of_end); code != XTRC_OK)
        return Fail(code);
    zf::EndRecord end;
    zf::ParseEndRecord(bytes_of_end, end);
    const std::uint64_t after = location.end_record + zf::kEndSize;
    const std::size_t length = static_cast<std::size_t>(
        std::min<std::uint64_t>(end.comment_size, file.Size() - std::min(after, file.Size())));
    std::string bytes(length, '\0');
    if (length > 0)
        if (const std::int32_t code = file.ReadAt(after, length, reinterpret_cast<unsigned char*>(bytes.data()));
            code != XTRC_OK)
            return Fail(code);
    comment = DecodeEntryName(RawName{bytes, 0, 3, {}});
    return Ok();
}

// Copies text into buffer of size bytes, cut at a character boundary, NUL-terminated.
void PutComment(const std::string& text, char* buffer, std::int32_t size) {
    std::size_t length = std::min(text.size(), static_cast<std::size_t>(size) - 1);
    while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

std::int32_t GetInfo(const char* path, TZipInfo* info, char* comment, std::int32_t size) {
    ArchiveFile file;
    if (const std::int32_t code = file.Open(path); code != XTRC_OK) return code;
    TZipInfo gathered{};
    InfoSink sink(gathered);
    if (const Status s = ReadCentralDirectory(file, sink); s.Failed()) return s.code;
    std::string text;
    if (const Status s = ReadComment(file, sink.Location(), text); s.Failed()) return s.code;
    sink.SetMaker();
    if (sink.Location().zip64) gathered.zip64 = 1;
    gathered.comment_length = static_cast<std::int32_t>(text.size());
    *info = gathered;
    if (comment != nullptr && size >= 1) PutComment(text, comment, size);
    return XTRC_OK;
}

}  // namespace

extern "C" int32_t GETZIPINFO(const char* path, TZipInfo* info, char* comment, int32_t size) {
    if (path == nullptr || info == nullptr) return XTRC_ERR_ARGUMENT;
    try {
        return GetInfo(path, info, comment, size);
    } catch (const std::bad_alloc&) {
        return XTRC_ERR_MEMORY;
    }
}
