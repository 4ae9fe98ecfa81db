// Change.cpp - the add, delete and fix commands.
#include "Change.h"

#include "EntryPattern.h"
#include "Language.h"
#include "Options.h"
#include "Output.h"
#include "Words.h"
#include "Password.h"
#include "Progress.h"
#include "Signals.h"
#include "StandardStreams.h"
#include "Zip20.h"

#include <algorithm>
#include <filesystem>
#include <glob.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

bool Excluded(const std::vector<std::string>& excludes, const std::string& path) {
    for (const std::string& pattern : excludes)
        if (PathMatches(pattern, path)) return true;
    return false;
}

// The files, links and folders an operand names (its wildcard matches, with -r all under each
// folder, links not followed), less those an exclude pattern matches, as paths under the
// operand's folder: the operand's own path with -p, else from its last component on (so the
// library, storing paths, stores what it would for the operand). A folder left out takes all
// under it along.
void Expand(const std::string& operand, bool recurse, bool paths, const std::vector<std::string>& excludes,
            std::vector<std::string>& names) {
    std::vector<std::string> matches;
    glob_t found{};
    if (IsWildcard(operand) && glob(operand.c_str(), 0, nullptr, &found) == 0) {
        for (std::size_t i = 0; i < found.gl_pathc; ++i) matches.push_back(found.gl_pathv[i]);
    } else {
        matches.push_back(operand);  // one that does not exist is the library's to report
    }
    globfree(&found);
    for (const std::string& match : matches) {
        const fs::path given(match);
        std::string name = paths ? match : given.filename().string();
        if (name.empty()) name = given.parent_path().filename().string();  // "dir/"
        if (Excluded(excludes, name)) continue;
        names.push_back(name);
        std::error_code error;
        if (!recurse || !fs::is_directory(fs::symlink_status(given, error))) continue;
        const std::size_t from = names.size();
        for (auto walk = fs::recursive_directory_iterator(given, error); !error && walk != fs::end(walk);
             walk.increment(error)) {
            const std::string under = (fs::path(name) / walk->path().lexically_relative(given)).string();
            if (Excluded(excludes, under)) {
                walk.disable_recursion_pending();
                continue;
            }
            names.push_back(under);
        }
        std::sort(names.begin() + static_cast<long>(from), names.end());  // the folder's order is no order
    }
}

// The bytes of a volume size as zip -s takes it: a whole number followed by k, m or g (KiB,
// MiB, GiB), m when none; 0 when it is no such size or below 64 KiB.
std::int64_t VolumeSize(const std::string& text) {
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    if (digits == 0 || digits > 12 || text.size() > digits + 1) return 0;
    const char unit = digits < text.size() ? static_cast<char>(text[digits] | 0x20) : 'm';
    const int shift = unit == 'k' ? 10 : unit == 'm' ? 20 : unit == 'g' ? 30 : -1;
    if (shift < 0) return 0;
    const std::int64_t size = std::stoll(text.substr(0, digits)) << shift;
    return size >= 64 * 1024 ? size : 0;
}

// Makes FilesToZip hold the one name, so that each name's result is seen.
void OneName(TZip20& zip, const std::string& name) {
    TStringList names;
    names.Add(name);
    zip.SetFilesToZip(names);
}

}  // namespace

