#include "app/Graphs/Commands/Region/KRRegionKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/Region/KRRegionCommand.h"

void registerRegionKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRRegionCommand>("Region");
}
