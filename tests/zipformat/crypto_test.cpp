// WinZip AES and ZipCrypto against archives that 7z and Info-ZIP zip encrypt, and the core's
// own encryption read back by them.
#include "zipformat/support.h"

#include "support/files.h"
#include "support/run.h"
#include "support/scratch.h"

#include "arcwell/zipformat/Aes.h"
#include "arcwell/zipformat/ExtraField.h"
#include "arcwell/zipformat/ZipCrypto.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

namespace zf = arcwell::zipformat;

namespace {

// With its newline this is 75 bytes, four whole 16-byte AES blocks and 11 bytes more, so the last
// block is a partial one.
const std::string kPlain = "the plain text of an encrypted entry, long enough to span a few AES blocks\n";

// The one entry of an archive: its record and its stored (encrypted) bytes.
struct Stored {
    zf::CentralRecord record;
    std::string extra;
    std::string local_extra;
    std::string data;
};

// Goes from the central record to the local header at its local_offset, and from there to the data
// behind that header. Unless the archive lists exactly one entry, the test is marked failed and an
// empty Stored comes back.
Stored OnlyEntry(const std::string& archive) {
    const zftest::Read read = zftest::ReadBytes(archive);
    EXPECT_EQ(read.status.code, zf::Code::kOk) << read.status.reason;
    EXPECT_EQ(read.rows.size(), 1u);
    // EXPECT lets the function run on, and ASSERT cannot be used where a value is returned, so
    // this check keeps rows[0] from being read when there is no such row.
    if (read.rows.size() != 1) return {};
    Stored s{read.rows[0].record, read.rows[0].extra, {}, {}};
    const auto* at = reinterpret_cast<const std::uint8_t*>(archive.data()) + s.record.local_offset;
    zf::LocalRecord local;
    EXPECT_FALSE(zf::ParseLocalHeader(at, archive.size() - s.record.local_offset, local).Failed());
    s.local_extra = std::string(local.extra);
    // The start comes from the local header, whose extra field may differ in length from the
    // central one. The length comes from the central record, which holds the final size even when
    // a tool writes the local header before it knows it.
    s.data = archive.substr(s.record.local_offset + local.HeaderSize(), s.record.compressed_size);
    return s;
}

std::uint32_t Crc(const std::string& text) {
    return static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(text.data()), text.size()));
}

// The tool runs inside dir and must name its output made.zip. Since "7z a" adds to an archive that
// already exists, each call needs a folder without one.
std::string Made(const testsupport::TempDir& dir, const std::vector<std::string>& tool) {
    testsupport::WriteFile(dir / "plain.txt", kPlain);
    testsupport::RunOptions in_dir;
    in_dir.folder = dir.path();
    testsupport::Output(tool, in_dir);
    return testsupport::ReadFile(dir / "made.zip");
}

// The plain bytes of AES data (salt, verifier, data, code) under password; "" when the
// verifier or the code refuses it.
std::string AesOpen(const std::string& stored, std::uint8_t strength, const std::string& password) {
    const std::size_t salt = zf::AesSaltSize(strength);
    const auto* p = reinterpret_cast<const std::uint8_t*>(stored.data());
    zf::AesKeys keys;
    if (!zf::DeriveAesKeys(password, p, strength, keys)) return "";
    // The verifier is a short value derived along with the keys, so a few wrong passwords can
    // still match it. Those are left for the code at the end to refuse.
    if (std::memcmp(keys.verifier, p + salt, zf::kAesVerifierSize) != 0) return "";
    // What remains between the verifier and the code is the data. At strength 3 that is 103 - 16 -
    // 2 - 10 = 75 bytes. The subtraction is unsigned, so stored must hold at least the other three
    // parts.
    const std::size_t size = stored.size() - salt - zf::kAesVerifierSize - zf::kAesCodeSize;
    std::string plain(size, '\0');
    zf::AesStream stream;
    EXPECT_TRUE(stream.Start(keys));
    // Pieces of odd sizes: the key stream runs on across calls.
    const std::uint8_t* in = p + salt + zf::kAesVerifierSize;
    for (std::size_t at = 0; at < size;) {
        // 75 bytes make ten pieces of 7 and one of 5. The third covers bytes 14 to 20 and so
        // crosses the block boundary at 16.
        const std::size_t n = std::min<std::size_t>(7, size - at);
        EXPECT_TRUE(stream.Decrypt(in + at, reinterpret_cast<std::uint8_t*>(plain.data()) + at, n));
        at += n;
    }
    std::uint8_t code[zf::kAesCodeSize];
    // The code covers the whole of the encrypted data, so it is complete only after the last
    // Decrypt, and the plain text is held back until it matches.
    EXPECT_TRUE(stream.Finish(code));
    if (std::memcmp(code, in + size, zf::kAesCodeSize) != 0) return "";
    return plain;
}

