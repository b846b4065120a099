// Exporting a document's graphs as files: one graph, the current graph, and
// the flagged graphs into a folder under their own names.
#include <filesystem>

#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRExportAccessory.h"
#include "app/Foundation/Utilities/DraggableFile/VQDraggableFilePanel.h"
#include "app/Foundation/Utilities/Folders/VQZipArchive.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "app/Foundation/Views/KRExportSize.h"
#include "app/Foundation/Views/KRFlaggedExportPaths.h"
#include "app/Foundation/Views/KRGraphExporter.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/Workspace/Workspace.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/0D/FileName/VQContainerFileName.h"
#include "shared/Variables/0D/FileName/VQContainerFolder.h"

namespace {

// A graph of the list: the graph is its own drawing delegate.
struct KRGraphDrawing {
    // A pointer into the graph's own drawing, so it is good only as long as the graph lives. It is
    // null when the graph has no drawing, or when its drawing does not act as a drawing delegate.
    KRDrawingViewDelegate* delegate = nullptr;
    KRSize size;
};

// The size comes from the drawing itself and is set even when the cast to a delegate gives null.
// Without a drawing both fields keep their defaults.
KRGraphDrawing drawingOf(const KRGraphEntry& graph) {
    KRGraphDrawing result;
    if (DataDocumentDrawing* drawing = graph.drawing()) {
        result.delegate = dynamic_cast<KRDrawingViewDelegate*>(drawing);
        auto [width, height] = drawing->drawingViewSize();
        result.size = {width, height};
    }
    return result;
}

// Keeps the order of the graphs and any repeated names. The name check has to see a repetition to
// be able to refuse it.
std::vector<std::string> namesOf(const std::vector<KRGraphEntry*>& graphs) {
    std::vector<std::string> names;
    for (const KRGraphEntry* graph : graphs) names.push_back(graph->name());
    return names;
}

}  // namespace

// The graph's drawing for the screen is what a qxg file describes and what
// JPEG 2000 files are drawn from, as for a view that shows the graph.
KRGraphExporter AmbrelDocument::exporterOf(const KRGraphEntry& graph) {
    // The size is the graph's own. The size chosen in the export settings is applied in
    // exportGraphic instead.
    const KRGraphDrawing drawing = drawingOf(graph);
    return KRGraphExporter(KRGraphExportSource::ofGraph(drawing.delegate, drawing.size));
}

// Made at the first use and then kept, so one export's choices are the next one's defaults. A
// const method cannot call this and has to cope with settings that do not exist yet.
KRExportAccessory& AmbrelDocument::exportSettings() {
    if (!exportSettings_) exportSettings_ = KRExportAccessory::create();
    return *exportSettings_;
}

// The graph's own name wins, then the name of the last graphic export, then the document's file
// name without its last ending: "/plots/Sales.2.abc" gives "Sales.2". A file given on the command
// line goes before the document's path. The result is empty if none of these is set.
std::string AmbrelDocument::proposedExportName(const KRGraphEntry* graph) const {
    if (graph && !graph->name().empty()) return graph->name();
    if (!lastExportName_.empty()) return lastExportName_;
    const std::string& file = fileNameOpenedByCommandLine_.empty() ? filePath_ : fileNameOpenedByCommandLine_;
    return std::filesystem::path(file).stem().string();
}

// Writes to the path exactly as given, with no ending added, and leaves the name proposed for the
// next export alone.
bool AmbrelDocument::exportGraph(KRGraphEntry& graph, const std::string& path) {
    KRExportAccessory& settings = exportSettings();
    return settings.write(exporterOf(graph), settings.type(), path, false);
}

// An empty choice or the lack of a current graph gives false and leaves why untouched. The
// settings are taken out of panel mode on every way out, so a new early return has to do that too.
bool AmbrelDocument::exportGraphic(const std::optional<std::string>& chosen, std::string* why) {
    KRExportAccessory& settings = exportSettings();
    bool written = false;
    KRGraphEntry* graph = currentGraphEntry();
    if (chosen && graph) {
        std::filesystem::path path(*chosen);
        // With the ending "pdf", "Plot" becomes "Plot.pdf". A path that already has an ending
        // keeps it, and the format still comes from the settings.
        if (!path.has_extension()) path += "." + settings.ending();
        // Stored before the size check and the write, so the name is proposed again even if this
        // export fails.
        lastExportName_ = path.stem().string();
        const KRGraphDrawing drawing = drawingOf(*graph);
        // A graph no view has shown yet is exported at the size a graph has without a view.
        const auto [width, height] = KRDrawingSizeOrDefault({drawing.size.width, drawing.size.height});
        const KRSize size = settings.exportSize({width, height});
        // An unusable size is turned down before any exporter exists, so nothing is written for
        // it.
        if (std::optional<std::string> problem = settings.problemForSize(size)) {
            if (why) *why = *problem;
            settings.setPanel(false);
            return false;
        }
        // Built from the export size rather than through exporterOf, which would use the graph's
        // own size. It is a named object because its failure text is read after the write.
        const KRGraphExporter exporter(KRGraphExportSource::ofGraph(drawing.delegate, size));
        written = settings.write(exporter, settings.type(), path, true);
        if (!written && why) *why = exporter.failure();
    }
    settings.setPanel(false);
    return written;
}

