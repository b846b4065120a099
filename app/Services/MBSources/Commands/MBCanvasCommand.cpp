/*
 * Sets a menu of the graph's main axis settings from the canvas wrapper, for entries the canvas
 * command does not hold itself. The path runs from the canvas command to its inside drawing, on to
 * the main axis, and there to the input of the given name.
 */
#include "app/Services/MBSources/Commands/MBCanvasCommand.h"

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/KRCartesianGraphLink.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Services/MBSources/Actions/MBEntrySettings.h"
#include "app/Services/MBSources/Actions/MBErrorChannel.h"

void MBCanvasCommand::setTagOfMainAxis(int32_t tag, const std::string& name) {
    // Tag and name are copied into the work, since it may run after this call has returned.
    performOrRecord(std::static_pointer_cast<MBCanvasCommand>(shared_from_this()), [tag, name](MBCanvasCommand& self) {
        auto canvas = self.command();
        if (!canvas) return;
        // An inside drawing that is no Cartesian graph leaves the axis null, which ends in the
        // same missing entry report as an unknown name.
        auto* graph = dynamic_cast<KRCartesianGraphLink*>(canvas->insideDrawing());
        KRAxisSettings* axis = graph ? graph->mainAxisCommand() : nullptr;
        KRInputController* input = axis ? axis->objectWithName(name) : nullptr;
        if (!input) return MBEntrySettings::missingEntry("selectTag:forEntry:", name);
        auto* menu = dynamic_cast<KRMenuInputController*>(input);
        if (!menu) {
            MBErrorChannel::errorMessage("selectTag:forEntry:  \"" + name + "\" needs to be a menu or a segmented input");
            return;
        }
        self.inChangeEvent([&] { menu->setTagRecordUndo(tag, false); });
    });
}
