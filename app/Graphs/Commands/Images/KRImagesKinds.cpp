#include "app/Graphs/Commands/Images/KRImagesKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/Images/KRAnchoredImageCommand.h"

void registerImagesKinds(KRCommandKinds& kinds) {
    kinds.registerKind("Anchored Image", [](DataDocumentDrawing* g) { return KRAnchoredImageCommand::createNewFor(g); });
}
