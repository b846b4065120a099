#include "app/Services/MBSources/Commands/MBStockCommand.h"

#include <limits>

#include "app/Graphs/Commands/Stock/KRStockCommand.h"
#include "app/Services/MBSources/Actions/MBErrorChannel.h"

int64_t MBStockCommand::rowClosestTo(double date) {
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage("Can not call rowClosestTo: from a second thread.");
        return -1;
    }
    auto* stock = dynamic_cast<KRStockCommand*>(command().get());
    return stock ? stock->rowClosestTo(date) : std::numeric_limits<int64_t>::max();
}

std::shared_ptr<MBDataColumn> MBStockCommand::dateColumn() {
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage("Can not call dateColumn from a second thread.");
        return nullptr;
    }
    return columnSelectedForEntry("Date");
}
