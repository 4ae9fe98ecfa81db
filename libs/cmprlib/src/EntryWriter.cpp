// Writing one new entry into the archive.
#include "EntryWriter.h"

#include "Aes.h"
#include "Notify.h"
#include "Options.h"
#include "Records.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace cmpr {

namespace {

constexpr std::size_t kWholeLimit = 4u << 20;  // files up to this are compressed in memory
constexpr std::size_t kChunk = 1u << 20;
constexpr std::uint64_t kProgressFloor = 16u << 20;  // larger files report as they go
constexpr std::uint64_t kProgressSteps = 24;

std::uint32_t KiloBytes(std::uint64_t bytes) {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>((bytes + 1023) / 1024, 0x7FFFFFFF));
}

int PercentSaved(std::uint64_t size, std::uint64_t stored) {
    if (size == 0 || stored >= size) return 0;
    return static_cast<int>((size - stored) * 100 / size);  // rounded down, as zip reports it
}

EntryFields FieldsFor(const Source& source) {
    EntryFields f;
    f.name = source.name;
    f.mode = source.st.st_mode;
    f.mtime = source.st.st_mtime;
    f.atime = source.st.st_atime;
    f.uid = source.st.st_uid;
    f.gid = source.st.st_gid;
    f.zip64Local = ForcedZip64();
    return f;
}

