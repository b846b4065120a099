#pragma once
// One graph, as far as the settings need it so far: its ordered command
// list (a fixed number of settings entries, the style settings first, then
// the drawing commands with group start and end markers), positions and
// identities in it, the selection of a command and the style settings. Each
// graph kind says where its drawing commands start.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/Utilities/KRDependencyBase.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"

class DataDrawingCommand;
class KRStyleSettings;

class DataDocumentDrawing : public KRDependencyBase {
public:
    using CommandList = std::vector<std::shared_ptr<DataDrawingCommand>>;

    DataDocumentDrawing() = default;
    ~DataDocumentDrawing() override;
    std::string className() const override { return "DataDocumentDrawing"; }

    // The command list; the graph becomes each entry's graph.
    const CommandList& commandList() const { return commands_; }
    void setCommandList(CommandList commands);
    VQDraggableViewsController& commandController() { return commandController_; }

    // The number of fixed entries before the drawing commands. The base
    // reports "whereDrawingCommandsStart:" and answers none.
    virtual std::optional<int64_t> whereDrawingCommandsStart() const;
    int64_t numberOfDrawingCommands() const;
    // Position n among the drawing commands; none out of range.
    DataDrawingCommand* drawingCommandNumber(int64_t n) const;
    // None for the settings entries and commands of other graphs.
    std::optional<int64_t> locationOfDrawingCommand(const DataDrawingCommand* command) const;
    // Any entry of the command list by identity.
    DataDrawingCommand* commandWithSerialNumber(int64_t serial) const;
    // Selects the command's row, opening enclosing groups; none does nothing.
    virtual void selectCommandWithEvent(DataDrawingCommand* command);
    DataDrawingCommand* selectedCommand() const { return selected_; }
    // The first entry; another kind there is reported as a corrupt list.
    KRStyleSettings* styleSettingsCommand() const;

private:
    CommandList commands_;
    VQDraggableViewsController commandController_;
    DataDrawingCommand* selected_ = nullptr;
};
