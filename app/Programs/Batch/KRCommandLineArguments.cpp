/*
 * Turns the argument list into a job in one pass from left to right. KRCommandLineArguments::read
 * hands the arguments to a Reader, which fills the job as it goes, so where two arguments compete
 * their order decides. Bare names are sorted by their ending, value options go to fields of their
 * own, and the other switches land unchecked in one map, where unknownSwitches finds the misspelt
 * ones afterwards. A refused access sets a flag and does not stop the pass.
 */
#include "app/Programs/Batch/KRCommandLineArguments.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "app/Programs/Batch/KRBatchExport.h"
#include "app/Foundation/Shell/KRPreferencesController.h"
#include "app/Foundation/Views/KRExportFormats.h"
#include "platform/Text/AsciiCase.h"

// The directory is cut off first so that its dots cannot count: "/a.b/T.PDF" gives "pdf" and
// "/a.b/T" gives "". A name whose only dot is its first character, such as ".ambrl", has no ending
// either.
std::string KRLoweredEnding(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || dot == 0) return "";
    return platform::asciiLowercase(name.substr(dot + 1));
}

bool KRIsAcceptedOutputEnding(const std::string& ending) {
    return ending == "ambrl" || ending == "ambrls" || KRExportFormats::forCommandLine(ending, false) != nullptr;
}

namespace {

struct Reader {
    KRCommandLineArguments job;
    const std::string& cwd;
    std::ostream& out;

    std::string absolute(const std::string& path) const {
        // An empty current directory leaves the name relative. "/" plus "t.txt" gives "/t.txt",
        // without a second slash.
        if (path.empty() || path[0] == '/') return path;
        return cwd.empty() || cwd.back() == '/' ? cwd + path : cwd + "/" + path;
    }

    void testRead(const std::string& path) {
        auto& prefs = KRPreferencesController::sharedPreferences();
        if (prefs.haveReadAccessTo(path)) {
            prefs.allowAccessTo(path);
        } else {
            out << "Need read access to the file " << path << "\n";
            // The path is entered in the job even when access is refused, so accessFailure has to
            // be looked at before the job's paths are used.
            job.accessFailure = true;
        }
    }

    void testWrite(const std::string& path) {
        auto& prefs = KRPreferencesController::sharedPreferences();
        if (prefs.haveWriteAccessTo(path)) {
            prefs.allowAccessTo(path);
        } else {
            out << "Need write access to the file " << path << "\n";
            job.accessFailure = true;
        }
    }

    void bare(const std::string& argument) {
        std::string path = absolute(argument);
        std::string ending = KRLoweredEnding(path);
        // A document named without -script is the template, in either form.
        if (ending == "ambrl" || ending == "ambrls") {
            // The first document named wins: a bare one after it, or after -script, is dropped
            // without an access test, while a later -script still replaces it. This case has to
            // come before the output test, which accepts the same two endings and would make the
            // template the output.
            if (job.templatePath) return;
            job.templatePath = path;
            testRead(path);
        } else if (KRIsAcceptedOutputEnding(ending)) {
            job.impliedOutput = path;
            testWrite(path);
        } else {
            testRead(path);
            job.dataFiles.push_back(path);
        }
    }

    void variable(const std::string& pair) {
        // Only the first "=" splits: "a=b=c" sets a to "b=c", and "a=" sets it to the empty
        // string. "=5" has no name and is kept as malformed.
        size_t eq = pair.find('=');
        if (eq == std::string::npos || eq == 0) {
            job.malformedVariables.push_back(pair);
            return;
        }
        job.variables[pair.substr(0, eq)] = pair.substr(eq + 1);
    }

