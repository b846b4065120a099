#include "app/Graphs/Commands/Labels/KRLabelsKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/Labels/KRBracketCommand.h"
#include "app/Graphs/Commands/Labels/KRLabelCommand.h"

void registerLabelsKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRLabelCommand>("Label");
    kinds.registerCommand<KRBracketCommand>("Bracket");
}
