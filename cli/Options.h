// Options.h - one reading of every command's arguments, getopt_long's: option letters bundled
// or apart ("-jo" as "-j -o"), options before, between or after the operands, "--" ending
// them, and -h or --help asking for the command's usage.
#ifndef ARCWELL_CLI_OPTIONS_H
#define ARCWELL_CLI_OPTIONS_H

#include <cstddef>
#include <string>
#include <vector>

class Output;

// A long name of an option letter ("junk-paths" for 'j'); whether it takes a value is the
// letter's.
struct LongName {
    const char* name;
    char letter;
};

// What a command takes.
struct Command {
    const char* name;          // "extract"
    const char* synopsis;      // "[-j] [-o] [-P] ARCHIVE DEST [NAME...]"
    const char* help;          // what the command does and what its options mean, lines ending in "\n"
    const char* letters;       // its option letters, a ':' after each that takes a value ("joPx:")
    std::size_t leastOperands;
    std::size_t mostOperands;  // kAnyNumber: no limit
    const LongName* longNames = nullptr;  // ends with {nullptr, 0}; none: letters only
};
constexpr std::size_t kAnyNumber = static_cast<std::size_t>(-1);

// A command's arguments as read.
struct CommandLine {
    std::string letters;                // every option letter given, in order, repeated as given
    std::vector<std::string> values;    // of each letter that takes one, at its place in letters ("" else)
    std::vector<std::string> operands;  // in order
    bool Has(char letter) const { return letters.find(letter) != std::string::npos; }
    // The values given to letter, in order (-x a -x b: "a", "b").
    std::vector<std::string> ValuesOf(char letter) const {
        std::vector<std::string> found;
        for (std::size_t i = 0; i < letters.size(); ++i)
            if (letters[i] == letter) found.push_back(values[i]);
        return found;
    }
};

enum class Parsed { Run, Help, Wrong };

// Reads args (the command's name first, then its arguments) as command describes. Help: -h or
// --help stood among the options. Wrong: an option that is no letter or long name of the
// command (a long name given whole: no abbreviation), a value missing or given to an option
// that takes none, or fewer or more operands than it takes; the reason is then on err as "arcwell-cli: NAME: reason" ("unknown option
// -x", "unknown option --name", "option -x needs a value", "option --name takes no value",
// "missing operand", "too many operands").
Parsed ParseCommand(const Command& command, const std::vector<std::string>& args, CommandLine& line, Output& err);

#endif
