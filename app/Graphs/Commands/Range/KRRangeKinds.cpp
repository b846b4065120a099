#include "app/Graphs/Commands/Range/KRRangeKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/Range/KRRangeCommand.h"

void registerRangeKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRRangeCommand>("Range");
}
