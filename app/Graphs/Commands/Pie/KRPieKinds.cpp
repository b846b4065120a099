#include "app/Graphs/Commands/Pie/KRPieKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/Pie/KRPieCommand.h"

void registerPieKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRPieCommand>("Pie");
}
