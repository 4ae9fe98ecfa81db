// Extract.cpp - the extract and test commands through TUnZip20, one call per name (one for
// all when none is given, and one for the entries chosen by path when some are left out),
// with the reasons of failed entries taken from its events.
#include "Extract.h"

#include "EntryPattern.h"
#include "Language.h"
#include "List.h"
#include "Output.h"
#include "Words.h"
#include "Password.h"
#include "Progress.h"
#include "Signals.h"
#include "StandardStreams.h"
#include "UnZip20.h"
#include "Warnings.h"

#include <fnmatch.h>
#include <set>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One line on err; control bytes of the subject (an archive's or entry's path) escaped, so
// that a name can neither break the line nor act on the terminal.
void Report(Output& err, std::string_view subject, std::string_view text) {
    std::string escaped;
    AppendEscaped(subject, escaped);
    Fail(err, escaped, text);
}

// Writes each failed entry's reason to err, counts the entries tested, keeps the paths of the
// entries written or failed, draws the progress line, and with a destination for standard
// output sends each file there as it is in place. A stop signal caught meanwhile stops the
// call at the component's next event.
class Reasons {
public:
    // track: keep the paths of the entries written or failed (to tell the files kept).
    Reasons(TUnZip20& unzip, Output& err, Progress& progress, const std::string& piped, bool track)
        : err_(err), progress_(progress), piped_(piped), track_(track) {
        auto stopOnSignal = [](TUnZip20& sender) {
            if (StopSignal() != 0) sender.Stop();
        };
        unzip.OnOpenFile = [this, stopOnSignal](TUnZip20& sender, std::string name, bool) {
            if (track_) touched_.insert(std::move(name));
            stopOnSignal(sender);
        };
        unzip.OnExpanding = [this, stopOnSignal](TUnZip20& sender, std::string name, std::int16_t percent) {
            progress_.Show(name, percent);
            stopOnSignal(sender);
        };
        unzip.OnCloseFile = [this, stopOnSignal](TUnZip20& sender, std::string name, bool ok) {
            if (ok && !piped_.empty()) Pipe(name);
            stopOnSignal(sender);
        };
        unzip.OnTest = [this, stopOnSignal](TUnZip20& sender, std::string name, bool) {
            ++tested_;
            progress_.Show(name, -1);
            stopOnSignal(sender);
        };
        unzip.OnReason = [this, stopOnSignal](TUnZip20& sender, std::string name, std::int32_t, std::string reason) {
            progress_.Clear();
            Report(err_, name, reason);
            if (track_) touched_.insert(std::move(name));
            ++failed_;
            stopOnSignal(sender);
        };
        SetExtracting(true);
    }
    ~Reasons() { SetExtracting(false); }
    Reasons(const Reasons&) = delete;
    Reasons& operator=(const Reasons&) = delete;
    int Failed() const { return failed_; }
    int Tested() const { return tested_; }
    bool Touched(const std::string& path) const { return touched_.count(path) != 0; }
    bool PipeFailed() const { return pipeFailed_; }

private:
    // Sends the file the library just put in place under the private folder to standard
    // output, then removes it; a link's target is no data of its own and is sent no bytes.
    void Pipe(const std::string& name) {
        const std::string path = piped_ + "/" + name;
        struct stat made {};
        if (lstat(path.c_str(), &made) != 0 || !S_ISREG(made.st_mode)) return;
        if (!pipeFailed_ && !CopyFileTo(path, STDOUT_FILENO)) {
            pipeFailed_ = true;
            Report(err_, "-", "cannot write to standard output");
        }
        ::unlink(path.c_str());
    }

    Output& err_;
    Progress& progress_;
    const std::string& piped_;
    const bool track_;
    std::set<std::string> touched_;
    int failed_ = 0;
    int tested_ = 0;
    bool pipeFailed_ = false;
};

// Why the archive cannot be read, as the library words it (what is damaged, for a damaged
// one); the code's text in the user's language for a failure that is not the archive's, or
// when the library's words only repeat the code's English text.
std::string ArchiveReason(const TUnZip20& unzip, std::int32_t code) {
    const std::string text = xtrc_error_text_in(code, StartLanguage());
    std::string reason;
    if (unzip.ReadReason(reason) != code || reason.empty() || reason == xtrc_error_text(code)) return text;
    return code == XTRC_ERR_DAMAGED ? text + ": " + reason : reason;
}

// Extracts or tests the entries names match (every entry when there is none), in one call.
std::int32_t RunNames(TUnZip20& unzip, bool test, const std::vector<std::string>& names) {
    if (names.empty()) return test ? unzip.Test() : unzip.ExtractAll();
    TStringList list;
    for (const std::string& name : names) list.Add(name);
    unzip.SetFilesToExtract(list);
    return test ? unzip.Test() : unzip.Extract();
}

// One entry of the archive's directory.
struct Entry {
    std::string path;
    bool directory = false;
};

// Whether name takes the entry at path, as the library reads names (xtrclib.h): the path
// itself, a folder's path with everything under it, or a wildcard over the whole path.
bool Takes(const std::string& name, const std::string& path) {
    if (path == name) return true;
    const std::string folder = name.ends_with('/') ? name : name + "/";
    if (path.starts_with(folder)) return true;
    return IsWildcard(name) && fnmatch(name.c_str(), path.c_str(), 0) == 0;
}

// The archive's entries in its order; none when it cannot be read (the extraction then says
// why).
std::vector<Entry> ReadEntries(TUnZip20& unzip) {
    std::vector<Entry> entries;
    unzip.SetActive(true);
    if (!unzip.Active()) return entries;
    std::string path;
    for (std::int32_t index = 0; index < unzip.FilesInZip(); ++index)
        if (unzip.GetPath(index, path)) entries.push_back({path, path.ends_with('/')});
    unzip.SetActive(false);
    return entries;
}

