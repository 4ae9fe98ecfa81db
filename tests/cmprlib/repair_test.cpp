// ZIPREPARE: a sound archive stays as it was; a damaged one gets back at least what
// Info-ZIP's zip -FF recovers from it, every entry checked by CRC.
#include "cmprlib.h"
#include "support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>

namespace {

using namespace cmprtest;

// The entries whose data unzip -t finds sound.
std::set<std::string> Names(const fs::path& archive) {
    std::set<std::string> names;
    RunResult r = Sh("unzip -t " + Quote(archive.string()));
    const std::string testing = "    testing: ", ok = "   OK";
    for (const std::string& line : testsupport::Lines(r.out)) {
        if (!line.starts_with(testing) || !line.ends_with(ok)) continue;
        std::string name = line.substr(testing.size(), line.size() - testing.size() - ok.size());
        names.insert(name.substr(0, name.find_last_not_of(' ') + 1));
    }
    return names;
}

class RepairTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir / "src" / "sub");
        std::mt19937 random(11);
        for (int i = 0; i < 6; ++i) {
            std::string text;
            for (int j = 0; j < 400 * (i + 1); ++j) text += "entry " + std::to_string(i) + " line " + std::to_string(j) + "\n";
            std::string noise(3000, '\0');
            for (char& c : noise) c = static_cast<char>(random());
            WriteFile(dir / "src" / ("text" + std::to_string(i) + ".txt"), text);
            WriteFile(dir / "src" / "sub" / ("noise" + std::to_string(i) + ".bin"), noise);
        }
    }
    // An archive of the sample files made by a peer: "zip" seekable, "stream" with data
    // descriptors (zip writing to a pipe), "python" by zipfile.
    fs::path Make(const std::string& kind) {
        fs::path archive = dir / (kind + ".zip");
        std::string src = Quote((dir / "src").string()), out = Quote(archive.string());
        std::string command = kind == "zip" ? "cd " + src + " && zip -qr " + out + " ."
                            : kind == "stream" ? "cd " + src + " && zip -qr - . | cat > " + out
                                               : "cd " + src + " && python3 -c \"import zipfile,os,sys\nz=zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED)\nfor r,d,f in os.walk('.'):\n  for n in sorted(f): z.write(os.path.join(r,n))\nz.close()\" " + out;
        RunResult r = Sh(command);
        EXPECT_EQ(r.status, 0) << r.out;
        return archive;
    }
    TempDir dir;
};

TEST_F(RepairTest, ASoundArchiveStaysByteForByte) {
    for (const char* kind : {"zip", "stream", "python"}) {
        SCOPED_TRACE(kind);
        fs::path archive = Make(kind);
        std::string before = ReadFile(archive);
        NotificationLog log;
        EXPECT_EQ(ZIPREPARE(archive.c_str(), log.Handle()), CMPR_OK);
        EXPECT_EQ(ReadFile(archive), before);
        EXPECT_EQ(log.Of(WM_ZIP_REPAIRING).size(), 0u);
    }
}

