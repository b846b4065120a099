// The menu of a drawing-command setting: the path to the choice shown
// inline (graph group, graph and command groups, each a disabled header
// before its content), every other graph, graph group and command group an
// item whose submenu is filled when it opens; the closed pop-up's item; and
// drops of command rows.
#include <algorithm>
#include <string>

#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRCommandLink.h"
#include "app/Settings/InputControllers/KRDocumentStripViews.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelectorMenu.h"
#include "app/Settings/InputControllers/KRGraphLink.h"
#include "app/Settings/InputControllers/KRMenuIcons.h"
#include "app/Foundation/Utilities/Dependency/KRTrackedObject.h"
#include "app/Foundation/Views/KRFloatingArrow.h"
#include "platform/UI/Application.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Errors/VQMessageCenter.h"

// An entry of the document's list of graphs: a graph or a group start.
struct KRDrawingCommandSelector::GraphListEntry {
    // Index in the document's list when the entry was collected; submenu titles carry it to
    // menuNeedsUpdate().
    int64_t position = 0;
    KRGraphListEntryInfo info;
    // Null for a group start, and for a graph the document could not supply.
    KRGraphLink* graph = nullptr;
};

namespace {
using platform::Menu;
using platform::MenuItem;

constexpr double kIconHeight = 14;

std::shared_ptr<MenuItem> header(const std::string& title, const std::string& image) {
    auto item = MenuItem::create(title);
    item->setImageName(image);
    item->setEnabled(false);
    return item;
}

std::shared_ptr<MenuItem> itemWithSubmenu(const std::string& title, const std::string& submenuTitle,
                                          const std::string& image, KRDrawingCommandSelector* delegate) {
    // The submenu starts empty. Its title is the key that menuNeedsUpdate() parses when the
    // submenu opens: "Group5", "Graph5" or "Collapser:2:7". A change to one of these forms must be
    // made in both places.
    auto item = MenuItem::create(title);
    auto submenu = std::make_shared<Menu>(submenuTitle);
    // Items are enabled by hand, so that those disabled by decorate() stay disabled.
    submenu->setAutoenablesItems(false);
    submenu->setDelegate(delegate);
    item->setSubmenu(submenu);
    item->setImageName(image);
    return item;
}

// The place after the group end matching the group start at `opener` (the
// list's length when unbalanced), counting nested groups.
template <class KindAt>
int64_t pastMatchingEnd(int64_t opener, int64_t count, KindAt kindAt) {
    // Expects a group start (kind 1) at the opener. With the kinds 1 0 1 2 2 0 and opener 0, the
    // depth runs 1, 1, 2, 1, 0 and the result is 5, the place after the outer end.
    int depth = 0;
    for (int64_t i = opener; i < count; ++i) {
        const int kind = kindAt(i);
        if (kind == 1) ++depth;
        if (kind == 2 && --depth == 0) return i + 1;
    }
    return count;
}

int commandKind(KRGraphLink& graph, int64_t i) {
    // A missing entry gives -1, which the walks treat neither as a command nor as a group start or
    // end.
    KRCommandLink* c = graph.commandLinkAtIndex(i);
    return c ? c->collapserType() : -1;
}

int64_t commandGroupEnd(KRGraphLink& graph, int64_t opener) {
    return pastMatchingEnd(opener, graph.numberOfCommandsInList(), [&](int64_t i) { return commandKind(graph, i); });
}

// The number of command groups around the entry at the index.
int depthInGraph(KRGraphLink& graph, int64_t index) {
    // The entry at the index is not counted itself, so a group start gets the depth of its
    // surroundings. With the kinds 1 0 2 0, index 1 has depth 1 and indexes 0 and 3 have depth 0.
    // An end without a start is ignored, which keeps the depth from going negative.
    int depth = 0;
    for (int64_t i = 0; i < index; ++i) {
        const int kind = commandKind(graph, i);
        if (kind == 1) ++depth;
        if (kind == 2 && depth > 0) --depth;
    }
    return depth;
}

// Icons of indented entries are named after the indentation and the icon;
// their pictures are composed once (KRMenuIcons).
std::string indentedIcon(int depth, const std::string& icon) { return KRMenuIcons::indentedIcon(depth, icon); }

std::string groupName(KRCommandLink& group, const char* untitled) {
    return group.name().empty() ? untitled : group.name();
}
}  // namespace