// -mx0 stores the file uncompressed, so the decrypted bytes can be compared with kPlain directly.
// The record's own method only marks the entry as AES, and the real one stands in the extra field.
TEST(Aes, ReadsWhat7zEncrypts) {
    for (const auto& [strength, name] : {std::pair<std::uint8_t, const char*>{1, "AES128"}, {2, "AES192"}, {3, "AES256"}}) {
        const testsupport::TempDir dir;
        const Stored s = OnlyEntry(Made(dir, {"7z", "a", "-tzip", "-mx0", std::string("-mem=") + name, "-psecret",
                                              "made.zip", "plain.txt"}));
        const std::optional<zf::AesField> field = zf::FindAesField(s.extra);
        ASSERT_TRUE(field) << name;
        EXPECT_EQ(s.record.method, zf::kAesMethod);
        EXPECT_EQ(field->strength, strength);
        EXPECT_EQ(field->method, zf::kStored);
        EXPECT_EQ(AesOpen(s.data, strength, "secret"), kPlain) << name;
        EXPECT_EQ(AesOpen(s.data, strength, "Secret"), "") << name;
        std::string tampered = s.data;
        // The middle byte lies in the encrypted data at each strength, for example byte 51 of 103
        // at strength 3, where the data runs from 18 to 92. The salt and verifier stay intact, so
        // the password is still accepted.
        tampered[tampered.size() / 2] ^= 1;
        EXPECT_EQ(AesOpen(tampered, strength, "secret"), "") << name;  // the code catches it
    }
}

