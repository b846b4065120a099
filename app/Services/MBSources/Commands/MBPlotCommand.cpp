/*
 * Changes the line and marker inputs of a plot directly and passes clicks on its points to the
 * delegate. The setters go through directly(), which performs or records work that looks up the
 * input when it runs. Clicks take two steps: checkForHitInThisCommand() says whether the delegate
 * is interested, and handleMouseClickAtHitInfo() then reads the hit description and makes the
 * callback.
 */
#include "app/Services/MBSources/Commands/MBPlotCommand.h"

#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Services/MBSources/Commands/MBCommandDelegate.h"

// Drops the change when the wrapper is detached. Otherwise the work receives the wrapper as its
// argument, so callers capture only plain values by copy, which stay valid if the work runs later.
template <class F>
void MBPlotCommand::directly(F work) {
    if (isDisconnected()) return;
    performOrRecord(std::static_pointer_cast<MBPlotCommand>(shared_from_this()), std::move(work));
}

void MBPlotCommand::setLineColor(const VQColor& color) {
    directly([color](MBPlotCommand& self) {
        // "Line Style" is one compound input holding the colour, width and pattern controllers.
        // Both the input and the part wanted are tested, so a missing one leaves the line
        // unchanged.
        auto* line = dynamic_cast<KRLineStyleInputController*>(self.entry("Line Style"));
        if (line && line->lineColorController()) line->lineColorController()->setColorRecordUndo(color, false);
    });
}

void MBPlotCommand::setLineWidth(double width) {
    directly([width](MBPlotCommand& self) {
        auto* line = dynamic_cast<KRLineStyleInputController*>(self.entry("Line Style"));
        if (line && line->lineWidthController()) line->lineWidthController()->setNumberRecordUndo(width, false);
    });
}

void MBPlotCommand::setLinePattern(int32_t pattern) {
    directly([pattern](MBPlotCommand& self) {
        auto* line = dynamic_cast<KRLineStyleInputController*>(self.entry("Line Style"));
        // The last argument decides about the undo step: the pattern is set with one, the colour
        // and width above without.
        if (line && line->lineTypeController()) line->lineTypeController()->setTagRecordUndo(pattern, true);
    });
}

void MBPlotCommand::setMarkerFill(const VQColor& color) {
    directly([color](MBPlotCommand& self) {
        if (auto* fill = dynamic_cast<KRColorSelectorController*>(self.entry("Point Fill Color")))
            fill->setColorRecordUndo(color, true);
    });
}

void MBPlotCommand::setMarkerSize(double size) {
    directly([size](MBPlotCommand& self) {
        if (auto* points = dynamic_cast<KRNumberInputController*>(self.entry("Point Size")))
            points->setNumberRecordUndo(size, true);
    });
}

void MBPlotCommand::setMarkerType(int32_t type) {
    directly([type](MBPlotCommand& self) {
        if (auto* style = dynamic_cast<KRMenuInputController*>(self.entry("Point Style")))
            self.inUndoStream([&] { style->setTagRecordUndo(type, true); });
    });
}

// Either callback is enough to ask for hit testing.
bool MBPlotCommand::checkForHitInThisCommand() {
    return delegateAnswering("clickedInPlot:rowIndicies:") || delegateAnswering("clickedInPlot:lineSegmentFrom:to:");
}

bool MBPlotCommand::handleMouseClickAtHitInfo(_Point2D, const platform::PropertyList& hitInfo) {
    // Hit info that is no dictionary leaves both pointers null, so the test below fails and no
    // callback is made.
    const platform::PropertyList* hits = hitInfo.isDictionary() ? hitInfo.get("Hits a Point") : nullptr;
    const platform::PropertyList* row = hitInfo.isDictionary() ? hitInfo.get("Row Index") : nullptr;
    // Needs the flag to be true and a row to be present. With "Hits a Point" true and "Row Index"
    // 7 the delegate gets the one-element list {7}; with the flag false it hears nothing.
    if (hits && hits->asBool() && row)
        if (auto delegate = delegateAnswering("clickedInPlot:rowIndicies:"))
            delegate->clickedInPlotRowIndicies(*this, {row->asInteger()});
    return true;
}