// ---- the document's list of graphs ----

std::vector<KRDrawingCommandSelector::GraphListEntry> KRDrawingCommandSelector::topLevelGraphEntries(int64_t from,
                                                                                                    int64_t to) {
    // Collects the graphs and group starts in the half-open range from..to, without the members of
    // the groups. With the kinds 0 1 0 2 0 the result holds positions 0, 1 and 4. It is empty when
    // there is no document.
    std::vector<GraphListEntry> entries;
    KRDocumentLink* doc = document();
    if (!doc) return entries;
    auto kindAt = [&](int64_t i) {
        auto info = doc->graphListEntryAtLocation(i);
        return info ? info->kind : -1;
    };
    for (int64_t i = from; i < to;) {
        auto info = doc->graphListEntryAtLocation(i);
        // Missing entries and group ends have no menu item of their own.
        if (!info || info->kind == 2) {
            ++i;
            continue;
        }
        entries.push_back({i, *info, info->kind == 0 ? doc->graphAtLocation(i) : nullptr});
        // Jumping past the whole group leaves its members to the group's own submenu. The search
        // is bounded by the end of the range, so a group without an end closes the walk.
        i = info->kind == 1 ? pastMatchingEnd(i, to, kindAt) : i + 1;
    }
    return entries;
}

void KRDrawingCommandSelector::addGraphEntries(Menu& menu, const std::vector<GraphListEntry>& entries) {
    for (const GraphListEntry& e : entries) {
        // Graphs and groups share the "Graph:" prefix, because displayArrow() looks up the list
        // entry by serial number whatever its kind. The submenu title holds the position instead,
        // which is what menuNeedsUpdate() needs.
        const std::string represented = "Graph:" + std::to_string(e.info.serialNumber);
        std::shared_ptr<MenuItem> item;
        if (e.info.kind == 1) {
            item = itemWithSubmenu(e.info.name.empty() ? "untitled" : e.info.name,
                                   "Group" + std::to_string(e.position), "SelectGroup", this);
            item->setAction("selectGroup:");
        } else {
            item = itemWithSubmenu(e.info.name.empty() ? "untitled" : e.info.name,
                                   "Graph" + std::to_string(e.position), "SelectGraph", this);
            item->setAction("selectGraph:");
        }
        item->setTarget(this);
        item->setRepresentedObject(represented);
        menu.addItem(item);
    }
}

// Shows one entry of the graph list inline and returns the menu index of the selected command, or
// 0 when the entry leads to none. It calls itself for nested groups until it reaches a graph.
int KRDrawingCommandSelector::expandGraphEntry(const GraphListEntry& entry, Menu& menu) {
    if (entry.info.kind == 0) return entry.graph ? expandGraph(*entry.graph, menu) : 0;
    // Not tested for null: entries come from topLevelGraphEntries(), which returns none without a
    // document.
    KRDocumentLink* doc = document();
    const int64_t end = pastMatchingEnd(entry.position, doc->numberOfGraphs(), [&](int64_t i) {
        auto info = doc->graphListEntryAtLocation(i);
        return info ? info->kind : -1;
    });
    // For a group that starts at 3 and ends at 6, the end computed above is 7, so the members are
    // looked for in 4 and 5; both markers are left out.
    std::vector<GraphListEntry> members = topLevelGraphEntries(entry.position + 1, end - 1);
    menu.addItem(header(entry.info.name.empty() ? "untitled" : entry.info.name, "SelectGroup"));
    KRCommandLink* selected = selectedCommand();
    // Stays empty without a selected command or when its graph is not in the list. No member can
    // then be the holder.
    const std::optional<int64_t> at =
        selected && selected->insideDrawing() ? doc->locationOfGraph(selected->insideDrawing()) : std::nullopt;
    // The holder is the member on the path to the selection: the graph itself, or a group whose
    // start and end lie around the graph's position.
    auto holder = std::find_if(members.begin(), members.end(), [&](const GraphListEntry& m) {
        if (!at) return false;
        if (m.info.kind == 0) return m.position == *at;
        return *at > m.position && *at < pastMatchingEnd(m.position, end, [&](int64_t i) {
                   auto info = doc->graphListEntryAtLocation(i);
                   return info ? info->kind : -1;
               });
    });
    // Off the path the members stay closed, each with its own submenu. The 0 stands for the
    // "Nothing" item at the top of the pop-up.
    if (holder == members.end()) {
        addGraphEntries(menu, members);
        return 0;
    }
    // The neighbours go in before and after the expanded holder, so the menu keeps the order of
    // the document. A separator is added only on a side that has neighbours.
    const std::vector<GraphListEntry> before(members.begin(), holder), after(holder + 1, members.end());
    if (!before.empty()) {
        addGraphEntries(menu, before);
        menu.addItem(MenuItem::separatorItem());
    }
    // The index stays valid, because items added afterwards go below the selected one.
    const int found = expandGraphEntry(*holder, menu);
    if (!after.empty()) {
        menu.addItem(MenuItem::separatorItem());
        addGraphEntries(menu, after);
    }
    return found;
}

