#pragma once
// What the exports of every dependent graph once per value share (a menu
// string's entries, a slider's whole values): the graphs that read the
// variable, with the name and flag the document's graph list holds; the
// items of the variable's gear menu that offer the current, the named and
// the flagged graphs; and the folder panel with the export settings.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/PropertyList/PropertyList.h"

namespace platform {
class ControlTarget;
class Menu;
}  // namespace platform
class KRDependencyBase;
class KRDocumentLink;
class KRExportSettingsView;
class KRGraphLink;

class KRPerValueExport {
public:
    struct Listed {
        std::string name;
        bool flagged = false;
    };
    // The graphs among the variable's clients (a graph, or the graph of a
    // command), each once, in the order found.
    static std::vector<KRGraphLink*> graphsThatAreClients(KRDependencyBase& variable);
    // The graph's name and flag in the document's graph list; `outside`
    // for a graph the document does not list.
    static Listed listedAs(KRDocumentLink* document, KRGraphLink& graph, const Listed& outside);
    static Listed listedAs(KRDocumentLink* document, KRGraphLink& graph);

    // The gear menu's export items for `count` values ("labels", "values"):
    // a separator, then "Export current graph for all <unit> (count)" when
    // the current graph reads the variable, "Export all named graphs (n)
    // for all <unit> (count)" (one graph per distinct name) and the same
    // for the flagged among them; nothing without any of them. Each item
    // carries its graphs (std::vector<KRGraphLink*>) and sends its action to
    // the variable's target: `actions` for the current, named and flagged items.
    struct Actions {
        std::string current, named, flagged;
    };
    using ListedOf = std::function<Listed(KRGraphLink&)>;
    static void addItems(platform::Menu& menu, KRDependencyBase& variable, platform::ControlTarget& target,
                         const std::string& unit, size_t count, const Actions& actions, const ListedOf& listed);

    // The export settings shown in the folder panel (the graph export fills
    // the slot at start-up).
    using ExportSettingsMaker = std::function<std::shared_ptr<KRExportSettingsView>(KRDocumentLink* document)>;
    static void setExportSettingsMaker(ExportSettingsMaker maker);
    // A folder panel as a sheet on the document's window, with the export
    // settings as accessory; on OK with a writable folder, `run` with it and
    // the settings chosen. Nothing runs once the owner is gone.
    using Run = std::function<void(const std::string& folder, const platform::PropertyList& settings)>;
    static void chooseFolderThen(KRDependencyBase& owner, Run run);
};
