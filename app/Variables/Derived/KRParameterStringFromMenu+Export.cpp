// Exporting the graphs that read a menu string parameter once per entry.
#include <algorithm>
#include <any>
#include <cctype>
#include <filesystem>
#include <set>
#include <unistd.h>

#include "app/DrawCenters/Shared/DataDocumentDrawing.h"
#include "app/InputControllers/KRCommandLink.h"
#include "app/Variables/Derived/KRParameterStringFromMenu.h"
#include "app/Views/KRFlaggedExportPaths.h"
#include "platform/UI/Menu.h"
#include "platform/UI/OpenPanel.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// The function-local static is created at first use, so a saver can be set during the start of the
// program without depending on the order in which files are initialised. It starts out empty,
// which exportRun checks.
KRParameterStringFromMenu::GraphSaver& graphSaver() {
    static KRParameterStringFromMenu::GraphSaver saver;
    return saver;
}

KRParameterStringFromMenu::ExportSettingsMaker& exportSettingsMaker() {
    static KRParameterStringFromMenu::ExportSettingsMaker maker;
    return maker;
}

// The endings the writer reads as a format: a name "a.pdf" and a name "a"
// written as PDF would share one file.
std::string fileKey(std::string name) {
    // Lower case makes "Plot" and "plot" one key, because they name the same file on a file system
    // that ignores case. The unsigned char parameter matters: std::tolower is undefined for
    // negative values other than EOF.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    static const char* const endings[] = {".pdf", ".eps", ".qxg", ".png", ".tiff", ".jpg", ".svg"};
    for (const char* e : endings) {
        const std::string ending(e);
        // The name must be longer than the ending, so ".pdf" alone is kept and does not become an
        // empty key. Only one ending is removed: "a.pdf.png" gives "a.pdf".
        if (name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
            return name.substr(0, name.size() - ending.size());
    }
    return name;
}

// The names of one run: plain components, unique among the files written.
class RunNames {
public:
    explicit RunNames(const std::string& folder) : folder_(folder), plain_(folder, KRFlaggedExportPaths::Style::Document) {}
    std::string pathFor(const std::string& wanted) {
        std::string base = plain_.plainComponent(wanted);
        // A wanted name may have nothing left once it is made a plain component, and a file still
        // needs a name.
        if (base.empty()) base = "Untitled";
        std::string name = base;
        // The insertion tests and claims a key in one step. After "a.pdf" has claimed the key "a",
        // the name "A" collides with it and becomes "A (2)". Only names given out by this object
        // are compared, not files already in the folder.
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

KRParameterStringFromMenu::ListedGraph KRParameterStringFromMenu::listedAs(DataDocumentDrawing& graph) {
    // The document's graph list holds the name and flag the user gave; a
    // graph outside a list keeps the ones it was read with.
    KRDocumentLink* doc = document();
    const std::optional<int64_t> at = doc ? doc->locationOfGraph(&graph) : std::nullopt;
    const std::optional<KRGraphListEntryInfo> info = at ? doc->graphListEntryAtLocation(*at) : std::nullopt;
    // Only an entry of kind 0 supplies the name and flag; otherwise the graph's own are used.
    if (info && info->kind == 0) return {info->name, info->flagged};
    return {graph.nameOfGraph(), graph.flagged()};
}

void KRParameterStringFromMenu::setExportSettingsMaker(ExportSettingsMaker maker) {
    exportSettingsMaker() = std::move(maker);
}

std::vector<DataDocumentDrawing*> KRParameterStringFromMenu::graphsThatAreClients() {
    std::vector<DataDocumentDrawing*> graphs;
    // The walk follows clients of clients, so a graph that reads this parameter through other
    // variables is found too. The visited set ends cycles and keeps shared clients from being
    // walked twice.
    KRVisitedSet visited;
    std::vector<KRDependencyBase*> pending{this};
    while (!pending.empty()) {
        KRDependencyBase* node = pending.back();
        pending.pop_back();
        if (visited.contains(node)) continue;
        visited.insert(node);
        DataDocumentDrawing* graph = dynamic_cast<DataDocumentDrawing*>(node);
        // A command may hold a drawing inside it, and then that inner graph is the one to export.
        if (auto* command = dynamic_cast<KRCommandLink*>(node); command && !graph)
            graph = dynamic_cast<DataDocumentDrawing*>(command->insideDrawing());
        // The same graph can be reached directly and through a command, so the list is checked as
        // well as the visited set.
        if (graph && std::find(graphs.begin(), graphs.end(), graph) == graphs.end()) graphs.push_back(graph);
        if (const KRNodeSet* clients = node->clients())
            for (KRDependencyBase* client : clients->members()) pending.push_back(client);
    }
    return graphs;
}

int KRParameterStringFromMenu::exportRun(const std::vector<DataDocumentDrawing*>& graphs, Naming naming,
                                         const std::string& folder, const platform::PropertyList& settings) {
    // Checked before anything is altered, so a refused run leaves the chosen entry alone.
    if (!graphSaver()) {
        VQMessageCenter::addMessage(std::string("Graphs cannot be exported in this build"));
        return 0;
    }
    // The run borrows the parameter's real choice, because the graphs read the text from it. The
    // old choice is put back at the end, and no undo step is recorded for either change.
    const int64_t before = currentNumber_;
    KRDocumentLink* doc = document();
    // The run announces a change for each entry, and the document's menu update callback is held
    // back until the old choice is restored.
    if (doc) doc->setSuppressMenuUpdateCallback(true);
    RunNames names(folder);
    int written = 0;
    const auto choose = [&](int64_t index) {
        KRDependencyBase::setShouldExpectChanges(true);
        currentNumber_ = index;
        // The notice makes the dependents drop what they computed for the previous entry; without
        // it a graph could be written with the old text.
        thisControllerChanged();
        KRDependencyBase::setShouldExpectChanges(false);
    };
    for (size_t entry = 0; entry < entries_.size(); ++entry) {
        choose(static_cast<int64_t>(entry));
        const std::string& text = entries_[entry];
        // The set starts anew for each entry, so a graph keeps its number under every label. Two
        // flagged graphs called "Plot" with the entries A and B give "Plot - A", "Plot (2) - A",
        // "Plot - B" and "Plot (2) - B".
        std::set<std::string> flaggedNames;
        for (DataDocumentDrawing* graph : graphs) {
            if (!graph) continue;
            const std::string graphName = listedAs(*graph).name;
            std::string name;
            if (naming == Naming::Entry) {
                name = text;
            } else if (naming == Naming::Named) {
                // An unnamed graph is called after the position of the entry, counted from one:
                // "Figure 1 - " and the text for the first entry.
                name = graphName.empty() ? "Figure " + std::to_string(entry + 1) + " - " + text : graphName + " - " + text;
            } else {
                std::string unique = graphName;
                // An empty name starts at 1 and is numbered at once, while a taken name starts at
                // 2.
                for (int n = unique.empty() ? 1 : 2; unique.empty() || flaggedNames.count(unique); ++n)
                    unique = graphName + " (" + std::to_string(n) + ")";
                flaggedNames.insert(unique);
                name = unique + " - " + text;
            }
            const std::string path = names.pathFor(name);
            // A graph that fails is reported and left out of the count, and the run goes on with
            // the next one.
            try {
                graphSaver()(*graph, path, settings);
                ++written;
            } catch (const std::exception& e) {
                VQMessageCenter::addMessageForException("Exporting " + path, e);
            }
        }
    }
    // Restoring goes through the same notice, so the graphs return to the user's choice before the
    // menu callback is allowed again.
    choose(before);
    if (popUp_) popUp_->selectItemAtIndex(static_cast<int>(currentNumber_));
    if (doc) doc->setSuppressMenuUpdateCallback(false);
    return written;
}

int KRParameterStringFromMenu::saveAllLabels(DataDocumentDrawing* current, const std::string& folder,
                                             const platform::PropertyList& settings) {
    // With one graph the entry text alone serves as the file name. Equal entry texts are told
    // apart by the numbering in RunNames.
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

void KRParameterStringFromMenu::chooseFolderThen(
    std::function<void(const std::string& folder, const platform::PropertyList& settings)> run) {
    auto panel = platform::OpenPanel::openPanel();
    panel->setCanChooseDirectories(true);
    panel->setAllowsMultipleSelection(false);
    KRDocumentLink* doc = document();
    std::shared_ptr<KRExportSettingsView> settings = exportSettingsMaker() ? exportSettingsMaker()(doc) : nullptr;
    if (settings) panel->setAccessoryView(settings->view());
    // The sheet may end after this parameter is gone. A weak pointer detects that without keeping
    // the parameter alive.
    std::weak_ptr<KRDependencyBase> alive = weak_from_this();
    panel->beginSheetForWindow(doc ? doc->window() : nullptr, [alive, run, settings](platform::OpenPanel& p, int code) {
        // The settings may belong to the document: nothing is asked of them once it went.
        if (!alive.lock()) return;
        // Without the view the writer takes the choices last kept.
        const platform::PropertyList chosen = settings ? settings->chosenSettings() : platform::PropertyList::dictionary();
        // The choices are read before the view is told that the panel ended, and it is told after
        // a cancel as well.
        if (settings) settings->panelEnded();
        if (code != platform::OpenPanel::kOK || p.filenames().empty()) return;
        const std::string& folder = p.filenames().front();
        // The run starts only for an existing directory that this process may write to; otherwise
        // the callback ends without exporting.
        if (std::filesystem::is_directory(folder) && ::access(folder.c_str(), W_OK) == 0) run(folder, chosen);
    });
}

void KRParameterStringFromMenu::addExportItems(platform::Menu& menu) {
    if (entries_.empty()) return;
    const std::vector<DataDocumentDrawing*> graphs = graphsThatAreClients();
    std::vector<DataDocumentDrawing*> named, flagged;
    std::set<std::string> namedNames, flaggedNames;
    for (DataDocumentDrawing* g : graphs) {
        const ListedGraph listed = listedAs(*g);
        if (listed.name.empty()) continue;
        // Graphs are offered once per name. The flagged list has its own set, so a flagged graph
        // still appears there when an unflagged one of the same name came first.
        if (namedNames.insert(listed.name).second) named.push_back(g);
        if (listed.flagged && flaggedNames.insert(listed.name).second) flagged.push_back(g);
    }
    KRDocumentLink* doc = document();
    auto* current = doc ? dynamic_cast<DataDocumentDrawing*>(doc->currentGraph()) : nullptr;
    // The current graph is offered even without a name, since its files are named after the
    // entries alone.
    const bool currentDepends = current && std::find(graphs.begin(), graphs.end(), current) != graphs.end();
    if (!currentDepends && named.empty() && flagged.empty()) return;
    const std::string count = std::to_string(entries_.size());
    menu.addItem(platform::MenuItem::separatorItem());
    const auto item = [&](const std::string& title, const char* action, std::vector<DataDocumentDrawing*> list) {
        auto entry = platform::MenuItem::createWithAction(title, this, action);
        // The list travels with the item, and performExportAction reads it back with any_cast.
        // Both places must use exactly the same vector type.
        entry->setRepresentedObject(std::move(list));
        menu.addItem(entry);
    };
    if (currentDepends) item("Export current graph for all labels (" + count + ")", "exportAllLabels:", {current});
    if (!named.empty())
        item("Export all named graphs (" + std::to_string(named.size()) + ") for all labels (" + count + ")",
             "exportAllFigures:", named);
    if (!flagged.empty())
        item("Export all flagged graphs (" + std::to_string(flagged.size()) + ") for all labels (" + count + ")",
             "exportAllFlaggedFigures:", flagged);
}

bool KRParameterStringFromMenu::performExportAction(const std::string& action, platform::ActionSender& sender) {
    static const std::set<std::string> actions{"exportAllLabels:", "exportAllFigures:", "exportAllFlaggedFigures:"};
    // The result tells whether the action belongs here, not whether something was exported. An
    // empty list or a cancelled panel still counts as handled.
    if (!actions.count(action)) return false;
    auto* item = dynamic_cast<platform::MenuItem*>(&sender);
    // The pointer form of any_cast gives null for a different type instead of throwing.
    const auto* list = item ? std::any_cast<std::vector<DataDocumentDrawing*>>(&item->representedObject()) : nullptr;
    if (!list || list->empty()) return true;
    // A copy, because the callback can run after the menu item and its list are gone.
    const std::vector<DataDocumentDrawing*> graphs = *list;
    // The plain this is usable in the callback because chooseFolderThen calls it only while the
    // parameter still exists.
    chooseFolderThen([this, action, graphs](const std::string& folder, const platform::PropertyList& settings) {
        if (action == "exportAllLabels:") saveAllLabels(graphs.front(), folder, settings);
        else if (action == "exportAllFigures:") exportNamedFigures(graphs, folder, settings);
        else exportFlaggedFigures(graphs, folder, settings);
    });
    return true;
}
