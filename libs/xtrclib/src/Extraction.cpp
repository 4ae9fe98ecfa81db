// The entries of one call, as one pipeline: each entry is planned on the calling thread
// (where it goes, whether an existing file is replaced, room, mode, its data opened), then
// written the way its plan chose (a small plain file on the pool's threads, anything else
// inline), then landed in the entries' order (its messages sent, the file committed in place).
#include "Extraction.h"

#include "AesSource.h"
#include "ArchiveCache.h"
#include "Decode.h"
#include "Destination.h"
#include "EntryPath.h"
#include "CheckedSink.h"
#include "EntrySource.h"
#include "LocalHeader.h"
#include "MappedInflate.h"
#include "Messages.h"
#include "NameIndex.h"
#include "NameList.h"
#include "Password.h"
#include "ReadAhead.h"
#include "Settings.h"
#include "Status.h"
#include "arcwell/pool.h"
#include "arcwell/zipformat/Format.h"
#include "arcwell/threads.h"
#include "xtrclib.h"

#include <cerrno>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <deque>
#include <new>
#include <unordered_set>
#include <vector>

namespace xtrc {

namespace {

constexpr int kPasswordTries = 3;
constexpr std::size_t kMaxLinkTarget = 4096;
constexpr std::uint64_t kCheckSpaceFrom = 1 << 20;  // below this a full disk shows on writing
// Files up to this size are written on the pool's threads; larger ones by the calling
// thread, which reports their progress as it goes.
constexpr std::uint64_t kPoolLimit = 8 << 20;
// Files in flight at most, and their bytes: enough to span several folders, whose files
// the pool's threads then make side by side. A small file's job holds its header and data in
// a window read ahead, whose bytes count with the job that read it. Unnamed files are fewer:
// each waits on the file system's list of files to drop at a crash until it is linked in.
constexpr std::size_t kMaxInFlight = 4096;
constexpr unsigned kUnnamedPerThread = 4;
constexpr std::uint64_t kMaxFlightBytes = 64 << 20;
// New files up to this size, in a folder only this extraction writes in, are made in place:
// decoded and checked in memory first, then made and written in one piece, they stand short
// under their name for a moment only, and one whose data fail is never made.
constexpr std::uint64_t kPlaceLimit = 1 << 20;
// The files of one folder made in place up to this size are made one at a time (their
// creates only spin on its lock), the files of other folders side by side: their decoding is
// next to nothing. Larger ones decode side by side whatever their folder, which one folder
// of many such files needs.
constexpr std::uint64_t kOneAtATimeLimit = 4 << 10;

// A folder entry, given its mode and time once everything inside it is written.
struct FolderStamp {
    std::vector<std::string> parts;
    std::optional<unsigned> mode;
    std::time_t mtime;
};

// A failure with what is known of it beyond its code.
Status Failure(std::int32_t code, std::string reason) { return Status{code, std::move(reason), {}}; }

// Why a file or folder could not be made, from the system's error: a name too long and
// something in the way are said as such, anything else in the system's words.
std::string WriteReason(int error) {
    std::string text = xtrc_error_text(XTRC_ERR_WRITE);
    switch (error) {
    case ENAMETOOLONG: return text + ": the name is too long";
    case EISDIR: case ENOTEMPTY: case EEXIST: return text + ": a folder of that name is in the way";
    case ENOTDIR: return text + ": a file is in the way of one of its folders";
    case 0: return text;
    default: return text + ": " + strerror(error);
    }
}

// Whether code says the data are not what they should be (as opposed to a write or a stop).
bool IsDataFault(std::int32_t code) {
    return code == XTRC_ERR_CRC || code == XTRC_ERR_CORRUPT || code == XTRC_ERR_SIZE;
}

bool HasRoomFor(int folder, std::uint64_t size) {
    if (size < kCheckSpaceFrom) return true;
    struct statvfs space {};
    if (fstatvfs(folder, &space) != 0) return true;
    return static_cast<std::uint64_t>(space.f_bavail) * space.f_frsize >= size;
}

// Gives the written file the entry's modification time, as its access time too.
void SetTime(int fd, std::time_t mtime) {
    const struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
    futimens(fd, times);
}

// How an entry's data are written, chosen when it is planned.
enum class Way {
    kNothing,  // a folder, a file kept, a name refused: nothing to write
    kTest,     // decoded and checked, kept nowhere
    kFile,     // decoded through the checked sink into a pending file
    kMapped,   // a large deflated file, inflated at once into its mapped output (else as kFile)
    kLink,     // a symbolic link: its target decoded and kept inside the destination
};

// One entry on its way through the pipeline. A pooled job (a small plain file) is written on
// a pool thread, unseen until the calling thread lands it: its progress is kept for then.
// Every other job is written inline, on the calling thread, once the jobs before it landed:
// it sends its opening and its progress at once, and may ask for a password again.
struct Job {
    Job(std::uint32_t index, const Entry& entry) : index(index), entry(entry) {}

