/*
 * Finds the graphs that depend on a variable, offers their export in a menu, and asks for a
 * destination folder. The walk over client links supplies the graphs; the caller's callback
 * supplies each one's name and flag, and the resulting lists travel inside the menu items. The
 * folder panel is a separate step that hands a folder and the chosen settings to another callback.
 * The state kept between calls is the slot for the settings maker, which has to be filled before a
 * panel opens if that panel is to show settings.
 */
#include "app/Model/Variables/KRPerValueExport.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <unistd.h>

#include "app/Settings/InputControllers/KRCommandLink.h"
#include "app/Settings/InputControllers/KRGraphLink.h"
#include "app/Foundation/Utilities/Dependency/KRDependencyBase.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Model/Variables/KRExportSettingsView.h"
#include "platform/UI/Menu.h"
#include "platform/UI/OpenPanel.h"

namespace {
// The function-local static is built at first use, so the slot can be filled during start-up
// whatever the order in which files are initialised.
KRPerValueExport::ExportSettingsMaker& settingsMaker() {
    static KRPerValueExport::ExportSettingsMaker maker;
    return maker;
}
}  // namespace

std::vector<KRGraphLink*> KRPerValueExport::graphsThatAreClients(KRDependencyBase& variable) {
    std::vector<KRGraphLink*> graphs;
    KRVisitedSet visited;
    std::vector<KRDependencyBase*> pending{&variable};
    while (!pending.empty()) {
        KRDependencyBase* node = pending.back();
        pending.pop_back();
        // A node reached by two paths is pushed twice and handled once; this also ends the walk
        // when clients form a cycle.
        if (visited.contains(node)) continue;
        visited.insert(node);
        KRGraphLink* graph = dynamic_cast<KRGraphLink*>(node);
        if (auto* command = dynamic_cast<KRCommandLink*>(node); command && !graph) graph = command->insideDrawing();
        // The visited set covers nodes, not graphs: three commands inside one graph are three
        // nodes that give the same graph, so the result is searched too.
        if (graph && std::find(graphs.begin(), graphs.end(), graph) == graphs.end()) graphs.push_back(graph);
        if (const KRNodeSet* clients = node->clients())
            for (KRDependencyBase* client : clients->members()) pending.push_back(client);
    }
    return graphs;
}

KRPerValueExport::Listed KRPerValueExport::listedAs(KRDocumentLink* document, KRGraphLink& graph,
                                                    const Listed& outside) {
    const std::optional<int64_t> at = document ? document->locationOfGraph(&graph) : std::nullopt;
    const std::optional<KRGraphListEntryInfo> info = at ? document->graphListEntryAtLocation(*at) : std::nullopt;
    // An entry of another kind counts as not listed and gives `outside`.
    if (info && info->kind == 0) return {info->name, info->flagged};
    return outside;
}

KRPerValueExport::Listed KRPerValueExport::listedAs(KRDocumentLink* document, KRGraphLink& graph) {
    return listedAs(document, graph, Listed{});
}

void KRPerValueExport::addItems(platform::Menu& menu, KRDependencyBase& variable, platform::ControlTarget& target,
                                const std::string& unit, size_t count, const Actions& actions,
                                const ListedOf& listed) {
    const std::vector<KRGraphLink*> graphs = graphsThatAreClients(variable);
    std::vector<KRGraphLink*> named, flagged;
    std::set<std::string> namedNames, flaggedNames;
    for (KRGraphLink* g : graphs) {
        const Listed l = listed(*g);
        // A graph without a name can still be offered as the current graph below.
        if (l.name.empty()) continue;
        if (namedNames.insert(l.name).second) named.push_back(g);
        // The flagged names have their own set. If an unflagged "Plot" is found before a flagged
        // "Plot", the first goes into `named` and the second into `flagged`.
        if (l.flagged && flaggedNames.insert(l.name).second) flagged.push_back(g);
    }
    KRDocumentLink* doc = variable.document();
    KRGraphLink* current = doc ? doc->currentGraph() : nullptr;
    const bool currentDepends = current && std::find(graphs.begin(), graphs.end(), current) != graphs.end();
    if (!currentDepends && named.empty() && flagged.empty()) return;
    const std::string values = " for all " + unit + " (" + std::to_string(count) + ")";
    menu.addItem(platform::MenuItem::separatorItem());
    const auto item = [&](const std::string& title, const std::string& action, std::vector<KRGraphLink*> list) {
        auto entry = platform::MenuItem::createWithAction(title, &target, action);
        entry->setRepresentedObject(std::move(list));
        menu.addItem(entry);
    };
    if (currentDepends) item("Export current graph" + values, actions.current, {current});
    if (!named.empty())
        item("Export all named graphs (" + std::to_string(named.size()) + ")" + values, actions.named, named);
    if (!flagged.empty())
        item("Export all flagged graphs (" + std::to_string(flagged.size()) + ")" + values, actions.flagged, flagged);
}

void KRPerValueExport::setExportSettingsMaker(ExportSettingsMaker maker) { settingsMaker() = std::move(maker); }

void KRPerValueExport::chooseFolderThen(KRDependencyBase& owner, Run run) {
    auto panel = platform::OpenPanel::openPanel();
    panel->setCanChooseDirectories(true);
    panel->setCanChooseFiles(false);
    panel->setAllowsMultipleSelection(false);
    KRDocumentLink* doc = owner.document();
    std::shared_ptr<KRExportSettingsView> settings = settingsMaker() ? settingsMaker()(doc) : nullptr;
    if (settings) panel->setAccessoryView(settings->view());
    // The callback holds the owner weakly, so an open panel does not keep the variable alive; it
    // holds the settings strongly, because it still reads them when the panel ends.
    std::weak_ptr<KRDependencyBase> alive = owner.weak_from_this();
    panel->beginSheetForWindow(doc ? doc->window() : nullptr, [alive, run, settings](platform::OpenPanel& p, int code) {
        // The settings may belong to the document: nothing is asked of them once it went.
        if (!alive.lock()) return;
        // Without the view the writer takes the choices last kept.
        const platform::PropertyList chosen = settings ? settings->chosenSettings() : platform::PropertyList::dictionary();
        // This runs after a cancel as well, and after the choices have been read.
        if (settings) settings->panelEnded();
        if (code != platform::OpenPanel::kOK || p.filenames().empty()) return;
        const std::string& folder = p.filenames().front();
        // A folder that is gone or not writable ends the export silently, without a call of `run`.
        if (std::filesystem::is_directory(folder) && ::access(folder.c_str(), W_OK) == 0) run(folder, chosen);
    });
}