// ---- the commands of a graph ----

std::vector<int64_t> KRDrawingCommandSelector::commandEntries(KRGraphLink& graph, int64_t from, bool onlyAccepted,
                                                              bool keepSelected) {
    // Lists the commands and group starts on one level, beginning at an index. Started just after
    // a group start it stops at that group's end; started at 0 it covers the top level of the
    // graph.
    std::vector<int64_t> entries;
    const int64_t count = graph.numberOfCommandsInList();
    KRCommandLink* selected = selectedCommand();
    for (int64_t i = from; i < count;) {
        KRCommandLink* c = graph.commandLinkAtIndex(i);
        const int kind = c ? c->collapserType() : -1;
        if (kind == 2) break;  // the end of the group the walk is in
        if (kind == 1) {
            // A group is listed even when the filter would accept none of its commands, and its
            // members are jumped over.
            entries.push_back(i);
            i = commandGroupEnd(graph, i);
            continue;
        }
        // Keeping the selected command lets the path lead to a choice that allowCommand() refuses,
        // so that the menu can still show it.
        if (kind == 0 && (!onlyAccepted || allowCommand(c) || (keepSelected && c == selected))) entries.push_back(i);
        ++i;
    }
    return entries;
}

bool KRDrawingCommandSelector::holdsSelection(KRGraphLink& graph, int64_t index) {
    // True for the selected command itself and for each group around it, however deep.
    KRCommandLink* selected = selectedCommand();
    if (!selected || selected->insideDrawing() != &graph) return false;
    KRCommandLink* entry = graph.commandLinkAtIndex(index);
    if (entry == selected) return true;
    if (!entry || entry->collapserType() != 1) return false;
    const std::optional<int64_t> at = graph.numberOfCommand(selected);
    // A group that starts at 2 and ends at 6 has its end computed as 7, so a selection at 4 lies
    // inside.
    return at && *at > index && *at < commandGroupEnd(graph, index);
}

// Fits an item to a command. It serves new items and also the pop-up's present item, which
// updateMenuContent() reuses, so each property has to be set in both cases.
void KRDrawingCommandSelector::decorate(MenuItem& item, KRCommandLink& command, bool flattened) {
    item.setTarget(this);
    // The represented object is what displayArrow() reads; the tag is what performAction() reads,
    // where a negative tag means no command.
    item.setRepresentedObject("Command:" + std::to_string(command.serialNumber()));
    item.setTag(static_cast<int>(tagForCommand(command)));
    item.setAction("selectCommand:");
    if (!allowCircular_ && wouldBeCircular(&command)) {
        platform::StyledTitle title{command.commandName() + " (Circular)", 11, 1, 0, 0, 1};
        item.setAttributedTitle(title);
        item.setToolTip("Can not be selected because it would cause a circular reference.");
        item.setEnabled(false);
    } else {
        // A reused item may still carry the marks of a circular command, so all of them are taken
        // back here.
        item.setEnabled(true);
        item.setAttributedTitle(std::nullopt);
        item.setToolTip("");
    }
    KRGraphLink* graph = command.insideDrawing();
    const std::optional<int64_t> at = graph ? graph->numberOfCommand(&command) : std::nullopt;
    // Indentation is for items shown inline among the levels of their groups. In a submenu, which
    // holds one level, the depth is 0.
    const int depth = flattened && at ? depthInGraph(*graph, *at) : 0;
    const std::string icon = indentedIcon(depth, command.imageWithHeight(kIconHeight));
    // An unchanged icon is not set again.
    if (item.imageName() != icon) item.setImageName(icon);
}