// Asks about the names before any folder is chosen, hence the empty folder. Being const, it cannot
// create the settings, so a temporary accessory supplies the default type when there are none. An
// empty result means that the names can be used.
std::optional<std::pair<std::string, std::string>> AmbrelDocument::flaggedGraphsNameProblem() const {
    std::vector<KRGraphEntry*> flagged;
    for (const KRGraphEntryPtr& entry : graphs_)
        if (entry->flagged())
            if (auto* graph = dynamic_cast<KRGraphEntry*>(entry.get())) flagged.push_back(graph);
    const int tag = exportSettings_ ? exportSettings_->type() : KRExportAccessory().type();
    return KRFlaggedExportPaths("", KRFlaggedExportPaths::Style::Document).namesProblem(namesOf(flagged), tag);
}

// The cast leaves out flagged entries that are not graphs, since the list also holds the markers
// that open and close groups.
int AmbrelDocument::exportFlaggedGraphsIntoFolder(const std::string& folder) {
    std::vector<KRGraphEntry*> flagged;
    for (const KRGraphEntryPtr& entry : graphs_)
        if (entry->flagged())
            if (auto* graph = dynamic_cast<KRGraphEntry*>(entry.get())) flagged.push_back(graph);
    return saveGraphListIntoFolder(flagged, folder);
}

// Returns the number of files written. A problem with the names stops the whole list before the
// first file, while a failed write only leaves its own graph out of the count: two successes among
// three graphs give 2.
int AmbrelDocument::saveGraphListIntoFolder(const std::vector<KRGraphEntry*>& graphs, const std::string& folder) {
    KRExportAccessory& settings = exportSettings();
    settings.setPanel(false);
    const KRFlaggedExportPaths paths(folder, KRFlaggedExportPaths::Style::Document);
    // Checked again here: two graphs must never end up in one file.
    if (auto problem = paths.namesProblem(namesOf(graphs), settings.type())) {
        VQMessageCenter::addMessageLongVersion(problem->first, problem->second);
        return 0;
    }
    int written = 0;
    for (KRGraphEntry* graph : graphs) {
        // The tag to write with comes from the resolved file, not straight from the settings, so
        // path and format belong together.
        auto file = paths.fileFor(graph->name(), settings.type());
        if (settings.write(exporterOf(*graph), file->tag, file->path, false)) ++written;
    }
    return written;
}

int AmbrelDocument::saveGraphList(const std::vector<KRGraphEntry*>& graphs) {
    // A missing panel callback counts as a cancelled panel: nothing is exported and the result is
    // 0.
    std::optional<std::string> folder = folderPanel_ ? folderPanel_() : std::nullopt;
    if (!folder) {
        exportSettings().setPanel(false);
        return 0;
    }
    return saveGraphListIntoFolder(graphs, *folder);
}

// A copy is a view's operation: the pasteboard forms are those of a view.
bool AmbrelDocument::copyImageFromGraph(KRGraphEntry& graph) {
    const KRGraphDrawing drawing = drawingOf(graph);
    // The view exists only for this call. It gets the graph's size and delegate, so the graph need
    // not be on screen to be copied.
    KRDrawingView view(drawing.size);
    view.setDrawingDelegate(drawing.delegate);
    return view.copy();
}

bool AmbrelDocument::addGraphPicturesToDrag(KRGraphEntry& graph, platform::Pasteboard& pasteboard) {
    const KRGraphDrawing drawing = drawingOf(graph);
    KRDrawingView view(drawing.size);
    view.setDrawingDelegate(drawing.delegate);
    return view.addPicturesForOtherPrograms(pasteboard);
}

// Gives nothing if the document has no path yet, or if saving, making the folder or packing fails.
// The panel opens only after the archive has been written.
std::optional<AmbrelDocument::SharedArchive> AmbrelDocument::shareAsZipArchive() {
    if (filePath_.empty()) return std::nullopt;
    // The archive holds what the user sees: unsaved changes are saved first.
    if (isDocumentEdited()) {
        std::string error;
        if (!saveDocument(&error)) {
            VQMessageCenter::addMessage("The document was not shared: it could not be saved first. " + error);
            return std::nullopt;
        }
    }
    auto folder = VQContainerFolder::createWithTemporaryFolder(VQContainerFileName::checkOutTemporaryFolder());
    if (!folder) return std::nullopt;
    // Held by the document because the folder is needed after this method returns: the panel and
    // the returned archive path both refer to it.
    sharingFolder_ = folder;
    const std::filesystem::path source(filePath_);
    // The full file name is kept under the new ending, so "Sales.abc" becomes "Sales.abc.zip".
    const std::filesystem::path archive = std::filesystem::path(folder->folderName()) / (source.filename().string() + ".zip");
    if (!VQZipArchive::compressInto(filePath_, archive.string())) return std::nullopt;
    SharedArchive shared{archive.string(), std::nullopt};
    std::error_code ec;
    // The document is looked into as a folder here. With the error code passed in, a plain file or
    // a missing thumbnail gives false instead of throwing.
    if (const auto thumbnail = source / "QuickLook" / "Thumbnail.png"; std::filesystem::is_regular_file(thumbnail, ec))
        shared.picture = thumbnail.string();
    std::shared_ptr<platform::BitmapImage> picture = shared.picture ? platform::ImageIO::decodeFile(*shared.picture) : nullptr;
    // Without a thumbnail (or with one that cannot be read) the panel shows
    // the desktop's icon of the document's file.
    if (!picture) {
        // This also replaces the path of a thumbnail that exists but could not be decoded, so the
        // returned path and the panel's picture agree. If there is no icon either, the panel opens
        // without a picture.
        shared.picture = platform::Workspace::iconFileForFile(filePath_, 128);
        if (shared.picture) picture = platform::ImageIO::decodeFile(*shared.picture);
    }
    sharePanel_ = VQDraggableFilePanel::openWindowForFolder(folder, VQContainerFileName::createWithName(shared.archive),
                                                            picture);
    return shared;
}