// Reads up to length bytes, as many as the file holds; -1 on a read error.
ssize_t ReadFull(int fd, std::uint8_t* buffer, std::size_t length) {
    std::size_t done = 0;
    while (done < length) {
        ssize_t n = read(fd, buffer + done, length - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

class FileCloser {
public:
    explicit FileCloser(int fd) : fd_(fd) {}
    ~FileCloser() {
        if (fd_ >= 0) close(fd_);
    }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;

private:
    int fd_;
};

}  // namespace

int WriteFailure(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT: return CMPR_ERR_NO_SPACE;
    case EFBIG: return CMPR_ERR_TOO_LARGE;
    case ENOMEM: return CMPR_ERR_MEMORY;
    default: return CMPR_ERR_WRITE;
    }
}

struct EntryWriter::State {
    int level = 0;
    std::string password;
    HWND window = 0;
    libdeflate_compressor* compressor = nullptr;
    Bytes input;
    Bytes output;

    int Written(Output& out) const { return out.Error() != 0 ? WriteFailure(out.Error()) : CMPR_OK; }

    // Writes an entry whose data are all in input[0, length).
    int WriteWhole(Output& out, EntryFields& f, std::size_t length, bool tryDeflate, bool encrypt);

    // Streams the file's data; answers CMPR_OK, a failure, or kRetry with f changed.
    int Stream(Output& out, EntryFields& f, int fd, std::uint64_t expected);
    int StreamPass(Output& out, EntryFields& f, int fd, std::uint64_t expected, bool pack);

    int WriteFile(Output& out, EntryFields& f, const Source& source);
};

EntryWriter::EntryWriter(int level, std::string password, HWND window)
    : state_(std::make_unique<State>()) {
    state_->level = level;
    state_->password = std::move(password);
    state_->window = window;
}

EntryWriter::~EntryWriter() {
    if (state_->compressor) libdeflate_free_compressor(state_->compressor);
    std::fill(state_->password.begin(), state_->password.end(), '\0');
}

int EntryWriter::State::WriteWhole(Output& out, EntryFields& f, std::size_t length, bool tryDeflate, bool encrypt) {
    f.size = length;
    f.crc = static_cast<std::uint32_t>(libdeflate_crc32(0, input.data(), length));
    const std::uint8_t* payload = input.data();
    std::size_t payloadLength = length;
    f.method = kStored;
    if (tryDeflate && level > 0 && length > 0) {
        if (compressor == nullptr) compressor = libdeflate_alloc_compressor(level);
        if (compressor == nullptr) return CMPR_ERR_MEMORY;
        output.resize(length);
        std::size_t packed = libdeflate_deflate_compress(compressor, input.data(), length, output.data(), length - 1);
        if (packed > 0) {
            f.method = kDeflated;
            f.level = level;
            payload = output.data();
            payloadLength = packed;
        }
    }
    f.compressedSize = payloadLength;
    if (!encrypt || password.empty()) {
        out.Write(LocalHeader(f));
        out.Write(payload, payloadLength);
        return Written(out);
    }
    AesEncryptor aes;
    if (!aes.Start(password)) return CMPR_ERR_CRYPTO;
    Bytes data(payload, payload + payloadLength);
    std::uint8_t code[kAesCodeSize];
    if (!aes.Encrypt(data.data(), data.size()) || !aes.Finish(code)) return CMPR_ERR_CRYPTO;
    f.encrypted = true;
    f.compressedSize = payloadLength + kAesOverhead;
    out.Write(LocalHeader(f));
    out.Write(aes.Header(), kAesHeaderSize);
    out.Write(data);
    out.Write(code, sizeof code);
    return Written(out);
}

constexpr int kRetryStored = -1000;  // deflate made the data larger
constexpr int kRetryZip64 = -1001;   // the file grew past what the header can say

int EntryWriter::State::StreamPass(Output& out, EntryFields& f, int fd, std::uint64_t expected, bool pack) {
    if (lseek(fd, 0, SEEK_SET) != 0) return CMPR_ERR_FILE_READ;
    f.method = pack ? kDeflated : kStored;
    f.level = level;
    f.encrypted = !password.empty();
    out.Write(LocalHeader(f));
    std::uint64_t dataStart = out.Position();
    AesEncryptor aes;
    if (f.encrypted) {
        if (!aes.Start(password)) return CMPR_ERR_CRYPTO;
        out.Write(aes.Header(), kAesHeaderSize);
    }
    z_stream z{};
    if (pack && deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return CMPR_ERR_MEMORY;
    struct ZEnd {
        z_stream* z;
        bool on;
        ~ZEnd() {
            if (on) deflateEnd(z);
        }
    } zEnd{&z, pack};
    input.resize(kChunk);
    output.resize(kChunk);
    std::uint64_t total = 0, nextReport = expected / kProgressSteps;
    std::uint32_t crc = 0;
    bool crypted = true;
    auto emit = [&](std::uint8_t* data, std::size_t length) {
        if (f.encrypted) crypted = crypted && aes.Encrypt(data, length);
        out.Write(data, length);
    };
    for (bool end = false; !end;) {
        ssize_t n = ReadFull(fd, input.data(), kChunk);
        if (n < 0) return CMPR_ERR_FILE_READ;
        end = static_cast<std::size_t>(n) < kChunk;
        crc = static_cast<std::uint32_t>(libdeflate_crc32(crc, input.data(), static_cast<std::size_t>(n)));
        total += static_cast<std::uint64_t>(n);
        if (!pack) {
            emit(input.data(), static_cast<std::size_t>(n));
        } else {
            z.next_in = input.data();
            z.avail_in = static_cast<uInt>(n);
            int flush = end ? Z_FINISH : Z_NO_FLUSH;
            int zr;
            do {
                z.next_out = output.data();
                z.avail_out = static_cast<uInt>(output.size());
                zr = deflate(&z, flush);
                if (zr == Z_STREAM_ERROR) return CMPR_ERR_MEMORY;
                emit(output.data(), output.size() - z.avail_out);
            } while (z.avail_out == 0 || (end && zr != Z_STREAM_END));
        }
        if (out.Error() != 0) return Written(out);
        if (!crypted) return CMPR_ERR_CRYPTO;
        if (expected >= kProgressFloor && total >= nextReport && !end) {
            nextReport += expected / kProgressSteps;
            if (!Notify(window, WM_ZIP_ZIPPING, KiloBytes(total), f.name.c_str())) return CMPR_ERR_CANCELLED;
        }
    }
    std::uint64_t dataLength = out.Position() - dataStart - (f.encrypted ? kAesHeaderSize : 0);
    if (pack && dataLength >= total && total > 0) return kRetryStored;
    if (!f.zip64Local && (total >= kMax32 || dataLength + kAesOverhead >= kMax32)) {
        f.zip64Local = true;
        return kRetryZip64;
    }
    if (f.encrypted) {
        std::uint8_t code[kAesCodeSize];
        if (!aes.Finish(code)) return CMPR_ERR_CRYPTO;
        out.Write(code, sizeof code);
    }
    f.crc = crc;
    f.size = total;
    f.compressedSize = out.Position() - dataStart;
    if (!pack) f.level = 0;
    Bytes header = LocalHeader(f);
    out.WriteAt(f.offset, header.data(), header.size());
    return Written(out);
}

int EntryWriter::State::Stream(Output& out, EntryFields& f, int fd, std::uint64_t expected) {
    if (expected >= kMax32) f.zip64Local = true;
    bool pack = level > 0;
    for (int attempt = 0; attempt < 4; ++attempt) {
        int r = StreamPass(out, f, fd, expected, pack);
        if (r == kRetryStored) pack = false;
        else if (r != kRetryZip64) return r;
        if (!out.Rewind(f.offset)) return Written(out);
    }
    return CMPR_ERR_FILE_READ;  // the file kept changing while it was read
}

int EntryWriter::State::WriteFile(Output& out, EntryFields& f, const Source& source) {
    int fd = open(source.path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return CMPR_ERR_FILE_READ;
    FileCloser closer(fd);
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return CMPR_ERR_FILE_READ;
    std::uint64_t expected = static_cast<std::uint64_t>(st.st_size);
    if (expected <= kWholeLimit && !f.zip64Local) {
        // One byte more than the file held: a file that grew since goes the streaming way.
        std::size_t room = static_cast<std::size_t>(expected) + 1;
        if (input.size() < room) input.resize(room);
        ssize_t n = ReadFull(fd, input.data(), room);
        if (n < 0) return CMPR_ERR_FILE_READ;
        if (static_cast<std::size_t>(n) < room) return WriteWhole(out, f, static_cast<std::size_t>(n), true, true);
    }
    return Stream(out, f, fd, expected);
}

int EntryWriter::Write(Output& out, const Source& source, CentralRecord& record) {
    State& s = *state_;
    EntryFields f = FieldsFor(source);
    f.offset = out.Position();
    std::uint64_t size = S_ISREG(source.st.st_mode) ? static_cast<std::uint64_t>(source.st.st_size) : 0;
    if (!Notify(s.window, WM_ZIP_ZIPPING, KiloBytes(size), f.name.c_str())) return CMPR_ERR_CANCELLED;
    int r;
    if (S_ISDIR(source.st.st_mode)) {
        r = s.WriteWhole(out, f, 0, false, false);
    } else if (S_ISLNK(source.st.st_mode)) {
        s.input.resize(PATH_MAX + 1);
        ssize_t n = readlink(source.path.c_str(), reinterpret_cast<char*>(s.input.data()), s.input.size());
        if (n < 0 || static_cast<std::size_t>(n) >= s.input.size()) r = CMPR_ERR_FILE_READ;
        else r = s.WriteWhole(out, f, static_cast<std::size_t>(n), false, false);
    } else {
        r = s.WriteFile(out, f, source);
    }
    if (r == CMPR_ERR_FILE_READ) out.Rewind(f.offset);
    if (r != CMPR_OK) return r;
    record = CentralFor(f);
    std::uint64_t dataLength = f.compressedSize - (f.encrypted ? kAesOverhead : 0);
    if (!Notify(s.window, WM_ZIP_FILEZIPPED, static_cast<WPARAM>(PercentSaved(f.size, dataLength)), f.name.c_str()))
        return CMPR_ERR_CANCELLED;
    return CMPR_OK;
}

}  // namespace cmpr
