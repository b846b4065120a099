#pragma once
// The setting through which one object names one drawing command of its
// graph ("Crop With", a legend's command, ...). While a command is chosen it
// is a supplier of the selector, so its changes reach the selector's owner.
//
// The stored reference names the command by position: {"Command": p} for
// the p-th drawing command of the owner's graph, {"Location": l} for an
// entry at the head of the list, {"Command": -1} for nothing; an older form
// is a bare number. A read reference is resolved by
// establishDependencyConnections() once the whole graph has been read.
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

#include "app/InputControllers/KRInputController.h"

class KRGraphLink;
class KRCommandLink;

class KRDrawingCommandSelector : public KRInputController, public KRTrackedSelector {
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
    void setDocument(KRDocumentLink* document) override;
    // The chosen command leaves its graph: the choice goes, with undo.
    void removingDrawingCommand(KRCommandLink& command) override;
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

    std::weak_ptr<KRDependencyBase> command_;
    bool allowAllCommands_ = false;
    bool allowCircular_ = false;
    std::optional<platform::PropertyList> requestedInfo_;
    KRDocumentLink* listeningTo_ = nullptr;
};
