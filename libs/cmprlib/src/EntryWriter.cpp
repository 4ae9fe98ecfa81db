// Writing the new entries of one call into the archive.
#include "EntryWriter.h"

#include "Encryption.h"
#include "Deflate.h"
#include "Files.h"
#include "Notify.h"
#include "Options.h"
#include "Records.h"
#include "arcwell/pool.h"
#include "arcwell/threads.h"
#include "WholeEntry.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <unistd.h>

namespace cmpr {

namespace {

constexpr std::size_t kPiece = 1u << 20;             // a large file is read and compressed in these
constexpr std::uint64_t kAheadBytes = 64u << 20;     // files read ahead of the writing, at most
constexpr std::size_t kMostPieces = 64;              // pieces read and not yet written, at most
constexpr std::size_t kGroupFiles = 32;              // small files one task makes whole, at most,
constexpr std::uint64_t kGroupBytes = 256u << 10;    // and their sizes together (but for the first)
constexpr std::uint64_t kProgressFloor = 16u << 20;  // larger files report as they go
constexpr std::uint64_t kProgressSteps = 24;
// Files from this size on say in their local header where their pieces start, at most
// kMostStarts of them (every so many pieces), so that a reader inflates them on several
// cores from there without guessing; XTRCLIB does so from the same size on.
constexpr std::uint64_t kStartsFrom = 32u << 20;
constexpr std::size_t kMostStarts = 256;

// Every how many pieces a start is recorded, for a file of expected bytes.
std::size_t StartStride(std::uint64_t expected) {
    const std::uint64_t pieces = (expected + kPiece - 1) / kPiece;
    return static_cast<std::size_t>(std::max<std::uint64_t>(1, (pieces + kMostStarts - 1) / kMostStarts));
}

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

// Whether the source is a file to be made whole on a worker.
bool MadeWhole(const Source& source) {
    return S_ISREG(source.st.st_mode) && static_cast<std::uint64_t>(source.st.st_size) <= kWholeLimit &&
           !ForcedZip64();
}

// The workers a call's sources are worth: none for a single small file, whose thread would
// cost more than it saves.
unsigned WorkersFor(const std::vector<Source>& sources) {
    unsigned threads = arcwell::ThreadCount();
    if (threads <= 1) return 0;
    std::size_t files = 0;
    for (const Source& s : sources) {
        if (!S_ISREG(s.st.st_mode)) continue;
        if (static_cast<std::uint64_t>(s.st.st_size) > kWholeLimit) return threads;
        if (++files > 1) return threads;
    }
    return 0;
}

// Takes the data fields of an entry made whole.
void TakeData(EntryFields& f, const EntryFields& made) {
    f.method = made.method;
    f.level = made.level;
    f.encrypted = made.encrypted;
    f.traditional = made.traditional;
    f.crc = made.crc;
    f.size = made.size;
    f.compressedSize = made.compressedSize;
}

// One piece of a large file: the window before it, its data, and what they compress to.
struct Piece {
    Bytes input;  // the dictionary, then the data
    std::size_t dictionary = 0;
    std::size_t length = 0;  // of the data
    bool last = false;
    Bytes output;
    std::uint32_t crc = 0;
    bool ok = false;
};

}  // namespace

struct EntryWriter::State {
    State(int level, std::string password, bool traditional, HWND window, const std::vector<Source>& sources)
        : level(level), password(std::move(password)), traditional(traditional), window(window), sources(sources),
          ahead(sources.size()), pool(WorkersFor(sources)) {}

    // A file being made whole ahead of the writing.
    struct Ahead {
        std::shared_ptr<WholeEntry> entry;
        arcwell::Pool::Handle task;
    };

    const int level;
    std::string password;
    const bool traditional;
    const HWND window;
    const std::vector<Source>& sources;
    std::vector<Ahead> ahead;       // by source index
    std::size_t considered = 0;     // sources up to here have been given to the pool
    std::size_t aheadCount = 0;     // files given and not yet written
    std::uint64_t aheadBytes = 0;   // their sizes
    std::vector<std::shared_ptr<Piece>> spare;  // pieces written, for the next ones
    arcwell::Pool pool;  // last: its threads end before anything they use goes

