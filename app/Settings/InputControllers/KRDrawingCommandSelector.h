#pragma once
// The setting through which one object names one drawing command of its
// graph ("Crop With", a legend's command, ...). While a command is chosen it
// is a supplier of the selector, so its changes reach the selector's owner.
//
// The stored reference names the command by position: {"Command": p} for
// the p-th drawing command of the owner's graph, {"Location": l} for an
// entry at the head of the list, {"Command": -1} for nothing; an older form
// is a bare number. Lists that a group of objects is copied through (a
// cloned graph) also carry the command's "Serial Number", mapped to the
// copy's while the group is re-created. A
// read reference is resolved by establishDependencyConnections() once the
// whole graph has been read.
//
// By default only the owner's graph is searched. In all-graphs mode (owners
// outside any graph: columns, variables) every graph of the document is,
// and the reference also names the graph ({"Graph": g}); a reference whose
// graph is not there yet (the table is read before the graphs) waits for a
// later resolution. The owner filters the commands that may be chosen, and
// a command that already depends on the selector is refused unless circular
// choices are allowed.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Settings/InputControllers/KRInputController.h"
#include "app/Settings/InputControllers/KRMenuHover.h"
#include "app/Foundation/Utilities/Dependency/KRNoticeFollowing.h"
#include "platform/UI/Menu.h"

class KRGraphLink;
class KRCommandLink;
class KRDrawingCommandSelectorMenu;
namespace platform {
class Menu;
class MenuItem;
}  // namespace platform

class KRDrawingCommandSelector : public KRInputController, public KRTrackedSelector, public platform::MenuDelegate {
public:
    KRDrawingCommandSelector() = default;
    ~KRDrawingCommandSelector() override;
    std::string className() const override { return "KRDrawingCommandSelector"; }

    // ---- configuration, fixed by the owner and never saved ----
    void shouldAllowAllCommands() { allowAllCommands_ = true; }
    bool allowAllCommands() const { return allowAllCommands_; }
    void shouldAllowCircular() { allowCircular_ = true; }
    bool allowCircular() const { return allowCircular_; }

    // ---- what may be chosen ----
    // The owner's filter: NO for none and for an owner without one.
    bool allowCommand(KRCommandLink* command);
    // Whether the command already depends on this selector (choosing it would close a loop).
    bool wouldBeCircular(KRCommandLink* command);
    // The commands the menu offers: those of the graphs in reach that the
    // owner allows and that would not be circular (unless allowed), in list order.
    std::vector<KRCommandLink*> offeredCommands();
    // The choice of a menu item (the command's serial number): only an
    // offered command, never in a read-only document or against a client's
    // veto; one undo stream. Whether the choice changed.
    bool selectCommandWithTag(int64_t serial);

    // The "Nothing" item: clears the choice under the same rules, in one undo stream.
    bool selectNothing();
    // Menu items carry the command's serial number; a negative tag names none.
    int64_t tagForCommand(const KRCommandLink& command) const;
    KRCommandLink* commandForTag(int64_t tag);
    // The command the selector works for: the owner when it is one, else the
    // command the owner is used inside.
    KRCommandLink* usedInsideCommand() override;

    // The chosen command, or none.
    KRCommandLink* selectedCommand() const;
    // The dependency menus list the chosen command in place of the setting.
    KRDependencyBase* trackedSelection() override;
    // YES while a command is chosen or a read reference waits to be resolved.
    bool commandIsSelected() const;
    // Chooses a command (none clears), with an undo step, and broadcasts.
    // The same command as now does nothing.
    void selectThisCommand(KRCommandLink* command) { selectThisCommandRecordUndo(command, true); }
    // The same without the undo step, for an owner that is not placed yet.
    void selectThisCommandRecordUndo(KRCommandLink* command, bool recordUndo);
    // The undo step: restores a reference as written by selectionInformation().
    void setGraphAndCommand(const platform::PropertyList& reference);
    // The reference of the current choice; an empty dictionary for none.
    platform::PropertyList selectionInformation() const;

    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    // Keeps a dictionary or a number for the resolution; drops the choice.
    void setFromPropertyList(const platform::PropertyList& value) override;
    void establishDependencyConnections() override;
    // Why the command a stored reference named was not found, as the end of
    // a sentence about the setting ("names the command at place 9 of its
    // graph, which has none there"); none when it was found, named nothing,
    // or a choice was made since.
    std::optional<std::string> storedReferenceProblem() override { return lostReason_; }
    void setDocument(KRDocumentLink* document) override;
    // The chosen command leaves its graph: the choice goes, with undo.
    void removingDrawingCommand(KRCommandLink& command) override;
    // In all-graphs mode the same when the chosen command's graph goes.
    void removingGraph(KRGraphLink& graph) override;
    void entryChanged(KRDependencyBase* supplier) override;