// An entry whose deflated data are damaged but whose local header's sizes end them where the
// next record begins is kept unread, without a word: the chain of records bounds it, and
// unzip -t names it by its CRC. Without sizes in its header (a data descriptor) its data are
// inflated and fail: its central record bounds it (kept damaged, and the repair says so), and
// with no directory left it cannot be bounded and is dropped.
TEST_F(RepairTest, RecoversAtLeastWhatZipFFDoes) {
    struct Damage {
        const char* what;
        int lost;  // entries that no longer test sound
    } damages[] = {{"cut at the directory", 0},
                   {"cut inside the last entry", 1},
                   {"a damaged directory record", 0},
                   {"damaged data, cut at the directory", 1},
                   {"damaged data, the end record cut", 1}};
    for (const std::string kind : {"zip", "stream", "python"}) {
        for (const Damage& d : damages) {
            SCOPED_TRACE(kind + ", " + d.what);
            fs::path archive = Make(kind);
            const std::size_t entries = Names(archive).size();
            std::string bytes = ReadFile(archive);
            std::size_t directory = bytes.find(std::string("PK\x01\x02", 4));
            std::size_t lastLocal = bytes.rfind(std::string("PK\x03\x04", 4), directory);
            const std::string what = d.what;
            const bool proven = what.starts_with("damaged data") && kind != "stream";
            const bool kept = what.starts_with("damaged data") && kind == "stream" && what.ends_with("record cut");
            const int said = proven ? 0 : d.lost;  // entries the repair names
            if (what == "cut at the directory") {
                bytes.resize(directory);
            } else if (what == "cut inside the last entry") {
                bytes.resize(lastLocal + (directory - lastLocal) / 2);
            } else if (what == "a damaged directory record") {
                bytes[bytes.find(std::string("PK\x01\x02", 4), directory + 4) + 3] = 'X';
            } else {
                std::size_t text = bytes.find("text3.txt");  // its local header's name
                bytes[text + 200] = static_cast<char>(bytes[text + 200] ^ 0x55);
                bytes.resize(what.ends_with("record cut") ? bytes.rfind(std::string("PK\x05\x06", 4)) + 10 : directory);
            }
            fs::path ours = dir / "ours.zip", theirs = dir / "theirs.zip", fixed = dir / "fixed.zip";
            WriteFile(ours, bytes);
            WriteFile(theirs, bytes);
            fs::remove(fixed);
            Sh("yes | zip -FF " + Quote(theirs.string()) + " --out " + Quote(fixed.string()));
            std::set<std::string> recoveredByZip = fs::exists(fixed) ? Names(fixed) : std::set<std::string>{};
            NotificationLog log;
            EXPECT_EQ(ZIPREPARE(ours.c_str(), log.Handle()),
                      said == 0 ? CMPR_OK : kept ? CMPR_ERR_KEPT_DAMAGED : CMPR_ERR_DROPPED);
            if (kept || proven) {
                const std::string tested = Sh("unzip -t " + Quote(ours.string())).out;
                const std::size_t line = tested.find("testing: text3.txt");
                ASSERT_NE(line, std::string::npos) << tested;
                EXPECT_NE(tested.substr(line, tested.find('\n', line) - line).find("bad CRC"), std::string::npos) << tested;
            } else {
                ExpectPeersPass(ours);
            }
            std::set<std::string> recovered = Names(ours);
            for (const std::string& name : recoveredByZip) EXPECT_TRUE(recovered.count(name)) << name;
            EXPECT_EQ(recovered.size() + static_cast<std::size_t>(d.lost), entries);
            const std::size_t listed = recovered.size() + (kept || proven ? 1 : 0);
            EXPECT_EQ(log.Of(WM_ZIP_REPAIRING).size(), 1u);
            EXPECT_EQ(log.Of(WM_ZIP_WRITING).size(), listed);
            const auto reasons = log.Of(WM_ZIP_REASON), computed = log.Of(WM_ZIP_COMPUTE);
            ASSERT_EQ(reasons.size(), static_cast<std::size_t>(said));
            if (kept) {
                EXPECT_EQ(reasons[0].text.substr(0, 10), "text3.txt\t");
            }
            for (const auto& n : reasons) EXPECT_EQ(n.wParam, kept ? CMPR_ERR_KEPT_DAMAGED : CMPR_ERR_DROPPED);
            ASSERT_EQ(computed.size(), 1u);
            EXPECT_EQ(computed[0].wParam, listed);
            std::string repaired = ReadFile(ours);
            EXPECT_EQ(ZIPREPARE(ours.c_str(), 0), CMPR_OK);  // sound now: left alone
            EXPECT_EQ(ReadFile(ours), repaired);
        }
    }
}

