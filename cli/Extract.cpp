// Extract.cpp - the extract and test commands through TUnZip20, one call per name (one for
// all when none is given), with the reasons of failed entries taken from its events.
#include "Extract.h"

#include "List.h"
#include "Output.h"
#include "Password.h"
#include "Signals.h"
#include "UnZip20.h"
#include "Warnings.h"

#include <string>
#include <string_view>

namespace {

// One line on err; control bytes of the subject (an archive's or entry's path) escaped, so
// that a name can neither break the line nor act on the terminal.
void Report(Output& err, std::string_view subject, std::string_view text) {
    std::string escaped;
    AppendEscaped(subject, escaped);
    Fail(err, escaped, text);
}

// Writes each failed entry's reason to err and counts the entries tested; a stop signal caught
// meanwhile stops the call at the component's next event.
class Reasons {
public:
    Reasons(TUnZip20& unzip, Output& err) : err_(err) {
        auto stopOnSignal = [](TUnZip20& sender) {
            if (StopSignal() != 0) sender.Stop();
        };
        unzip.OnOpenFile = [stopOnSignal](TUnZip20& sender, std::string, bool) { stopOnSignal(sender); };
        unzip.OnExpanding = [stopOnSignal](TUnZip20& sender, std::string, std::int16_t) { stopOnSignal(sender); };
        unzip.OnCloseFile = [stopOnSignal](TUnZip20& sender, std::string, bool) { stopOnSignal(sender); };
        unzip.OnTest = [this, stopOnSignal](TUnZip20& sender, std::string, bool) {
            ++tested_;
            stopOnSignal(sender);
        };
        unzip.OnReason = [this, stopOnSignal](TUnZip20& sender, std::string name, std::int32_t, std::string reason) {
            Report(err_, name, reason);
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

private:
    Output& err_;
    int failed_ = 0;
    int tested_ = 0;
};

// Why the archive cannot be read, as the library words it (what is damaged, for a damaged
// one); the code's text for a failure that is not the archive's.
std::string ArchiveReason(const TUnZip20& unzip, std::int32_t code) {
    std::string reason;
    if (unzip.ReadReason(reason) == code && !reason.empty())
        return code == XTRC_ERR_DAMAGED ? std::string(xtrc_error_text(code)) + ": " + reason : reason;
    return xtrc_error_text(code);
}

// Extracts or tests the entries name matches (every entry when name is null).
std::int32_t RunOne(TUnZip20& unzip, bool test, const char* name) {
    if (name == nullptr) return test ? unzip.Test() : unzip.ExtractAll();
    TStringList names;
    names.Add(name);
    unzip.SetFilesToExtract(names);
    return test ? unzip.Test() : unzip.Extract();
}

}  // namespace

int RunExtract(const ExtractOptions& options, Output& out, Output& err) {
    PasswordService passwords(options.password_on_stdin);
    passwords.Serve();
    const bool test = options.dest.empty();
    TUnZip20 unzip;
    unzip.SetFileName(options.archive);
    unzip.SetCodePage(options.code_page);
    unzip.SetDestDir(options.dest);
    unzip.SetWithPaths(!options.junk_paths);
    unzip.SetOverwriteMode(options.overwrite ? umTrue : umFalse);
    Reasons reasons(unzip, err);
    std::int32_t failure = XTRC_OK;
    auto run = [&](const char* name) {
        if (StopSignal() != 0) return;
        const int failedBefore = reasons.Failed();
        const std::int32_t code = RunOne(unzip, test, name);
        if (code == XTRC_ERR_STOPPED && StopSignal() != 0) return;  // main says why
        if (code == XTRC_OK) return;
        if (failure == XTRC_OK) failure = code;
        // A failure of the archive or of the name sends no entry's reason: tell it here.
        if (reasons.Failed() != failedBefore) return;
        if (code == XTRC_ERR_NO_ENTRY) Report(err, name ? name : options.archive, xtrc_error_text(code));
        else if (reasons.Failed() == 0) Report(err, options.archive, ArchiveReason(unzip, code));
    };
    ReportWarnings(err, unzip);
    if (options.names.empty()) run(nullptr);
    for (const std::string& name : options.names) run(name.c_str());
    if (failure == XTRC_OK && test) {
        out.Write(options.archive);
        out.Write(": " + std::to_string(reasons.Tested()) + " entries OK\n");
    }
    const bool written = out.Flush();
    err.Flush();
    return failure == XTRC_OK && written ? 0 : 1;
}
