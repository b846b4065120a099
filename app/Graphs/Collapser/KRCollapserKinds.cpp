#include "app/Graphs/Collapser/KRCollapserKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Collapser/KRCollapserCommand.h"
#include "app/Graphs/Collapser/KRTextBlockController.h"

void registerCollapserKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRCollapserCommandOpen>("Open");
    kinds.registerCommand<KRCollapserCommandClose>("Close");
    kinds.registerCommand<KRTextBlockController>("Text Block");
}