    int Written(Output& out) const { return out.Error() != 0 ? WriteFailure(out.Error()) : CMPR_OK; }

    // A file that could not be read: why, kept for its reason (0: it kept changing).
    int readError = 0;
    int ReadFailed() {
        readError = errno;
        return CMPR_ERR_FILE_READ;
    }

    // Gives the pool the files from index on, as many as the bounds allow (index always).
    void Lookahead(std::size_t index);
    // Gives one task the small files from considered on, up to most of them (their sizes
    // within kGroupBytes), so that tiny files do not each cost a task.
    void SubmitGroup(std::size_t most);

    // The entry made whole for the file at index, once it is.
    WholeEntry TakeWhole(std::size_t index);

    // Writes an entry whose data are made.
    int Put(Output& out, EntryFields& f, const WholeEntry& made);

    int StreamFile(Output& out, EntryFields& f, const Source& source);
    // Streams the file's data, again as often as a pass asks; answers CMPR_OK or a failure.
    int Stream(Output& out, EntryFields& f, int fd, std::uint64_t expected);
    // Why a pass over a streamed file must be made again.
    enum class Again {
        No,
        Stored,   // deflate made the data larger
        Zip64,    // the file grew past what the header can say
        Changed,  // the file changed after its CRC-32 was taken
    };
    // How a pass ended: with a result code, or to be made again (f changed for it).
    struct PassEnd {
        PassEnd(int result) : code(result) {}
        PassEnd(Again why) : again(why) {}
        int code = CMPR_OK;
        Again again = Again::No;
    };
    PassEnd StreamPass(Output& out, EntryFields& f, int fd, std::uint64_t expected, bool pack);

