// main.cpp - arcwell-cli: lists, extracts, tests and changes ZIP archives from the command line.
//
//   arcwell-cli list [-l|-v] [-O CODEPAGE] [-x PATTERN]... ARCHIVE
//                    one entry path per line; -l prints listing rows, -v the entries' facts
//   arcwell-cli extract [-j] [-o|-n] [-p] [-P] [-O CODEPAGE] [-x PATTERN]... ARCHIVE DEST [NAME...]
//   arcwell-cli test [-P] [-O CODEPAGE] [-x PATTERN]... ARCHIVE [NAME...]
//   arcwell-cli add [-r] [-p] [-u] [-P [-Z]] [-0..-9] [-s SIZE] [-x PATTERN]... ARCHIVE FILE...
//   arcwell-cli delete ARCHIVE NAME...
//   arcwell-cli fix ARCHIVE
//   arcwell-cli COMMAND -h|--help, arcwell-cli --help
//   arcwell-cli --version
//
// Every command reads its arguments alike (Options.h), and gets a password alike
// (Password.h). Paths are printed whole; control bytes in names are escaped (\n, \t, \r,
// \xHH), so that each entry takes one line and no name acts on the terminal.
//
// ARCHIVE "-" is standard input (list, test, extract) or standard output (add).
//
// Exit status: 0 done, 1 a failure (the reason on stderr; for extract also a file it kept
// without -n), 2 wrong usage (the reason, then
// the usage, on stderr); 128 + the signal when SIGINT, SIGTERM or SIGHUP stopped a change
// (the archive is then as it was).
#include "Change.h"
#include "Extract.h"
#include "Language.h"
#include "List.h"
#include "Options.h"
#include "Output.h"
#include "Signals.h"
#include "Words.h"
#include "UnZip20.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kCodePageHelp =
    "                   -O CODEPAGE reads the names that carry no UTF-8 mark in that code page\n"
    "                   (CP437, CP850, CP866, CP932, CP936, CP949, CP950, CP1250 to CP1258,\n"
    "                   KOI8-R, ISO-8859-N, UTF-8, ...); -O auto (the default) guesses it\n";

constexpr const char* kPasswordHelp =
    "                   -P reads passwords from standard input, a line each, when it is no\n"
    "                   terminal; on a terminal they are asked there, echo off; a password is\n"
    "                   never taken from the command line\n";

// The long names of the options, a table per command; each line one option.
const LongName kListLong[] = {
    {"long", 'l'},
    {"verbose", 'v'},
    {"exclude", 'x'},
    {"code-page", 'O'},
    {nullptr, 0},
};
const LongName kExtractLong[] = {
    {"junk-paths", 'j'},
    {"overwrite", 'o'},
    {"never-overwrite", 'n'},
    {"stdout", 'p'},
    {"password-stdin", 'P'},
    {"exclude", 'x'},
    {"code-page", 'O'},
    {nullptr, 0},
};
const LongName kTestLong[] = {
    {"password-stdin", 'P'},
    {"exclude", 'x'},
    {"code-page", 'O'},
    {nullptr, 0},
};
const LongName kAddLong[] = {
    {"recurse", 'r'},
    {"paths", 'p'},
    {"update", 'u'},
    {"password-stdin", 'P'},
    {"zipcrypto", 'Z'},
    {"store", '0'},
    {"fast", '1'},
    {"best", '9'},
    {"exclude", 'x'},
    {"split", 's'},
    {nullptr, 0},
};

