#pragma once
// Where flagged graphs are written: the one rule that turns graphs' names
// into files of an export folder, for the batch mode and for the
// document's folder export.
//
// A graph's name becomes one plain file-name component: "/" is replaced
// (the batch writes "_", the document ":", which file browsers show as
// "/"), NUL is never kept (the batch replaces it as it does "/", the
// document drops it), and in both styles the dots a name begins with are
// dropped, so that no file is hidden and a name of dots alone, which would
// name the folder or climb out of it, names no file. The two exports then answer a missing
// or repeated name as their users expect. A batch job never stops for a
// name: an unnamed graph is "Untitled N" (its number plus one) and a name
// used before in the export gets " 2", " 3"..., so that no graph silently
// replaces another's file. The document asks before it writes anything: it
// refuses both, checking names as the files they become.
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// One graph's file in a document's folder export.
struct KRFlaggedExportFile {
    std::string path;  // the folder joined with the file name
    int tag = 1;       // the format's tag (KRExportFormats)
};

class KRFlaggedExportPaths {
public:
    enum class Style { Batch, Document };

    KRFlaggedExportPaths(std::string folder, Style style) : folder_(std::move(folder)), style_(style) {}

    // The graph's name as one plain file-name component; empty when it names
    // no file.
    std::string plainComponent(const std::string& graphName) const;

    // The batch: the base path (without ending) of the files of the graph
    // with this number; every format's ending is added to it.
    std::string basePathFor(const std::string& graphName, int graphNumber);

    // The document: a name whose own ending chooses a format (in any case)
    // is used as it is, in that format; any other name gets the chosen
    // format's ending. None when the name names no file.
    std::optional<KRFlaggedExportFile> fileFor(const std::string& graphName, int chosenTag) const;
    // The document: the alert {title, text} that stops an export of graphs
    // of these names ("Repeated names" before "No name"); none when every
    // graph has a file of its own.
    std::optional<std::pair<std::string, std::string>> namesProblem(const std::vector<std::string>& graphNames,
                                                                    int chosenTag) const;

private:
    std::string inFolder(const std::string& fileName) const;

    std::string folder_;
    Style style_;
    std::set<std::string> used_;
};
