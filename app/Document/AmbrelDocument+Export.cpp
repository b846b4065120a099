// Exporting a document's graphs as files: one graph, the current graph, and
// the flagged graphs into a folder under their own names.
#include <filesystem>
#include <set>

#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRExportAccessory.h"
#include "app/DrawCenters/Shared/DataDocumentDrawing.h"
#include "app/Views/KRDrawingView.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// A graph of the list drawn by a view: the graph is the view's drawing delegate.
struct KRGraphDrawing {
    KRDrawingViewDelegate* delegate = nullptr;
    KRSize size;
};

KRGraphDrawing drawingOf(const KRGraphEntry& graph) {
    KRGraphDrawing result;
    if (DataDocumentDrawing* drawing = graph.drawing()) {
        result.delegate = dynamic_cast<KRDrawingViewDelegate*>(drawing);
        auto [width, height] = drawing->drawingViewSize();
        result.size = {width, height};
    }
    return result;
}

std::unique_ptr<KRDrawingView> offScreenViewFor(const KRGraphEntry& graph) {
    KRGraphDrawing drawing = drawingOf(graph);
    auto view = std::make_unique<KRDrawingView>(drawing.size);
    view->setDrawingDelegate(drawing.delegate);
    return view;
}

// The file a graph of a folder export becomes: its name as one plain file
// name ("/" shown as ":", no NUL), and the format its own ending names, else
// the chosen format with that format's ending. None: the name gives no file
// name (empty, or dots alone, which would name the folder or its parent).
struct KRFolderExportFile {
    std::string fileName;
    int tag = 1;
};

std::optional<KRFolderExportFile> folderFileFor(const std::string& graphName, int chosenTag) {
    std::string name;
    for (char c : graphName)
        if (c != '\0') name += c == '/' ? ':' : c;
    if (name.find_first_not_of('.') == std::string::npos) return std::nullopt;
    KRFolderExportFile file;
    const std::string ending = std::filesystem::path(name).extension().string();
    if (auto tag = ending.size() > 1 ? KRExportAccessory::tagForExtension(ending.substr(1)) : std::nullopt) {
        file.fileName = name;
        file.tag = *tag;
    } else {
        file.tag = chosenTag;
        file.fileName = name + "." + KRExportAccessory::endingForTag(chosenTag);
    }
    return file;
}

std::optional<std::pair<std::string, std::string>> namesProblem(const std::vector<KRGraphEntry*>& graphs,
                                                                int chosenTag) {
    bool missing = false, repeated = false;
    std::set<std::string> seen;
    for (const KRGraphEntry* graph : graphs) {
        auto file = folderFileFor(graph->name(), chosenTag);
        if (!file)
            missing = true;
        else if (!seen.insert(file->fileName).second)
            repeated = true;
    }
    if (repeated) return std::make_pair(std::string("Repeated names"), std::string("The names need to be unique"));
    if (missing)
        return std::make_pair(std::string("No name"), std::string("Need to specify a name for each flagged graph"));
    return std::nullopt;
}

}  // namespace

KRExportAccessory& AmbrelDocument::exportSettings() {
    if (!exportSettings_) exportSettings_ = KRExportAccessory::create();
    return *exportSettings_;
}

std::string AmbrelDocument::proposedExportName(const KRGraphEntry* graph) const {
    if (graph && !graph->name().empty()) return graph->name();
    if (!lastExportName_.empty()) return lastExportName_;
    const std::string& file = fileNameOpenedByCommandLine_.empty() ? filePath_ : fileNameOpenedByCommandLine_;
    return std::filesystem::path(file).stem().string();
}

bool AmbrelDocument::exportGraph(KRGraphEntry& graph, const std::string& path) {
    KRExportAccessory& settings = exportSettings();
    auto view = offScreenViewFor(graph);
    return settings.writeView(*view, settings.type(), path, false);
}

bool AmbrelDocument::exportGraphic(const std::optional<std::string>& chosen) {
    KRExportAccessory& settings = exportSettings();
    bool written = false;
    KRGraphEntry* graph = currentGraphEntry();
    if (chosen && graph) {
        std::filesystem::path path(*chosen);
        if (!path.has_extension()) path += "." + settings.ending();
        lastExportName_ = path.stem().string();
        auto view = offScreenViewFor(*graph);
        written = settings.writeView(*view, settings.type(), path, true);
    }
    settings.setPanel(false);
    return written;
}

std::optional<std::pair<std::string, std::string>> AmbrelDocument::flaggedGraphsNameProblem() const {
    std::vector<KRGraphEntry*> flagged;
    for (const KRGraphEntryPtr& entry : graphs_)
        if (entry->flagged())
            if (auto* graph = dynamic_cast<KRGraphEntry*>(entry.get())) flagged.push_back(graph);
    const int tag = exportSettings_ ? exportSettings_->type() : KRExportAccessory().type();
    return namesProblem(flagged, tag);
}

int AmbrelDocument::exportFlaggedGraphsIntoFolder(const std::string& folder) {
    std::vector<KRGraphEntry*> flagged;
    for (const KRGraphEntryPtr& entry : graphs_)
        if (entry->flagged())
            if (auto* graph = dynamic_cast<KRGraphEntry*>(entry.get())) flagged.push_back(graph);
    return saveGraphListIntoFolder(flagged, folder);
}

int AmbrelDocument::saveGraphListIntoFolder(const std::vector<KRGraphEntry*>& graphs, const std::string& folder) {
    KRExportAccessory& settings = exportSettings();
    settings.setPanel(false);
    // Checked again here: two graphs must never end up in one file.
    if (auto problem = namesProblem(graphs, settings.type())) {
        VQMessageCenter::addMessageLongVersion(problem->first, problem->second);
        return 0;
    }
    int written = 0;
    for (KRGraphEntry* graph : graphs) {
        auto file = folderFileFor(graph->name(), settings.type());
        auto view = offScreenViewFor(*graph);
        if (file->tag >= 3 && file->tag <= 9) {
            KRGraphDrawing drawing = drawingOf(*graph);
            VQRect scratch{0, 0, 0, 0};
            if (drawing.delegate)
                if (auto made = drawing.delegate->createGraphic(drawing.size, 1, false, nullptr, nullptr, &scratch))
                    view->setGraphic(*made);
        }
        if (settings.writeView(*view, file->tag, std::filesystem::path(folder) / file->fileName, false)) ++written;
    }
    return written;
}

bool AmbrelDocument::copyImageFromGraph(KRGraphEntry& graph) { return offScreenViewFor(graph)->copy(); }
