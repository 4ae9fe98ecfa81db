// Options.h - one reading of every command's arguments, getopt_long's: option letters bundled
// or apart ("-jo" as "-j -o"), options before, between or after the operands, "--" ending
// them, and -h or --help asking for the command's usage.
#ifndef ARCWELL_CLI_OPTIONS_H
#define ARCWELL_CLI_OPTIONS_H

#include <cstddef>
#include <map>
#include <string>
#include <vector>

class Output;

// What a command takes.
struct CommandSpec {
    const char* name;          // "extract"
    const char* synopsis;      // "[-j] [-o] [-P] ARCHIVE DEST [NAME...]"
    const char* help;          // what the command does and what its options mean, lines ending in "\n"
    const char* letters;       // its option letters, a ':' after one that takes a value ("joPO:")
    std::size_t leastOperands;
    std::size_t mostOperands;  // kAnyNumber: no limit
};
constexpr std::size_t kAnyNumber = static_cast<std::size_t>(-1);

// A command's arguments as read.
struct CommandLine {
    std::string letters;                // every option letter given, in order, repeated as given
    std::vector<std::string> operands;  // in order
    std::map<char, std::string> values; // the value of each letter that takes one, the last given
    bool Has(char letter) const { return letters.find(letter) != std::string::npos; }
    // The value given with letter, or fallback when it was not given.
    std::string Value(char letter, const std::string& fallback) const {
        const auto found = values.find(letter);
        return found == values.end() ? fallback : found->second;
    }
};

enum class Parsed { Run, Help, Wrong };

// Reads args (the command's name first, then its arguments) as spec describes. Help: -h or
// --help stood among the options. Wrong: an option that is no letter of the command, one
// whose value is missing, or fewer or more operands than it takes; the reason is then on err
// as "arcwell-cli: NAME: reason" ("unknown option -x", "unknown option --name", "option -O
// takes a value", "missing operand", "too many operands").
Parsed ParseCommand(const CommandSpec& spec, const std::vector<std::string>& args, CommandLine& line, Output& err);

#endif
