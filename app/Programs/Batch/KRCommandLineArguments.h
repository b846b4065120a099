#pragma once
// The batch job that the command line describes: the template document, the
// data files to import into it, switches, variables, colour-scheme overrides
// and the output. Reading never fails; what it cannot use it skips or notes.
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct KRCommandLineArguments {
    std::optional<std::string> templatePath;
    std::vector<std::string> dataFiles;           // absolute, in argument order; kStandardInput for "-"
    std::map<std::string, std::string> switches;  // lower-case name -> value ("" without one)
    std::map<std::string, std::string> variables;
    std::vector<std::string> colourSchemes;
    std::optional<std::string> impliedOutput;     // the last bare graphic file name
    bool accessFailure = false;
    std::vector<std::string> malformedVariables;  // "-v" values that are not name=value

    // The data file "-" stands for: the job's standard input.
    static constexpr const char* kStandardInput = "-";

    // Reads args[2...] (args[0] is the program, args[1] the mode switch);
    // fewer than three arguments read nothing. "--" ends the options: every
    // argument after it is a file name, even one that starts with a dash. Bare names are made absolute
    // against `currentDirectory`. Access refusals are printed to `out`.
    static KRCommandLineArguments read(const std::vector<std::string>& args, const std::string& currentDirectory,
                                       std::ostream& out);

    // The switches that no option of the batch mode has, in name order.
    std::vector<std::string> unknownSwitches() const;
    // Every switch the batch mode takes, lower case and without its dash
    // ("script", "s", "v", ..., "help", "?"); "--help" and "--?" are "-help"
    // and "-?".
    static const std::vector<std::string>& switchNames();

    bool hasSwitch(const std::string& name) const { return switches.count(name) != 0; }
    // The value of a switch, or none when it was not given.
    std::optional<std::string> switchValue(const std::string& name) const;
    // The "output" switch when given, else the implied output.
    std::optional<std::string> output() const;
};

// The ending of a path's last component without its dot, lowered; "" when none.
std::string KRLoweredEnding(const std::string& path);
// The output endings the batch mode accepts: those the table of formats
// gives the command line, and "ambrl", which names a document.
bool KRIsAcceptedOutputEnding(const std::string& loweredEnding);