    // What a pass sends the data through: the cipher when there is one, then out.
    struct Sink {
        Output& out;
        AesEncryptor* aes;
        ZipCryptoEncryptor* traditional = nullptr;
        bool crypted = true;
        void Emit(std::uint8_t* data, std::size_t length) {
            if (aes) crypted = crypted && aes->Encrypt(data, length);
            if (traditional) traditional->Encrypt(data, length);
            out.Write(data, length);
        }
    };
    // Reports a large file's progress every expected / kProgressSteps bytes.
    struct Progress {
        const State& state;
        const EntryFields& f;
        std::uint64_t expected;
        std::uint64_t next = expected / kProgressSteps;
        bool Report(std::uint64_t done) {
            if (Stopped()) return false;  // between two pieces, however large the file
            if (expected < kProgressFloor || done < next) return true;
            next += expected / kProgressSteps;
            return Notify(state.window, WM_ZIP_ZIPPING, KiloBytes(done), f.name.c_str());
        }
    };
    // The two ways data pass: stored, or deflated in pieces side by side. Each sets total
    // and crc for the data read.
    int CopyStored(Sink& sink, int fd, Progress& progress, std::uint64_t& total, std::uint32_t& crc);
    int PackPieces(Sink& sink, int fd, Progress& progress, std::uint64_t& total, std::uint32_t& crc, EntryFields& f);
    // Where the pieces start, every stride pieces, as f's room allows.
    void NoteStart(EntryFields& f, std::size_t piece, std::size_t stride, std::uint64_t packed, std::uint64_t total);
    // Reads the next piece after window; false on a read error.
    bool ReadPiece(int fd, Bytes& window, std::shared_ptr<Piece>& piece);
};

EntryWriter::EntryWriter(int level, std::string password, bool traditional, HWND window,
                         const std::vector<Source>& sources)
    : state_(std::make_unique<State>(level, std::move(password), traditional, window, sources)) {}

EntryWriter::~EntryWriter() {
    state_->pool.Cancel();  // no worker reads the password any more
    std::string& password = state_->password;
    std::fill(password.begin(), password.end(), '\0');
}

void EntryWriter::State::Lookahead(std::size_t index) {
    const bool alone = pool.Limit() == 0;
    const std::size_t window = alone ? 1 : 4 * kGroupFiles * pool.Limit();
    while (considered < sources.size()) {
        if (considered > index && (aheadCount >= window || aheadBytes >= kAheadBytes)) break;
        if (MadeWhole(sources[considered])) SubmitGroup(alone ? 1 : kGroupFiles);
        else ++considered;
    }
}

void EntryWriter::State::SubmitGroup(std::size_t most) {
    std::vector<std::pair<const Source*, std::shared_ptr<WholeEntry>>> group;
    std::uint64_t bytes = 0;
    const std::size_t first = considered;
    for (; considered < sources.size() && group.size() < most && MadeWhole(sources[considered]); ++considered) {
        std::uint64_t size = static_cast<std::uint64_t>(sources[considered].st.st_size);
        if (!group.empty() && bytes + size > kGroupBytes) break;
        bytes += size;
        group.emplace_back(&sources[considered], std::make_shared<WholeEntry>());
    }
    std::vector<std::shared_ptr<WholeEntry>> entries;
    for (const auto& member : group) entries.push_back(member.second);
    auto task = pool.Submit([this, group = std::move(group)] {
        for (const auto& [source, entry] : group) MakeWholeFile(*source, level, password, traditional, *entry);
    });
    for (std::size_t k = 0; k < entries.size(); ++k) ahead[first + k] = Ahead{std::move(entries[k]), task};
    aheadCount += entries.size();
    aheadBytes += bytes;
}

WholeEntry EntryWriter::State::TakeWhole(std::size_t index) {
    Ahead& a = ahead[index];
    pool.Wait(a.task);
    WholeEntry made = std::move(*a.entry);
    a = Ahead{};
    --aheadCount;
    aheadBytes -= static_cast<std::uint64_t>(sources[index].st.st_size);
    return made;
}

int EntryWriter::State::Put(Output& out, EntryFields& f, const WholeEntry& made) {
    TakeData(f, made.f);
    out.Write(LocalHeader(f));
    out.Write(made.data);
    return Written(out);
}


// The CRC-32 of the file's data from its start, which the traditional header is checked by;
// false on a read error.
bool FileCrc(int fd, std::uint32_t& crc) {
    if (lseek(fd, 0, SEEK_SET) != 0) return false;
    Bytes input(kPiece);
    crc = 0;
    for (;;) {
        ssize_t n = ReadFull(fd, input.data(), kPiece);
        if (n < 0) return false;
        crc = static_cast<std::uint32_t>(libdeflate_crc32(crc, input.data(), static_cast<std::size_t>(n)));
        if (static_cast<std::size_t>(n) < kPiece) return true;
    }
}

int EntryWriter::State::CopyStored(Sink& sink, int fd, Progress& progress, std::uint64_t& total,
                                   std::uint32_t& crc) {
    Bytes input(kPiece);
    for (bool end = false; !end;) {
        ssize_t n = ReadFull(fd, input.data(), kPiece);
        if (n < 0) return ReadFailed();
        end = static_cast<std::size_t>(n) < kPiece;
        crc = static_cast<std::uint32_t>(libdeflate_crc32(crc, input.data(), static_cast<std::size_t>(n)));
        total += static_cast<std::uint64_t>(n);
        sink.Emit(input.data(), static_cast<std::size_t>(n));
        if (sink.out.Error() != 0) return Written(sink.out);
        if (!sink.crypted) return CMPR_ERR_CRYPTO;
        if (!end && !progress.Report(total)) return CMPR_ERR_CANCELLED;
    }
    return CMPR_OK;
}

bool EntryWriter::State::ReadPiece(int fd, Bytes& window, std::shared_ptr<Piece>& piece) {
    if (spare.empty()) {
        piece = std::make_shared<Piece>();
    } else {
        piece = std::move(spare.back());
        spare.pop_back();
    }
    Piece& p = *piece;
    p.dictionary = window.size();
    p.input.resize(p.dictionary + kPiece);
    if (p.dictionary > 0) std::memcpy(p.input.data(), window.data(), p.dictionary);
    ssize_t n = ReadFull(fd, p.input.data() + p.dictionary, kPiece);
    if (n < 0) return false;
    p.length = static_cast<std::size_t>(n);
    p.last = p.length < kPiece;
    // The window of the next piece: the last kDictionarySize bytes read so far.
    std::size_t end = p.dictionary + p.length;
    std::size_t keep = std::min(end, kDictionarySize);
    window.assign(p.input.begin() + static_cast<std::ptrdiff_t>(end - keep),
                  p.input.begin() + static_cast<std::ptrdiff_t>(end));
    return true;
}

void EntryWriter::State::NoteStart(EntryFields& f, std::size_t piece, std::size_t stride, std::uint64_t packed,
                                   std::uint64_t total) {
    if (piece > 0 && piece % stride == 0 && f.pieceStarts.size() < f.pieceRoom)
        f.pieceStarts.push_back({packed, total});
}

int EntryWriter::State::PackPieces(Sink& sink, int fd, Progress& progress, std::uint64_t& total,
                                   std::uint32_t& crc, EntryFields& f) {
    const std::size_t inFlight = pool.Limit() == 0 ? 1 : std::min<std::size_t>(2 * pool.Limit() + 2, kMostPieces);
    std::deque<std::pair<std::shared_ptr<Piece>, arcwell::Pool::Handle>> pending;
    Bytes window;
    bool readAll = false;
    const int pieceLevel = level;
    const std::size_t stride = StartStride(progress.expected);
    std::size_t written = 0;   // pieces
    std::uint64_t packed = 0;  // their compressed bytes
    while (!readAll || !pending.empty()) {
        while (!readAll && pending.size() < inFlight) {
            std::shared_ptr<Piece> piece;
            if (!ReadPiece(fd, window, piece)) return ReadFailed();
            readAll = piece->last;
            auto task = pool.Submit([piece, pieceLevel] {
                Piece& p = *piece;
                const std::uint8_t* data = p.input.data() + p.dictionary;
                p.crc = static_cast<std::uint32_t>(libdeflate_crc32(0, data, p.length));
                try {
                    p.ok = DeflatePiece(pieceLevel, p.input.data(), p.dictionary, p.dictionary + p.length, p.last,
                                        p.output);
                } catch (const std::bad_alloc&) {
                    p.ok = false;
                }
            });
            pending.emplace_back(std::move(piece), std::move(task));
        }
        auto [piece, task] = std::move(pending.front());
        pending.pop_front();
        pool.Wait(task);
        if (!piece->ok) return CMPR_ERR_MEMORY;
        crc = static_cast<std::uint32_t>(crc32_combine(crc, piece->crc, static_cast<z_off_t>(piece->length)));
        NoteStart(f, written++, stride, packed, total);
        packed += piece->output.size();
        total += piece->length;
        sink.Emit(piece->output.data(), piece->output.size());
        if (sink.out.Error() != 0) return Written(sink.out);
        if (!sink.crypted) return CMPR_ERR_CRYPTO;
        if (!piece->last && !progress.Report(total)) return CMPR_ERR_CANCELLED;
        spare.push_back(std::move(piece));
    }
    return CMPR_OK;
}

EntryWriter::State::PassEnd EntryWriter::State::StreamPass(Output& out, EntryFields& f, int fd, std::uint64_t expected, bool pack) {
    f.method = pack ? kDeflated : kStored;
    f.level = level;
    f.encrypted = !password.empty();
    f.traditional = f.encrypted && traditional;
    f.pieceStarts.clear();
    f.pieceRoom = 0;
    if (pack && !f.encrypted && expected >= kStartsFrom)
        f.pieceRoom = static_cast<std::size_t>(((expected + kPiece - 1) / kPiece - 1) / StartStride(expected));
    std::uint32_t headerCrc = 0;
    if (f.traditional && !FileCrc(fd, headerCrc)) return ReadFailed();
    if (lseek(fd, 0, SEEK_SET) != 0) return ReadFailed();
    out.Write(LocalHeader(f));
    std::uint64_t dataStart = out.Position();
    AesEncryptor aes;
    ZipCryptoEncryptor zipCrypto;
    if (IsAes(f)) {
        if (!aes.Start(password)) return CMPR_ERR_CRYPTO;
        out.Write(aes.Header(), kAesHeaderSize);
    } else if (f.traditional) {
        if (!zipCrypto.Start(password, headerCrc)) return CMPR_ERR_CRYPTO;
        out.Write(zipCrypto.Header(), kZipCryptoHeaderSize);
    }
    Sink sink{out, IsAes(f) ? &aes : nullptr, f.traditional ? &zipCrypto : nullptr};
    Progress progress{*this, f, expected};
    std::uint64_t total = 0;
    std::uint32_t crc = 0;
    int r = pack ? PackPieces(sink, fd, progress, total, crc, f) : CopyStored(sink, fd, progress, total, crc);
    if (r != CMPR_OK) return r;
    if (f.traditional && crc != headerCrc) return Again::Changed;
    const std::uint64_t cipherHeader = IsAes(f) ? kAesHeaderSize : f.traditional ? kZipCryptoHeaderSize : 0;
    std::uint64_t dataLength = out.Position() - dataStart - cipherHeader;
    if (pack && dataLength >= total && total > 0) return Again::Stored;
    if (!f.zip64Local && (total >= kMax32 || dataLength + kAesOverhead >= kMax32)) {
        f.zip64Local = true;
        return Again::Zip64;
    }
    if (IsAes(f)) {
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
        PassEnd r = StreamPass(out, f, fd, expected, pack);
        if (r.again == Again::Stored) pack = false;
        else if (r.again == Again::No) return r.code;
        if (!out.Rewind(f.offset)) return Written(out);
    }
    readError = 0;
    return CMPR_ERR_FILE_READ;  // the file kept changing while it was read
}

int EntryWriter::State::StreamFile(Output& out, EntryFields& f, const Source& source) {
    int fd = open(source.path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return ReadFailed();
    FileCloser closer(fd);
    struct stat st {};
    if (fstat(fd, &st) != 0) return ReadFailed();
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;  // no longer a regular file
        return ReadFailed();
    }
    return Stream(out, f, fd, static_cast<std::uint64_t>(st.st_size));
}

int EntryWriter::Write(Output& out, std::size_t index, CentralRecord& record) {
    State& s = *state_;
    const Source& source = s.sources[index];
    EntryFields f = FieldsFor(source);
    f.offset = out.Position();
    s.Lookahead(index);
    std::uint64_t size = S_ISREG(source.st.st_mode) ? static_cast<std::uint64_t>(source.st.st_size) : 0;
    if (!Notify(s.window, WM_ZIP_ZIPPING, KiloBytes(size), f.name.c_str())) return CMPR_ERR_CANCELLED;
    int r;
    if (S_ISDIR(source.st.st_mode)) {
        WholeEntry made;
        MakeStoredEntry(nullptr, 0, made);
        r = s.Put(out, f, made);
    } else if (S_ISLNK(source.st.st_mode)) {
        char target[PATH_MAX + 1];
        ssize_t n = readlink(source.path.c_str(), target, sizeof target);
        WholeEntry made;
        if (n < 0 || static_cast<std::size_t>(n) >= sizeof target) {
            if (n >= 0) errno = ENAMETOOLONG;
            r = s.ReadFailed();
        } else {
            MakeStoredEntry(reinterpret_cast<const std::uint8_t*>(target), static_cast<std::size_t>(n), made);
            r = s.Put(out, f, made);
        }
    } else if (s.ahead[index].task) {
        WholeEntry made = s.TakeWhole(index);
        if (made.stream) r = s.StreamFile(out, f, source);
        else r = made.code != CMPR_OK ? made.code : s.Put(out, f, made);
        if (made.code == CMPR_ERR_FILE_READ) s.readError = made.error;
    } else {
        r = s.StreamFile(out, f, source);
    }
    if (r == CMPR_ERR_FILE_READ) {
        out.Rewind(f.offset);
        std::string why = s.readError != 0 ? std::string("cannot read the file: ") + std::strerror(s.readError)
                                            : std::string("cannot read the file: it kept changing while it was read");
        if (!Reason(s.window, r, source.path, why)) return CMPR_ERR_CANCELLED;
    }
    if (r != CMPR_OK) return r;
    record = CentralFor(f);
    std::uint64_t dataLength = f.compressedSize - CipherOverhead(f);
    if (!Notify(s.window, WM_ZIP_FILEZIPPED, static_cast<WPARAM>(PercentSaved(f.size, dataLength)), f.name.c_str()))
        return CMPR_ERR_CANCELLED;
    return CMPR_OK;
}

}  // namespace cmpr
