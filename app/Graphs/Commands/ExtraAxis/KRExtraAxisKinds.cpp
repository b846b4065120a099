#include "app/Graphs/Commands/ExtraAxis/KRExtraAxisKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/ExtraAxis/KRExtraAxisCommand.h"

void registerExtraAxisKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRExtraAxisCommand>("Extra Axis");
}