std::shared_ptr<MenuItem> KRDrawingCommandSelector::commandItem(KRCommandLink& command, bool flattened) {
    auto item = MenuItem::create(command.commandName().empty() ? "Untitled" : command.commandName());
    decorate(*item, command, flattened);
    return item;
}

void KRDrawingCommandSelector::addCommandEntries(Menu& menu, KRGraphLink& graph, const std::vector<int64_t>& indices,
                                                 bool flattened) {
    // A graph that the document does not list is written as -1, which menuNeedsUpdate() and
    // displayArrow() read as the graph this setting lies in. "Collapser:2:7" thus means entry 7 of
    // the graph at position 2, and "Collapser:-1:7" entry 7 of the setting's own graph.
    const std::optional<int64_t> graphAt = document() ? document()->locationOfGraph(&graph) : std::nullopt;
    for (int64_t i : indices) {
        KRCommandLink* c = graph.commandLinkAtIndex(i);
        if (!c) continue;
        if (c->collapserType() == 1) {
            const std::string represented =
                "Collapser:" + std::to_string(graphAt.value_or(-1)) + ":" + std::to_string(i);
            const std::string image =
                flattened ? indentedIcon(depthInGraph(graph, i), "SelectCommandGroup") : "SelectCommandGroup";
            // The same string is the submenu's title and the item's represented object: the first
            // tells menuNeedsUpdate() what to fill in, the second tells displayArrow() where to
            // point.
            auto item = itemWithSubmenu(groupName(*c, "untitled group"), represented, image, this);
            item->setRepresentedObject(represented);
            menu.addItem(item);
        } else if (c->collapserType() == 0 && allowCommand(c)) {
            // The filter belongs here as well, because expandCommandGroup() passes indexes that
            // were collected without it.
            menu.addItem(commandItem(*c, flattened));
        }
    }
}

// Follows the path to the selection down through the command groups and returns the menu index of
// its item. Callers pass an entry for which holdsSelection() is true.
int KRDrawingCommandSelector::expandCommandGroup(KRGraphLink& graph, int64_t index, Menu& menu) {
    KRCommandLink* entry = graph.commandLinkAtIndex(index);
    if (!entry) return 0;
    if (entry->collapserType() == 0) {
        // The path ends at the selected command. It is added without asking allowCommand(), so a
        // choice that is no longer accepted remains visible.
        menu.addItem(commandItem(*entry, true));
        return menu.numberOfItems() - 1;
    }
    // Collected unfiltered; addCommandEntries() leaves out the commands that are not accepted.
    const std::vector<int64_t> members = commandEntries(graph, index + 1, false, false);
    menu.addItem(
        header(groupName(*entry, "Untitled group"), indentedIcon(depthInGraph(graph, index), "SelectCommandGroup")));
    auto holder = std::find_if(members.begin(), members.end(), [&](int64_t m) { return holdsSelection(graph, m); });
    // Reached, for instance, when the selected entry is the group start itself: no member holds
    // it, and 0 is returned.
    if (holder == members.end()) {
        addCommandEntries(menu, graph, members, true);
        return 0;
    }
    // Members before the holder, then the holder expanded, then the rest: the menu keeps the order
    // of the graph.
    addCommandEntries(menu, graph, {members.begin(), holder}, true);
    const int found = expandCommandGroup(graph, *holder, menu);
    addCommandEntries(menu, graph, {holder + 1, members.end()}, true);
    return found;
}

int KRDrawingCommandSelector::expandGraph(KRGraphLink& graph, Menu& menu) {
    // The graph's name is shown only when the choice spans all graphs. Otherwise there is a single
    // graph and no header is needed.
    if (allowAllCommands_) {
        // Used without a test, as the pop-up is built only when there is a document.
        KRDocumentLink* doc = document();
        const std::optional<int64_t> at = doc->locationOfGraph(&graph);
        const auto info = at ? doc->graphListEntryAtLocation(*at) : std::nullopt;
        auto item = header(info && !info->name.empty() ? info->name : "untitled", "SelectGraph");
        item->setRepresentedObject("Graph:" + std::to_string(info ? info->serialNumber : 0));
        menu.addItem(item);
    }
    // Accepted commands, the groups, and the selected command even if it is not accepted, so that
    // it can be found as the holder below.
    const std::vector<int64_t> entries = commandEntries(graph, 0, true, true);
    auto holder = std::find_if(entries.begin(), entries.end(), [&](int64_t m) { return holdsSelection(graph, m); });
    if (holder == entries.end()) {
        addCommandEntries(menu, graph, entries, false);
        return 0;
    }
    addCommandEntries(menu, graph, {entries.begin(), holder}, false);
    const int found = expandCommandGroup(graph, *holder, menu);
    addCommandEntries(menu, graph, {holder + 1, entries.end()}, false);
    return found;
}