// Repairs a copy of bytes at path on one thread (every entry checked as the scan meets it)
// and another on all threads; both must answer the same and write the same archive.
int RepairOnOneThreadAndOnAll(const fs::path& path, const std::string& bytes) {
    const fs::path single = path.string() + ".single";
    WriteFile(single, bytes);
    WriteFile(path, bytes);
    setenv("ARCWELL_THREADS", "1", 1);
    const int expected = ZIPREPARE(single.c_str(), 0);
    unsetenv("ARCWELL_THREADS");
    const int r = ZIPREPARE(path.c_str(), 0);
    EXPECT_EQ(r, expected);
    EXPECT_TRUE(ReadFile(path) == ReadFile(single));
    return r;
}

// In an archive large enough to be scanned in parts on several threads, an entry damaged in
// the middle is found, and what follows it is recovered as a scan of one thread recovers it:
// kept damaged when its header bounds it, dropped when a data descriptor was to (a stream), or
// cut short inside it.
TEST_F(RepairTest, ADamagedEntryAmongManyIsFoundAsOneThreadFindsIt) {
    fs::create_directories(dir / "many");
    for (int i = 0; i < 400; ++i) WriteFile(dir / "many" / ("n" + std::to_string(i)), Noise(i, 8000));
    struct Case {
        const char* kind;
        bool cutInside;  // the file ends inside the damaged entry
        int expected;
    } cases[] = {{"zip", false, CMPR_ERR_KEPT_DAMAGED}, {"stream", false, CMPR_ERR_DROPPED},
                 {"zip", true, CMPR_ERR_DROPPED}, {"stream", true, CMPR_ERR_DROPPED}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.cutInside ? ", cut inside it" : ", damaged"));
        const fs::path archive = dir / "many.zip";
        fs::remove(archive);
        const std::string src = Quote((dir / "many").string()), out = Quote(archive.string());
        ASSERT_EQ(Sh("cd " + src + (c.kind == std::string("zip") ? " && zip -qr " + out + " ." : " && zip -qr - . | cat > " + out)).status, 0);
        std::string bytes = ReadFile(archive);
        bytes.resize(bytes.find(std::string("PK\x01\x02", 4)));
        const std::size_t name = bytes.find("n200UT");
        ASSERT_NE(name, std::string::npos);
        std::size_t before = 0;  // entries ahead of it
        for (std::size_t at = 0; (at = bytes.find(std::string("PK\x03\x04", 4), at)) < name; ++at) ++before;
        if (c.cutInside) bytes.resize(name + 4000);
        else bytes[name + 3000] = static_cast<char>(bytes[name + 3000] ^ 0x55);
        EXPECT_EQ(RepairOnOneThreadAndOnAll(archive, bytes), c.expected);
        const std::set<std::string> sound = Names(archive);
        EXPECT_EQ(sound.size(), c.cutInside ? before - 1 : 399u);
        EXPECT_FALSE(sound.count("n200"));
    }
}

// A stored entry spanning the parts the scan is cut into, holding local headers of stored
// entries (their CRCs true) whose data run past its end over the next entry: the scan of a
// part that begins inside it follows them, and the whole scan still finds each real entry
// once, as a scan of one thread does.
TEST_F(RepairTest, HeadersInsideAnEntryAcrossPartsAreNotEntries) {
    const fs::path archive = dir / "spanning.zip";
    ASSERT_EQ(Sh("python3 - " + Quote(archive.string()) + " <<'EOF'\n"
                 "import io, struct, sys, zipfile, zlib\n"
                 "size = 3 << 20\n"
                 "def build(x):\n"
                 "    out = io.BytesIO()\n"
                 "    with zipfile.ZipFile(out, 'w') as z:\n"
                 "        for name, data in (('x.bin', x), ('y.txt', b'y' * 5000), ('z.txt', b'z' * 5000)):\n"
                 "            z.writestr(zipfile.ZipInfo(name, (2020, 1, 1, 0, 0, 0)), data)\n"
                 "    return out.getvalue()\n"
                 "after = build(bytes(size))[30 + 5 + size:][:100]  # y.txt's header, some of its data\n"
                 "x = bytearray(size)\n"
                 "for at in reversed(range(128 << 10, size - 4096, 256 << 10)):  # each over those after it\n"
                 "    data = bytes(x[at + 31:]) + after\n"
                 "    x[at:at + 31] = struct.pack('<IHHHHHIIIHH', 0x04034b50, 10, 0, 0, 0, 0, zlib.crc32(data), len(data), len(data), 1, 0) + b'f'\n"
                 "open(sys.argv[1], 'wb').write(build(bytes(x)))\n"
                 "EOF").status, 0);
    std::string bytes = ReadFile(archive);
    bytes.resize(bytes.find(std::string("PK\x01\x02", 4)));
    EXPECT_EQ(RepairOnOneThreadAndOnAll(archive, bytes), CMPR_OK);
    ExpectPeersPass(archive);
    EXPECT_EQ(Names(archive), (std::set<std::string>{"x.bin", "y.txt", "z.txt"}));
}

