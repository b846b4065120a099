/*
 * Turns the tool's command line into the strings sent to the application, plus a few options the
 * tool acts on itself. One pass over the arguments consumes the recording option, swaps a document
 * path for the path of its link or copy in the application's temporary folder, and gathers
 * everything after "-atomic" into commands. Other arguments pass through unchanged and in order.
 * Problems are written to the caller's stream; those that leave the document undelivered also end
 * the run with an empty result.
 */
#include "connector/Tool/ConnectorArguments.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace connector {

// Looks at every argument, so a help flag counts even after "-atomic".
bool wantsHelp(const std::vector<std::string>& arguments) {
    for (const std::string& a : arguments)
        if (a == "-help" || a == "-?") return true;
    return false;
}

void printHelp(std::ostream& out) {
    out << "ambrlconnect help:\n"
           "     \n"
           "     The ambrlconnect takes in arguments and unless you use the atomic argument expects\n"
           "     the commands to enter through standard in, either through the console or coming from a pipe\n"
           "     \n"
           "     Flags: \n"
           "     -atomic    : The remainder of the arguments is handled as a command, and standard input is ignored\n"
           "     -file foo  : foo needs to be a Ambrel file.  Opens a copy of the file\n"
           "     -append    : The remainder of the argument is a comma separated list of column names.\n"
           "                  the standard in is the content that should be used for overwriting.\n"
           "                  any extra columns in input are ignored.\n"
           "     -overwrite : Similar to -append but removes everything that is there and then imports.\n"
           "                  If the file has additional columns they are inserted also.\n"
           "                  If the columns have names, those names overwrite the title just like a standard import.\n"
           "     -stream    : Used with the append and overwrite options, means that Ambrel will update the content\n"
           "                  as it comes in and not wait until the standard input ends."
           "     \n"
           "To bring up the help window in Ambrel, do\n"
           "     ./ambrlconnect -atomic debug\n"
           "A key feature is that Ambrel rememberes the state between calls, so you can\n"
           "use one call to open the file, another to set up the overwrite, a third to pipe in the content\n"
           "then commands to select a graph and export the content.  The last one streams the output so you\n"
           "need to pipe the output of that to a file.\n";
}

