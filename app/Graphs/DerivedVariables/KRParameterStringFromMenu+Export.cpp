// Exporting the graphs that read a menu string parameter once per entry.
#include <algorithm>
#include <any>
#include <cctype>
#include <filesystem>
#include <set>

#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Settings/InputControllers/KRCommandLink.h"
#include "app/Graphs/DerivedVariables/KRParameterStringFromMenu.h"
#include "app/Model/Variables/KRPerValueExport.h"
#include "app/Foundation/Views/KRFlaggedExportPaths.h"
#include "platform/UI/Menu.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// One saver for the whole program, created on first use, so setGraphSaver may run during start-up
// whatever the order of static initialisation. Until it is set it is empty, and exportRun reports
// that and writes nothing.
KRParameterStringFromMenu::GraphSaver& graphSaver() {
    static KRParameterStringFromMenu::GraphSaver saver;
    return saver;
}

// The endings the writer reads as a format: a name "a.pdf" and a name "a"
// written as PDF would share one file.
std::string fileKey(std::string name) {
    // Lower case makes "Plot" and "plot" one key, as they would be one file where the file system
    // ignores case. The unsigned char parameter matters: tolower is undefined for negative char
    // values.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    static const char* const endings[] = {".pdf", ".eps", ".qxg", ".png", ".tiff", ".jpg", ".svg"};
    for (const char* e : endings) {
        const std::string ending(e);
        // The name must be longer than the ending, so a name that is just ".pdf" keeps it. Only
        // one ending comes off: "a.pdf.png" becomes "a.pdf".
        if (name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
            return name.substr(0, name.size() - ending.size());
    }
    return name;
}

// The names of one run: plain components, unique among the files written.
class RunNames {
public:
    // Knows only the names handed out by this object; it does not look at files already in the
    // folder.
    explicit RunNames(const std::string& folder) : folder_(folder), plain_(folder, KRFlaggedExportPaths::Style::Document) {}
    std::string pathFor(const std::string& wanted) {
        std::string base = plain_.plainComponent(wanted);
        if (base.empty()) base = "Untitled";
        std::string name = base;
        // insert both tests and reserves the key, so the loop ends with a name that is already
        // taken for this run. After "A", a wanted "a.pdf" has the same key "a" and becomes "a.pdf
        // (2)". The number is always put on the base, so suffixes do not pile up.
        for (int n = 2; !used_.insert(fileKey(name)).second; ++n) name = base + " (" + std::to_string(n) + ")";
        return (std::filesystem::path(folder_) / name).string();
    }

private:
    std::string folder_;
    KRFlaggedExportPaths plain_;
    std::set<std::string> used_;
};
}  // namespace

void KRParameterStringFromMenu::setGraphSaver(GraphSaver saver) { graphSaver() = std::move(saver); }

void KRParameterStringFromMenu::setExportSettingsMaker(ExportSettingsMaker maker) {
    KRPerValueExport::setExportSettingsMaker(std::move(maker));
}

KRParameterStringFromMenu::ListedGraph KRParameterStringFromMenu::listedAs(DataDocumentDrawing& graph) {
    // A graph outside a graph list keeps the name and flag it was read with.
    return KRPerValueExport::listedAs(document(), graph, {graph.nameOfGraph(), graph.flagged()});
}

// Keeps the order of the shared list; exportRun skips null pointers.
std::vector<DataDocumentDrawing*> KRParameterStringFromMenu::graphsThatAreClients() {
    std::vector<DataDocumentDrawing*> graphs;
    for (KRGraphLink* g : KRPerValueExport::graphsThatAreClients(*this)) graphs.push_back(DataDocumentDrawing::from(g));
    return graphs;
}

