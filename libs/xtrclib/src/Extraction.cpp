// The entries of one call, one by one: where each goes, whether an existing file is
// replaced, its data decoded through a temporary file into place, its mode and time.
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
#include "Settings.h"
#include "arcwell/pool.h"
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
// the pool's threads then make side by side. A small file's job holds its few hundred bytes
// of header and data (any job at most 4 KiB of them). Unnamed files are fewer: each waits on the file system's list of
// files to drop at a crash until it is linked in.
constexpr std::size_t kMaxInFlight = 4096;
constexpr unsigned kUnnamedPerThread = 4;
constexpr std::uint64_t kMaxFlightBytes = 64 << 20;
// New files up to this size, in a folder only this extraction writes in, are made in place:
// written in one piece, they stand short under their name for a moment only. The files of
// one folder made in place are made one at a time (their creates only spin on its lock), so
// they are those whose decoding is next to nothing: larger ones decode side by side.
constexpr std::uint64_t kPlaceLimit = 4 << 10;

// A folder entry, given its mode and time once everything inside it is written.
struct FolderStamp {
    std::vector<std::string> parts;
    std::optional<unsigned> mode;
    std::time_t mtime;
};

constexpr std::uint16_t kStrongEncryption = 1u << 6;

// The reason a failed entry sends: the one found for it, else its code's text.
std::string Reason(std::int32_t code, const std::string& found) {
    return found.empty() ? xtrc_error_text(code) : found;
}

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

// A file written on a pool thread, unseen until the calling thread has sent its messages and
// puts it in place, in the entries' order.
struct FileJob {
    arcwell::Pool::Handle task;
    const Entry* entry = nullptr;
    std::uint32_t index = 0;
    std::int32_t code = XTRC_OK;  // of the planning, then of the writing
    bool opened = false;          // planned for writing: its messages open and close it
    std::string reason;           // of a failure, when more is known than its code
    EntryData data;
    std::unique_ptr<Source> source;
    std::optional<unsigned> mode;
    bool set_mode = false;        // the umask takes permissions away: set them again
    int folder = -1;
    std::string name;
    std::string key;              // the joined path, while in flight
    bool replace = false;
    bool fresh = false;           // in a folder this extraction made: the name was not checked
    bool in_place = false;        // made under its name at once (PendingFile::Place)
    bool taken = false;           // the unchecked name was taken: written again by One
    PendingFile pending;
    std::vector<int> percents;
    std::vector<std::string> made;  // the folders its planning made
    std::optional<FolderStamp> stamp;  // of a folder entry, kept once it lands
};

class Extraction {
public:
    explicit Extraction(const Request& request) : request_(request), mode_(request.overwrite) {}
    Outcome Run();

private:
    std::int32_t OpenArchive();
    std::vector<std::uint32_t> Selected();
    std::int32_t One(std::uint32_t index);
    std::int32_t Report(const Entry& entry, std::int32_t code, bool opened, const std::string& reason);
    bool Queue(std::uint32_t index, const Entry& entry);
    bool Collides(const std::vector<std::string>& parts) const;
    std::int32_t Plan(std::uint32_t index, FileJob& job, const std::vector<std::string>& parts);
    void Write(FileJob& job);
    std::int32_t Land(FileJob& job);
    void LandOldest();
    void LandAll();
    void Abandon();
    std::int32_t Extract(std::uint32_t index, const Entry& entry, bool& opened);
    std::int32_t Test(std::uint32_t index, const Entry& entry);
    std::int32_t Prepare(std::uint32_t index, const Entry& entry, EntryData& data,
                         std::unique_ptr<Source>& source);
    std::int32_t OpenSource(std::uint32_t index, const Entry& entry, const EntryData& data,
                            std::unique_ptr<Source>& source);
    bool AskAgain(std::uint32_t index, const Entry& entry, const EntryData& data,
                  std::unique_ptr<Source>& source, std::int32_t& code, int& attempt);
    std::int32_t DecodeInto(const Entry& entry, const EntryData& data, Source& source,
                            CheckedSink& sink, std::string& reason);
    std::int32_t FolderFor(const std::vector<std::string>& parts, std::size_t count, int& folder,
                           std::vector<std::string>* made = nullptr);
    std::int32_t WriteFile(const Entry& entry, const EntryData& data, Source& source, int folder,
                           const std::string& name, bool replace);
    std::int32_t WriteLink(const Entry& entry, const EntryData& data, Source& source, int folder,
                           const std::vector<std::string>& parts, bool replace);
    bool Replaces(const Entry& entry, int folder, const std::vector<std::string>& parts);
    void StampFolders();