// ---- the pop-up ----

void KRDrawingCommandSelector::updatePopUpMenu() {
    KRDocumentLink* doc = document();
    // Without a pop-up, a document or an owner that answers, the menu keeps its present items.
    if (!selectionMenu_ || !doc || !ownerAnswering(KROwnerQuestion::CommandSelectorShouldAllow)) return;
    Menu& menu = *selectionMenu_->menu();
    menu.removeAllItems();
    // Must stay at index 0: the functions that expand the path return 0 when they find no
    // selection, and that index is selected at the end.
    menu.addItem(MenuItem::createWithAction("Nothing", this, "selectNothing:", -1));
    menu.addItem(MenuItem::separatorItem());
    int found = 0;
    if (allowAllCommands_) {
        const std::vector<GraphListEntry> entries = topLevelGraphEntries(0, doc->numberOfGraphs());
        // Remains at the end when nothing is selected or the selected command's graph is not in
        // the list; all entries are then added closed.
        auto holder = entries.end();
        if (KRCommandLink* selected = selectedCommand())
            if (KRGraphLink* graph = selected->insideDrawing())
                if (const std::optional<int64_t> at = doc->locationOfGraph(graph))
                    holder = std::find_if(entries.begin(), entries.end(), [&](const GraphListEntry& e) {
                        if (e.info.kind == 0) return e.position == *at;
                        // The same test as in expandGraphEntry(), here for the top level, so the
                        // search for the group's end runs to the end of the list.
                        const int64_t end = pastMatchingEnd(e.position, doc->numberOfGraphs(), [&](int64_t i) {
                            auto info = doc->graphListEntryAtLocation(i);
                            return info ? info->kind : -1;
                        });
                        return *at > e.position && *at < end;
                    });
        if (holder == entries.end()) {
            addGraphEntries(menu, entries);
        } else {
            const std::vector<GraphListEntry> before(entries.begin(), holder), after(holder + 1, entries.end());
            if (!before.empty()) {
                addGraphEntries(menu, before);
                menu.addItem(MenuItem::separatorItem());
            }
            found = expandGraphEntry(*holder, menu);
            if (!after.empty()) {
                menu.addItem(MenuItem::separatorItem());
                addGraphEntries(menu, after);
            }
        }
    } else if (KRGraphLink* graph = insideDrawing()) {
        // Only the setting's own graph can be chosen from; its commands stand directly in the
        // pop-up.
        found = expandGraph(*graph, menu);
    }
    // The index counts from the top of the whole menu. With "Nothing" at 0, the separator at 1 and
    // the header of the only graph at 2, its first command is found at 3.
    selectionMenu_->selectItemAtIndex(found);
}

