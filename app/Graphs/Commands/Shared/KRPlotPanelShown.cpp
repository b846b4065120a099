/*
 * Works out what the panel shows in two steps: one overload reduces a command's three settings to
 * a marker tag, a line flag and an error tag, and the other turns those into flags.
 */
#include "app/Graphs/Commands/Shared/KRPlotPanelShown.h"

#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "shared/Quartz/VQMarkerTypes.h"

KRPlotPanelShown KRPlotPanelShown::of(int64_t marker, bool lineDrawn, int64_t errorStyle) {
    return {KRLineAndPointShown::forMarker(marker, lineDrawn), errorStyle != 1};
}

KRPlotPanelShown KRPlotPanelShown::of(const DataDrawingCommand& command) {
    // A setting of an unexpected type casts to null and so counts as missing; the error tag then
    // falls back to 1, which leaves errorSettings false.
    auto* line = dynamic_cast<KRLineStyleInputController*>(command.objectWithName("Line Style"));
    auto* marker = dynamic_cast<KRMenuInputController*>(command.objectWithName("Point Style"));
    auto* errors = dynamic_cast<KRMenuInputController*>(command.objectWithName("Error Style"));
    return of(marker ? marker->whichTagSelected() : vqmarkers::kNoPoint, line && line->lineStyleSpecified(),
              errors ? errors->whichTagSelected() : 1);
}