// Steps the parameter through its entries, lets the dependents follow, and saves each graph at
// each step. Returns the number of files written. The selection is changed directly, with no undo
// record, and put back at the end.
int KRParameterStringFromMenu::exportRun(const std::vector<DataDocumentDrawing*>& graphs, Naming naming,
                                         const std::string& folder, const platform::PropertyList& settings) {
    if (!graphSaver()) {
        VQMessageCenter::addMessage(std::string("Graphs cannot be exported in this build"));
        return 0;
    }
    // Kept because choose() overwrites currentNumber_ from the first entry on.
    const int64_t before = currentNumber_;
    KRDocumentLink* doc = document();
    // Menu updates are held back while the selection runs through the entries, and allowed again
    // only once the old selection is back.
    if (doc) doc->setSuppressMenuUpdateCallback(true);
    RunNames names(folder);
    int written = 0;
    // The new index has to be in place before thisControllerChanged, as dependents read the text
    // through it. The expect-changes flag is raised only around this one notification.
    const auto choose = [&](int64_t index) {
        KRDependencyBase::setShouldExpectChanges(true);
        currentNumber_ = index;
        thisControllerChanged();
        KRDependencyBase::setShouldExpectChanges(false);
    };
    // Entries are the outer loop, so the dependents are notified once per entry and not once per
    // graph.
    for (size_t entry = 0; entry < entries_.size(); ++entry) {
        choose(static_cast<int64_t>(entry));
        const std::string& text = entries_[entry];
        // Fresh for each entry, so a graph gets the same distinguishing name at every entry as
        // long as the listed names stay the same.
        std::set<std::string> flaggedNames;
        for (DataDocumentDrawing* graph : graphs) {
            if (!graph) continue;
            const std::string graphName = listedAs(*graph).name;
            std::string name;
            if (naming == Naming::Entry) {
                name = text;
            } else if (naming == Naming::Named) {
                // Without a graph name the entry's number stands in: the second entry "Male" gives
                // "Figure 2 - Male". Several unnamed graphs ask for the same name here and are
                // told apart by RunNames.
                name = graphName.empty() ? "Figure " + std::to_string(entry + 1) + " - " + text : graphName + " - " + text;
            } else {
                // Two graphs called "Plot" become "Plot" and "Plot (2)". Unnamed ones start at 1,
                // giving " (1)" and " (2)", since an empty name is never accepted as unique.
                std::string unique = graphName;
                for (int n = unique.empty() ? 1 : 2; unique.empty() || flaggedNames.count(unique); ++n)
                    unique = graphName + " (" + std::to_string(n) + ")";
                flaggedNames.insert(unique);
                name = unique + " - " + text;
            }
            const std::string path = names.pathFor(name);
            try {
                // Counted only after the saver returns. A std::exception is reported with the
                // path, and the run goes on with the next graph.
                graphSaver()(*graph, path, settings);
                ++written;
            } catch (const std::exception& e) {
                VQMessageCenter::addMessageForException("Exporting " + path, e);
            }
        }
    }
    // Goes through choose() so that the dependents return to the old value as well, not just the
    // index.
    choose(before);
    if (popUp_) popUp_->selectItemAtIndex(static_cast<int>(currentNumber_));
    if (doc) doc->setSuppressMenuUpdateCallback(false);
    return written;
}

int KRParameterStringFromMenu::saveAllLabels(DataDocumentDrawing* current, const std::string& folder,
                                             const platform::PropertyList& settings) {
    // One graph, so the entry's text alone names the file. Without a current graph nothing is
    // written.
    return current ? exportRun({current}, Naming::Entry, folder, settings) : 0;
}

int KRParameterStringFromMenu::exportNamedFigures(const std::vector<DataDocumentDrawing*>& graphs,
                                                  const std::string& folder, const platform::PropertyList& settings) {
    return exportRun(graphs, Naming::Named, folder, settings);
}

int KRParameterStringFromMenu::exportFlaggedFigures(const std::vector<DataDocumentDrawing*>& graphs,
                                                    const std::string& folder, const platform::PropertyList& settings) {
    return exportRun(graphs, Naming::Flagged, folder, settings);
}

void KRParameterStringFromMenu::addExportItems(platform::Menu& menu) {
    // No entries means no runs, so the menu gets no export items.
    if (entries_.empty()) return;
    KRPerValueExport::addItems(menu, *this, *this, "labels", entries_.size(),
                               {"exportAllLabels:", "exportAllFigures:", "exportAllFlaggedFigures:"},
                               [this](KRGraphLink& g) { return listedAs(*DataDocumentDrawing::from(&g)); });
}

// True means the action was one of these, even if there was nothing to export; performAction then
// stops. False lets it try its other actions.
bool KRParameterStringFromMenu::performExportAction(const std::string& action, platform::ActionSender& sender) {
    // Must list the same action strings that addExportItems puts on the items.
    static const std::set<std::string> actions{"exportAllLabels:", "exportAllFigures:", "exportAllFlaggedFigures:"};
    if (!actions.count(action)) return false;
    auto* item = dynamic_cast<platform::MenuItem*>(&sender);
    // The graphs travel inside the menu item. The pointer form of any_cast gives null for another
    // type instead of throwing.
    const auto* list = item ? std::any_cast<std::vector<KRGraphLink*>>(&item->representedObject()) : nullptr;
    if (!list || list->empty()) return true;
    std::vector<DataDocumentDrawing*> graphs;
    for (KRGraphLink* g : *list) graphs.push_back(DataDocumentDrawing::from(g));
    // The action and the graphs are captured by copy, so the callback needs neither the menu item
    // nor the locals of this call. graphs.front() is valid because an empty list returned above.
    KRPerValueExport::chooseFolderThen(*this, [this, action, graphs](const std::string& folder,
                                                                     const platform::PropertyList& settings) {
        if (action == "exportAllLabels:") saveAllLabels(graphs.front(), folder, settings);
        else if (action == "exportAllFigures:") exportNamedFigures(graphs, folder, settings);
        else exportFlaggedFigures(graphs, folder, settings);
    });
    return true;
}
