// main.cpp - arcwell-cli: lists ZIP archives from the command line.
//
//   arcwell-cli list [-l] ARCHIVE   one entry path per line; -l prints listing rows
//   arcwell-cli --help
//
// Paths are printed whole; control bytes in names are escaped (\n, \t, \r, \xHH), so that
// each entry takes one line and no name acts on the terminal.
//
// Exit status: 0 done, 1 the archive could not be listed, 2 wrong usage.
#include "List.h"
#include "Output.h"

#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::string_view kUsage =
    "usage: arcwell-cli list [-l] ARCHIVE\n"
    "       arcwell-cli --help\n"
    "\n"
    "  list ARCHIVE     print the path of every entry, one per line, in the archive's order\n"
    "  list -l ARCHIVE  print each entry's listing row: name, size, rate, date, time, directory\n"
    "\n"
    "Control bytes in names are shown escaped: \\n, \\t, \\r, and \\xHH for the others.\n";

enum class Parse { Run, Help, Wrong };

// Reads "list [-l] [--] ARCHIVE" from the arguments after the program name; --help asks for
// the usage wherever an option may stand.
Parse ParseArguments(const std::vector<std::string_view>& args, ListOptions& options) {
    if (!args.empty() && args[0] == "--help") return Parse::Help;
    if (args.empty() || args[0] != "list") return Parse::Wrong;
    std::vector<std::string_view> operands;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') operands.push_back(arg);
        else if (arg == "--") optionsEnded = true;
        else if (arg == "--help") return Parse::Help;
        else if (arg == "-l") options.rows = true;
        else return Parse::Wrong;
    }
    if (operands.size() != 1) return Parse::Wrong;
    options.archive = operands[0];
    return Parse::Run;
}

}  // namespace

int main(int argc, char** argv) {
    Output out(STDOUT_FILENO);
    Output err(STDERR_FILENO);
    std::vector<std::string_view> args(argv + 1, argv + argc);
    ListOptions options;
    switch (ParseArguments(args, options)) {
    case Parse::Help:
        out.Write(kUsage);
        return out.Flush() ? 0 : 1;
    case Parse::Wrong:
        err.Write(kUsage);
        return 2;
    case Parse::Run: break;
    }
    return RunList(options, out, err);
}