int RunAdd(const CommandLine& line, Output& out, Output& err) {
    const std::vector<std::string>& operands = line.operands;
    const bool piped = operands[0] == "-";
    if (piped && !line.ValuesOf('s').empty()) {  // a split set is several files, standard output one
        Fail(err, "add", "-s cannot write to standard output: a split set is several files");
        return 2;
    }
    struct Catching {
        bool was;
        ~Catching() { SetExtracting(was); }
    } catching{SetExtracting(piped)};
    OutputArchive archive;
    if (!archive.Open(operands[0], err)) return 1;
    const std::string shown = operands[0];
    TZip20 zip;
    zip.SetFileName(archive.Path());
    bool askPassword = false;
    for (char c : line.letters) {
        if (c == 'r') zip.SetRecurse(true);
        else if (c == 'p') zip.SetStorePaths(true);
        else if (c == 'u') zip.SetOverWriteMode(owUpDate);
        else if (c == 'P') askPassword = true;
        else if (c == 'Z') zip.SetEncryption(zeZipCrypto);
        else if (c == '0') zip.SetZipMode(zmStore);
        else if (c == '1') zip.SetZipMode(zmFast);
        else if (c == '9') zip.SetZipMode(zmSlow);
        else if (c >= '2' && c <= '8') zip.SetZipMode(zmNormal);
    }
    for (const std::string& value : line.ValuesOf('s')) {
        const std::int64_t size = VolumeSize(value);
        if (size == 0) {
            Fail(err, "add", "-s takes a volume size of at least 64k, such as 100m or 4g");
            return 2;
        }
        zip.SetSplit(true);
        zip.SetSplitFirstSize(size);
        zip.SetSplitNextSize(size);
    }
    if (zip.Encryption() == zeZipCrypto && !askPassword) {  // -Z names how -P encrypts
        Fail(err, "add", "-Z needs -P");
        return 2;
    }
    if (askPassword) {
        std::string password;
        if (!PasswordService(true).Read(shown, password)) return Fail(err, shown, "no password given");
        zip.SetPassword(password);
        std::fill(password.begin(), password.end(), '\0');
    }
    // One call for every operand, so the archive's directory is written once however many
    // there are; each file or operand that could not be added is named by the library.
    bool failed = false;
    Progress progress(err, STDERR_FILENO, "adding");
    if (isatty(STDERR_FILENO) == 1)  // no handler otherwise: the library then sends nothing per file
        zip.OnZipping = [&](TZip20&, std::string name, std::int32_t) { progress.Show(name, -1); };
    zip.OnReason = [&](TZip20&, std::string name, std::int32_t code, std::string reason) {
        progress.Clear();
        Fail(err, name, reason);
        if (code < 0) failed = true;  // CMPR_SKIPPED: the archive itself, passed over
    };
    TStringList names;
    const std::vector<std::string> excludes = line.ValuesOf('x');
    if (excludes.empty()) {
        for (std::size_t i = 1; i < operands.size(); ++i) names.Add(operands[i]);
    } else {
        // The files are named one by one, each with the path to store, from the operands'
        // folder without -p: the operands must then share one folder.
        std::vector<std::string> files;
        const bool paths = zip.StorePaths();
        const fs::path folder = fs::path(operands[1]).parent_path();
        for (std::size_t i = 1; i < operands.size(); ++i) {
            if (!paths && fs::path(operands[i]).parent_path() != folder) {
                Fail(err, "add", "-x without -p takes files of one folder");
                return 2;
            }
            Expand(operands[i], zip.Recurse(), paths, excludes, files);
        }
        if (files.empty()) return Fail(err, shown, "every file is excluded");
        for (const std::string& file : files) names.Add(file);
        zip.SetFileName(fs::absolute(archive.Path()).string());
        zip.SetStorePaths(true);
        zip.SetRecurse(false);
        if (!paths && !folder.empty() && chdir(folder.c_str()) != 0) return Fail(err, folder.string(), "cannot enter the folder");
    }
    zip.SetFilesToZip(names);
    // During the add a stop signal stops the library, which answers; outside it, for standard
    // output, it is caught all the same, so that the command returns and its private folder
    // goes.
    SetExtracting(false);
    const std::int32_t r = zip.Add();
    SetExtracting(piped);
    progress.Clear();
    if (StopSignal() != 0) return 1;
    if (r > 1) return Fail(err, shown, cmpr_error_text_in(r, StartLanguage()));
    if (r < 0 && !failed) return Fail(err, shown, cmpr_error_text_in(r, StartLanguage()));
    if (failed || r < 0) return 1;
    if (piped && !archive.Deliver(err)) return 1;
    return out.Flush() ? 0 : 1;
}

int RunDelete(const CommandLine& line, Output&, Output& err) {
    const std::vector<std::string>& operands = line.operands;
    TZip20 zip;
    zip.SetFileName(operands[0]);
    int status = 0;
    for (std::size_t i = 1; i < operands.size(); ++i) {
        OneName(zip, operands[i]);
        const std::int32_t r = zip.Delete();
        if (r == CMPR_SKIPPED) status = Fail(err, operands[i], "no such entry");
        else if (r != CMPR_OK) return Fail(err, operands[0], cmpr_error_text_in(r, StartLanguage()));
    }
    return status;
}

int RunFix(const CommandLine& line, Output& out, Output& err) {
    const std::vector<std::string>& operands = line.operands;
    TZip20 zip;
    zip.SetFileName(operands[0]);
    bool rebuilt = false, named = false;
    std::int32_t recovered = 0, dropped = 0, damaged = 0;
    zip.OnReparing = [&](TZip20&) { rebuilt = true; };
    zip.OnCompute = [&](TZip20&, std::int32_t count) { recovered = count; };
    zip.OnReason = [&](TZip20&, std::string name, std::int32_t code, std::string reason) {
        dropped += code == CMPR_ERR_DROPPED;
        damaged += code == CMPR_ERR_KEPT_DAMAGED;
        named = true;
        Fail(err, name, reason);
    };
    const std::int32_t r = zip.Repair();
    if (r != CMPR_OK && r != CMPR_ERR_DROPPED && r != CMPR_ERR_KEPT_DAMAGED)
        return named ? 1 : Fail(err, operands[0], cmpr_error_text_in(r, StartLanguage()));
    if (!rebuilt) {
        out.Write(std::string(InLanguage("the archive is sound")) + "\n");
    } else {
        const std::string counts[] = {std::to_string(recovered), std::to_string(dropped), std::to_string(damaged)};
        out.Write((damaged ? InLanguage("recovered %1 entries, dropped %2, %3 of them damaged", {counts[0], counts[1], counts[2]})
                           : InLanguage("recovered %1 entries, dropped %2", {counts[0], counts[1]})) +
                  "\n");
    }
    // Something dropped or kept damaged is a failure, whatever else the repair saved.
    return out.Flush() && r == CMPR_OK ? 0 : 1;
}
