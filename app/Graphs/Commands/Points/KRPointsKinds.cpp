#include "app/Graphs/Commands/Points/KRPointsKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/Points/KRPointsCommand.h"

void registerPointsKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRPointsCommand>("Scatter");
}