// Stored data ending in data descriptors, holding records' signatures of their own (an
// archive stored in the archive, bytes that read as a descriptor at the wrong distance): each
// entry is still bounded by its own descriptor.
TEST_F(RepairTest, StoredDataHoldingSignaturesAreBoundedByTheirOwnDescriptor) {
    const fs::path archive = dir / "signatures.zip";
    ASSERT_EQ(Sh("python3 -c \"import io, sys, zipfile\ninner = io.BytesIO()\n"
                 "with zipfile.ZipFile(inner, 'w') as z: z.writestr('x.txt', 'inner ' * 100)\n"
                 "with zipfile.ZipFile(sys.stdout.buffer, 'w') as z:\n"
                 "  z.writestr('inner.zip', inner.getvalue())\n"
                 "  z.writestr('fake.bin', b'abc' + b'PK\\x07\\x08' + bytes(12) + b'tail' * 50)\n"
                 "  z.writestr('text.txt', 'text ' * 500, compress_type=zipfile.ZIP_DEFLATED)\" | cat > " +
                 Quote(archive.string())).status, 0);
    std::string bytes = ReadFile(archive);
    const std::size_t end = bytes.size() - 22;  // the directory's offset, in its end record
    std::size_t directory = 0;
    for (int i = 3; i >= 0; --i) directory = directory << 8 | static_cast<unsigned char>(bytes[end + 16 + i]);
    bytes.resize(directory);
    EXPECT_EQ(RepairOnOneThreadAndOnAll(archive, bytes), CMPR_OK);
    ExpectPeersPass(archive);
    EXPECT_EQ(Names(archive), (std::set<std::string>{"inner.zip", "fake.bin", "text.txt"}));
}

// Deflated data whose header's sizes do not end them where the next record begins are
// inflated, and fail: sizes short of the data keep the entry damaged, bounded as they say;
// sizes that reach into the next entry drop it, and the next entry is found.
TEST_F(RepairTest, DeflatedDataTheChainDoesNotBoundAreChecked) {
    const fs::path archive = dir / "deflated.zip";
    ASSERT_EQ(Sh("python3 -c \"import sys, zipfile\nwith zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                 "  for n in 'abc': z.writestr(n + '.txt', ' '.join(n * k for k in range(300)))\" " +
                 Quote(archive.string())).status, 0);
    const std::string sound = ReadFile(archive);
    const std::size_t header = sound.find("b.txt") - 30;  // zipfile writes no local extra field
    struct Case {
        int change;  // to b.txt's compressed size in its local header
        int expected;
    } cases[] = {{-3, CMPR_ERR_KEPT_DAMAGED}, {3, CMPR_ERR_DROPPED}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        std::string bytes = sound.substr(0, sound.find(std::string("PK\x01\x02", 4)));
        std::uint32_t size = 0;
        for (int i = 3; i >= 0; --i) size = size << 8 | static_cast<unsigned char>(bytes[header + 18 + i]);
        size += c.change;
        for (int i = 0; i < 4; ++i) bytes[header + 18 + i] = static_cast<char>(size >> (8 * i));
        EXPECT_EQ(RepairOnOneThreadAndOnAll(archive, bytes), c.expected);
        EXPECT_EQ(Names(archive), (std::set<std::string>{"a.txt", "c.txt"}));
        NotificationLog log;
        WriteFile(archive, bytes);
        ZIPREPARE(archive.c_str(), log.Handle());
        ASSERT_EQ(log.Of(WM_ZIP_REASON).size(), 1u);
        EXPECT_EQ(log.Of(WM_ZIP_REASON)[0].text.substr(0, 6), "b.txt\t");
        EXPECT_EQ(log.Of(WM_ZIP_REASON)[0].wParam, c.expected);
    }
}

