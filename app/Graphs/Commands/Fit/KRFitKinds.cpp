#include "app/Graphs/Commands/Fit/KRFitKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/Fit/KRFitCommand.h"
#include "app/Graphs/Commands/Fit/KRMultidimensionalFitCommand.h"

void registerFitKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRFitCommand>("Fit");
    kinds.registerKind("ND Fit", [](DataDocumentDrawing* g) { return KRMultidimensionalFitCommand::createNewFor(g); });
}