// Decodes each sequence to its code point, because correct lead and continuation bits alone would
// still admit overlong forms, surrogates and values past U+10FFFF. An empty string is valid.
bool isValidUtf8(const std::string& text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        size_t extra;
        uint32_t code;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, code = c & 0x07;
        } else {
            return false;
        }
        // The lead byte and its extra bytes must all lie inside the text. With E2 82 at the end, n
        // - i is 2 and extra is 2, so the cut-off sequence is refused before s[i + 2] is read.
        if (n - i <= extra) return false;
        for (size_t k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            code = code << 6 | (s[i + k] & 0x3F);
        }
        // Smallest code point that needs 1, 2 or 3 extra bytes; index 0 is never used. C0 AF
        // decodes to 0x2F, which is below 0x80, so this overlong form is refused.
        static const uint32_t kMinimum[4] = {0, 0x80, 0x800, 0x10000};
        if (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// Works in three stages: resolve the path to an absolute one, clear whatever holds the same name
// in the folder, then link or copy. A document can be a single file or a directory, which is why
// removal and copying are both recursive.
std::optional<std::string> handOverDocument(const std::string& path, const std::string& cwd, const std::string& folder,
                                            std::ostream& out) {
    std::string expanded = path;
    // Only "~" and "~/..." are expanded; "~name/..." stays as it is and is treated as relative to
    // cwd. Without HOME the tilde stays too.
    if (expanded.rfind("~/", 0) == 0 || expanded == "~")
        if (const char* home = std::getenv("HOME")) expanded = home + expanded.substr(1);
    fs::path source = fs::path(expanded).is_absolute() ? fs::path(expanded) : fs::path(cwd) / expanded;
    source = source.lexically_normal();
    // A trailing slash leaves the last path element empty: "/a/doc.ambrl/" has no filename, and
    // its parent path is "/a/doc.ambrl". Without this step the extension test below would refuse a
    // directory document typed that way.
    if (!source.has_filename()) source = source.parent_path();
    if (source.extension() != ".ambrl") {
        out << "error: The file needs to be a ambrl file";
        return std::nullopt;
    }
    std::error_code ec;
    if (!fs::exists(source, ec)) {
        out << "error: The file you handed in does not exist";
        return std::nullopt;
    }
    // Owner-only permissions are set just when the folder is created here; an existing folder
    // keeps its mode. Errors from these calls are not examined, since an unusable folder makes the
    // link and the copy below fail.
    if (!fs::exists(folder, ec)) {
        fs::create_directories(folder, ec);
        fs::permissions(folder, fs::perms::owner_all, ec);
    }
    const fs::path destination = fs::path(folder) / source.filename();
    // symlink_status does not follow links, so a dangling link of this name is found too, and
    // remove_all takes away the link rather than its target. The name has to be free because a
    // hard link cannot replace an existing entry.
    if (fs::symlink_status(destination, ec).type() != fs::file_type::not_found) {
        fs::remove_all(destination, ec);
        if (ec) {
            out << "error: Could not send the file over";
            return std::nullopt;
        }
    }
    // A hard link duplicates no data but fails for directories and across file systems; the
    // recursive copy then takes over.
    fs::create_hard_link(source, destination, ec);
    if (ec) {
        ec.clear();
        fs::copy(source, destination, fs::copy_options::recursive, ec);
        if (ec) {
            out << "error: Could not send the file over (copy failed).";
            return std::nullopt;
        }
    }
    return destination.string();
}

namespace {

// Text a property list can carry: control characters other than tab and line ends cannot be sent.
bool isSendable(const std::string& text) {
    if (!isValidUtf8(text)) return false;
    for (unsigned char c : text)
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
    return true;
}

// The commands after "-atomic": words joined by one space, an argument ending in "," closes one.
void joinCommands(const std::vector<std::string>& rest, std::vector<std::string>& forwarded) {
    std::optional<std::string> current;
    for (const std::string& word : rest) {
        std::string piece = word;
        const bool closes = !piece.empty() && piece.back() == ',';
        if (closes) piece.pop_back();
        current = current ? *current + " " + piece : piece;
        if (closes) {
            forwarded.push_back(*current);
            current.reset();
        }
    }
    // The last command needs no closing comma.
    if (current) forwarded.push_back(*current);
}

}  // namespace

// The index moves past a value only when an option consumes it. The forwarded list keeps the
// command-line order, with "-file" followed by the delivered path instead of the typed one.
std::optional<ConnectorOptions> readArguments(const std::vector<std::string>& arguments, const std::string& cwd,
                                              const TemporaryDirectory& temporaryDirectory, std::ostream& out) {
    ConnectorOptions options;
    std::optional<std::string> folder;
    bool askedFolder = false, handedOver = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (!isValidUtf8(a)) continue;
        if (!isSendable(a)) {
            out << "error: An argument with control characters is skipped\n";
            continue;
        }
        if (a == "-appendStreamToFile") {
            // The next argument is the file name only if it is non-empty and does not start with
            // "-"; otherwise it is left for the next round and the recording goes to "mbcOutput"
            // in cwd.
            if (i + 1 < arguments.size() && !arguments[i + 1].empty() && arguments[i + 1][0] != '-') {
                options.recordFile = arguments[++i];
            } else {
                options.recordFile = (fs::path(cwd) / "mbcOutput").string();
            }
        } else if (a == "-atomic") {
            options.atomic = true;
            options.forwarded.push_back(a);
            std::vector<std::string> rest;
            // Everything behind "-atomic" is command text, so "-file" or "-appendStreamToFile"
            // there is not interpreted as an option. The loop therefore ends after joining.
            for (size_t j = i + 1; j < arguments.size(); ++j) {
                if (!isValidUtf8(arguments[j])) continue;
                if (isSendable(arguments[j])) {
                    rest.push_back(arguments[j]);
                } else {
                    out << "error: An argument with control characters is skipped\n";
                }
            }
            joinCommands(rest, options.forwarded);
            break;
        } else if (a == "-file") {
            // The flag, not the optional, records that the question was asked, so an empty answer
            // is not asked for again.
            if (!askedFolder) {
                askedFolder = true;
                folder = temporaryDirectory();
            }
            if (i + 1 >= arguments.size()) {
                out << "error: Missing argument for -file\n";
            } else if (handedOver) {
                out << "error: Can only have one -file argument.  Only the first is used";
            } else {
                // A missing folder matters only once there is a document to deliver. Unlike a
                // missing path or a second "-file", it stops the run.
                if (!folder) {
                    out << "error: Could not send the file over";
                    return std::nullopt;
                }
                auto copy = handOverDocument(arguments[i + 1], cwd, *folder, out);
                if (!copy) return std::nullopt;
                handedOver = true;
                options.forwarded.push_back("-file");
                options.forwarded.push_back(*copy);
                ++i;
            }
        } else {
            options.forwarded.push_back(a);
        }
    }
    // Done after the loop, when the atomic flag is final: "-runtest" as a command behind "-atomic"
    // must not switch the option on.
    for (const std::string& f : options.forwarded)
        if (f == "-runtest") options.runtest = !options.atomic;
    return options;
}

}  // namespace connector
