/*
 * Answers two questions about a stock command, both refused with a report off the main thread
 * because they need a result at once.
 */
#include "app/Services/MBSources/Commands/MBStockCommand.h"

#include <limits>

#include "app/Graphs/Commands/Shared/KRStockCommandLink.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Services/MBSources/Actions/MBErrorChannel.h"

int64_t MBStockCommand::rowClosestTo(double date) {
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage("Can not call rowClosestTo: from a second thread.");
        return -1;
    }
    auto* stock = dynamic_cast<KRStockCommandLink*>(command().get());
    // Two values mean "no row": -1 for the refusal and the largest integer for a missing command,
    // so test both before indexing.
    return stock ? stock->rowClosestTo(date) : std::numeric_limits<int64_t>::max();
}

std::shared_ptr<MBDataColumn> MBStockCommand::dateColumn() {
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage("Can not call dateColumn from a second thread.");
        return nullptr;
    }
    return columnSelectedForEntry("Date");
}