void KRDrawingCommandSelector::menuNeedsUpdate(Menu& menu) {
    // The pop-up's own menu is built by updatePopUpMenu(). Past this line it would be emptied and
    // its title read as a submenu key.
    if (selectionMenu_ && &menu == selectionMenu_->menu().get()) return;
    KRDocumentLink* doc = document();
    // Refilled at each call, so that a submenu follows the document's present list.
    menu.removeAllItems();
    const std::string& title = menu.title();
    auto numberAfter = [&](size_t at) -> std::optional<int64_t> {
        try {
            // std::stoll stops at the first character that is not a digit, so "2:7" gives 2. It
            // throws when there is no number or one too large, and the submenu then ends up with
            // the disabled "Nothing".
            return std::stoll(title.substr(at));
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    if (!doc) {
    } else if (title.starts_with("Group")) {
        if (auto at = numberAfter(5)) {
            const int64_t end = pastMatchingEnd(*at, doc->numberOfGraphs(), [&](int64_t i) {
                auto info = doc->graphListEntryAtLocation(i);
                return info ? info->kind : -1;
            });
            // For "Group3" with the group's end at 6, the members are looked for in 4 and 5.
            // Nested groups become items with submenus of their own.
            addGraphEntries(menu, topLevelGraphEntries(*at + 1, end - 1));
        }
    } else if (title.starts_with("Graph")) {
        if (auto at = numberAfter(5))
            if (KRGraphLink* graph = doc->graphAtLocation(*at))
                addCommandEntries(menu, *graph, commandEntries(*graph, 0, true, false), false);
    } else if (title.starts_with("Collapser:")) {
        // 10 is the length of "Collapser:". The first number is the graph's position, the second,
        // after the next colon, the index of the group start.
        const size_t colon = title.find(':', 10);
        const auto graphAt = numberAfter(10);
        const auto index = colon == std::string::npos ? std::nullopt : numberAfter(colon + 1);
        KRGraphLink* graph = graphAt ? (*graphAt < 0 ? insideDrawing() : doc->graphAtLocation(*graphAt)) : nullptr;
        // The list may have changed since the title was made, so the index must still name a group
        // start before its members are read.
        if (graph && index && commandKind(*graph, *index) == 1)
            addCommandEntries(menu, *graph, commandEntries(*graph, *index + 1, true, false), false);
    }
    // Covers a group without accepted commands as well as a title that no longer leads anywhere.
    // The submenu then opens with one item that cannot be chosen.
    if (menu.numberOfItems() == 0) {
        auto nothing = MenuItem::create("Nothing");
        nothing->setEnabled(false);
        menu.addItem(nothing);
    }
}

void KRDrawingCommandSelector::updateMenuContent() {
    // Cleared before the early returns; left set, it would make updateMenu() ignore later
    // requests.
    menuNeedsToBeUpdated_ = false;
    if (!selectionMenu_ || !document() || !usedInside()) return;
    KRCommandLink* command = selectedCommand();
    platform::PopUpButton& popUp = *selectionMenu_;
    if (!command) {
        if (popUp.indexOfSelectedItem() != 0) popUp.selectItemAtIndex(0);
        return;
    }
    // Index 0 is "Nothing" and 1 the separator, so a command needs an item at 2 or below it. When
    // "Nothing" or no item is selected, the menu is filled up to three items and the one at 2
    // becomes the selected item.
    if (popUp.indexOfSelectedItem() < 1) {
        Menu& menu = *popUp.menu();
        if (menu.numberOfItems() == 1) menu.insertItemAtIndex(MenuItem::separatorItem(), 1);
        while (menu.numberOfItems() <= 2) menu.addItem(MenuItem::create(""));
        popUp.selectItemAtIndex(2);
    }
    std::shared_ptr<MenuItem> item = popUp.selectedItem();
    if (!item) return;
    // The selected item is rewritten in place rather than the whole menu rebuilt. A command with
    // an empty name is shown by its type.
    item->setTitle(command->commandName().empty() ? command->type() : command->commandName());
    // Comes after the title, since decorate() may put the attributed "(Circular)" title over it.
    decorate(*item, *command, true);
}

void KRDrawingCommandSelector::updateMenu() {
    KRDocumentLink* doc = document();
    // While a request is pending, further calls do nothing, so many changes lead to one request.
    // updateMenuContent() clears the flag.
    if (!doc || !selectionMenu_ || menuNeedsToBeUpdated_) return;
    menuNeedsToBeUpdated_ = true;
    doc->needToUpdateColumnMenu(this);
}

void KRDrawingCommandSelector::forceMenuUpdate() {
    // Carries out a pending update at once; without one the menu is left alone.
    if (menuNeedsToBeUpdated_) updateMenuContent();
}

void KRDrawingCommandSelector::setSelectionMenu(const std::shared_ptr<KRDrawingCommandSelectorMenu>& popUp) {
    selectionMenu_ = popUp;
    if (!popUp) return;
    popUp->setTarget(this);
    popUp->setAutoenablesItems(false);
    // Item 0 has to exist, because it is turned into the "Nothing" choice just below.
    if (popUp->numberOfItems() == 0) popUp->addItemWithTitle("Nothing");
    std::shared_ptr<MenuItem> first = popUp->itemAtIndex(0);
    // The tag separates this item from the commands: its action is "selectCommand:", and
    // performAction() takes a negative tag as no selection.
    first->setTag(-1);
    first->setTarget(this);
    first->setAction("selectCommand:");
    if (document()) popUp->registerForDraggedTypes({KRDrawingCommandSelectorMenu::kDragType});
}

void KRDrawingCommandSelector::moveUIFrom(KRDependencyBase* other) {
    auto* from = dynamic_cast<KRDrawingCommandSelector*>(other);
    if (!from) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    // The other selector lets go of the pop-up first, so its later disconnectUI() cannot clear the
    // target set here.
    std::shared_ptr<KRDrawingCommandSelectorMenu> popUp = std::move(from->selectionMenu_);
    from->selectionMenu_.reset();
    if (!popUp) return;
    // Items built by the other selector still send their actions to it. Those aimed elsewhere keep
    // their target.
    for (const std::shared_ptr<MenuItem>& item : popUp->menu()->items())
        if (!item->isSeparator() && item->target() == from) item->setTarget(this);
    setSelectionMenu(popUp);
    popUp->registerForDraggedTypes({KRDrawingCommandSelectorMenu::kDragType});
    hover_.stop();
    // The items still show the other selector's choice, so an update is requested for this one.
    updateMenu();
}

void KRDrawingCommandSelector::disconnectUI() {
    if (selectionMenu_) selectionMenu_->setTarget(nullptr);
    selectionMenu_.reset();
}

void KRDrawingCommandSelector::performAction(const std::string& action, platform::ActionSender& sender) {
    // The tag must be looked at before the command is sought, as "Nothing" can arrive under this
    // action too.
    if (action == "selectCommand:" && sender.tag() < 0)
        selectNothing();
    else if (action == "selectCommand:")
        selectCommandWithTag(sender.tag());
    else if (action == "selectNothing:")
        selectNothing();
    // "selectGraph:" and "selectGroup:" only open their submenus.
}

// ---- drops of command rows ----

bool KRDrawingCommandSelector::acceptsDroppedCommand(KRCommandLink* command) {
    // A command of another document is refused, since the reference that dropCommand() builds
    // holds positions within this document.
    if (!command || command->document() != document() || !allowCommand(command)) return false;
    return allowCircular_ || !wouldBeCircular(command);
}

bool KRDrawingCommandSelector::dropCommand(KRCommandLink* command) {
    KRDocumentLink* doc = document();
    if (!command) {
        platform::Application::beep();
        return false;
    }
    // A read-only document refuses without a beep, unlike a command that does not fit.
    if (!doc || doc->isReadOnly()) return false;
    if (!acceptsDroppedCommand(command)) {
        platform::Application::beep();
        return false;
    }
    // Dropping the present choice succeeds but leaves no undo step.
    if (command == selectedCommand()) return true;
    KRGraphLink* graph = command->insideDrawing();
    // The reference names the command by number, not by pointer: under "Command" when the graph
    // gives a drawing-command location, otherwise under "Location" with its index in the graph's
    // list.
    platform::PropertyList reference = platform::PropertyList::dictionary();
    if (auto p = graph ? graph->locationOfDrawingCommand(command) : std::nullopt)
        reference.set("Command", platform::PropertyList::integer(*p));
    else if (auto l = graph ? graph->numberOfCommand(command) : std::nullopt)
        reference.set("Location", platform::PropertyList::integer(*l));
    // The graph is named only when the choice spans all graphs; otherwise it is the setting's own.
    if (allowAllCommands_)
        if (auto g = doc->locationOfGraph(graph)) reference.set("Graph", platform::PropertyList::integer(*g));
    doc->startingAnUndoStream();
    // The change and the action name both belong between the start and the end of the stream, so
    // that they form one named undo step.
    setGraphAndCommand(reference);
    if (platform::UndoManager* undo = doc->undoManager()) undo->setActionName("Change Command");
    doc->endingAnUndoStream();
    return true;
}

// ---- the hover arrow ----

void KRDrawingCommandSelector::menuClosed() {
    hover_.stop();
    KRFloatingArrow::removeArrow();
    // Whatever item the menu was left on, the closed pop-up is matched to the selected command
    // again.
    updateMenuContent();
}

void KRDrawingCommandSelector::menuWillHighlightItem(Menu&, MenuItem* item) { hover_.highlight(item); }

namespace {
// A view outside a window gives null, so that callers go on to the next place.
platform::View* inWindow(platform::View* view) { return view && view->window() ? view : nullptr; }

// Where the document window shows a command or command group: its own row,
// else the icon of the nearest enclosing group whose row shows (a closed
// group hides the rows inside it).
platform::View* shownPlaceOf(KRTrackedObject* entry, bool ownRow) {
    if (entry && ownRow)
        if (platform::View* row = inWindow(entry->trackedRowView())) return row;
    // For a group (ownRow false) the search starts at the entry itself, so its own icon can be the
    // answer. The nearest group with a row decides: if its icon is not in a window the result is
    // null, and displayArrow() turns to the thumbnail.
    for (KRTrackedObject* g = entry ? (ownRow ? entry->trackedGroup() : entry) : nullptr; g; g = g->trackedGroup())
        if (g->trackedRowView()) return inWindow(g->trackedPointView());
    return nullptr;
}
}  // namespace

void KRDrawingCommandSelector::displayArrow(MenuItem* item) {
    // The pointer form of any_cast gives null, without throwing, when the item holds no string.
    // Such an item, like a null one, leads to the empty text, which matches no prefix below.
    const auto* text = item ? std::any_cast<std::string>(&item->representedObject()) : nullptr;
    const std::string object = text ? *text : std::string();
    KRDocumentLink* doc = document();
    auto integerIn = [](const std::string& text) -> std::optional<int64_t> {
        try {
            return std::stoll(text);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    platform::View* view = nullptr;
    // Where no row shows the entry: the graph's thumbnail in the strip, or
    // that of the nearest enclosing group of graphs the strip shows.
    auto thumbnailOf = [doc](KRGraphLink* graph) -> platform::View* {
        // Without a graph, a document or a place in the list there is no thumbnail.
        const std::optional<int64_t> at = graph && doc ? doc->locationOfGraph(graph) : std::nullopt;
        return at ? KRDocumentStripViews::shownViewAtOrAround(*doc, *at) : nullptr;
    };
    if (object.starts_with("Command:")) {
        if (const auto serial = integerIn(object.substr(8))) {
            KRCommandLink* command = commandForTag(*serial);
            view = shownPlaceOf(dynamic_cast<KRTrackedObject*>(command), true);
            // The command's row is not shown, so its graph is searched for. The graph must return
            // the same command for the serial number, not merely one with that number.
            if (!view && command && doc)
                for (int64_t i = 0; !view && i < doc->numberOfGraphs(); ++i)
                    if (KRGraphLink* graph = doc->graphAtLocation(i);
                        graph && graph->commandLinkWithSerialNumber(*serial) == command)
                        view = thumbnailOf(graph);
        }
    } else if (object.starts_with("Collapser:") && doc) {
        const size_t colon = object.find(':', 10);
        const auto graphAt = integerIn(object.substr(10));
        const auto index = colon == std::string::npos ? std::nullopt : integerIn(object.substr(colon + 1));
        KRGraphLink* graph = graphAt ? (*graphAt < 0 ? insideDrawing() : doc->graphAtLocation(*graphAt)) : nullptr;
        if (graph && index)
            view = shownPlaceOf(dynamic_cast<KRTrackedObject*>(graph->commandLinkAtIndex(*index)), false);
        // Also reached when the index leads to no entry; the arrow then points at the graph as a
        // whole.
        if (!view) view = thumbnailOf(graph);
    } else if (object.starts_with("Graph:") && doc) {
        // Finds graphs and groups of graphs alike, as both carry "Graph:" with the serial number
        // of their list entry.
        if (const auto serial = integerIn(object.substr(6)))
            for (int64_t i = 0; i < doc->numberOfGraphs(); ++i)
                if (const auto info = doc->graphListEntryAtLocation(i); info && info->serialNumber == *serial) {
                    view = KRDocumentStripViews::shownViewAtOrAround(*doc, i);
                    break;
                }
    }
    if (!view) return;
    // Scrolled before the arrow is made, so that the arrow is created for the view at its final
    // place.
    view->scrollRectToVisible(view->bounds());
    KRFloatingArrow::createArrowForView(view);
}