    const Request& request_;
    std::int32_t mode_;
    ArchiveFile file_;
    std::shared_ptr<const Archive> archive_;
    std::shared_ptr<const NameIndex> index_;
    Destination destination_;
    Decryptor decryptor_;
    std::vector<FolderStamp> folders_;
    std::string failed_reason_;  // of the entry in hand, when more is known than its code
    std::string written_;
    std::int32_t password_refused_ = XTRC_OK;  // none given, or wrong every time: not asked again
    bool password_doubted_ = false;  // an entry failed with the kept password: forget it at the end
    bool stopped_ = false;
    bool missing_ = false;                     // a name of the list matched nothing
    std::int32_t first_code_ = XTRC_OK;
    unsigned threads_ = 1;
    std::deque<std::unique_ptr<FileJob>> flight_;  // planned, not yet landed, in order
    std::unordered_set<std::string> keys_;          // the paths of the files in flight
    std::uint64_t flight_bytes_ = 0;                // the sizes of the files in flight
    std::size_t unnamed_ = 0;                       // files in flight not made in place
    std::unique_ptr<arcwell::Pool> pool_;           // made at the first file for it; ends first
};

std::int32_t Extraction::OpenArchive() {
    if (const std::int32_t code = file_.Open(request_.path)) return code;
    if (const std::int32_t code = LoadArchive(request_.path, archive_)) return code;
    if (!(archive_->identity == file_.Identity())) return XTRC_ERR_READ;  // changed meanwhile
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
            if (!Queue(index, archive_->entries[index])) {
                LandAll();
                if (stopped_) break;
                const std::int32_t code = One(index);
                if (first_code_ == XTRC_OK) first_code_ = code;
            }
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

// One entry, with its messages: a failure sends its reason, and closes the entry if opened.
std::int32_t Extraction::One(std::uint32_t index) {
    const Entry& entry = archive_->entries[index];
    bool opened = false;
    failed_reason_.clear();
    std::int32_t code = XTRC_ERR_MEMORY;
    try {
        code = request_.dest ? Extract(index, entry, opened) : Test(index, entry);
    } catch (const std::bad_alloc&) {
    }
    return Report(entry, code, opened, failed_reason_);
}

// The messages that end an entry: its close or test, and a failure's reason.
std::int32_t Extraction::Report(const Entry& entry, std::int32_t code, bool opened,
                                const std::string& found) {
    if (code == XTRC_ERR_STOPPED) stopped_ = true;
    if (request_.dest) {
        if (opened && Notify(WM_UNZIP_CLOSEFILE, code == XTRC_OK, entry.path)) stopped_ = true;
    } else if (Notify(WM_UNZIP_TEST, code == XTRC_OK, entry.path)) {
        stopped_ = true;
    }
    if (code == XTRC_ERR_BAD_PASSWORD) password_doubted_ = true;
    if (code != XTRC_OK) {
        const std::string reason = entry.path + "\t" + Reason(code, found);
        if (Notify(WM_UNZIP_REASON, static_cast<WPARAM>(code), reason)) stopped_ = true;
    }
    if (stopped_ && code == XTRC_OK) code = XTRC_ERR_STOPPED;
    return code;
}

// Plans a plain file for the pool, as Extract would write it: answers false, having done
// nothing, for an entry the calling thread writes itself (a folder, a link, an encrypted or a
// large file; a single entry, or a single core). Files whose paths meet one in flight, an
// overwrite question and a full folder cache wait until the files before them landed.
bool Extraction::Queue(std::uint32_t index, const Entry& entry) {
    const bool folder = entry.IsDirectory();
    if (threads_ < 2 || request_.files_only || (folder && !request_.with_paths) ||
        IsSymbolicLink(entry) || entry.IsEncrypted() || entry.size > kPoolLimit || entry.name_has_nul)
        return false;
    std::vector<std::string> parts;
    if (SplitEntryPath(entry.path, parts) != XTRC_OK || parts.empty()) return false;
    if (!request_.with_paths) parts.erase(parts.begin(), parts.end() - 1);
    if (Collides(parts) || destination_.WouldForget(parts, parts.size() - (folder ? 0 : 1))) LandAll();
    if (stopped_) return true;
    auto job = std::make_unique<FileJob>();
    job->entry = &entry;
    job->index = index;
    failed_reason_.clear();
    // A folder entry joins the flight made, so that the files of the folders after it go
    // on being written beside those before it; its stamp waits for its landing.
    if (folder) {
        int made = -1;
        job->code = FolderFor(parts, parts.size(), made, &job->made);
        if (job->code == XTRC_OK) job->stamp = FolderStamp{parts, Permissions(entry), ModificationTime(entry, std::nullopt)};
    } else {
        job->code = Plan(index, *job, parts);
    }
    job->reason = std::move(failed_reason_);
    // Stopped while the files before it landed, it joins the flight unopened, and Abandon
    // removes the folders it made with those of the others, once the pool has stopped.
    if (job->opened) {
        keys_.insert(job->key);
        flight_bytes_ += entry.size;
        unnamed_ += !job->in_place;
        // Many small files: a thread that is done takes the next cheaper than a wake.
        if (!pool_) pool_ = std::make_unique<arcwell::Pool>(threads_, arcwell::Pool::Wake::Behind);
        // A file made in place takes its folder's lock; an unnamed one does not (the calling
        // thread links it in).
        job->task = pool_->Submit([this, file = job.get()] { Write(*file); }, job->in_place ? job->folder : -1);
    }
    flight_.push_back(std::move(job));
    while (!stopped_ && (flight_.size() > kMaxInFlight || flight_bytes_ > kMaxFlightBytes ||
                         unnamed_ > kUnnamedPerThread * threads_))
        LandOldest();
    return true;
}

// Whether the path, or a folder on its way, is the path of a file in flight.
bool Extraction::Collides(const std::vector<std::string>& parts) const {
    if (keys_.empty()) return false;
    for (std::size_t count = 1; count <= parts.size(); ++count)
        if (keys_.contains(JoinParts(parts, count))) return true;
    return false;
}

// The steps of Extract before the file is opened, on the calling thread.
std::int32_t Extraction::Plan(std::uint32_t index, FileJob& job,
                              const std::vector<std::string>& parts) {
    const Entry& entry = *job.entry;
    int folder = -1;
    if (const std::int32_t code = FolderFor(parts, parts.size() - 1, folder, &job.made)) return code;
    const std::string& name = parts.back();
    // In a folder this extraction made, only its own entries can stand: the name is checked
    // by the create or the link, and a name taken sends the entry through One.
    job.fresh = destination_.Fresh(parts, parts.size() - 1);
    bool is_folder = false;
    if (!job.fresh && Exists(folder, name, &is_folder)) {
        if (is_folder) {
            failed_reason_ = WriteReason(EISDIR);
            return XTRC_ERR_WRITE;
        }
        if (mode_ == XTRC_OVERWRITE_ASK) {
            LandAll();  // the question comes after the messages of the files before
            if (stopped_) return XTRC_ERR_STOPPED;
        }
        if (!Replaces(entry, folder, parts)) return stopped_ ? XTRC_ERR_STOPPED : XTRC_OK;  // kept
        job.replace = true;
    }
    if (const std::int32_t code = Prepare(index, entry, job.data, job.source)) return code;
    if (!HasRoomFor(folder, entry.size)) return XTRC_ERR_DISK_FULL;
    job.mode = Permissions(entry);
    job.set_mode = job.mode && (*job.mode & Umask()) != 0;
    job.in_place = job.fresh && entry.size <= kPlaceLimit;
    job.folder = folder;
    job.name = name;
    job.key = JoinParts(parts, parts.size());
    job.opened = true;
    return XTRC_OK;
}

// On a pool thread: the file written unseen, its progress kept for the calling thread.
void Extraction::Write(FileJob& job) {
    const Entry& entry = *job.entry;
    try {
        const unsigned mode = job.mode ? *job.mode : 0666;
        job.code = job.in_place ? job.pending.Place(job.folder, job.name, mode)
                                : job.pending.Create(job.folder, mode);
        if (job.code == 1) {
            job.taken = true;
            job.code = XTRC_OK;
            return;
        }
        if (job.code) {
            if (job.code == XTRC_ERR_WRITE) job.reason = WriteReason(job.pending.Error());
            return;
        }
        if (job.set_mode && fchmod(job.pending.Descriptor(), *job.mode) != 0) {
            job.reason = WriteReason(errno);
            job.code = XTRC_ERR_WRITE;
            return;
        }
        CheckedSink sink(entry.size, entry.path, true);
        sink.WriteTo(job.pending.Descriptor());
        sink.RecordProgress(&job.percents);
        job.code = DecodeInto(entry, job.data, *job.source, sink, job.reason);
        if (job.code == XTRC_OK) SetTime(job.pending.Descriptor(), ModificationTime(entry, job.data.mtime));
    } catch (const std::bad_alloc&) {
        job.code = XTRC_ERR_MEMORY;
    }
}

// On the calling thread, once the job ran: its messages as Extract would have sent them,
// and the file put in place unless a window asked to stop.
std::int32_t Extraction::Land(FileJob& job) {
    const Entry& entry = *job.entry;
    std::int32_t code = job.code;
    if (job.taken) return One(job.index);
    if (job.stamp) folders_.push_back(std::move(*job.stamp));
    if (job.opened) {
        if (Notify(WM_UNZIP_OPENFILE, 1, entry.path)) code = XTRC_ERR_STOPPED;
        for (std::size_t i = 0; code != XTRC_ERR_STOPPED && i < job.percents.size(); ++i)
            if (Notify(WM_UNZIP_EXPANDING, static_cast<WPARAM>(job.percents[i]), entry.path))
                code = XTRC_ERR_STOPPED;
        if (code == XTRC_OK) {
            code = job.pending.Commit(job.name, job.replace);
            if (code == 1 && job.fresh) return One(job.index);  // an earlier entry took the name
            if (code == XTRC_OK) written_ = job.name;
            if (code == XTRC_ERR_WRITE) job.reason = WriteReason(job.pending.Error());
            if (code == 1) code = XTRC_OK;  // another file took the name meanwhile: kept
        }
    }
    return Report(entry, code, job.opened, job.reason);
}

void Extraction::LandOldest() {
    std::unique_ptr<FileJob> job = std::move(flight_.front());
    flight_.pop_front();
    if (job->opened) {
        pool_->Wait(job->task);
        keys_.erase(job->key);
        flight_bytes_ -= job->entry->size;
        unnamed_ -= !job->in_place;
    }
    const std::int32_t code = Land(*job);
    if (first_code_ == XTRC_OK) first_code_ = code;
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

// The folder parts[0 .. count) under the destination, a failure's reason kept.
std::int32_t Extraction::FolderFor(const std::vector<std::string>& parts, std::size_t count,
                                   int& folder, std::vector<std::string>* made) {
    const std::int32_t code = destination_.Folder(parts, count, folder, made);
    if (code == XTRC_ERR_WRITE) failed_reason_ = WriteReason(destination_.Error());
    return code;
}

std::int32_t Extraction::Extract(std::uint32_t index, const Entry& entry, bool& opened) {
    // A name cut at a NUL byte would put the entry under a name the archive does not give.
    if (entry.name_has_nul) {
        failed_reason_ = "the name holds a NUL byte";
        return XTRC_ERR_NAME;
    }
    if (entry.path.empty()) {
        failed_reason_ = "the name is empty";
        return XTRC_ERR_NAME;
    }
    std::vector<std::string> parts;
    if (const std::int32_t code = SplitEntryPath(entry.path, parts)) return code;
    if (entry.IsDirectory()) {
        if (!request_.with_paths || request_.files_only || parts.empty()) return XTRC_OK;
        int folder = -1;
        if (const std::int32_t code = FolderFor(parts, parts.size(), folder)) return code;
        folders_.push_back({parts, Permissions(entry), ModificationTime(entry, std::nullopt)});
        return XTRC_OK;
    }
    if (parts.empty()) {
        failed_reason_ = "the name is empty once its \".\" parts are dropped";
        return XTRC_ERR_NAME;
    }
    const bool link = IsSymbolicLink(entry);
    if (link && request_.files_only) return XTRC_OK;
    if (!request_.with_paths) parts.erase(parts.begin(), parts.end() - 1);
    int folder = -1;
    if (const std::int32_t code = FolderFor(parts, parts.size() - 1, folder)) return code;
    const std::string& name = parts.back();
    bool replace = false;
    bool is_folder = false;
    if (Exists(folder, name, &is_folder)) {
        if (is_folder) {
            failed_reason_ = WriteReason(EISDIR);
            return XTRC_ERR_WRITE;
        }
        if (!Replaces(entry, folder, parts)) return stopped_ ? XTRC_ERR_STOPPED : XTRC_OK;  // kept
        replace = true;
    }
    EntryData data;
    std::unique_ptr<Source> source;
    if (const std::int32_t code = Prepare(index, entry, data, source)) return code;
    if (!HasRoomFor(folder, entry.size)) return XTRC_ERR_DISK_FULL;
    opened = true;
    if (Notify(WM_UNZIP_OPENFILE, 1, entry.path)) return XTRC_ERR_STOPPED;
    for (int attempt = 1;; ) {
        std::int32_t code = link ? WriteLink(entry, data, *source, folder, parts, replace)
                                 : WriteFile(entry, data, *source, folder, name, replace);
        if (!AskAgain(index, entry, data, source, code, attempt)) return code;
    }
}

std::int32_t Extraction::Test(std::uint32_t index, const Entry& entry) {
    if (entry.IsDirectory()) return XTRC_OK;
    EntryData data;
    std::unique_ptr<Source> source;
    if (const std::int32_t code = Prepare(index, entry, data, source)) return code;
    for (int attempt = 1;; ) {
        CheckedSink sink(entry.size, entry.path, false);
        std::int32_t code = DecodeInto(entry, data, *source, sink, failed_reason_);
        if (!AskAgain(index, entry, data, source, code, attempt)) return code;
    }
}

// Finds the entry's data and opens them, decrypted when they are encrypted.
std::int32_t Extraction::Prepare(std::uint32_t index, const Entry& entry, EntryData& data,
                                 std::unique_ptr<Source>& source) {
    // Refused before anything reads it: libzip's attempt at such an entry leaks.
    if (entry.flags & kStrongEncryption) {
        failed_reason_ = std::string(xtrc_error_text(XTRC_ERR_ENCRYPTION)) + ": strong encryption";
        return XTRC_ERR_ENCRYPTION;
    }
    if (const std::int32_t code = ReadLocalHeader(file_, *index_, entry, data)) {
        if (code == XTRC_ERR_DAMAGED) failed_reason_ = "damaged: " + data.damage;
        return code;
    }
    if (!CanDecode(data.method)) {
        failed_reason_ = std::string(xtrc_error_text(XTRC_ERR_METHOD)) + ": " + MethodName(data.method);
        return XTRC_ERR_METHOD;
    }
    return OpenSource(index, entry, data, source);
}

// The password is the archive's kept one, else asked; a wrong one is asked again.
std::int32_t Extraction::OpenSource(std::uint32_t index, const Entry& entry,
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
                     : decryptor_.Open(request_.path, index, entry.crc, entry.compressed_size,
                                       password, source);
        explicit_bzero(password.data(), password.size());
        if (code != XTRC_ERR_BAD_PASSWORD) return code;
        wrong = true;
    }
    ForgetPassword();
    return password_refused_ = XTRC_ERR_BAD_PASSWORD;
}

// A traditionally encrypted entry checks its password by one byte only: a wrong one that
// passes shows as data that do not decode. Then, while tries are left, another password is
// asked and the entry opened anew with it (answers true; code the opening's failure if it
// failed). When none is given the entry fails, and the kept one serves the other entries,
// for the data may be damaged and the password right.
bool Extraction::AskAgain(std::uint32_t index, const Entry& entry, const EntryData& data,
                          std::unique_ptr<Source>& source, std::int32_t& code, int& attempt) {
    if (code != XTRC_ERR_BAD_PASSWORD || data.aes || !entry.IsEncrypted()) return false;
    if (++attempt > kPasswordTries) return false;
    if (!AskAnotherPassword(file_.Identity(), entry.path, Language())) return false;
    source.reset();
    const std::int32_t opened = OpenSource(index, entry, data, source);
    if (opened == XTRC_OK) return true;
    code = opened;
    return false;
}

// Decodes the data into sink and checks them: the authentication code of AES data over
// every byte (also when the decoder did not read to the end), then size and CRC-32. A fault
// of the data is said as what explains it best: a local extra field that misplaces the data,
// the authentication code, or for traditional encryption a wrong password.
std::int32_t Extraction::DecodeInto(const Entry& entry, const EntryData& data, Source& source,
                                    CheckedSink& sink, std::string& reason) {
    std::int32_t code = Decode(data.method, entry.flags, entry.size, source, sink);
    bool authentic = true;
    if (code == XTRC_OK || IsDataFault(code)) {
        const std::int32_t check = source.Finish();
        if (check == XTRC_ERR_CRC) authentic = false;
        if (check != XTRC_OK && (code == XTRC_OK || check == XTRC_ERR_CRC)) code = check;
    }
    const bool crc_kept = !(data.aes && data.aes->vendor_version == 2);
    if (code == XTRC_OK) code = sink.Finish(crc_kept, entry.crc);
    if (!IsDataFault(code)) return code;
    if (!data.suspect.empty()) {
        reason = "damaged: " + data.suspect;
        return XTRC_ERR_DAMAGED;
    }
    if (!authentic) {
        reason = "the authentication code does not match: the data are damaged or were changed";
        return XTRC_ERR_CRC;
    }
    if (entry.IsEncrypted() && !data.aes) {
        reason = "wrong password or damaged data";
        return XTRC_ERR_BAD_PASSWORD;
    }
    return code;
}

std::int32_t Extraction::WriteFile(const Entry& entry, const EntryData& data, Source& source,
                                   int folder, const std::string& name, bool replace) {
    // Made with its mode; only permissions that the umask takes away need setting again.
    const std::optional<unsigned> mode = Permissions(entry);
    PendingFile pending;
    if (const std::int32_t code = pending.Create(folder, mode ? *mode : 0666)) {
        if (code == XTRC_ERR_WRITE) failed_reason_ = WriteReason(pending.Error());
        return code;
    }
    if (mode && (*mode & Umask()) != 0 && fchmod(pending.Descriptor(), *mode) != 0) {
        failed_reason_ = WriteReason(errno);
        return XTRC_ERR_WRITE;
    }
    std::int32_t code = kNotMapped;
    if (data.method == kDeflate && !entry.IsEncrypted() && entry.size >= kMapFrom) {
        const MappedEntry mapped{file_.Descriptor(), data.offset, data.length, entry.size, entry.crc};
        code = InflateMapped(mapped, pending.Descriptor(), [&](int percent) {
            return Notify(WM_UNZIP_EXPANDING, static_cast<WPARAM>(percent), entry.path);
        });
        if (IsDataFault(code) && !data.suspect.empty()) {
            failed_reason_ = "damaged: " + data.suspect;
            code = XTRC_ERR_DAMAGED;
        }
    }
    if (code == kNotMapped) {
        CheckedSink sink(entry.size, entry.path, true);
        sink.WriteTo(pending.Descriptor());
        code = DecodeInto(entry, data, source, sink, failed_reason_);
    }
    if (code != XTRC_OK) return code;
    SetTime(pending.Descriptor(), ModificationTime(entry, data.mtime));
    code = pending.Commit(name, replace);
    if (code == 1) return XTRC_OK;  // another file took the name meanwhile: kept
    if (code == XTRC_OK) written_ = name;
    if (code == XTRC_ERR_WRITE) failed_reason_ = WriteReason(pending.Error());
    return code;
}

std::int32_t Extraction::WriteLink(const Entry& entry, const EntryData& data, Source& source,
                                   int folder, const std::vector<std::string>& parts,
                                   bool replace) {
    if (entry.size >= kMaxLinkTarget) return XTRC_ERR_UNSAFE_LINK;
    std::string target;
    CheckedSink sink(entry.size, entry.path, false);
    sink.KeepIn(&target);
    if (const std::int32_t code = DecodeInto(entry, data, source, sink, failed_reason_)) return code;
    if (target.find('\0') != std::string::npos ||
        !destination_.LinkStaysInside(parts, parts.size() - 1, target))
        return XTRC_ERR_UNSAFE_LINK;
    PendingFile pending;
    if (const std::int32_t code = pending.CreateLink(folder, target)) return code;
    const std::int32_t code = pending.Commit(parts.back(), replace);
    if (code == XTRC_ERR_WRITE) failed_reason_ = WriteReason(pending.Error());
    return code == 1 ? XTRC_OK : code;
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
