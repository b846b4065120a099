#pragma once
// What the tool makes of its command line: the arguments it forwards, the
// options it handles itself, and the hand-over of a document file.
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace connector {

struct ConnectorOptions {
    std::vector<std::string> forwarded;
    bool atomic = false;
    bool runtest = false;  // "-runtest" forwarded and no "-atomic"
    std::optional<std::string> recordFile;
};

bool wantsHelp(const std::vector<std::string>& arguments);
void printHelp(std::ostream& out);
bool isValidUtf8(const std::string& text);

// The application's temporary folder, asked once at the first "-file"; none when it cannot answer.
using TemporaryDirectory = std::function<std::optional<std::string>()>;

// Reads the arguments after the program name: one that is not UTF-8 is
// skipped silently, one with control characters (which the request cannot
// carry) with a message. None when the run must stop (a message was written to `out`).
std::optional<ConnectorOptions> readArguments(const std::vector<std::string>& arguments, const std::string& cwd,
                                              const TemporaryDirectory& temporaryDirectory, std::ostream& out);

// Links (or copies) the document into the folder; the path there, or none
// with the error text written to `out`.
std::optional<std::string> handOverDocument(const std::string& path, const std::string& cwd, const std::string& folder,
                                            std::ostream& out);

}  // namespace connector
