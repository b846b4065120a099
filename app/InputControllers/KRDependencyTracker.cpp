/*
 * Follows dependency links depth first from one node, towards suppliers or clients, and sorts what
 * it reaches into variables, columns and commands. Both public functions use this same walk, so
 * for unchanged links the menu has entries exactly when reachesAny() is true.
 */
#include "app/InputControllers/KRDependencyTracker.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/InputControllers/KRCommandLink.h"
#include "app/InputControllers/KRVariableLink.h"
#include "app/Utilities/Dependency/KRDocumentLink.h"

namespace KRDependencyTracker {

namespace {

// The variables, columns and commands among the nodes reached.
struct Reached {
    // Kept as pointers, unlike the names below, because menuFor() looks each variable up in the
    // document's list to sort it.
    std::vector<KRVariableLink*> variables;
    std::vector<std::string> columns;
    std::vector<std::string> commands;
    bool empty() const { return variables.empty() && columns.empty() && commands.empty(); }
};

void walk(const KRDependencyBase* node, bool towardsSuppliers, KRVisitedSet& visited, Reached& out,
          const KRDependencyBase* origin) {
    const KRNodeSet* next = towardsSuppliers ? node->suppliers() : node->clients();
    if (!next) return;
    for (size_t i = 0; i < next->size(); ++i) {
        KRDependencyBase* n = (*next)[i];
        // Stops cycles and repeats: if A links to B and C, and both link to D, D is listed once.
        if (!visited.insert(n)) continue;
        if (n != origin) {
            if (auto* v = dynamic_cast<KRVariableLink*>(n))
                out.variables.push_back(v);
            else if (auto* c = dynamic_cast<KRColumnLink*>(n))
                out.columns.push_back(c->name());
            else if (auto* command = dynamic_cast<KRCommandLink*>(n))
                out.commands.push_back(command->commandName());
        }
        // Runs for nodes of other kinds too, so a command behind an unlisted node is still found.
        walk(n, towardsSuppliers, visited, out, origin);
    }
}

Reached reached(const KRDependencyBase& origin, bool towardsSuppliers) {
    Reached out;
    KRVisitedSet visited(8);
    // Marked beforehand so that a cycle leading back does not list the origin.
    visited.insert(&origin);
    walk(&origin, towardsSuppliers, visited, out, &origin);
    return out;
}

}  // namespace

bool reachesAny(const KRDependencyBase& origin, bool towardsSuppliers) {
    return !reached(origin, towardsSuppliers).empty();
}

std::shared_ptr<platform::Menu> menuFor(const KRDependencyBase& origin, bool towardsSuppliers) {
    Reached r = reached(origin, towardsSuppliers);
    auto menu = std::make_shared<platform::Menu>();
    auto section = [&](const std::string& title, const std::vector<std::string>& names) {
        if (names.empty()) return;
        auto header = platform::MenuItem::create(title);
        header->setEnabled(false);
        menu->addItem(header);
        for (const auto& n : names) menu->addItem(platform::MenuItem::create(n));
    };
    section("Commands:", r.commands);
    section("Columns:", r.columns);
    // The document's order; variables it does not list come last.
    std::vector<KRVariableLink*> listed;
    if (KRDocumentLink* doc = origin.document()) listed = doc->definedObjects();
    // With three listed variables the places are 0 to 2 and an unlisted one gets 3. The stable
    // sort keeps equal places in the order of the walk, which is also the result without a
    // document.
    auto place = [&](KRVariableLink* v) {
        auto it = std::find(listed.begin(), listed.end(), v);
        return it - listed.begin();
    };
    std::stable_sort(r.variables.begin(), r.variables.end(),
                     [&](KRVariableLink* a, KRVariableLink* b) { return place(a) < place(b); });
    std::vector<std::string> names;
    for (KRVariableLink* v : r.variables) names.push_back(v->name());
    section("Variables:", names);
    return menu;
}

}  // namespace KRDependencyTracker
