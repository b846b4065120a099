#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsCommand.h"

void registerSimpleBarsKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRSimpleBarsCommand>("Simple Bars");
}
