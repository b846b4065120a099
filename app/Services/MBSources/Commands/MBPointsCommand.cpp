/*
 * Sets the marker inputs of a points command, finds the rows whose points lie in a range or a view
 * rectangle, and reports clicks to the delegate. The setters act at once on the entry, with an
 * undo step, and do nothing if it is missing or of another class. The row queries cast the command
 * to KRPointsCommandLink and return an empty set when that fails. For clicks,
 * checkForHitInThisCommand() tests for the same callback that handleMouseClickAtHitInfo() later
 * calls.
 */
#include "app/Services/MBSources/Commands/MBPointsCommand.h"

#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Shared/KRPointsCommandLink.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Services/MBSources/Actions/MBControllerLink.h"
#include "app/Services/MBSources/Commands/MBCommandDelegate.h"
#include "app/Foundation/Views/KRDrawingView.h"

void MBPointsCommand::setLineColor(const VQColor& color) {
    if (auto* c = dynamic_cast<KRColorSelectorController*>(entry("Point Color"))) c->setColorRecordUndo(color, true);
}

void MBPointsCommand::setLineWidth(double width) {
    if (auto* n = dynamic_cast<KRNumberInputController*>(entry("Point Line Width"))) n->setNumberRecordUndo(width, true);
}

void MBPointsCommand::setMarkerFill(const VQColor& color) {
    if (auto* c = dynamic_cast<KRColorSelectorController*>(entry("Point Fill Color")))
        c->setColorRecordUndo(color, true);
}

void MBPointsCommand::setMarkerSize(double size) {
    if (auto* n = dynamic_cast<KRNumberInputController*>(entry("Point Size"))) n->setNumberRecordUndo(size, true);
}

void MBPointsCommand::setMarkerType(int32_t type) {
    if (auto* m = dynamic_cast<KRMenuInputController*>(entry("Point Style"))) m->setTagRecordUndo(type, true);
}

// The limits are in the coordinates of the graph's axes, unlike rowsDisplayedInRect, which starts
// from view coordinates.
std::set<int64_t> MBPointsCommand::rowsInXRangeYRange(MBRange x, MBRange y) {
    auto* points = dynamic_cast<KRPointsCommandLink*>(command().get());
    if (!points) return {};
    const auto rows = points->rowsInsideXRangeYRange(VQBoundingRangeCreate(x.lower, x.upper),
                                                     VQBoundingRangeCreate(y.lower, y.upper));
    // Copying into a set gives the rows in ascending order, each once.
    return {rows.begin(), rows.end()};
}

std::set<int64_t> MBPointsCommand::rowsDisplayedInRect(const VQRect& rect) {
    auto* points = dynamic_cast<KRPointsCommandLink*>(command().get());
    auto link = controller();
    KRDrawingView* view = link ? link->drawingView() : nullptr;
    // The mapping needs the controller's drawing view, so without a controller or a view the
    // answer is empty even for a valid points command.
    if (!points || !view) return {};
    // Two opposite corners are enough to map the rectangle. If view y 10 and 30 map to graph y 80
    // and 60, the code below takes 60 as the origin and 20 as the height; plain subtraction would
    // give a height of -20.
    const _Point2D a = view->mapViewPointToGraphicPoint({rect.x, rect.y});
    const _Point2D b = view->mapViewPointToGraphicPoint({rect.x + rect.width, rect.y + rect.height});
    // The view's y axis runs the other way round from the graph's: the
    // mapped rectangle is put back in order so that it holds its points.
    const VQRect inGraph{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    const auto rows = points->rowsDisplayedInRect(inGraph);
    return {rows.begin(), rows.end()};
}

bool MBPointsCommand::checkForHitInThisCommand() {
    return delegateAnswering("clickedInPoints:coordinate:pointClosest:row:") != nullptr;
}

bool MBPointsCommand::handleMouseClickAtHitInfo(_Point2D point, const platform::PropertyList& hitInfo) {
    // A missing key, or hit info that is no dictionary, reads as 0.
    auto number = [&](const char* key) {
        const platform::PropertyList* v = hitInfo.isDictionary() ? hitInfo.get(key) : nullptr;
        return v ? v->asReal() : 0.0;
    };
    // The delegate is told of every click that arrives here, with no test for a direct hit: it
    // gets the clicked point and the closest one and can judge the distance itself. The row is
    // read as a real and cut to an integer, so 4.0 becomes 4.
    if (auto delegate = delegateAnswering("clickedInPoints:coordinate:pointClosest:row:"))
        delegate->clickedInPointsCoordinatePointClosestRow(*this, point, {number("Closest X"), number("Closest Y")},
                                                           int64_t(number("Row Index")));
    return true;
}