// The commands in the order the usage shows them.
const Command kCommands[] = {
    {"list", "[-l|-v] [-O CODEPAGE] [-x PATTERN]... ARCHIVE",
     "  list ARCHIVE     print the path of every entry, one per line, in the archive's order\n"
     "  list -l ARCHIVE  print each entry's listing row: name, size, rate, date, time, directory\n"
     "  list -v ARCHIVE  print each entry's path, size, compressed size, method, CRC-32 and\n"
     "                   encryption, then the archive comment\n",
     "lvx:O:", 1, 1, kListLong},
    {"extract", "[-j] [-o|-n] [-p] [-P] [-O CODEPAGE] [-x PATTERN]... ARCHIVE DEST [NAME...]",
     "  extract          extract the named entries (a folder's path takes all under it; none:\n"
     "                   every entry) into DEST with their paths; -j puts every file directly\n"
     "                   in DEST; -o replaces existing files; else they are kept, each named on\n"
     "                   standard error, and the status is 1, unless -n keeps them quietly;\n"
     "                   -p writes the entries' data to standard output (no DEST)\n",
     "jonpPx:O:", 1, kAnyNumber, kExtractLong},
    {"test", "[-P] [-O CODEPAGE] [-x PATTERN]... ARCHIVE [NAME...]",
     "  test             check that the named entries (none: every entry) decode to their CRC\n", "Px:O:", 1,
     kAnyNumber, kTestLong},
    {"add", "[-r] [-p] [-u] [-P [-Z]] [-0..-9] [-s SIZE] [-x PATTERN]... ARCHIVE FILE...",
     "  add ARCHIVE FILE...  add files (a wildcard in the last component adds its matches),\n"
     "                   creating the archive when there is none; -r recurse into folders,\n"
     "                   -p store paths, -u replace entries only with newer files, -P encrypt\n"
     "                   with a password (AES-256; with -Z the weak ZipCrypto old tools read),\n"
     "                   -0 store, -1 fast, -9 best (default: normal); -s SIZE writes the\n"
     "                   archive as a split set NAME.z01, ..., NAME.zip of volumes of at most\n"
     "                   SIZE (a number of k, m or g: 64k, 100m, 4g; without one, m);\n"
     "                   ARCHIVE - writes the archive to standard output (not with -s)\n",
     "rpuPZ0123456789x:s:", 2, kAnyNumber, kAddLong},
    {"delete", "ARCHIVE NAME...", "  delete ARCHIVE NAME...  delete entries; a folder's name deletes everything under it\n",
     "", 2, kAnyNumber},
    {"fix", "ARCHIVE", "  fix ARCHIVE      rebuild a damaged archive's directory from its entries\n", "", 1, 1},
};

constexpr const char* kShellHelp =
    "                   ARCHIVE - reads the archive from standard input (list, test, extract);\n"
    "                   -x PATTERN leaves out the entries (or files, for add) whose path\n"
    "                   matches it: *, ? and [...], * also across folders, case ignored\n";

constexpr const char* kStatusHelp =
    "Exit status: 0 done, 1 a failure (or a file extract kept), 2 wrong usage, 128 + N when\n"
    "signal N stopped the command.\n";

constexpr std::string_view kEscapes = "Control bytes in names are shown escaped: \\n, \\t, \\r, and \\xHH for the others.\n";

bool TakesPassword(const Command& command) { return std::string_view(command.letters).find('P') != std::string_view::npos; }
bool TakesCodePage(const Command& command) { return std::string_view(command.letters).find('O') != std::string_view::npos; }

// Every command's synopsis and help (command null), or one command's.
std::string Usage(const Command* command) {
    std::string text;
    for (const Command& each : kCommands) {
        if (command != nullptr && command != &each) continue;
        text += text.empty() ? "usage: " : "       ";
        text += std::string("arcwell-cli ") + each.name + " " + each.synopsis + "\n";
    }
    if (command == nullptr) text += "       arcwell-cli COMMAND --help\n       arcwell-cli --help\n       arcwell-cli --version\n";
    text += "\n";
    for (const Command& each : kCommands) {
        if (command != nullptr && command != &each) continue;
        text += InLanguage(each.help);
    }
    if (command == nullptr || TakesCodePage(*command)) text += InLanguage(kCodePageHelp);
    if (command == nullptr || TakesPassword(*command)) text += InLanguage(kPasswordHelp);
    if (command == nullptr || std::string_view(command->letters).find('x') != std::string_view::npos)
        text += InLanguage(kShellHelp);
    text += "\n";
    text += InLanguage(kEscapes);
    text += InLanguage(kStatusHelp);
    return text;
}