    // Reads the option at args[i]; answers how many arguments it used.
    size_t option(const std::vector<std::string>& args, size_t i) {
        // One dash is dropped, so "--help" becomes "-help". The name is lowered, but the value
        // keeps its case.
        std::string name = platform::asciiLowercase(args[i].substr(1));
        const bool hasNext = i + 1 < args.size();
        const std::string next = hasNext ? args[i + 1] : std::string();
        if (name == "script" || name == "s" || name == "file" || name == "f") {
            // The value options take the next argument even when it starts with a dash. As the
            // last argument they record nothing.
            if (!hasNext) return 1;
            job.templatePath = next;
            testRead(next);
            return 2;
        }
        if (name == "parameter" || name == "p" || name == "variable" || name == "v") {
            if (!hasNext) return 1;
            variable(next);
            return 2;
        }
        if (name == "colorscheme" || name == "cs") {
            if (!hasNext) return 1;
            job.colourSchemes.push_back(next);
            return 2;
        }
        // A generic switch takes the next argument as its value unless that
        // is an option itself; a switch of a number takes "-5" too, so that
        // its value is refused as a value rather than as a switch.
        const bool negativeNumber = next.size() > 1 && next[0] == '-' &&
                                    (std::isdigit(static_cast<unsigned char>(next[1])) || next[1] == '.');
        // "-width 400" stores "400". "-alpha -dpi 72" stores "" for alpha, and the next round
        // reads -dpi.
        if (hasNext && (next.empty() || next[0] != '-' || (negativeNumber && KRBatchSwitchTakesNumber(name)))) {
            job.switches[name] = next;
            return 2;
        }
        job.switches[name] = "";
        return 1;
    }
};

}  // namespace

KRCommandLineArguments KRCommandLineArguments::read(const std::vector<std::string>& args,
                                                    const std::string& currentDirectory, std::ostream& out) {
    Reader reader{{}, currentDirectory, out};
    if (args.size() < 3) return reader.job;
    bool optionsEnded = false;
    // The loop has no step of its own, so each branch must advance i. Reader::option answers 2
    // only when a next argument exists, so i cannot pass the end.
    for (size_t i = 2; i < args.size();) {
        const std::string& argument = args[i];
        if (argument.empty()) {
            ++i;
        } else if (!optionsEnded && argument == "--") {
            // Every later argument is a file name, "-flagged.csv" included.
            optionsEnded = true;
            ++i;
        } else if (!optionsEnded && argument == kStandardInput) {
            reader.job.dataFiles.push_back(kStandardInput);
            ++i;
        } else if (optionsEnded || argument[0] != '-') {
            // After "--" a lone "-" comes here too and becomes an absolute file name instead of
            // the standard input.
            reader.bare(argument);
            ++i;
        } else {
            i += reader.option(args, i);
        }
    }
    return reader.job;
}

namespace {

// The options that take their value themselves (Reader::option), which never
// reach the switch map.
const std::vector<std::string> kValueOptions = {"script", "s", "file", "f", "parameter", "p", "variable", "v",
                                                "colorscheme", "cs"};
// The generic switches the batch mode reads; "-help" and "-?" are --help and --?.
const std::vector<std::string> kGenericSwitches = {"output", "flagged", "format",      "width", "height",
                                                   "dpi",    "alpha",   "quality",     "nosmoothing",
                                                   "sheet",  "timing",  "help",        "-help", "?", "-?"};

}  // namespace

const std::vector<std::string>& KRCommandLineArguments::switchNames() {
    // Built on the first call and kept, so the returned reference stays valid. That call must come
    // after this file's two lists are constructed, hence not from a static initializer elsewhere.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all = kValueOptions;
        all.insert(all.end(), kGenericSwitches.begin(), kGenericSwitches.end());
        return all;
    }();
    return names;
}

std::vector<std::string> KRCommandLineArguments::unknownSwitches() const {
    // Since only one dash is dropped, "--output" is stored as "-output" and reported here, while
    // "--help" is in the list.
    static const std::set<std::string> known(kGenericSwitches.begin(), kGenericSwitches.end());
    std::vector<std::string> unknown;
    for (const auto& entry : switches)
        if (!known.count(entry.first)) unknown.push_back(entry.first);
    return unknown;
}

std::optional<std::string> KRCommandLineArguments::switchValue(const std::string& name) const {
    auto it = switches.find(name);
    if (it == switches.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> KRCommandLineArguments::output() const {
    // This tests presence, not content: an -output without a value yields "" and still hides the
    // implied output.
    if (auto value = switchValue("output")) return value;
    return impliedOutput;
}
