// The kind of build, from the marks in the resource folder's
// "Contents/Library": read once and kept for the process.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include "app/Windows/Application/VQAmbrelApp.h"
#include "platform/Compression/TextEncoding.h"

namespace fs = std::filesystem;

namespace {

// Answers what kind of build is running from a single BuildMarks value, filled under a lock on
// first use and returned from memory after that. The date and version methods go through marks(),
// so the files are read again only after forgetBuildMarks clears the cache. A non-empty creation
// date alone makes a beta.
struct BuildMarks {
    std::optional<std::string> creationDate;
    bool goldenMaster = false;
};

// A mark's text (Mac OS Roman, as the build writes it); none when the file is missing or unreadable.
std::optional<std::string> markText(const std::string& name) {
    const std::string library = VQDataApp::libraryFolder();
    if (library.empty()) return std::nullopt;
    std::ifstream in(fs::path(library) / name, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    // Bytes that cannot be converted give an empty text, not none: the file still counts as
    // present.
    return platform::TextEncoding::convertToUTF8(bytes, "MACINTOSH").value_or(std::string());
}

std::optional<BuildMarks>& cached() {
    static std::optional<BuildMarks> marks;
    return marks;
}

std::mutex& marksLock() {
    static std::mutex m;
    return m;
}

const BuildMarks& marks() {
    std::lock_guard<std::mutex> guard(marksLock());
    if (!cached()) {
        BuildMarks m;
        m.creationDate = markText("CreationDate.txt");
        // An empty "CreationDate.txt" counts like a missing one, but "CreationDate" replaces it
        // only if that file could be read.
        if (!m.creationDate || m.creationDate->empty())
            if (auto older = markText("CreationDate")) m.creationDate = older;
        std::error_code ec;
        const std::string library = VQDataApp::libraryFolder();
        // With the error code a failed lookup gives false instead of throwing.
        m.goldenMaster = !library.empty() && fs::exists(fs::path(library) / "GoldenMaster", ec);
        cached() = m;
    }
    return *cached();
}

}  // namespace

void VQAmbrelApp::forgetBuildMarks() {
    std::lock_guard<std::mutex> guard(marksLock());
    cached().reset();
}

std::optional<std::string> VQAmbrelApp::creationDate() { return marks().creationDate; }

bool VQAmbrelApp::thisIsABetaVersion() {
    const auto& date = marks().creationDate;
    return date && !date->empty();
}

// No date gives true, a date alone false, a date with "GoldenMaster" true; in that last case
// thisIsABetaVersion is true as well.
bool VQAmbrelApp::thisIsTheReleaseVersion() { return !thisIsABetaVersion() || marks().goldenMaster; }

std::string VQAmbrelApp::buildDate() {
    if (!thisIsABetaVersion()) return "Release";
    return marks().creationDate.value_or(std::string());
}
