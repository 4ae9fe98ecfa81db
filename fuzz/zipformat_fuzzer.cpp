// libFuzzer target of the format core that both libraries read through: the input is an
// archive in memory. Its directory is read (end-record search, placement, records), each
// record's extra field walked for every block the libraries look for, its local header parsed,
// and the record written again and parsed back. The core's promises are checked: what it takes
// lies inside the file before the directory, a refusal takes nothing and has a reason, and a
// record written from what was parsed parses to the same values.
#include "arcwell/zipformat/Directory.h"
#include "arcwell/zipformat/ExtraField.h"
#include "arcwell/zipformat/Records.h"

#include <cstdio>
#include <cstdlib>

namespace zf = arcwell::zipformat;

namespace {

void Check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

class Checker : public zf::RecordVisitor {
public:
    Checker(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    zf::Status Take(const zf::CentralRecord& r, const std::uint8_t* raw, std::uint64_t number) override {
        Check(number == ++taken_, "records come in order");
        Check(r.local_offset <= size_ && size_ - r.local_offset >= zf::kLocalSize, "local headers lie in the file");
        Check(r.compressed_size <= size_ - r.local_offset - zf::kLocalSize, "data lie in the file");
        Check(r.length >= zf::kCentralSize && zf::Le32(raw) == zf::kCentralSignature, "a record is given whole");
        std::size_t blocks = 0;
        zf::WalkExtra(r.extra, [&](std::uint16_t, std::string_view data) {
            Check(data.data() >= r.extra.data() && data.data() + data.size() <= r.extra.data() + r.extra.size(),
                  "a block lies inside its field");
            return ++blocks < 100000;
        });
        (void)zf::BlocksFill(r.extra);
        (void)zf::FindAesField(r.extra);
        (void)zf::ExtendedModificationTime(r.extra);
        zf::LocalRecord local;
        if (!zf::ParseLocalHeader(data_ + r.local_offset, size_ - r.local_offset, local).Failed() &&
            local.HeaderSize() <= size_ - r.local_offset) {
            (void)zf::ExtendedModificationTime(local.extra);
            (void)zf::BlocksFill(local.extra);
        }
        Reparse(r);
        return zf::Ok();
    }
    void Clear() override { taken_ = 0; }

private:
    // Writes the record with every value in a zip64 block and parses it back.
    static void Reparse(const zf::CentralRecord& r) {
        zf::Bytes bytes;
        zf::Writer out(bytes);
        zf::CentralRecord plain = r;
        plain.extra = {};
        if (plain.comment.size() + plain.name.size() > 0xFFFF) return;
        zf::PutCentralRecord(out, plain, zf::WideOf(0, 0, 0, true), {});
        zf::CentralRecord back;
        Check(!zf::ParseCentralRecord(bytes.data(), bytes.size(), 1, back).Failed(), "a written record parses");
        Check(back.size == r.size && back.compressed_size == r.compressed_size && back.local_offset == r.local_offset &&
                  back.crc == r.crc && back.name == r.name && back.comment == r.comment && back.length == bytes.size(),
              "a written record parses to its values");
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::uint64_t taken_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zf::MemorySource source(data, size);
    Checker checker(data, size);
    zf::DirectoryFound found;
    const zf::Status status = zf::ReadDirectory(source, checker, zf::ReadOptions{}, found);
    if (status.Failed()) {
        Check(status.code != zf::Code::kDamaged || !status.reason.empty(), "damage has a reason");
        Check(status.code != zf::Code::kStopped, "the checker never stops a reading");
        return 0;
    }
    Check(found.end.at + zf::kEndSize <= size, "the end record lies in the file");
    Check(found.placement.start <= size && found.placement.length <= size - found.placement.start,
          "the directory lies in the file");
    return 0;
}
