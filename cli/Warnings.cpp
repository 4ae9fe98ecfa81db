// Warnings.cpp - the warnings of an archive, one line each.
#include "Warnings.h"

#include "List.h"
#include "Output.h"
#include "Words.h"
#include "UnZip20.h"

#include <string_view>

void ReportWarnings(Output& err, const TUnZip20& unzip, std::string_view archive) {
    const std::string warnings = unzip.Warnings();
    std::string subject, text;
    AppendEscaped(archive, subject);
    std::string_view rest(warnings);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        text.clear();
        AppendEscaped(rest.substr(0, end), text);
        Fail(err, subject, InLanguage("warning: %1", {text}));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
}
