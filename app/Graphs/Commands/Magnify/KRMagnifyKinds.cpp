#include "app/Graphs/Commands/Magnify/KRMagnifyKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/Magnify/KRZoomCommand.h"

void registerMagnifyKinds(KRCommandKinds& kinds) {
    kinds.registerKind("Zoom", [](DataDocumentDrawing* g) { return KRZoomCommand::createNewFor(g); });
}
