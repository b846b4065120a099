#include "app/Graphs/Commands/Bars/KRBarsKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/Bars/KRBarsCommand.h"

void registerBarsKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRBarsCommand>("Bars");
}
