#include "app/Graphs/Commands/Stock/KRStockKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/Stock/KRStockCommand.h"

void registerStockKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRStockCommand>("Stock");
}
