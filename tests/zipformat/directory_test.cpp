// The directory parser, bytes in and verdict out: the archives of cases.py, each with the
// verdict, entries and reason (or warning) the core must give.
#include "zipformat/support.h"

#include "support/files.h"
#include "support/run.h"
#include "support/scratch.h"

#include "arcwell/zipformat/ExtraField.h"
#include "arcwell/zipformat/Records.h"

#include <gtest/gtest.h>

namespace zf = arcwell::zipformat;
using zftest::ReadBytes;

namespace {

struct Case {
    const char* name;
    zf::Code code;
    std::size_t entries;
    const char* says;  // in the reason, or for a sound archive in one of the warnings ("" for none)
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

class Verdict : public testing::TestWithParam<Case> {};

TEST_P(Verdict, OfEachCase) {
    const Case& c = GetParam();
    const zftest::Read read = ReadBytes(testsupport::ReadFile(zftest::CaseDir() + "/" + c.name + ".zip"));
    EXPECT_EQ(read.status.code, c.code) << read.status.reason;
    EXPECT_EQ(read.rows.size(), c.entries);
    const std::string said = read.status.Failed() ? read.status.reason : Joined(read.found.warnings);
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    if (!read.status.Failed() && *c.says == 0) {
        EXPECT_EQ(said, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Verdict,
    testing::Values(
        Case{"plain", zf::Code::kOk, 2, ""},
        Case{"extra_overrun", zf::Code::kOk, 2, ""},
        Case{"extra_overrun_zip64", zf::Code::kOk, 2, ""},
        Case{"size_unset", zf::Code::kOk, 2, ""},
        Case{"zip64_size", zf::Code::kOk, 2, ""},
        Case{"zip64_end", zf::Code::kOk, 2, ""},
        Case{"empty", zf::Code::kOk, 0, ""},
        Case{"stub", zf::Code::kOk, 2, "bytes of other data stand before the archive"},
        Case{"end_in_comment", zf::Code::kOk, 1, "inside the archive comment was passed over"},
        Case{"zip64_short", zf::Code::kDamaged, 0, "entry 1's zip64 extra field is too short"},
        Case{"comment_cut", zf::Code::kDamaged, 0, "the end record's comment runs past the end of the file"},
        Case{"name_past", zf::Code::kDamaged, 0, "entry 2's name runs past the central directory"},
        Case{"count_more", zf::Code::kDamaged, 0, "the end record counts 3 entries, more than a central directory of"},
        Case{"no_end", zf::Code::kDamaged, 0, "the end of central directory record is missing"},
        Case{"not_zip", zf::Code::kNotZip, 0, ""}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The values the cases hinge on: an overrunning tail leaves the blocks before it (and no zip64
// value from inside it), a 0xFFFFFFFF size stands as itself, a zip64 block replaces it.
TEST(Records, ValuesOfTheEdgeCases) {
    const auto first = [](const char* name) {
        return ReadBytes(testsupport::ReadFile(zftest::CaseDir() + "/" + name + ".zip")).rows.at(0);
    };
    const zftest::Row overrun = first("extra_overrun");
    EXPECT_EQ(zf::ExtendedModificationTime(overrun.extra), 1623760210);
    EXPECT_FALSE(zf::FindExtra(overrun.extra, 0xCAFE));
    EXPECT_FALSE(zf::BlocksFill(overrun.extra));
    EXPECT_EQ(first("extra_overrun_zip64").record.size, 6u);
    EXPECT_EQ(first("size_unset").record.size, 0xFFFFFFFFu);
    EXPECT_EQ(first("zip64_size").record.size, 6u);
    const zftest::Read stub = ReadBytes(testsupport::ReadFile(zftest::CaseDir() + "/stub.zip"));
    EXPECT_EQ(stub.rows.at(0).record.local_offset, stub.found.placement.shift);
    EXPECT_TRUE(ReadBytes(testsupport::ReadFile(zftest::CaseDir() + "/zip64_end.zip")).found.location.zip64);
}

// Every prefix of an archive cut short is refused or read within its bounds, never past them.
TEST(Records, TruncatedArchivesNeverReadPastTheirEnd) {
    const std::string whole = testsupport::ReadFile(zftest::CaseDir() + "/zip64_end.zip");
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const zftest::Read read = ReadBytes(whole.substr(0, size));
        EXPECT_TRUE(read.status.Failed()) << size;
        EXPECT_TRUE(read.rows.empty()) << size;
    }
}

// What the writers make is read by the peers: an archive of the core's records alone, one
// entry with every value in zip64 fields, tested by unzip and Python's zipfile and read back.
TEST(Writers, ArchiveOfTheCoreReadByPeers) {
    const std::string data = "written by the core\n";
    const std::uint32_t crc = 0xc74e9fd2;  // crc32 of data
    zf::Bytes bytes;
    zf::Writer out(bytes);
    zf::LocalRecord local;
    local.crc = crc;
    local.size = local.compressed_size = data.size();
    local.name = "wide.txt";
    local.needed = 10;
    zf::PutLocalHeader(out, local, true, {});
    out.Text(data);
    zf::CentralRecord central;
    central.crc = crc;
    central.size = central.compressed_size = data.size();
    central.name = "wide.txt";
    central.external_attributes = 0100644u << 16;
    const std::uint64_t directory = out.Size();
    zf::Bytes stamp;
    zf::Writer stamp_out(stamp);
    ASSERT_TRUE(zf::PutExtendedTimestamp(stamp_out, 1623760210, std::nullopt));
    zf::PutCentralRecord(out, central, zf::WideOf(0, 0, 0, true),
                         std::string_view(reinterpret_cast<const char*>(stamp.data()), stamp.size()));
    zf::PutEndRecords(out, 1, directory, out.Size() - directory, "the comment", true);
    const testsupport::TempDir dir;
    testsupport::WriteFile(dir / "core.zip", std::string(bytes.begin(), bytes.end()));

    EXPECT_NE(testsupport::Output({"unzip", "-t", (dir / "core.zip").string()}).find("No errors"), std::string::npos);
    EXPECT_EQ(testsupport::Output({"python3", "-c",
                                   "import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
                                   "print(z.testzip(), z.read('wide.txt').decode(), end='')",
                                   (dir / "core.zip").string()}),
              "None " + data);
    const zftest::Read read = ReadBytes(std::string(bytes.begin(), bytes.end()));
    ASSERT_EQ(read.status.code, zf::Code::kOk) << read.status.reason;
    EXPECT_TRUE(read.found.location.zip64);
    ASSERT_EQ(read.rows.size(), 1u);
    EXPECT_EQ(read.rows[0].name, "wide.txt");
    EXPECT_EQ(read.rows[0].record.size, data.size());
    EXPECT_EQ(read.rows[0].record.local_offset, 0u);
    EXPECT_EQ(zf::ExtendedModificationTime(read.rows[0].extra), 1623760210);
}

// A data descriptor is read with and without its signature, in 4- or 8-byte sizes.
TEST(Records, DataDescriptorReadings) {
    struct Row {
        std::vector<std::uint8_t> bytes;
        zf::DescriptorVerdict verdict;
    };
    const auto le = [](std::vector<std::uint8_t> b, std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return b;
    };
    const std::vector<std::uint8_t> sig = le({}, zf::kDescriptorSignature, 4);
    const auto crc = [&](std::vector<std::uint8_t> b, std::uint32_t c) { return le(std::move(b), c, 4); };
    const std::vector<Row> rows = {
        {le(le(crc(sig, 7), 10, 4), 20, 4), zf::DescriptorVerdict::kMatches},
        {le(le(crc({}, 7), 10, 4), 20, 4), zf::DescriptorVerdict::kMatches},
        {le(le(crc(sig, 7), 10, 8), 20, 8), zf::DescriptorVerdict::kMatches},
        {le(le(crc(sig, 8), 10, 4), 20, 4), zf::DescriptorVerdict::kCrcDiffers},
        {le(le(crc(sig, 7), 11, 4), 20, 4), zf::DescriptorVerdict::kSizesDiffer},
        {le(le(le({}, zf::kLocalSignature, 4), 0, 4), 0, 4), zf::DescriptorVerdict::kLeftOut},
        {crc(sig, 7), zf::DescriptorVerdict::kShort},
    };
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(zf::CheckDescriptor(rows[i].bytes.data(), rows[i].bytes.size(), 7, 10, 20), rows[i].verdict) << i;
}

}  // namespace
