/*
 * Keeps a graph's ordered command list and converts between positions in the whole list and
 * positions among the drawing commands. The conversions ask whereDrawingCommandsStart, which a
 * graph kind overrides; without a start they answer zero or none. Commands are shared, while their
 * link back to the graph is a plain pointer kept up to date here.
 */
#include "app/DrawCenters/Shared/DataDocumentDrawing.h"

#include "app/DrawCenters/Shared/DataDrawingCommand.h"
#include "app/DrawCenters/Shared/KRStyleSettings.h"
#include "shared/Support/Errors/VQMessageCenter.h"

DataDocumentDrawing::~DataDocumentDrawing() {
    // A command may outlive the graph through another owner. Its back pointer is cleared only if
    // it still names this graph, since it may have joined another.
    for (const auto& c : commands_)
        if (c && c->insideDrawing() == this) c->setInsideDrawing(nullptr);
}

void DataDocumentDrawing::setCommandList(CommandList commands) {
    commands_ = std::move(commands);
    for (const auto& c : commands_)
        if (c) c->setInsideDrawing(this);
    if (selected_ && !commandWithSerialNumber(selected_->serialNumber())) selected_ = nullptr;
}

std::optional<int64_t> DataDocumentDrawing::whereDrawingCommandsStart() const {
    VQMessageCenter::seriousErrorMessage("whereDrawingCommandsStart:");
    return std::nullopt;
}

int64_t DataDocumentDrawing::numberOfDrawingCommands() const {
    auto start = whereDrawingCommandsStart();
    if (!start) return 0;
    // Five entries starting at 3 give 2; a list shorter than its start gives 0.
    int64_t n = static_cast<int64_t>(commands_.size()) - *start;
    return n > 0 ? n : 0;
}

DataDrawingCommand* DataDocumentDrawing::drawingCommandNumber(int64_t n) const {
    auto start = whereDrawingCommandsStart();
    if (!start || n < 0 || n >= static_cast<int64_t>(commands_.size()) - *start) return nullptr;
    return commands_[static_cast<size_t>(*start + n)].get();
}

// The inverse of drawingCommandNumber: with start 3, list index 4 gives 1 and index 2 gives none.
std::optional<int64_t> DataDocumentDrawing::locationOfDrawingCommand(const DataDrawingCommand* command) const {
    if (!command) return std::nullopt;
    auto start = whereDrawingCommandsStart();
    if (!start) return std::nullopt;
    for (size_t i = 0; i < commands_.size(); ++i)
        if (commands_[i].get() == command)
            return static_cast<int64_t>(i) >= *start ? std::optional<int64_t>(static_cast<int64_t>(i) - *start)
                                                    : std::nullopt;
    return std::nullopt;
}

DataDrawingCommand* DataDocumentDrawing::commandWithSerialNumber(int64_t serial) const {
    for (const auto& c : commands_)
        if (c && c->serialNumber() == serial) return c.get();
    return nullptr;
}

void DataDocumentDrawing::selectCommandWithEvent(DataDrawingCommand* command) {
    if (command) selected_ = command;
}

// An empty list is reported too, and the result is then null, so callers must check it.
KRStyleSettings* DataDocumentDrawing::styleSettingsCommand() const {
    auto* style = commands_.empty() ? nullptr : dynamic_cast<KRStyleSettings*>(commands_.front().get());
    if (!style)
        VQMessageCenter::seriousErrorMessage(
            "Corrupt commands. Can't find the style command.  Don't save this file.  Please file a bug report.");
    return style;
}