// The entries the command's names take (every entry when there are none) and no pattern of
// excludes leaves out. A folder that holds an entry left out is left out too: naming it would
// take all that it holds.
std::vector<const Entry*> Chosen(const std::vector<Entry>& entries, const ExtractOptions& options) {
    auto excluded = [&](const std::string& path) {
        for (const std::string& pattern : options.excludes)
            if (PathMatches(pattern, path)) return true;
        return false;
    };
    std::set<std::string> left;  // sorted, so what lies under a folder follows its path
    for (const Entry& entry : entries)
        if (excluded(entry.path)) left.insert(entry.path);
    std::vector<const Entry*> chosen;
    for (const Entry& entry : entries) {
        bool taken = options.names.empty();
        for (const std::string& name : options.names) taken = taken || Takes(name, entry.path);
        if (!taken || left.count(entry.path) != 0) continue;
        const auto next = left.lower_bound(entry.path);
        if (entry.directory && next != left.end() && next->starts_with(entry.path)) continue;
        chosen.push_back(&entry);
    }
    return chosen;
}

// Where an extraction puts the file of entry.
std::string Target(const ExtractOptions& options, const Entry& entry) {
    const std::string relative = options.junk_paths ? entry.path.substr(entry.path.rfind('/') + 1) : entry.path;
    return options.dest + (options.dest.ends_with('/') ? "" : "/") + relative;
}

}  // namespace

int RunExtract(const ExtractOptions& options, Output& out, Output& err) {
    InputArchive input;
    if (!input.Open(options.archive, err)) return 1;
    PasswordService passwords(options.password_on_stdin);
    passwords.Serve();
    const bool test = options.test;
    PrivateFolder piped;
    if (options.to_stdout && !piped.Make()) return Fail(err, "-", "cannot make a private folder");
    TUnZip20 unzip;
    unzip.SetFileName(input.Path());
    unzip.SetCodePage(options.code_page);
    unzip.SetDestDir(options.to_stdout ? piped.Path() : options.dest);
    unzip.SetWithPaths(options.to_stdout || !options.junk_paths);
    unzip.SetOverwriteMode(options.overwrite || options.to_stdout ? umTrue : umFalse);

    // The entries are looked at before the library runs when some are left out (the library
    // is then handed the others by their paths) and when existing files may be kept (to say
    // which): not when the destination is still to be made.
    struct stat there {};
    const bool keeps = !test && !options.overwrite && !options.to_stdout && stat(options.dest.c_str(), &there) == 0;
    std::vector<Entry> entries;
    std::vector<const Entry*> chosen;
    std::vector<std::string> existing;  // the chosen files' targets that exist, their entries' paths
    if (!options.excludes.empty() || keeps) {
        entries = ReadEntries(unzip);
        chosen = Chosen(entries, options);
    }
    if (keeps) {
        for (const Entry* entry : chosen)
            if (!entry->directory && lstat(Target(options, *entry).c_str(), &there) == 0) existing.push_back(entry->path);
    }

    Progress progress(err, STDERR_FILENO, test ? "testing" : "extracting");
    Reasons reasons(unzip, err, progress, piped.Path(), !existing.empty());
    std::int32_t failure = XTRC_OK;
    auto run = [&](const std::vector<std::string>& names, const std::string& subject) {
        if (StopSignal() != 0) return;
        const int failedBefore = reasons.Failed();
        const std::int32_t code = RunNames(unzip, test, names);
        if (code == XTRC_ERR_STOPPED && StopSignal() != 0) return;  // main says why
        if (code == XTRC_OK) return;
        if (failure == XTRC_OK) failure = code;
        // A failure of the archive or of the name sends no entry's reason: tell it here.
        if (reasons.Failed() != failedBefore) return;
        progress.Clear();
        if (code == XTRC_ERR_NO_ENTRY) Report(err, subject, xtrc_error_text_in(code, StartLanguage()));
        else if (reasons.Failed() == 0) Report(err, options.archive, ArchiveReason(unzip, code));
    };
    ReportWarnings(err, unzip, options.archive);
    if (!options.excludes.empty() && !entries.empty()) {
        // Each name must still take some entry, left out or not, as when nothing is left out.
        for (const std::string& name : options.names) {
            bool any = false;
            for (const Entry& entry : entries) any = any || Takes(name, entry.path);
            if (!any) {
                Report(err, name, xtrc_error_text_in(XTRC_ERR_NO_ENTRY, StartLanguage()));
                if (failure == XTRC_OK) failure = XTRC_ERR_NO_ENTRY;
            }
        }
        std::vector<std::string> paths;
        for (const Entry* entry : chosen) paths.push_back(entry->path);
        if (!paths.empty()) run(paths, options.archive);
    } else if (options.names.empty()) {
        run({}, options.archive);
    } else {
        for (const std::string& name : options.names) run({name}, name);
    }
    progress.Clear();

    bool kept = false;
    for (const std::string& path : existing) {
        if (reasons.Touched(path)) continue;
        kept = true;
        if (!options.never_overwrite)
            Report(err, InLanguage("kept %1", {Target(options, Entry{path, false})}), "it exists (use -o to replace it)");
    }
    if (failure == XTRC_OK && test)
        out.Write(InLanguage("%1: %2 entries OK", {options.archive, std::to_string(reasons.Tested())}) + "\n");
    const bool written = out.Flush() && !reasons.PipeFailed();
    err.Flush();
    return failure == XTRC_OK && written && (!kept || options.never_overwrite) ? 0 : 1;
}
