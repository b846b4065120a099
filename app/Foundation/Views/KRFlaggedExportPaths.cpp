/*
 * Turns graph names into file paths in one folder, by two routes. basePathFor serves the batch and
 * records each name in used_, so a second call for the same graph gives another name, and the
 * order of calls decides which graph keeps the plain one. fileFor and namesProblem serve the
 * document and change nothing; the check builds its paths with fileFor itself, so it judges the
 * very paths an export gets from it.
 */
#include "app/Foundation/Views/KRFlaggedExportPaths.h"

#include <filesystem>

#include "app/Foundation/Views/KRExportFormats.h"

std::string KRFlaggedExportPaths::plainComponent(const std::string& graphName) const {
    const char standIn = style_ == Style::Batch ? '_' : ':';
    std::string plain;
    for (char c : graphName) {
        if (c == '/')
            plain += standIn;
        else if (c == '\0' && style_ == Style::Batch)
            plain += standIn;
        else if (c != '\0')
            plain += c;
    }
    // Leading dots would hide the file (and dots alone name the folder or
    // climb out of it): they are dropped, in both styles.
    const size_t first = plain.find_first_not_of('.');
    return first == std::string::npos ? std::string() : plain.substr(first);
}

std::string KRFlaggedExportPaths::inFolder(const std::string& fileName) const {
    if (folder_.empty()) return fileName;
    return folder_.back() == '/' ? folder_ + fileName : folder_ + "/" + fileName;
}

std::string KRFlaggedExportPaths::basePathFor(const std::string& graphName, int graphNumber) {
    std::string name = plainComponent(graphName);
    if (name.empty()) name = "Untitled " + std::to_string(graphNumber + 1);
    std::string candidate = name;
    // With "A" taken, the next "A" becomes "A 2"; a graph really named "A 2" then becomes "A 2 2".
    for (int n = 2; used_.count(candidate); ++n) candidate = name + " " + std::to_string(n);
    used_.insert(candidate);
    return inFolder(candidate);
}

std::optional<KRFlaggedExportFile> KRFlaggedExportPaths::fileFor(const std::string& graphName, int chosenTag) const {
    const std::string name = plainComponent(graphName);
    if (name.empty()) return std::nullopt;
    const std::string ending = std::filesystem::path(name).extension().string();
    // A name like "plan." has the bare ending ".", which chooses no format.
    const KRExportFormat* own = ending.size() > 1 ? KRExportFormats::chosenByEnding(ending.substr(1)) : nullptr;
    if (own) return KRFlaggedExportFile{inFolder(name), own->tag};
    return KRFlaggedExportFile{inFolder(name + "." + KRExportFormats::withTagOrPDF(chosenTag).ending), chosenTag};
}

std::optional<std::pair<std::string, std::string>> KRFlaggedExportPaths::namesProblem(
    const std::vector<std::string>& graphNames, int chosenTag) const {
    bool missing = false, repeated = false;
    std::set<std::string> seen;
    for (const std::string& graphName : graphNames) {
        // Paths are compared, not graph names: in the document style "a/b" and "a:b" both give
        // "a:b" and count as repeated.
        auto file = fileFor(graphName, chosenTag);
        if (!file)
            missing = true;
        else if (!seen.insert(file->path).second)
            repeated = true;
    }
    if (repeated) return std::make_pair(std::string("Repeated names"), std::string("The names need to be unique"));
    if (missing)
        return std::make_pair(std::string("No name"), std::string("Need to specify a name for each flagged graph"));
    return std::nullopt;
}