    const std::uint32_t index;
    const Entry& entry;
    Status status;                // of the naming, the planning, the writing, the landing
    Way way = Way::kNothing;
    bool pooled = false;
    bool opened = false;          // planned for writing: its messages open and close it
    bool announced = false;       // its opening is sent (inline, before the writing)
    std::vector<std::string> parts;  // where it goes under the destination
    EntryData data;
    std::unique_ptr<Source> source;
    std::optional<unsigned> mode;
    bool set_mode = false;        // the umask takes permissions away: set them again
    int folder = -1;
    std::string key;              // the joined path, while in flight
    bool replace = false;
    bool fresh = false;           // in a folder this extraction made: the name was not checked
    bool in_place = false;        // made under its name at once (PendingFile::Place)
    bool taken = false;           // the unchecked name was taken: written again inline
    std::optional<PendingFile> pending;
    std::size_t held = 0;         // the bytes of the archive read ahead for it (its data.head's)
    std::vector<int> percents;    // a pooled job's progress
    std::vector<std::string> made;  // the folders its planning made
    std::optional<FolderStamp> stamp;  // of a folder entry, kept once it lands
    arcwell::Pool::Handle task;

    const std::string& Name() const { return parts.back(); }
};

class Extraction {
public:
    explicit Extraction(const Request& request)
        : request_(request), mode_(request.overwrite), umask_(Umask()) {}
    Outcome Run();

private:
    std::int32_t OpenArchive();
    std::vector<std::uint32_t> Selected();
    void Take(std::uint32_t index);
    Status Named(const Entry& entry, std::vector<std::string>& parts) const;
    bool Poolable(const Job& job) const;
    bool Collides(const std::vector<std::string>& parts) const;
    std::int32_t Inline(Job& job);
    std::int32_t Again(std::uint32_t index);
    Status Plan(Job& job, bool pooled);
    void Write(Job& job);
    Status WriteOnce(Job& job);
    Status WriteFile(Job& job);
    Status WriteInPlace(Job& job);
    Status WriteLink(Job& job);
    std::int32_t Land(Job& job);
    std::int32_t Report(const Entry& entry, const Status& status, bool opened);
    void Note(std::int32_t code);
    void LandOldest();
    void LandAll();
    void Abandon();
    Status Prepare(Job& job);
    std::int32_t OpenSource(std::uint32_t index, const Entry& entry, const EntryData& data,
                            std::unique_ptr<Source>& source);
    bool AskAgain(Job& job, int& attempt);
    Status DecodeInto(const Job& job, CheckedSink& sink);
    Status FolderFor(const std::vector<std::string>& parts, std::size_t count, int& folder,
                     std::vector<std::string>* made);
    bool Replaces(const Entry& entry, int folder, const std::vector<std::string>& parts);
    void StampFolders();

