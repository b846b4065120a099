#include "app/Graphs/Commands/Legend/KRLegendKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/Legend/KRCustomLegendCommand.h"
#include "app/Graphs/Commands/Legend/KRLegendCommand.h"

void registerLegendKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRLegendCommand>("Legend");
    kinds.registerCommand<KRCustomLegendCommand>("Custom Legend");
}
