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
// Only the owner's graph is searched.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/InputControllers/KRInputController.h"

class DataDrawingCommand;

class KRDrawingCommandSelector : public KRInputController {
public:
    KRDrawingCommandSelector() = default;
    ~KRDrawingCommandSelector() override;
    std::string className() const override { return "KRDrawingCommandSelector"; }

    // The chosen command, or none.
    DataDrawingCommand* selectedCommand() const;
    // YES while a command is chosen or a read reference waits to be resolved.
    bool commandIsSelected() const;
    // Chooses a command (none clears), with an undo step, and broadcasts.
    // The same command as now does nothing.
    void selectThisCommand(DataDrawingCommand* command);
    // The undo step: restores a reference as written by selectionInformation().
    void setGraphAndCommand(const PropertyList& reference);
    // The reference of the current choice; an empty dictionary for none.
    PropertyList selectionInformation() const;

    PropertyList propertyList(const PropertyList& context) override;
    // Keeps a dictionary or a number for the resolution; drops the choice.
    void setFromPropertyList(const PropertyList& value) override;
    void establishDependencyConnections() override;
    void setDocument(KRDocumentLink* document) override;
    // The chosen command leaves its graph: the choice goes, with undo.
    void removingDrawingCommand(DataDrawingCommand& command) override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const PropertyList& argument) override;

private:
    void link(DataDrawingCommand* command);
    void unlink();
    DataDrawingCommand* resolve(const PropertyList& reference) const;

    std::weak_ptr<KRDependencyBase> command_;
    std::optional<PropertyList> requestedInfo_;
    KRDocumentLink* listeningTo_ = nullptr;
};
