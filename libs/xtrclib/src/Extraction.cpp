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
#include "Messages.h"
#include "NameIndex.h"
#include "Password.h"
#include "Settings.h"
#include "xtrclib.h"

#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <new>
#include <vector>

namespace xtrc {

namespace {

constexpr int kPasswordTries = 3;
constexpr std::size_t kMaxLinkTarget = 4096;
constexpr std::uint64_t kCheckSpaceFrom = 1 << 20;  // below this a full disk shows on writing

// A folder entry, given its mode and time once everything inside it is written.
struct FolderStamp {
    std::vector<std::string> parts;
    std::optional<unsigned> mode;
    std::time_t mtime;
};

// The reason a failed entry sends: its code's text, and what it was that failed.
std::string Reason(std::int32_t code, std::uint16_t method) {
    std::string text = xtrc_error_text(code);
    if (code == XTRC_ERR_METHOD) text += ": " + MethodName(method);
    return text;
}

bool HasRoomFor(int folder, std::uint64_t size) {
    if (size < kCheckSpaceFrom) return true;
    struct statvfs space {};
    if (fstatvfs(folder, &space) != 0) return true;
    return static_cast<std::uint64_t>(space.f_bavail) * space.f_frsize >= size;
}

void SetTime(int fd, std::time_t mtime) {
    const struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
    futimens(fd, times);
}

class Extraction {
public:
    explicit Extraction(const Request& request) : request_(request), mode_(request.overwrite) {}
    Outcome Run();

private:
    std::int32_t OpenArchive();
    std::int32_t One(std::uint32_t index);
    std::int32_t Extract(std::uint32_t index, const Entry& entry, bool& opened);
    std::int32_t Test(std::uint32_t index, const Entry& entry);
    std::int32_t Prepare(std::uint32_t index, const Entry& entry, EntryData& data,
                         std::unique_ptr<Source>& source);
    std::int32_t OpenSource(std::uint32_t index, const Entry& entry, const EntryData& data,
                            std::unique_ptr<Source>& source);
    std::int32_t DecodeInto(const Entry& entry, const EntryData& data, Source& source,
                            CheckedSink& sink);
    std::int32_t WriteFile(const Entry& entry, const EntryData& data, Source& source, int folder,
                           const std::string& name, bool replace);
    std::int32_t WriteLink(const Entry& entry, const EntryData& data, Source& source, int folder,
                           const std::vector<std::string>& parts, bool replace);
    bool Replaces(const Entry& entry);
    void StampFolders();