// Sizes that would take in the next entry do not bound a damaged entry: it is dropped, and the
// entry its supposed data hid is kept.
TEST_F(RepairTest, DamagedDataOverAnotherEntryAreDropped) {
    fs::path archive = dir / "stored.zip";
    Sh("python3 -c \"import sys, zipfile\nwith zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
       "  for n in 'abc': z.writestr(n + '.txt', n.encode() * 100)\" " + Quote(archive.string()));
    std::string bytes = ReadFile(archive);
    bytes.resize(bytes.find(std::string("PK\x01\x02", 4)));
    for (std::size_t field : {18u, 22u}) bytes[field] = static_cast<char>(150);  // a.txt's sizes: 150 bytes
    WriteFile(archive, bytes);
    NotificationLog log;
    EXPECT_EQ(ZIPREPARE(archive.c_str(), log.Handle()), CMPR_ERR_DROPPED);
    ExpectPeersPass(archive);
    EXPECT_EQ(Names(archive), (std::set<std::string>{"b.txt", "c.txt"}));
    ASSERT_EQ(log.Of(WM_ZIP_REASON).size(), 1u);
    EXPECT_EQ(log.Of(WM_ZIP_REASON)[0].text.substr(0, 6), "a.txt\t");
}

// Another process cutting the archive short mid-repair makes it a read error, with nothing
// written, where touching the mapped archive past its new end would kill the process.
TEST_F(RepairTest, AnArchiveCutShortMeanwhileIsAReadError) {
    fs::path archive = Make("zip");
    std::string bytes = ReadFile(archive);
    bytes.resize(bytes.find(std::string("PK\x01\x02", 4)));  // no directory: rebuilt
    ASSERT_GT(bytes.size(), 4u * 4096);
    WriteFile(archive, bytes);
    NotificationLog log;
    log.answer = [&](UINT message, WPARAM) -> LRESULT {
        if (message == WM_ZIP_WRITING && log.Of(WM_ZIP_WRITING).size() == 1) fs::resize_file(archive, 1000);
        return 0;
    };
    EXPECT_EQ(ZIPREPARE(archive.c_str(), log.Handle()), CMPR_ERR_READ);
    EXPECT_EQ(fs::file_size(archive), 1000u);
    EXPECT_EQ(log.Of(WM_ZIP_COMPUTE).size(), 0u);
}

TEST_F(RepairTest, WhatHoldsNoEntryIsLeftAlone) {
    WriteFile(dir / "text.zip", std::string(5000, 't'));
    EXPECT_EQ(ZIPREPARE((dir / "text.zip").c_str(), 0), CMPR_ERR_NOTHING_FOUND);
    EXPECT_EQ(ReadFile(dir / "text.zip"), std::string(5000, 't'));
    EXPECT_EQ(ZIPREPARE((dir / "none.zip").c_str(), 0), CMPR_ERR_OPEN);
    EXPECT_EQ(ZIPREPARE(nullptr, 0), CMPR_ERR_ARGUMENT);
}

}  // namespace
