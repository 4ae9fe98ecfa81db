// Deleting entries by cutting their blocks out of the archive's file.
#include "DeleteInPlace.h"

#include "cmprlib.h"
#include "arcwell/journal.h"
#include "arcwell/zipformat/Format.h"

#include <cerrno>

namespace cmpr {

namespace {

// Below this many bytes to keep, the archive is written anew: a few milliseconds of copying,
// and it leaves no padding.
constexpr std::uint64_t kInPlaceFrom = 4u << 20;

// The extra field block that fills what is left of the deleted entries before the next local
// header is zeros under kPaddingTag, which readers skip.
using arcwell::zipformat::kPaddingTag;
constexpr std::size_t kBlockHeader = 4;

struct Run {
    std::uint64_t from = 0, to = 0;  // the deleted bytes
    std::size_t next = SIZE_MAX;     // the record of the entry after them, if any
};

// The span of the deleted entries (with whatever follows each up to the next entry), when
// they stand side by side.
std::optional<Run> DeletedRun(const Directory& dir, const std::vector<bool>& keep) {
    std::vector<std::size_t> order;
    if (!FileOrder(dir, order)) return std::nullopt;
    std::size_t first = order.size(), last = 0;
    for (std::size_t k = 0; k < order.size(); ++k)
        if (!keep[order[k]]) first = std::min(first, k), last = k;
    if (first == order.size()) return std::nullopt;
    for (std::size_t k = first; k <= last; ++k)
        if (keep[order[k]]) return std::nullopt;
    Run run;
    run.from = dir.records[order[first]].offset;
    if (last + 1 < order.size()) {
        run.next = order[last + 1];
        run.to = dir.records[run.next].offset;
    } else {
        run.to = dir.start;
    }
    return run;
}

// The local header at offset with its extra field grown by padding bytes of a padding block;
// nothing when it is no local header or the field would outgrow its 16 bits.
std::optional<Bytes> PaddedHeader(int fd, std::uint64_t offset, std::size_t padding) {
    Bytes header(kLocalSize);
    if (!ReadAt(fd, offset, header.data(), header.size()) || Le32(header.data()) != kLocalSignature)
        return std::nullopt;
    const std::size_t name = Le16(header.data() + 26), extra = Le16(header.data() + 28);
    if (extra + padding > kMax16) return std::nullopt;
    header.resize(kLocalSize + name + extra);
    if (!ReadAt(fd, offset + kLocalSize, header.data() + kLocalSize, name + extra)) return std::nullopt;
    SetLe16(header.data() + 28, static_cast<std::uint16_t>(extra + padding));
    header.resize(header.size() + padding, 0);
    std::uint8_t* block = header.data() + kLocalSize + name + extra;
    SetLe16(block, kPaddingTag);
    SetLe16(block + 2, static_cast<std::uint16_t>(padding - kBlockHeader));
    return header;
}

}  // namespace

std::optional<int> DeleteInPlace(OpenArchive& a, const std::vector<bool>& keep) {
    const auto size = static_cast<std::uint64_t>(a.st.st_size);
    std::optional<Run> run = DeletedRun(a.dir, keep);
    if (!run || size - (run->to - run->from) < kInPlaceFrom) return std::nullopt;

    arcwell::ForwardChange change;
    change.oldSize = size;
    std::uint64_t newStart = run->from;  // of the directory, when nothing follows the run
    std::uint64_t nextAt = 0;            // the next entry's new offset
    if (run->next != SIZE_MAX) {
        // The whole blocks inside the run go; the bytes left of it, before and after them,
        // come together in front of the next entry's header and become its padding.
        const std::uint64_t block = a.st.st_blksize > 0 ? static_cast<std::uint64_t>(a.st.st_blksize) : 4096;
        const std::uint64_t cutFrom = (run->from + block - 1) / block * block, cutTo = run->to / block * block;
        if (cutTo > cutFrom) change.cutAt = cutFrom, change.cutLength = cutTo - cutFrom;
        std::uint64_t left = run->to - run->from - change.cutLength;
        if (left > 0 && left < kBlockHeader) {  // too few for a block of padding: one block less cut
            if (change.cutLength < block) return std::nullopt;
            change.cutLength -= block;
            left += block;
        }
        if (left > 0) {
            std::optional<Bytes> header = PaddedHeader(a.fd, run->to, static_cast<std::size_t>(left));
            if (!header) return std::nullopt;
            change.writes.push_back({run->from, std::move(*header)});
        }
        newStart = a.dir.start - change.cutLength;
        nextAt = run->from;
    }

    Bytes tail;
    std::size_t count = 0;
    for (std::size_t i = 0; i < a.dir.records.size(); ++i) {
        if (!keep[i]) continue;
        CentralRecord record = a.dir.records[i];
        if (record.offset >= run->to) {
            const std::uint64_t moved = i == run->next ? nextAt : record.offset - change.cutLength;
            if (!SetRecordOffset(record, moved)) return std::nullopt;
        }
        tail.insert(tail.end(), record.Raw(), record.Raw() + record.RawLength());
        ++count;
    }
    const std::uint64_t recordsSize = tail.size();
    Bytes end = EndRecords(count, newStart, recordsSize, a.dir.comment);
    tail.insert(tail.end(), end.begin(), end.end());
    change.newSize = newStart + tail.size();
    if (change.newSize >= size - change.cutLength) return std::nullopt;
    change.writes.push_back({newStart, std::move(tail)});

    if (int e = arcwell::WriteForwardJournal(a.journal, a.fd, change); e != 0) return WriteFailure(e);
    const int e = arcwell::CarryForward(a.fd, change);
    struct stat now {};
    const bool untouched = fstat(a.fd, &now) == 0 && static_cast<std::uint64_t>(now.st_size) == size &&
                           change.cutLength > 0;
    if (e != 0 && untouched) {
        // Nothing was cut: the journal goes for good, so that it cannot come back to cut later.
        arcwell::RemoveJournal(a.journal, true);
        if (e == EOPNOTSUPP || e == EINVAL) return std::nullopt;
        return WriteFailure(e);
    }
    if (e != 0) return WriteFailure(e);  // the journal stays: the next call completes the delete
    arcwell::RemoveJournal(a.journal, true);
    return CMPR_OK;
}

}  // namespace cmpr