    // ---- the pop-up (headless) ----
    // The pop-up's first item becomes "Nothing" (tag -1); the pop-up targets the selector.
    void setSelectionMenu(const std::shared_ptr<KRDrawingCommandSelectorMenu>& popUp);
    const std::shared_ptr<KRDrawingCommandSelectorMenu>& selectionMenu() const { return selectionMenu_; }
    bool hasConnectedUI() const override { return selectionMenu_ != nullptr; }
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    // Rebuilds the whole menu before it opens: the path to the choice
    // inline, every other graph, graph group and command group a submenu
    // filled when it opens. Nothing without a document, an owner or an owner
    // that filters commands.
    void updatePopUpMenu();
    // A submenu opens ("Group<n>", "Graph<n>", "Collapser:<graph>:<index>").
    void menuNeedsUpdate(platform::Menu& menu) override;
    // Refreshes the item the closed pop-up shows ("Nothing" or the choice).
    void updateMenuContent() override;
    // A refresh is asked of the document once until it ran.
    void updateMenu();
    void forceMenuUpdate();
    bool menuNeedsToBeUpdated() const { return menuNeedsToBeUpdated_; }
    // The menu closed: the hover ends, the arrow goes and the closed pop-up shows the choice.
    void menuClosed();
    // The hover arrow: after a pause on an item, at the command, command
    // group or graph it stands for, where the document window shows it.
    void menuWillHighlightItem(platform::Menu& menu, platform::MenuItem* item) override;
    void displayArrow(platform::MenuItem* item);
    bool showsArrow() const { return hover_.showsArrow(); }
    // A command row dropped on the pop-up: whether it would be taken, and taking it.
    bool acceptsDroppedCommand(KRCommandLink* command);
    bool dropCommand(KRCommandLink* command);
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

private:
    void link(KRCommandLink* command);
    void unlink();
    void tellOwner(KRCommandLink* previous);
    // The graphs in reach: the owner's, or every graph of the document.
    std::vector<KRGraphLink*> graphsInReach();
    // The document's graph at a position (the last one past the end).
    KRGraphLink* documentGraphAt(int64_t position);
    // The graph a reference names: its "Graph" when present, else the owner's.
    KRGraphLink* graphOfReference(const platform::PropertyList& reference);
    KRCommandLink* resolve(const platform::PropertyList& reference);
    // The steps every change of the choice shares (undo, link, owner, broadcast, refresh).
    void changeSelection(KRCommandLink* command, const platform::PropertyList& undoReference);
    // A menu choice in a read-only document or against a client's veto ("Locked"): the display is reverted.
    bool menuChoiceRefused();
    void listenTo(KRDocumentLink* document);
    // Menu building (KRDrawingCommandSelector+Menu.cpp).
    struct GraphListEntry;
    std::vector<GraphListEntry> topLevelGraphEntries(int64_t from, int64_t to);
    int expandGraphEntry(const GraphListEntry& entry, platform::Menu& menu);
    int expandGraph(KRGraphLink& graph, platform::Menu& menu);
    int expandCommandGroup(KRGraphLink& graph, int64_t opener, platform::Menu& menu);
    void addGraphEntries(platform::Menu& menu, const std::vector<GraphListEntry>& entries);
    void addCommandEntries(platform::Menu& menu, KRGraphLink& graph, const std::vector<int64_t>& indices, bool flattened);
    std::vector<int64_t> commandEntries(KRGraphLink& graph, int64_t from, bool onlyAccepted, bool keepSelected);
    void decorate(platform::MenuItem& item, KRCommandLink& command, bool flattened);
    std::shared_ptr<platform::MenuItem> commandItem(KRCommandLink& command, bool flattened);
    bool holdsSelection(KRGraphLink& graph, int64_t opener);

    std::weak_ptr<KRDependencyBase> command_;
    bool allowAllCommands_ = false;
    bool allowCircular_ = false;
    std::optional<platform::PropertyList> requestedInfo_;
    // The reference came from a list another process wrote: its serial
    // number names no command here.
    bool foreignReference_ = false;
    std::optional<std::string> lostReason_;
    std::string lostReasonFor(const platform::PropertyList& reference);
    KRNoticeFollowing notices_{this, {KRDocumentNotice::RemovingDrawingCommand, KRDocumentNotice::RemovingGraph}};
    std::shared_ptr<KRDrawingCommandSelectorMenu> selectionMenu_;
    bool menuNeedsToBeUpdated_ = false;
    KRMenuHover hover_{[this](platform::MenuItem* item) { displayArrow(item); }};
};
