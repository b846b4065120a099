#include "app/Graphs/Commands/LinePlot/KRLinePlotKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"
#include "app/Graphs/Commands/LinePlot/KRPlotsCommand.h"

void registerLinePlotKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRPlotCommand>("Plot");
    kinds.registerCommand<KRPlotsCommand>("Plots");
}
