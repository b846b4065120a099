#include "app/Graphs/Commands/Base/Axes/KRAxesKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/Base/Axes/KRCanvasSettingsGraph.h"
#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"
#include "app/Graphs/Commands/Base/Axes/KRStyleSettingsGraph.h"

void registerAxesKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRAxisSettings>("Main Axis");
    kinds.registerKind("X Axis", [](DataDocumentDrawing* g) { return KRSingleAxisCommand::createNewXFor(g); });
    kinds.registerKind("Y Axis", [](DataDocumentDrawing* g) { return KRSingleAxisCommand::createNewYFor(g); });
    kinds.registerCommand<KRStyleSettingsGraph>("Style Settings");
    kinds.registerCommand<KRCanvasSettingsGraph>("Canvas Settings");
}
