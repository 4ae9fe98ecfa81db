/*
 * Runs the directory parser over an archive held in memory and keeps what it reports. ReadBytes
 * passes a visitor that appends each record to the result's own rows, then stores the returned
 * status beside them.
 */
#include "zipformat/support.h"

#include "support/run.h"
#include "support/scratch.h"

namespace zftest {

namespace zf = arcwell::zipformat;

namespace {

class Rows : public zf::RecordVisitor {
public:
    explicit Rows(std::vector<Row>& rows) : rows_(rows) {}
    zf::Status Take(const zf::CentralRecord& record, const std::uint8_t*, std::uint64_t) override {
        // The row gets its own strings for name and extra, so those stay usable after the source
        // is gone.
        rows_.push_back(Row{record, std::string(record.name), std::string(record.extra)});
        return zf::Ok();
    }
    void Clear() override { rows_.clear(); }

private:
    std::vector<Row>& rows_;
};

}  // namespace

Read ReadBytes(const std::string& bytes) {
    Read read;
    zf::MemorySource source(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    Rows rows(read.rows);
    read.status = zf::ReadDirectory(source, rows, zf::ReadOptions{}, read.found);
    return read;
}

const std::string& CaseDir() {
    // A static local runs its initializer on the first call; later calls reuse the path.
    static const std::string dir = [] {
        const std::string path = testsupport::ScratchDir() + "/cases";
        testsupport::Python("tests/zipformat/cases.py", {path});
        return path;
    }();
    return dir;
}

}  // namespace zftest
