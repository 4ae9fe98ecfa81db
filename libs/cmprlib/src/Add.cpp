// ADDFILETOZIP: adds the files a name stands for, by the overwrite rule, appending in place
// or, when an entry is replaced, rewriting the archive beside itself.
#include "cmprlib.h"

#include "AddSources.h"
#include "Answer.h"
#include "Archive.h"
#include "EntryWriter.h"
#include "Messages.h"
#include "Notify.h"
#include "Records.h"
#include "Settings.h"
#include "Sources.h"

#include <string_view>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

namespace cmpr {

namespace {

// What the overwrite rule decides for a name the archive holds.
enum class Decision { Add, Replace, Keep, Cancel };

Decision Decide(int rule, const Source& source, const CentralRecord& existing, HWND window, int language) {
    if (source.name.back() == '/') return Decision::Keep;  // a folder's entry has nothing to replace
    bool exact = false;
    std::time_t entryTime = RecordTime(existing, exact);
    bool newer = source.st.st_mtime > entryTime + (exact ? 0 : 1);
    switch (rule) {
    case CMPR_OVERWRITE_ALWAYS: return Decision::Replace;
    case CMPR_OVERWRITE_UPDATE: return newer ? Decision::Replace : Decision::Keep;
    case CMPR_OVERWRITE_PROMPT:
        if (!Notify(window, WM_ZIP_REPLACE, newer ? 1 : 0, source.name.c_str())) return Decision::Cancel;
        return AskReplace(language, source.name, newer) ? Decision::Replace : Decision::Keep;
    default: return Decision::Keep;
    }
}

// Everything one call works with.
struct AddCall {
    std::vector<Source> sources;    // the ones to write
    std::vector<bool> keep;         // per old record: false when replaced
    bool replacing = false;
    int skipped = 0;
    int failure = 0;                // the last negative code
    bool abandoned = false;         // a replacing call whose file failed: the archive stays as it was
};

// Leaves out the archive itself, names met twice, and what the overwrite rule keeps.
// Finds the records by name: a scan for a few names, a hash index for many.
class RecordIndex {
public:
    RecordIndex(const std::vector<CentralRecord>& records, std::size_t lookups) : records_(records) {
        if (lookups <= kScanLimit) return;
        index_.reserve(records.size());
        for (std::size_t i = 0; i < records.size(); ++i) index_.emplace(records[i].Name(), i);
    }
    // The record's index, or records.size() when none has the name.
    std::size_t Find(const std::string& name) const {
        if (index_.empty()) {
            for (std::size_t i = 0; i < records_.size(); ++i)
                if (records_[i].Name() == name) return i;
            return records_.size();
        }
        auto found = index_.find(name);
        return found == index_.end() ? records_.size() : found->second;
    }

private:
    static constexpr std::size_t kScanLimit = 8;
    const std::vector<CentralRecord>& records_;
    std::unordered_map<std::string_view, std::size_t> index_;
};

int Plan(OpenArchive& archive, Collected& collected, int rule, HWND window, AddCall& call) {
    RecordIndex index(archive.dir.records, collected.sources.size());
    call.keep.assign(archive.dir.records.size(), true);
    std::unordered_set<std::string> seen;
    int language = CurrentSettings().language;
    for (Source& source : collected.sources) {
        if (source.st.st_dev == archive.st.st_dev && source.st.st_ino == archive.st.st_ino) {
            if (!Reason(window, CMPR_SKIPPED, source.path, "skipped: it is the archive itself"))
                return CMPR_ERR_CANCELLED;
            continue;
        }
        if (!seen.insert(source.name).second) continue;
        std::size_t found = index.Find(source.name);
        if (found < archive.dir.records.size()) {
            Decision d = Decide(rule, source, archive.dir.records[found], window, language);
            if (d == Decision::Cancel) return CMPR_ERR_CANCELLED;
            if (d == Decision::Keep) {
                ++call.skipped;
                continue;
            }
            call.keep[found] = false;
            call.replacing = true;
        }
        call.sources.push_back(std::move(source));
    }
    return CMPR_OK;
}

std::optional<int> Add(const char* path, const char* name, int rule, bool storePaths, bool recurse, HWND window,
                       const char* password) {
    if (path == nullptr || name == nullptr || *path == '\0' || *name == '\0' || rule < CMPR_OVERWRITE_ALWAYS ||
        rule > CMPR_OVERWRITE_UPDATE)
        return CMPR_ERR_ARGUMENT;
    Collected collected = CollectSources(name, storePaths, recurse);
    return AddCollected(path, collected, rule, window, password);
}

}  // namespace

std::optional<int> AddCollected(const char* path, Collected& collected, int rule, HWND window, const char* password) {
    for (const Failure& f : collected.failed)
        if (!Reason(window, f.code, f.path, f.reason)) return CMPR_ERR_CANCELLED;
    if (!Notify(window, WM_ZIP_COMPUTE, collected.sources.size())) return CMPR_ERR_CANCELLED;
    if (collected.sources.empty()) return collected.failures != 0 ? collected.failures : CMPR_SKIPPED;

    OpenArchive archive;
    int result = OpenForChange(path, true, archive);
    AddCall call;
    call.failure = collected.failures;
    if (result == CMPR_OK) result = Plan(archive, collected, rule, window, call);
    if (result == CMPR_OK && !call.sources.empty()) {
        const Settings settings = CurrentSettings();
        Method method = MethodForMode(settings.mode);
        EntryWriter writer(method.stored ? 0 : method.level, password ? password : "",
                           settings.encryption == CMPR_ENCRYPT_ZIPCRYPTO, window, call.sources);
        EntriesWriter write = [&](Output& out, std::vector<CentralRecord>& records) {
            for (std::size_t i = 0; i < call.sources.size(); ++i) {
                CentralRecord record;
                int r = writer.Write(out, i, record);
                if (r > 1) return r;
                if (r < 0) {
                    call.failure = r;
                    if (call.replacing) {  // the entry it would replace stays
                        call.abandoned = true;
                        return CMPR_ERR_CANCELLED;
                    }
                    continue;
                }
                records.push_back(std::move(record));
            }
            if (!Notify(window, WM_ZIP_WRITING, 0, path)) return CMPR_ERR_CANCELLED;
            return CMPR_OK;
        };
        result = call.replacing ? RewriteBeside(archive, call.keep, write) : AppendInPlace(archive, write);
        if (call.abandoned) result = CMPR_OK;
        if (archive.raced) return std::nullopt;
    } else if (result == CMPR_OK) {
        result = CMPR_SKIPPED;
    }
    if (result > 1) return result;
    if (call.failure != 0) return call.failure;
    if (result == CMPR_SKIPPED) return CMPR_SKIPPED;
    return CMPR_OK;
}

}  // namespace cmpr

extern "C" int32_t ADDFILETOZIP(const char* path, const char* name, int32_t overwrite, int32_t store_paths,
                                int32_t recurse, HWND window, const char* password) {
    return cmpr::Answer([&] {
        // Another process may create the archive between the look and the creation: begin
        // again and append to what it made.
        for (int attempt = 0; attempt < 3; ++attempt)
            if (std::optional<int> result =
                    cmpr::Add(path, name, overwrite, store_paths != 0, recurse != 0, window, password))
                return *result;
        return CMPR_ERR_IN_USE;
    });
}
