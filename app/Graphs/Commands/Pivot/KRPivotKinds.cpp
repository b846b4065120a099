#include "app/Graphs/Commands/Pivot/KRPivotKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/Pivot/KRPivotCommand.h"

void registerPivotKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRPivotCommand>("Pivot");
}
