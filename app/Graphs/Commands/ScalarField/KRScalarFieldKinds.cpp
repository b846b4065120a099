#include "app/Graphs/Commands/ScalarField/KRScalarFieldKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/ScalarField/KRColorRampLegendCommand.h"
#include "app/Graphs/Commands/ScalarField/KRScalarFieldCommand.h"

void registerScalarFieldKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRScalarFieldCommand>("Scalar Field");
    kinds.registerCommand<KRColorRampLegendCommand>("Color Ramp Legend");
}
