#include "app/Graphs/Commands/Box/KRBoxKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/Box/KRBoxCommand.h"

void registerBoxKinds(KRCommandKinds& kinds) {
    kinds.registerKind("Box", [](DataDocumentDrawing* g) { return KRBoxCommand::createNewFor(g); });
}