    const Request& request_;
    std::int32_t mode_;
    unsigned umask_;  // the process's, read once per extraction: the host may change it between two
    ArchiveFile file_;
    std::shared_ptr<const Archive> archive_;
    std::shared_ptr<const NameIndex> index_;
    Destination destination_;
    ReadAhead ahead_;  // the archive's bytes at the local headers, for the planning
    std::vector<FolderStamp> folders_;
    std::string written_;
    std::int32_t password_refused_ = XTRC_OK;  // none given, or wrong every time: not asked again
    bool password_doubted_ = false;  // an entry failed with the kept password: forget it at the end
    bool stopped_ = false;
    bool missing_ = false;                     // a name of the list matched nothing
    std::int32_t first_code_ = XTRC_OK;
    unsigned threads_ = 1;
    std::deque<std::unique_ptr<Job>> flight_;  // pooled, not yet landed, in order
    std::unordered_set<std::string> keys_;     // the paths of the files in flight
    std::uint64_t flight_bytes_ = 0;           // the sizes of the files in flight, and what they hold read ahead
    std::size_t unnamed_ = 0;                  // files in flight not made in place
    std::unique_ptr<arcwell::Pool> pool_;      // made at the first file for it; ends first
};

std::int32_t Extraction::OpenArchive() {
    if (const std::int32_t code = file_.Open(request_.path)) return code;
    if (const Status loaded = LoadOpened(request_.path, file_, archive_); loaded.Failed()) return loaded.code;
    if (!(archive_->identity == file_.Identity())) return XTRC_ERR_READ;  // changed meanwhile
    // A split set's entries lie on its disks: the file takes them in as the directory did.
    if (archive_->disks > 1) {
        if (const Status gathered = file_.GatherDisks(archive_->disks - 1); gathered.Failed()) return gathered.code;
        if (file_.Disks() != archive_->disks) return XTRC_ERR_MISSING_VOLUME;
    }
    index_ = IndexOf(archive_);
    return XTRC_OK;
}

// The entries of the request: one name's, a list's (each name that matches nothing sends its
// reason), or every entry.
std::vector<std::uint32_t> Extraction::Selected() {
    if (!request_.names) return request_.name ? index_->Find(request_.name) : index_->All();
    std::vector<std::string> missing;
    std::vector<std::uint32_t> found = FindEach(*index_, archive_->entries.size(), request_.names,
                                                request_.name_count, missing);
    missing_ = !missing.empty();
    for (const std::string& name : missing) {
        if (stopped_) break;
        if (Notify(WM_UNZIP_REASON, XTRC_ERR_NO_ENTRY, name + "\t" + xtrc_error_text(XTRC_ERR_NO_ENTRY)))
            stopped_ = true;
    }
    return found;
}

Outcome Extraction::Run() {
    Outcome outcome;
    outcome.code = OpenArchive();
    if (outcome.code == XTRC_OK && request_.dest) {
        outcome.code = destination_.Open(request_.dest);
        if (outcome.code == XTRC_ERR_DEST)
            Notify(WM_UNZIP_REASON, XTRC_ERR_DEST, std::string(request_.dest) + "\t" +
                                                       xtrc_error_text(XTRC_ERR_DEST) + ": " +
                                                       strerror(destination_.Error()));
    }
    if (outcome.code == XTRC_OK) {
        std::vector<std::uint32_t> entries = Selected();
        if (request_.files_only)
            std::erase_if(entries, [&](std::uint32_t i) {
                const Entry& entry = archive_->entries[i];
                return entry.path != request_.name || entry.IsDirectory() || IsSymbolicLink(entry);
            });
        if (entries.empty() && request_.name) outcome.code = XTRC_ERR_NO_ENTRY;
        if (missing_ && outcome.code == XTRC_OK) outcome.code = XTRC_ERR_NO_ENTRY;
        first_code_ = outcome.code;
        threads_ = request_.dest && entries.size() > 1 ? arcwell::ThreadCount() : 1;
        for (std::uint32_t index : entries) {
            Take(index);
            if (stopped_) break;
        }
        LandAll();
        if (stopped_) Abandon();
        if (stopped_ && first_code_ == XTRC_OK) first_code_ = XTRC_ERR_STOPPED;
        outcome.code = first_code_;
        StampFolders();
    }
    // The other entries of this call kept the password; the next call asks for it again.
    if (password_doubted_) ForgetPassword();
    outcome.overwrite = mode_;
    outcome.written = written_;
    return outcome;
}

// One entry into the pipeline. A pooled one is planned and handed to the pool, after the
// files before it landed when its path meets one in flight, or the folder cache would drop
// a folder a thread may be writing in; then the oldest land while too many are in flight.
// Any other entry lands the flight first, then goes through inline.
void Extraction::Take(std::uint32_t index) {
    auto job = std::make_unique<Job>(index, archive_->entries[index]);
    if (request_.dest) job->status = Named(job->entry, job->parts);
    if (!Poolable(*job)) {
        LandAll();
        if (!stopped_) Note(Inline(*job));
        return;
    }
    const std::vector<std::string>& parts = job->parts;
    if (Collides(parts) || destination_.WouldForget(parts, parts.size() - (job->entry.IsDirectory() ? 0 : 1)))
        LandAll();
    if (stopped_) return;
    try {
        job->status = Plan(*job, true);
    } catch (const std::bad_alloc&) {
        job->status = Fail(XTRC_ERR_MEMORY);
        job->opened = false;
    }
    // Stopped while the files before it landed, it joins the flight unopened, and Abandon
    // removes the folders it made with those of the others, once the pool has stopped.
    if (job->opened) {
        keys_.insert(job->key);
        job->held = ahead_.TakeRead();
        flight_bytes_ += job->entry.size + job->held;
        unnamed_ += !job->in_place;
        // Many small files: a thread that is done takes the next cheaper than a wake.
        if (!pool_) pool_ = std::make_unique<arcwell::Pool>(threads_, arcwell::Pool::Wake::Behind);
        // A tiny file made in place takes its folder's lock; the others do not (the calling
        // thread links an unnamed one in).
        const bool one_at_a_time = job->in_place && job->entry.size <= kOneAtATimeLimit;
        job->task = pool_->Submit([this, file = job.get()] { Write(*file); }, one_at_a_time ? job->folder : -1);
    }
    flight_.push_back(std::move(job));
    while (!stopped_ && (flight_.size() > kMaxInFlight || flight_bytes_ > kMaxFlightBytes ||
                         unnamed_ > kUnnamedPerThread * threads_))
        LandOldest();
}

// The parts an extracted entry's path is made under (only its last without the folders), or
// why its name is refused: a name cut at a NUL byte would put the entry under a name the
// archive does not give.
Status Extraction::Named(const Entry& entry, std::vector<std::string>& parts) const {
    if (entry.name_has_nul) return Failure(XTRC_ERR_NAME, "the name holds a NUL byte");
    if (entry.path.empty()) return Failure(XTRC_ERR_NAME, "the name is empty");
    if (const std::int32_t code = SplitEntryPath(entry.path, parts)) return Fail(code);
    if (!request_.with_paths && !entry.IsDirectory() && !parts.empty()) parts.erase(parts.begin(), parts.end() - 1);
    return Ok();
}

// Whether the entry is written on the pool: a plain file small enough, or a folder made in
// turn with them; not a link or an encrypted file, not a view, not when there is one core
// or a single entry.
bool Extraction::Poolable(const Job& job) const {
    const Entry& entry = job.entry;
    return threads_ >= 2 && !request_.files_only && !(entry.IsDirectory() && !request_.with_paths) &&
           !IsSymbolicLink(entry) && !entry.IsEncrypted() && entry.size <= kPoolLimit && !job.status.Failed() &&
           !job.parts.empty();
}

// Whether the path, or a folder on its way, is the path of a file in flight.
bool Extraction::Collides(const std::vector<std::string>& parts) const {
    if (keys_.empty()) return false;
    for (std::size_t count = 1; count <= parts.size(); ++count)
        if (keys_.contains(JoinParts(parts, count))) return true;
    return false;
}

// One entry through the pipeline on the calling thread: planned, opened, written, landed.
std::int32_t Extraction::Inline(Job& job) {
    try {
        if (!job.status.Failed()) job.status = Plan(job, false);
        if (!job.status.Failed() && job.way != Way::kNothing) {
            if (job.opened) {
                job.announced = true;
                if (Notify(WM_UNZIP_OPENFILE, 1, job.entry.path)) job.status = Fail(XTRC_ERR_STOPPED);
            }
            if (!job.status.Failed()) Write(job);
        }
    } catch (const std::bad_alloc&) {
        job.status = Fail(XTRC_ERR_MEMORY);
    }
    return Land(job);
}

// An entry whose name, unchecked, an earlier one took: again inline, where its name is checked.
std::int32_t Extraction::Again(std::uint32_t index) {
    Job job(index, archive_->entries[index]);
    job.status = Named(job.entry, job.parts);
    return Inline(job);
}

// Everything before the writing, on the calling thread: the folders, the overwrite rule
// (an existing file is replaced by the mode or the person's answer, asked after the messages
// of the files before), the data opened, the room, the mode. A job nothing is to be written
// for answers with its way kNothing. For a pooled file, a name in a folder this extraction
// made is not checked: the create or the link finds it taken.
Status Extraction::Plan(Job& job, bool pooled) {
    const Entry& entry = job.entry;
    if (!request_.dest) {
        if (entry.IsDirectory()) return Ok();
        job.way = Way::kTest;
        return Prepare(job);
    }
    std::vector<std::string>& parts = job.parts;
    int folder = -1;
    if (entry.IsDirectory()) {
        if (!request_.with_paths || request_.files_only || parts.empty()) return Ok();
        if (Status status = FolderFor(parts, parts.size(), folder, &job.made); status.Failed()) return status;
        // Its stamp waits for its landing, so that the files of the folders after it go on
        // being written beside those before it.
        job.stamp = FolderStamp{parts, Permissions(entry), ModificationTime(entry, std::nullopt)};
        return Ok();
    }
    if (parts.empty()) return Failure(XTRC_ERR_NAME, "the name is empty once its \".\" parts are dropped");
    const bool link = IsSymbolicLink(entry);
    if (link && request_.files_only) return Ok();
    if (Status status = FolderFor(parts, parts.size() - 1, folder, &job.made); status.Failed()) return status;
    job.fresh = pooled && destination_.Fresh(parts, parts.size() - 1);
    bool is_folder = false;
    if (!job.fresh && Exists(folder, job.Name(), &is_folder)) {
        if (is_folder) return Failure(XTRC_ERR_WRITE, WriteReason(EISDIR));
        if (pooled && mode_ == XTRC_OVERWRITE_ASK) {
            LandAll();
            if (stopped_) return Fail(XTRC_ERR_STOPPED);
        }
        if (!Replaces(entry, folder, parts)) return stopped_ ? Fail(XTRC_ERR_STOPPED) : Ok();  // kept
        job.replace = true;
    }
    if (Status status = Prepare(job); status.Failed()) return status;
    if (!HasRoomFor(folder, entry.size)) return Fail(XTRC_ERR_DISK_FULL);
    const bool mapped = job.data.method == kDeflate && !entry.IsEncrypted() && entry.size >= kMapFrom;
    job.way = link ? Way::kLink : mapped ? Way::kMapped : Way::kFile;
    // Made with its mode; only permissions that the umask takes away need setting again.
    job.mode = Permissions(entry);
    job.set_mode = job.mode && (*job.mode & umask_) != 0;
    job.in_place = job.fresh && entry.size <= kPlaceLimit;
    job.folder = folder;
    job.pooled = pooled;
    if (pooled) job.key = JoinParts(parts, parts.size());
    job.opened = true;
    return Ok();
}

// Writes the job the way its plan chose, on whichever thread runs it; a wrong password of a
// traditionally encrypted entry (inline only) is asked again.
void Extraction::Write(Job& job) {
    try {
        for (int attempt = 1;;) {
            job.status = WriteOnce(job);
            if (!AskAgain(job, attempt)) return;
        }
    } catch (const std::bad_alloc&) {
        job.status = Fail(XTRC_ERR_MEMORY);
    }
}

Status Extraction::WriteOnce(Job& job) {
    switch (job.way) {
    case Way::kTest: {
        CheckedSink sink(job.entry.size, job.entry.path, false);
        return DecodeInto(job, sink);
    }
    case Way::kLink: return WriteLink(job);
    case Way::kFile: case Way::kMapped: return WriteFile(job);
    case Way::kNothing: break;
    }
    return Ok();
}

// A new file of a folder this extraction made, decoded and checked before it is made under
// its name and written in one piece, with its mode and time. A name found taken leaves the
// job for its landing to send through again.
Status Extraction::WriteInPlace(Job& job) {
    const Entry& entry = job.entry;
    thread_local std::string bytes;  // kept for the thread's next file
    bytes.clear();
    bytes.reserve(static_cast<std::size_t>(entry.size));
    CheckedSink sink(entry.size, entry.path, true);
    sink.KeepIn(&bytes);
    sink.RecordProgress(&job.percents);
    if (Status status = DecodeInto(job, sink); status.Failed()) return status;
    PendingFile& pending = job.pending.emplace();
    const std::int32_t made = pending.Place(job.folder, job.Name(), job.mode ? *job.mode : 0666);
    if (made == 1) {
        job.taken = true;
        return Ok();
    }
    if (made == XTRC_ERR_WRITE) return Failure(made, WriteReason(pending.Error()));
    if (made != XTRC_OK) return Fail(made);
    if (job.set_mode && fchmod(pending.Descriptor(), *job.mode) != 0) return Failure(XTRC_ERR_WRITE, WriteReason(errno));
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (const std::int32_t code = WriteAll(pending.Descriptor(), data, bytes.size()))
        return code == XTRC_ERR_WRITE ? Failure(code, WriteReason(errno)) : Fail(code);
    SetTime(pending.Descriptor(), ModificationTime(entry, job.data.mtime));
    return Ok();
}

// The file written unseen, with its mode and time, for its landing to commit.
Status Extraction::WriteFile(Job& job) {
    if (job.in_place) return WriteInPlace(job);
    const Entry& entry = job.entry;
    const unsigned mode = job.mode ? *job.mode : 0666;
    PendingFile& pending = job.pending.emplace();
    const std::int32_t made = pending.Create(job.folder, mode);
    if (made == XTRC_ERR_WRITE) return Failure(made, WriteReason(pending.Error()));
    if (made != XTRC_OK) return Fail(made);
    if (job.set_mode && fchmod(pending.Descriptor(), *job.mode) != 0) return Failure(XTRC_ERR_WRITE, WriteReason(errno));
    Status status = Fail(kNotMapped);
    int volume = -1;
    std::uint64_t at = 0;
    std::vector<unsigned char> held;
    // Mapped when its data lie in one volume of the file; across volumes read into memory
    // first when they are not too many; else streamed.
    const bool one_volume = job.way == Way::kMapped && file_.Region(job.data.offset, job.data.length, volume, at);
    if (job.way == Way::kMapped && !one_volume && job.data.length <= kHeldAtMost) {
        try {
            held.resize(static_cast<std::size_t>(job.data.length));
        } catch (const std::bad_alloc&) {
            held.clear();
        }
        if (!held.empty() && file_.ReadAt(job.data.offset, held.size(), held.data()) != XTRC_OK)
            std::vector<unsigned char>().swap(held);  // streamed, to report what is wrong
    }
    if (one_volume || !held.empty()) {
        // Inline only: its progress goes out as it comes.
        const MappedEntry mapped{volume, at, held.empty() ? nullptr : held.data(), job.data.length, entry.size,
                                 entry.crc, &job.data.piece_starts};
        status.code = InflateMapped(mapped, pending.Descriptor(), [&](int percent) {
            return Notify(WM_UNZIP_EXPANDING, static_cast<WPARAM>(percent), entry.path);
        });
        if (IsDataFault(status.code) && !job.data.suspect.empty())
            status = Failure(XTRC_ERR_DAMAGED, "damaged: " + job.data.suspect);
    }
    if (status.code == kNotMapped) {
        CheckedSink sink(entry.size, entry.path, true);
        sink.WriteTo(pending.Descriptor());
        if (job.pooled) sink.RecordProgress(&job.percents);
        status = DecodeInto(job, sink);
    }
    if (!status.Failed()) SetTime(pending.Descriptor(), ModificationTime(entry, job.data.mtime));
    return status;
}

// The link made unseen, once its target is known to stay inside the destination.
Status Extraction::WriteLink(Job& job) {
    const Entry& entry = job.entry;
    if (entry.size >= kMaxLinkTarget) return Fail(XTRC_ERR_UNSAFE_LINK);
    std::string target;
    CheckedSink sink(entry.size, entry.path, false);
    sink.KeepIn(&target);
    if (Status status = DecodeInto(job, sink); status.Failed()) return status;
    if (target.find('\0') != std::string::npos ||
        !destination_.LinkStaysInside(job.parts, job.parts.size() - 1, target))
        return Fail(XTRC_ERR_UNSAFE_LINK);
    return Fail(job.pending.emplace().CreateLink(job.folder, target));
}

// On the calling thread, in the entries' order: a pooled job's opening and progress as an
// inline one sends them, the file or link committed unless a window asked to stop, and the
// messages that end the entry. A name found taken sends the entry through again inline.
std::int32_t Extraction::Land(Job& job) {
    if (job.taken) return Again(job.index);
    if (job.stamp) folders_.push_back(std::move(*job.stamp));
    const Entry& entry = job.entry;
    Status status = std::move(job.status);
    if (job.opened) {
        // A stop asked here keeps what was found of a failure.
        if (!job.announced && Notify(WM_UNZIP_OPENFILE, 1, entry.path)) status.code = XTRC_ERR_STOPPED;
        for (std::size_t i = 0; status.code != XTRC_ERR_STOPPED && i < job.percents.size(); ++i)
            if (Notify(WM_UNZIP_EXPANDING, static_cast<WPARAM>(job.percents[i]), entry.path))
                status.code = XTRC_ERR_STOPPED;
        if (!status.Failed() && job.pending) {
            switch (job.pending->Commit(job.Name(), job.replace)) {
            case Committed::kInPlace:
                if (job.way != Way::kLink) written_ = job.Name();
                break;
            case Committed::kNameTaken:  // another file took the name meanwhile: kept
                if (job.fresh) return Again(job.index);  // an earlier entry took it
                break;
            case Committed::kFailed:
                status = Failure(XTRC_ERR_WRITE, WriteReason(job.pending->Error()));
                break;
            }
        }
    }
    return Report(entry, status, job.opened);
}

// The messages that end an entry: its close or test, and a failure's reason (the one found,
// else its code's text). Answers the entry's code, XTRC_ERR_STOPPED when a window asked to stop.
std::int32_t Extraction::Report(const Entry& entry, const Status& status, bool opened) {
    std::int32_t code = status.code;
    if (code == XTRC_ERR_STOPPED) stopped_ = true;
    if (request_.dest) {
        if (opened && Notify(WM_UNZIP_CLOSEFILE, code == XTRC_OK, entry.path)) stopped_ = true;
    } else if (Notify(WM_UNZIP_TEST, code == XTRC_OK, entry.path)) {
        stopped_ = true;
    }
    if (code == XTRC_ERR_BAD_PASSWORD) password_doubted_ = true;
    if (code != XTRC_OK) {
        const std::string reason = entry.path + "\t" + ReasonOf(status);
        if (Notify(WM_UNZIP_REASON, static_cast<WPARAM>(code), reason)) stopped_ = true;
    }
    if (stopped_ && code == XTRC_OK) code = XTRC_ERR_STOPPED;
    return code;
}

// The call answers the first entry's failure.
void Extraction::Note(std::int32_t code) {
    if (first_code_ == XTRC_OK) first_code_ = code;
}

void Extraction::LandOldest() {
    std::unique_ptr<Job> job = std::move(flight_.front());
    flight_.pop_front();
    if (job->opened) {
        pool_->Wait(job->task);
        keys_.erase(job->key);
        flight_bytes_ -= job->entry.size + job->held;
        unnamed_ -= !job->in_place;
    }
    Note(Land(*job));
}

void Extraction::LandAll() {
    while (!stopped_ && !flight_.empty()) LandOldest();
}

// After a stop: the files in flight are dropped, and the folders made for them only.
void Extraction::Abandon() {
    if (pool_) pool_->Cancel();
    std::vector<std::string> made;
    for (const auto& job : flight_) made.insert(made.end(), job->made.begin(), job->made.end());
    flight_.clear();  // a file made in place and never landed is removed with its job
    keys_.clear();
    flight_bytes_ = 0;
    unnamed_ = 0;
    for (auto it = made.rbegin(); it != made.rend(); ++it) destination_.RemoveIfEmpty(*it);
}

// Whether the existing file at parts (in folder) is replaced, by the mode or the person's
// answer, which names the file on disk and both sizes and dates; Cancel stops the call.
bool Extraction::Replaces(const Entry& entry, int folder, const std::vector<std::string>& parts) {
    if (mode_ != XTRC_OVERWRITE_ASK) return mode_ == XTRC_OVERWRITE_ALWAYS;
    std::string root = request_.dest;
    while (root.ends_with('/')) root.pop_back();
    FileFacts existing{root + "/" + JoinParts(parts, parts.size() - 1) + parts.back(), 0, 0};
    if (struct stat status {}; fstatat(folder, parts.back().c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
        existing.size = status.st_size;
        existing.time = status.st_mtime;
    }
    const FileFacts incoming{entry.path, static_cast<std::int64_t>(entry.size), ModificationTime(entry, std::nullopt)};
    switch (AskOverwrite(Language(), existing, incoming)) {
    case kYes: return true;
    case kYesToAll: mode_ = XTRC_OVERWRITE_ALWAYS; return true;
    case kNoToAll: mode_ = XTRC_OVERWRITE_NEVER; return false;
    case kCancel: stopped_ = true; return false;
    default: return false;
    }
}

// The folder parts[0 .. count) under the destination, a failure's reason with it.
Status Extraction::FolderFor(const std::vector<std::string>& parts, std::size_t count, int& folder,
                             std::vector<std::string>* made) {
    const std::int32_t code = destination_.Folder(parts, count, folder, made);
    return code == XTRC_ERR_WRITE ? Failure(code, WriteReason(destination_.Error())) : Fail(code);
}

// Finds the entry's data and opens them, decrypted when they are encrypted.
Status Extraction::Prepare(Job& job) {
    const Entry& entry = job.entry;
    // Refused before anything reads it: its data are encrypted in a way XTRCLIB does not decrypt.
    if (entry.flags & arcwell::zipformat::kFlagStrongEncryption)
        return Failure(XTRC_ERR_ENCRYPTION, std::string(xtrc_error_text(XTRC_ERR_ENCRYPTION)) + ": strong encryption");
    if (const std::int32_t code = ReadLocalHeader(file_, *index_, entry, job.data, &ahead_))
        return code == XTRC_ERR_DAMAGED ? Failure(code, "damaged: " + job.data.damage) : Fail(code);
    if (!CanDecode(job.data.method))
        return Failure(XTRC_ERR_METHOD, std::string(xtrc_error_text(XTRC_ERR_METHOD)) + ": " + MethodName(job.data.method));
    return Fail(OpenSource(job.index, entry, job.data, job.source));
}

// The password is the archive's kept one, else asked; a wrong one is asked again.
std::int32_t Extraction::OpenSource(std::uint32_t /*index*/, const Entry& entry,
                                    const EntryData& data, std::unique_ptr<Source>& source) {
    if (!entry.IsEncrypted()) {
        const std::uint64_t in_head = data.offset - entry.local_offset;
        if (in_head + data.length <= data.head_size)  // a small entry, read with its header
            source = std::make_unique<BufferSource>(data.head.get() + in_head, static_cast<std::size_t>(data.length));
        else
            source = std::make_unique<FileSource>(file_, data.offset, data.length);
        return XTRC_OK;
    }
    if (password_refused_) return password_refused_;
    bool wrong = false;
    for (int attempt = 0; attempt < kPasswordTries; ++attempt) {
        std::string password;
        if (!PasswordFor(file_.Identity(), entry.path, wrong, Language(), password))
            return password_refused_ = wrong ? XTRC_ERR_BAD_PASSWORD : XTRC_ERR_NO_PASSWORD;
        const std::int32_t code =
            data.aes ? OpenAes(file_, data.offset, data.length, data.aes->strength, password, source)
                     : OpenZipCrypto(file_, entry, data.offset, data.length, password, source);
        explicit_bzero(password.data(), password.size());
        if (code != XTRC_ERR_BAD_PASSWORD) return code;
        wrong = true;
    }
    ForgetPassword();
    return password_refused_ = XTRC_ERR_BAD_PASSWORD;
}

// A traditionally encrypted entry checks its password by one byte only: a wrong one that
// passes shows as data that do not decode. Then, while tries are left, another password is
// asked and the entry opened anew with it (answers true; the status takes the opening's code
// if it failed). When none is given the entry fails, and the kept one serves the other
// entries, for the data may be damaged and the password right.
bool Extraction::AskAgain(Job& job, int& attempt) {
    const Entry& entry = job.entry;
    if (job.status.code != XTRC_ERR_BAD_PASSWORD || job.data.aes || !entry.IsEncrypted()) return false;
    if (++attempt > kPasswordTries) return false;
    if (!AskAnotherPassword(file_.Identity(), entry.path, Language())) return false;
    job.source.reset();
    const std::int32_t opened = OpenSource(job.index, entry, job.data, job.source);
    if (opened == XTRC_OK) return true;
    job.status.code = opened;
    return false;
}

// Decodes the data into sink and checks them: the authentication code of AES data over
// every byte (also when the decoder did not read to the end), then size and CRC-32. A fault
// of the data is said as what explains it best: a local extra field that misplaces the data,
// the authentication code, or for traditional encryption a wrong password.
Status Extraction::DecodeInto(const Job& job, CheckedSink& sink) {
    const Entry& entry = job.entry;
    const EntryData& data = job.data;
    std::int32_t code = Decode(data.method, entry.flags, entry.size, *job.source, sink);
    bool authentic = true;
    if (code == XTRC_OK || IsDataFault(code)) {
        const std::int32_t check = job.source->Finish();
        if (check == XTRC_ERR_CRC) authentic = false;
        if (check != XTRC_OK && (code == XTRC_OK || check == XTRC_ERR_CRC)) code = check;
    }
    const bool crc_kept = !(data.aes && data.aes->vendor_version == 2);
    if (code == XTRC_OK) code = sink.Finish(crc_kept, entry.crc);
    if (!IsDataFault(code)) return Fail(code);
    if (!data.suspect.empty()) return Failure(XTRC_ERR_DAMAGED, "damaged: " + data.suspect);
    if (!authentic)
        return Failure(XTRC_ERR_CRC, "the authentication code does not match: the data are damaged or were changed");
    if (entry.IsEncrypted() && !data.aes) return Failure(XTRC_ERR_BAD_PASSWORD, "wrong password or damaged data");
    return Fail(code);
}

// Folder modes and times go on last, since writing inside a folder changes its time.
void Extraction::StampFolders() {
    for (auto it = folders_.rbegin(); it != folders_.rend(); ++it) {
        int folder = -1;
        if (destination_.Folder(it->parts, it->parts.size(), folder) != XTRC_OK) continue;
        if (it->mode) fchmod(folder, *it->mode | 0700);
        SetTime(folder, it->mtime);
    }
}

}  // namespace

Outcome Run(const Request& request) {
    try {
        Extraction extraction(request);
        return extraction.Run();
    } catch (const std::bad_alloc&) {
        return Outcome{XTRC_ERR_MEMORY, request.overwrite, {}};
    }
}

}  // namespace xtrc