    const Request& request_;
    std::int32_t mode_;
    ArchiveFile file_;
    std::shared_ptr<const Archive> archive_;
    std::shared_ptr<const NameIndex> index_;
    Destination destination_;
    Decryptor decryptor_;
    std::vector<FolderStamp> folders_;
    std::uint16_t failed_method_ = 0;
    std::string written_;
    std::int32_t password_refused_ = XTRC_OK;  // none given, or wrong every time: not asked again
    bool stopped_ = false;
};

std::int32_t Extraction::OpenArchive() {
    if (const std::int32_t code = file_.Open(request_.path)) return code;
    if (const std::int32_t code = LoadArchive(request_.path, archive_)) return code;
    if (!(archive_->identity == file_.Identity())) return XTRC_ERR_READ;  // changed meanwhile
    index_ = IndexOf(archive_);
    return XTRC_OK;
}

Outcome Extraction::Run() {
    Outcome outcome;
    outcome.code = OpenArchive();
    if (outcome.code == XTRC_OK && request_.dest) outcome.code = destination_.Open(request_.dest);
    if (outcome.code == XTRC_OK) {
        std::vector<std::uint32_t> entries =
            request_.name ? index_->Find(request_.name) : index_->All();
        if (request_.files_only)
            std::erase_if(entries, [&](std::uint32_t i) {
                const Entry& entry = archive_->entries[i];
                return entry.path != request_.name || entry.IsDirectory() || IsSymbolicLink(entry);
            });
        if (entries.empty() && request_.name) outcome.code = XTRC_ERR_NO_ENTRY;
        for (std::uint32_t index : entries) {
            const std::int32_t code = One(index);
            if (outcome.code == XTRC_OK) outcome.code = code;
            if (stopped_) break;
        }
        StampFolders();
    }
    outcome.overwrite = mode_;
    outcome.written = written_;
    return outcome;
}

// One entry, with its messages: a failure sends its reason, and closes the entry if opened.
std::int32_t Extraction::One(std::uint32_t index) {
    const Entry& entry = archive_->entries[index];
    bool opened = false;
    failed_method_ = 0;
    std::int32_t code = XTRC_ERR_MEMORY;
    try {
        code = request_.dest ? Extract(index, entry, opened) : Test(index, entry);
    } catch (const std::bad_alloc&) {
    }
    if (code == XTRC_ERR_STOPPED) stopped_ = true;
    if (request_.dest) {
        if (opened && Notify(WM_UNZIP_CLOSEFILE, code == XTRC_OK, entry.path)) stopped_ = true;
    } else if (Notify(WM_UNZIP_TEST, code == XTRC_OK, entry.path)) {
        stopped_ = true;
    }
    if (code != XTRC_OK) {
        const std::string reason = entry.path + "\t" + Reason(code, failed_method_);
        if (Notify(WM_UNZIP_REASON, static_cast<WPARAM>(code), reason)) stopped_ = true;
    }
    if (stopped_ && code == XTRC_OK) code = XTRC_ERR_STOPPED;
    return code;
}

// Whether an existing file is replaced, by the mode or the person's answer.
bool Extraction::Replaces(const Entry& entry) {
    if (mode_ != XTRC_OVERWRITE_ASK) return mode_ == XTRC_OVERWRITE_ALWAYS;
    switch (AskOverwrite(Language(), entry.path)) {
    case kYes: return true;
    case kYesToAll: mode_ = XTRC_OVERWRITE_ALWAYS; return true;
    case kNoToAll: mode_ = XTRC_OVERWRITE_NEVER; return false;
    default: return false;
    }
}

std::int32_t Extraction::Extract(std::uint32_t index, const Entry& entry, bool& opened) {
    std::vector<std::string> parts;
    if (const std::int32_t code = SplitEntryPath(entry.path, parts)) return code;
    if (entry.IsDirectory()) {
        if (!request_.with_paths || request_.files_only || parts.empty()) return XTRC_OK;
        int folder = -1;
        if (const std::int32_t code = destination_.Folder(parts, parts.size(), folder)) return code;
        folders_.push_back({parts, Permissions(entry), ModificationTime(entry, std::nullopt)});
        return XTRC_OK;
    }
    if (parts.empty()) return XTRC_ERR_UNSAFE_NAME;
    const bool link = IsSymbolicLink(entry);
    if (link && request_.files_only) return XTRC_OK;
    if (!request_.with_paths) parts.erase(parts.begin(), parts.end() - 1);
    int folder = -1;
    if (const std::int32_t code = destination_.Folder(parts, parts.size() - 1, folder)) return code;
    const std::string& name = parts.back();
    bool replace = false;
    bool is_folder = false;
    if (Exists(folder, name, &is_folder)) {
        if (is_folder) return XTRC_ERR_WRITE;
        if (!Replaces(entry)) return XTRC_OK;  // kept
        replace = true;
    }
    EntryData data;
    std::unique_ptr<Source> source;
    if (const std::int32_t code = Prepare(index, entry, data, source)) return code;
    if (!HasRoomFor(folder, entry.size)) return XTRC_ERR_DISK_FULL;
    opened = true;
    if (Notify(WM_UNZIP_OPENFILE, 1, entry.path)) return XTRC_ERR_STOPPED;
    if (link) return WriteLink(entry, data, *source, folder, parts, replace);
    return WriteFile(entry, data, *source, folder, name, replace);
}

std::int32_t Extraction::Test(std::uint32_t index, const Entry& entry) {
    if (entry.IsDirectory()) return XTRC_OK;
    EntryData data;
    std::unique_ptr<Source> source;
    if (const std::int32_t code = Prepare(index, entry, data, source)) return code;
    CheckedSink sink(entry.size, entry.path, false);
    return DecodeInto(entry, data, *source, sink);
}

// Finds the entry's data and opens them, decrypted when they are encrypted.
std::int32_t Extraction::Prepare(std::uint32_t index, const Entry& entry, EntryData& data,
                                 std::unique_ptr<Source>& source) {
    if (const std::int32_t code = ReadLocalHeader(file_, *index_, entry, data)) return code;
    if (!CanDecode(data.method)) {
        failed_method_ = data.method;
        return XTRC_ERR_METHOD;
    }
    return OpenSource(index, entry, data, source);
}

// The password is the archive's kept one, else asked; a wrong one is asked again.
std::int32_t Extraction::OpenSource(std::uint32_t index, const Entry& entry,
                                    const EntryData& data, std::unique_ptr<Source>& source) {
    if (!entry.IsEncrypted()) {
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

std::int32_t Extraction::DecodeInto(const Entry& entry, const EntryData& data, Source& source,
                                    CheckedSink& sink) {
    if (const std::int32_t code = Decode(data.method, entry.size, source, sink)) return code;
    const bool crc_kept = !(data.aes && data.aes->vendor_version == 2);
    return sink.Finish(crc_kept, entry.crc);
}

std::int32_t Extraction::WriteFile(const Entry& entry, const EntryData& data, Source& source,
                                   int folder, const std::string& name, bool replace) {
    // Made with its mode; only permissions that the umask takes away need setting again.
    const std::optional<unsigned> mode = Permissions(entry);
    PendingFile pending;
    if (const std::int32_t code = pending.Create(folder, mode ? *mode : 0666)) return code;
    if (mode && (*mode & Umask()) != 0 && fchmod(pending.Descriptor(), *mode) != 0)
        return XTRC_ERR_WRITE;
    CheckedSink sink(entry.size, entry.path, true);
    sink.WriteTo(pending.Descriptor());
    if (const std::int32_t code = DecodeInto(entry, data, source, sink)) return code;
    SetTime(pending.Descriptor(), ModificationTime(entry, data.mtime));
    const std::int32_t code = pending.Commit(name, replace);
    if (code == 1) return XTRC_OK;  // another file took the name meanwhile: kept
    if (code == XTRC_OK) written_ = name;
    return code;
}

std::int32_t Extraction::WriteLink(const Entry& entry, const EntryData& data, Source& source,
                                   int folder, const std::vector<std::string>& parts,
                                   bool replace) {
    if (entry.size >= kMaxLinkTarget) return XTRC_ERR_UNSAFE_LINK;
    std::string target;
    CheckedSink sink(entry.size, entry.path, false);
    sink.KeepIn(&target);
    if (const std::int32_t code = DecodeInto(entry, data, source, sink)) return code;
    if (target.find('\0') != std::string::npos ||
        !destination_.LinkStaysInside(parts, parts.size() - 1, target))
        return XTRC_ERR_UNSAFE_LINK;
    PendingFile pending;
    if (const std::int32_t code = pending.CreateLink(folder, target)) return code;
    const std::int32_t code = pending.Commit(parts.back(), replace);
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
