/*
 * Sets the line width and the column list of a plots command, both as work that is performed or
 * recorded. The column list is built as table positions, location first, and handed to the
 * KRPlotsCommandLink in one call. Column wrappers are tested for belonging to this controller
 * before their columns are looked up.
 */
#include "app/Services/MBSources/Commands/MBPlotsCommand.h"

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Graphs/Commands/Shared/KRPlotsCommandLink.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Services/MBSources/Actions/MBErrorChannel.h"
#include "app/Services/MBSources/Columns/MBDataColumn.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"

void MBPlotsCommand::setLineWidth(double width) {
    performOrRecord(std::static_pointer_cast<MBPlotsCommand>(shared_from_this()), [width](MBPlotsCommand& self) {
        // The width has no entry of its own; it is a part of the compound "Line Style" input, so
        // it is reached through that input's width controller.
        auto* line = dynamic_cast<KRLineStyleInputController*>(self.entry("Line Style"));
        if (line && line->lineWidthController())
            self.inChangeEvent([&] { line->lineWidthController()->setNumberRecordUndo(width, false); });
    });
}

void MBPlotsCommand::setLocationColumnValueColumns(const std::shared_ptr<MBDataColumn>& location,
                                                   const std::vector<std::shared_ptr<MBDataColumn>>& values) {
    if (isDisconnected()) return;
    // The wrappers are captured as shared pointers, which keeps them alive until the work runs.
    // Positions are looked up only then, so they match the table as it is at that moment.
    performOrRecord(std::static_pointer_cast<MBPlotsCommand>(shared_from_this()), [location, values](MBPlotsCommand& self) {
        // A foreign location refuses the whole call and leaves the old selection, whereas a
        // foreign value column further down is merely skipped.
        if (!self.ownsColumn(location))
            return MBErrorChannel::errorMessage("setLocationColumn:valueColumns: The location column does not belong to "
                                                "the same MBController object as this command.");
        auto* plots = dynamic_cast<KRPlotsCommandLink*>(self.command().get());
        KRDocumentLink* document = plots ? self.command()->document() : nullptr;
        KRDataTableLink* table = document ? document->table() : nullptr;
        if (!table) return;
        std::vector<int64_t> positions;
        auto add = [&](const std::shared_ptr<MBDataColumn>& wrapper) {
            // A column the table does not know adds no position.
            if (auto at = table->locationOfColumn(wrapper->column().get())) positions.push_back(*at);
        };
        // The location has to go in before the values, as order is all that tells them apart in
        // the list. With the location at 0 and values at 3, in another controller, and at 2, the
        // result is {0, 3, 2}. Values keep the caller's order and duplicates stay.
        add(location);
        for (const auto& value : values)
            if (self.ownsColumn(value)) add(value);
        self.inUndoStream([&] { plots->setColumnSelection(positions); });
    });
}
