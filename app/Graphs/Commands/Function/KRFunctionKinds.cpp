#include "app/Graphs/Commands/Function/KRFunctionKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/Function/KRFunctionCommand.h"

void registerFunctionKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRFunctionCommand>("Function");
}
