// What the dependency menus ask of the document: its columns, commands and
// variables by identity.
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"

// Each graph is asked in list order and the first match wins. Group entries give null from
// graphAtLocation, so they are passed over, not searched.
KRCommandLink* AmbrelDocument::commandWithSerialNumber(int64_t serial) {
    for (int64_t i = 0; i < numberOfGraphs(); ++i)
        if (DataDocumentDrawing* graph = graphAtLocation(i))
            if (KRCommandLink* command = graph->commandLinkWithSerialNumber(serial)) return command;
    return nullptr;
}

// Null stands both for a tag that matches nothing and for a kind outside the three cases, so the
// caller has to test the result.
KRTrackedObject* AmbrelDocument::trackedObjectWithTag(KRTrackedKind kind, int64_t tag) {
    switch (kind) {
        // The table may not exist yet or any more, hence the test before asking it.
        case KRTrackedKind::Column: return table_ ? table_->columnWithSerialNumber(tag) : nullptr;
        case KRTrackedKind::Command: {
            KRCommandLink* command = commandWithSerialNumber(tag);
            return command ? DataDrawingCommand::from(command) : nullptr;
        }
        case KRTrackedKind::Variable: return variableWithSerialNumber(tag);
    }
    return nullptr;
}
