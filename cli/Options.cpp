// Options.cpp - the arguments of a command through getopt_long.
#include "Options.h"

#include "Output.h"
#include "Words.h"

#include <getopt.h>

#include <cstring>

Parsed ParseCommand(const Command& command, const std::vector<std::string>& args, CommandLine& line, Output& err) {
    // getopt_long permutes the array it is given: it works on copies, which it may reorder.
    std::vector<std::string> copies(args);
    std::vector<char*> argv;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // A leading ':' makes a missing value answer ':' rather than '?'.
    const std::string letters = std::string(":h") + command.letters;
    std::vector<option> longOptions = {{"help", no_argument, nullptr, 'h'}};
    for (const LongName* name = command.longNames; name != nullptr && name->name != nullptr; ++name) {
        const char* at = std::strchr(command.letters, name->letter);
        const bool value = at != nullptr && at[1] == ':';
        longOptions.push_back({name->name, value ? required_argument : no_argument, nullptr, name->letter});
    }
    longOptions.push_back({nullptr, 0, nullptr, 0});
    opterr = 0;
    optind = 0;  // starts a fresh scan, also after an earlier one
    bool help = false;
    for (;;) {
        int index = -1;
        int letter = getopt_long(static_cast<int>(args.size()), argv.data(), letters.c_str(), longOptions.data(), &index);
        if (letter == -1) break;
        // The argument just read, for a reason that names a long option as it was given.
        const std::string given = argv[static_cast<std::size_t>(optind - 1)];
        const bool isLong = given.starts_with("--");
        const std::string named = isLong ? given.substr(0, given.find('=')) : std::string("-") + static_cast<char>(optopt);
        // A long option is taken by its whole name only: "--password" is no short way of
        // writing "--password-stdin", so it cannot pass for a password given on the line.
        if (isLong && index >= 0 && named != std::string("--") + longOptions[static_cast<std::size_t>(index)].name) {
            optopt = 0;
            letter = '?';
        }
        if (letter == 'h') {
            help = true;
        } else if (letter == ':') {
            Fail(err, command.name, InLanguage("option %1 needs a value", {named}));
            return Parsed::Wrong;
        } else if (letter == '?') {
            // optopt names an unknown letter, or the letter of a long option given a value it
            // does not take; an unknown long option leaves it 0.
            if (isLong && optopt != 0) {
                Fail(err, command.name, InLanguage("option %1 takes no value", {named}));
            } else {
                Fail(err, command.name, InLanguage("unknown option %1", {named}));
            }
            return Parsed::Wrong;
        } else {
            line.letters += static_cast<char>(letter);
            line.values.push_back(optarg != nullptr ? optarg : "");
        }
    }
    if (help) return Parsed::Help;
    for (std::size_t i = static_cast<std::size_t>(optind); i < args.size(); ++i) line.operands.push_back(argv[i]);
    if (line.operands.size() < command.leastOperands) {
        Fail(err, command.name, "missing operand");
        return Parsed::Wrong;
    }
    if (line.operands.size() > command.mostOperands) {
        Fail(err, command.name, "too many operands");
        return Parsed::Wrong;
    }
    return Parsed::Run;
}