const Command* FindCommand(std::string_view name) {
    for (const Command& command : kCommands)
        if (name == command.name) return &command;
    return nullptr;
}

// The code page -O gave (the last one, when several were), "auto" without -O.
std::string CodePageOf(const CommandLine& line) {
    const std::vector<std::string> given = line.ValuesOf('O');
    return given.empty() ? std::string("auto") : given.back();
}

// Whether page is "auto" or one of the pages the extraction component reads names in, without
// regard to case.
bool IsCodePage(std::string_view page) {
    const auto same = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    };
    if (same(page, "auto")) return true;
    return std::any_of(TUnZip20::CodePages().begin(), TUnZip20::CodePages().end(),
                       [&](const std::string& known) { return same(page, known); });
}

// Runs a command whose arguments were read.
int Run(const Command& command, const CommandLine& line, Output& out, Output& err) {
    const std::string_view name = command.name;
    if (!IsCodePage(CodePageOf(line))) {
        Fail(err, command.name, InLanguage("unknown code page %1", {CodePageOf(line)}));
        return 2;
    }
    StopOnSignals();
    if (line.operands[0] == "-" && line.Has('P') && name != "add") {
        Fail(err, name, "-P cannot read passwords from the standard input that holds the archive");
        return 2;
    }
    if (name == "list")
        return RunList({line.operands[0], line.Has('l'), line.Has('v'), line.ValuesOf('x'), CodePageOf(line)}, out, err);
    if (name == "add") return RunAdd(line, out, err);
    if (name == "delete") return RunDelete(line, out, err);
    if (name == "fix") return RunFix(line, out, err);
    ExtractOptions options;
    options.archive = line.operands[0];
    options.test = name == "test";
    options.to_stdout = !options.test && line.Has('p');
    std::size_t names = 1;
    if (name == "extract" && !options.to_stdout) {
        if (line.operands.size() < 2) {
            Fail(err, "extract", "missing operand");
            return 2;
        }
        options.dest = line.operands[names++];
        if (options.dest.empty()) {
            Fail(err, "extract", "the destination is empty");
            return 2;
        }
    }
    if (line.Has('o') && line.Has('n')) {
        Fail(err, "extract", "-o and -n exclude each other");
        return 2;
    }
    options.names.assign(line.operands.begin() + static_cast<long>(names), line.operands.end());
    options.excludes = line.ValuesOf('x');
    options.junk_paths = line.Has('j');
    options.overwrite = line.Has('o');
    options.never_overwrite = line.Has('n');
    options.password_on_stdin = line.Has('P');
    options.code_page = CodePageOf(line);
    return RunExtract(options, out, err);
}

int Help(Output& out, const Command* command) {
    out.Write(Usage(command));
    return out.Flush() ? 0 : 1;
}

int Wrong(Output& err, const Command* command) {
    err.Write(Usage(command));
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Output out(STDOUT_FILENO);
    Output err(STDERR_FILENO);
    const std::vector<std::string> args(argv + 1, argv + argc);
    FollowLocaleLanguage();
    if (args.size() == 1 && args[0] == "--version") {
        out.Write("arcwell-cli " ARCWELL_VERSION "\n");
        return out.Flush() ? 0 : 1;
    }
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) return Help(out, nullptr);
    if (args.empty()) {
        err.Write("arcwell-cli: ");
        err.Write(InLanguage("no command given"));
        err.Write("\n");
        return Wrong(err, nullptr);
    }
    const Command* command = FindCommand(args[0]);
    if (command == nullptr) {
        Fail(err, args[0], "unknown command");
        return Wrong(err, nullptr);
    }
    CommandLine line;
    switch (ParseCommand(*command, args, line, err)) {
    case Parsed::Help: return Help(out, command);
    case Parsed::Wrong: return Wrong(err, command);
    case Parsed::Run: break;
    }
    const int status = Run(*command, line, out, err);
    if (StopSignal() != 0) return 128 + StopSignal();
    if (status == 2) return Wrong(err, command);
    return status;
}
