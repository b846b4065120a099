#include "app/Graphs/Commands/Histogram/KRHistogramKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/Histogram/KRHistogramCommand.h"

void registerHistogramKinds(KRCommandKinds& kinds) {
    kinds.registerKind("Histogram", [](DataDocumentDrawing* g) { return KRHistogramCommand::createNewFor(g); });
}
