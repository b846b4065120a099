#include "app/Graphs/Commands/Freehand/KRFreehandKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/Freehand/KRFreehandCommand.h"

void registerFreehandKinds(KRCommandKinds& kinds) {
    kinds.registerKind("Freehand", [](DataDocumentDrawing* g) { return KRFreehandCommand::createNewFor(g); });
}