// Data the core encrypts, in an archive of the core's records, tested by 7z.
TEST(Aes, WhatTheCoreEncrypts7zReads) {
    // Strength 3 takes a salt of 16 bytes, and a fixed one gives the same archive on each run.
    const std::uint8_t salt[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    zf::AesKeys keys;
    ASSERT_TRUE(zf::DeriveAesKeys("secret", salt, 3, keys));
    std::string cipher = kPlain;
    zf::AesStream stream;
    ASSERT_TRUE(stream.Start(keys));
    auto* c = reinterpret_cast<std::uint8_t*>(cipher.data());
    // Encrypts in place, in calls of 5 and 70 bytes. The first stops inside a block, so the second
    // must go on from the middle of the key stream.
    ASSERT_TRUE(stream.Encrypt(c, c, 5));
    ASSERT_TRUE(stream.Encrypt(c + 5, c + 5, cipher.size() - 5));
    std::uint8_t code[zf::kAesCodeSize];
    ASSERT_TRUE(stream.Finish(code));
    // The same order that AesOpen takes apart: salt, verifier, data, code.
    const std::string stored = std::string(reinterpret_cast<const char*>(salt), 16) +
                               std::string(reinterpret_cast<const char*>(keys.verifier), 2) + cipher +
                               std::string(reinterpret_cast<const char*>(code), sizeof code);

    zf::Bytes aes;
    zf::Writer aes_out(aes);
    // The strength must be the one the keys were derived with, or 7z would derive others. The same
    // field goes into both the local and the central record.
    zf::PutAesField(aes_out, zf::AesField{2, 3, zf::kStored});
    const std::string_view extra(reinterpret_cast<const char*>(aes.data()), aes.size());
    zf::Bytes bytes;
    zf::Writer out(bytes);
    zf::LocalRecord local;
    local.flags = zf::kFlagEncrypted;
    local.method = zf::kAesMethod;
    local.needed = 51;
    local.size = kPlain.size();
    // Counts the salt, verifier and code too, so it is 103 where size is 75.
    local.compressed_size = stored.size();
    local.name = "plain.txt";
    zf::PutLocalHeader(out, local, false, extra);
    out.Text(stored);
    zf::CentralRecord central;
    central.flags = zf::kFlagEncrypted;
    central.method = zf::kAesMethod;
    central.needed = 51;
    central.size = kPlain.size();
    central.compressed_size = stored.size();
    central.name = "plain.txt";
    // Taken after the entry's data and before the central record, since this is the offset at
    // which the end record says the directory starts.
    const std::uint64_t directory = out.Size();
    zf::PutCentralRecord(out, central, {}, extra);
    zf::PutEndRecords(out, 1, directory, out.Size() - directory, "");
    const testsupport::TempDir dir;
    testsupport::WriteFile(dir / "core.zip", std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(testsupport::Output({"7z", "e", "-so", "-psecret", (dir / "core.zip").string()}), kPlain);
    // A wrong password has to fail, which shows that 7z really checks the entry against the
    // password.
    EXPECT_NE(testsupport::Run({"7z", "t", "-pwrong", (dir / "core.zip").string()}).status, 0);
}

// ZipCrypto: what zip -P encrypts (stored, so the plain bytes are the entry's), and what the
// core encrypts, read back by unzip.
TEST(ZipCrypto, ReadsWhatZipEncryptsAndUnzipReadsTheCores) {
    const testsupport::TempDir dir;
    const Stored s = OnlyEntry(Made(dir, {"zip", "-q", "-0", "-P", "secret", "made.zip", "plain.txt"}));
    ASSERT_TRUE(s.record.IsEncrypted());
    // The encryption header comes before the data and counts as part of it: 12 + 75 = 87 bytes.
    ASSERT_EQ(s.data.size(), zf::kZipCryptoHeaderSize + kPlain.size());
    const auto* p = reinterpret_cast<const std::uint8_t*>(s.data.data());
    zf::ZipCrypto right("secret");
    // Checking the header also runs the keys over its bytes, so it has to come before Decrypt on
    // the same object. The byte it compares comes from the CRC or, depending on the flags, from
    // the time.
    ASSERT_TRUE(right.CheckHeader(p, s.record.flags, s.record.crc, s.record.dos_time));
    std::string plain(kPlain.size(), '\0');
    right.Decrypt(p + zf::kZipCryptoHeaderSize, reinterpret_cast<std::uint8_t*>(plain.data()), plain.size());
    EXPECT_EQ(plain, kPlain);
    // One wrong password in 256 passes the header's check; eight in a row do not.
    int passed = 0;
    // Each password gets a fresh object, because the keys change with every byte they process.
    for (const char* wrong : {"a", "b", "c", "d", "e", "f", "g", "h"}) passed += zf::ZipCrypto(wrong).CheckHeader(
        p, s.record.flags, s.record.crc, s.record.dos_time);
    EXPECT_LT(passed, 8);

    // Eleven bytes of the header are free, and the twelfth is the check byte made from the CRC.
    const std::uint8_t random[11] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 42};
    const std::uint32_t crc = Crc(kPlain);
    std::string stored(zf::kZipCryptoHeaderSize + kPlain.size(), '\0');
    auto* out_bytes = reinterpret_cast<std::uint8_t*>(stored.data());
    zf::ZipCrypto writer("secret");
    // The CRC of the plain text must be known by now, and the header must be made before Encrypt,
    // because the keys carry on from it into the data.
    writer.MakeHeader(random, crc, out_bytes);
    writer.Encrypt(reinterpret_cast<const std::uint8_t*>(kPlain.data()), out_bytes + zf::kZipCryptoHeaderSize,
                   kPlain.size());
    zf::Bytes bytes;
    zf::Writer out(bytes);
    zf::LocalRecord local;
    local.flags = zf::kFlagEncrypted;
    local.crc = crc;
    local.size = kPlain.size();
    local.compressed_size = stored.size();
    local.name = "core.txt";
    zf::PutLocalHeader(out, local, false, {});
    out.Text(stored);
    zf::CentralRecord central;
    central.flags = zf::kFlagEncrypted;
    central.crc = crc;
    central.size = kPlain.size();
    central.compressed_size = stored.size();
    central.name = "core.txt";
    const std::uint64_t directory = out.Size();
    zf::PutCentralRecord(out, central, {}, {});
    zf::PutEndRecords(out, 1, directory, out.Size() - directory, "");
    testsupport::WriteFile(dir / "core.zip", std::string(bytes.begin(), bytes.end()));
    // With -p unzip writes just the entry's content to its output, so it can be compared with
    // kPlain as it is.
    EXPECT_EQ(testsupport::Output({"unzip", "-p", "-P", "secret", (dir / "core.zip").string()}), kPlain);
}

}  // namespace
