// Options.cpp - the arguments of a command through getopt_long.
#include "Options.h"

#include "Output.h"

#include <getopt.h>

Parsed ParseCommand(const CommandSpec& spec, const std::vector<std::string>& args, CommandLine& line, Output& err) {
    // getopt_long permutes the array it is given: it works on copies, which it may reorder.
    std::vector<std::string> copies(args);
    std::vector<char*> argv;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const std::string letters = std::string(":h") + spec.letters;  // ':': a missing value answers ':'
    const option longOptions[] = {{"help", no_argument, nullptr, 'h'}, {nullptr, 0, nullptr, 0}};
    opterr = 0;
    optind = 0;  // starts a fresh scan, also after an earlier one
    bool help = false;
    for (;;) {
        const int letter = getopt_long(static_cast<int>(args.size()), argv.data(), letters.c_str(), longOptions, nullptr);
        if (letter == -1) break;
        if (letter == 'h') {
            help = true;
        } else if (letter == ':') {
            Fail(err, spec.name, std::string("option -") + static_cast<char>(optopt) + " takes a value");
            return Parsed::Wrong;
        } else if (letter == '?') {
            // optopt names an unknown letter; an unknown long option is the argument just read
            // (its value cut). -h is known, so 'h' there is "--help=VALUE".
            if (optopt == 'h') {
                Fail(err, spec.name, "option --help takes no value");
            } else if (optopt != 0) {
                Fail(err, spec.name, std::string("unknown option -") + static_cast<char>(optopt));
            } else {
                const std::string given = argv[static_cast<std::size_t>(optind - 1)];
                Fail(err, spec.name, "unknown option " + given.substr(0, given.find('=')));
            }
            return Parsed::Wrong;
        } else {
            line.letters += static_cast<char>(letter);
            if (optarg != nullptr) line.values[static_cast<char>(letter)] = optarg;
        }
    }
    if (help) return Parsed::Help;
    for (std::size_t i = static_cast<std::size_t>(optind); i < args.size(); ++i) line.operands.push_back(argv[i]);
    if (line.operands.size() < spec.leastOperands) {
        Fail(err, spec.name, "missing operand");
        return Parsed::Wrong;
    }
    if (line.operands.size() > spec.mostOperands) {
        Fail(err, spec.name, "too many operands");
        return Parsed::Wrong;
    }
    return Parsed::Run;
}
