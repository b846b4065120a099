#pragma once
// A box command of the bench document's graph over its table's first two
// columns (locations in 1, values in 2), as boxes or as violins of kernel
// width 0.5, with both columns' views worked out before anything is timed.
#include <memory>

#include "app/Graphs/Commands/Box/KRBoxCommand.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "bench/BenchDocument.h"

inline std::shared_ptr<KRBoxCommand> benchAddBoxOverFirstColumns(BenchDocument& doc, bool violin) {
    auto command = KRBoxCommand::createNewFor(doc.graph.get());
    doc.graph->appendCommand(command);
    command->establishDependencyConnections();
    command->values().setSelectionRecordUndo(2, false);
    command->locations().setSelectionRecordUndo(1, false);
    if (violin) {
        command->boxTypeMenu().setTagRecordUndo(KRBoxCommand::kViolin, false);
        command->kernelWidth().setNumberStringRecordUndo("0.5", false);
    }
    for (int64_t position : {1, 2}) {
        KRColumnLink* c = doc.dataTable.columnNumber(position);
        c->numbersView(0);
        c->includedView(0);
        c->uniqueTextsView();
    }
    return command;
}
