#include "app/Graphs/Commands/Lines/KRLinesKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/Lines/KRConnectionCommand.h"
#include "app/Graphs/Commands/Lines/KRLinesCommand.h"
#include "app/Graphs/Commands/Lines/KRMultipleLinesCommand.h"

void registerLinesKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRLinesCommand>("Lines");
    kinds.registerCommand<KRConnectionCommand>("Connection");
    kinds.registerCommand<KRMultipleLinesCommand>("Multiple Lines");
}
