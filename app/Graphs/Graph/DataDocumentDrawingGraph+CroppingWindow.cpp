// What the floating cropping window asks of a Cartesian graph, and its
// opening when the pointer enters the band over a cropped axis.
#include <limits>

#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Graphs/Graph/KRAxisCrop.h"
#include "app/Graphs/Commands/KRLayoutAxis.h"
#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Foundation/Utilities/KRDateAxis.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "app/Foundation/Views/KRFloatingCroppingWindow.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Drawing/Support/VQAxis.h"
#include "shared/Inputs/VQNumberFormatter.h"

// The record is stored before the window check, so it follows the pointer even while a cropping
// window is open. In that case no second window is created.
void DataDocumentDrawingGraph::mouseEnteredTrackingRectangle(const platform::PropertyList& info) {
    lastTrackingRecord_ = info;
    if (drawView_ && !KRFloatingCroppingWindow::croppingWindowExists())
        KRFloatingCroppingWindow::createFor(*this, *drawView_, info);
}

VQBoundingRange DataDocumentDrawingGraph::croppingDataRange(bool x, int64_t axis) {
    return x ? xRangeForAxis(axis) : yRangeForAxis(axis);
}

// The range comes from the caller and is not read from the axis here; the axis command found by x
// and axis supplies the crop applied to it.
VQBoundingRange DataDocumentDrawingGraph::croppedDataRange(bool x, int64_t axis, const VQBoundingRange& range) {
    return KRAxisCrop::applied(x ? xAxisController(axis) : yAxisController(axis), x, range);
}

bool DataDocumentDrawingGraph::croppingAxisLogarithmic(bool x, int64_t axis) {
    return KRAxisCrop::logarithmic(x ? xAxisController(axis) : yAxisController(axis), x);
}

bool DataDocumentDrawingGraph::croppingAxisReversed(bool x, int64_t axis) {
    return KRAxisCrop::reversed(x ? xAxisController(axis) : yAxisController(axis), x);
}

// A read-only document refuses before any command is asked. A single-axis command then answers for
// itself, with separate permissions for changing the width of the crop and for changing the crop
// otherwise. For other commands the document decides, and without a document the change is
// allowed. A missing command is a refusal.
bool DataDocumentDrawingGraph::allowCropChange(bool x, int64_t axis, bool width) {
    KRDocumentLink* doc = document();
    if (doc && doc->isReadOnly()) return false;
    DataDrawingCommand* command = x ? xAxisController(axis) : yAxisController(axis);
    if (auto* split = dynamic_cast<KRSingleAxisCommand*>(command)) {
        if (width)
            return x ? split->allowCroppingWidthToChangeInteractively() : split->allowCroppingHeightToChangeInteractively();
        return x ? split->allowXCroppingToChangeInteractively() : split->allowYCroppingToChangeInteractively();
    }
    return command && (!doc || doc->allowInteractiveChangeFor(command, platform::PropertyList()));
}

// Takes limits in data units and widens them outwards to nice values before storing them, so low
// is rounded down and high up. It returns false, with nothing changed and no undo opened, when the
// last pass has no info for the axis or the axis has no command.
bool DataDocumentDrawingGraph::setCropFromWindow(bool x, int64_t axis, double low, double high, bool first) {
    const auto& infos = x ? lastXInfos_ : lastYInfos_;
    if (!infos || axis < 0 || static_cast<uint64_t>(axis) >= infos->count()) return false;
    auto info = infos->objectAtIndex(static_cast<uint64_t>(axis));
    DataDrawingCommand* command = x ? xAxisController(axis) : yAxisController(axis);
    if (!info || !command) return false;
    if (KRAxisCrop::isDateAxis(command, x)) {
        // Scale and shift come from the last drawing pass, so date snapping follows the axis as it
        // was last drawn.
        const double scale = x ? info->scaleX() : info->scaleY(), shift = x ? info->shiftX() : info->shiftY();
        low = VQNumberFormatter::snapDownToNiceDateValueScaleShift(low, scale, shift);
        high = VQNumberFormatter::snapUpToNiceDateValueScaleShift(high, scale, shift);
    } else {
        // The nice-value functions start from a drawing coordinate, so each data value is first
        // transformed to its position and then brought back as the nice value below or above it.
        low = x ? info->inverseTransformXNiceCoordinateBelow(info->transformX(low))
                : info->inverseTransformYNiceCoordinateBelow(info->transformY(low));
        high = x ? info->inverseTransformXNiceCoordinateAbove(info->transformX(high))
                 : info->inverseTransformYNiceCoordinateAbove(info->transformY(high));
    }
    // One undo step per gesture: the first change records it, the rest follow as change events.
    KRDocumentLink* doc = document();
    // The same flag picks the closing call further down, so the two must stay in step: an undo
    // stream is closed as a stream, a change event as an event. The crop has to be set between the
    // two calls.
    if (doc) first ? doc->startingAnUndoStream() : doc->startingAChangeEvent();
    KRAxisCrop::set(command, x, VQBoundingRangeCreate(low, high), first);
    if (doc) first ? doc->endingAnUndoStream() : doc->endingAChangeEvent();
    return true;
}

// Gives null when the axis has no layout axis, so the caller must be ready to have no ticks.
std::shared_ptr<VQAxis> DataDocumentDrawingGraph::croppingAxisTicks(bool x, int64_t axis, const VQBoundingRange& range,
                                                                    double length) {
    KRLayoutAxis* layout = x ? layoutXAxis(axis) : layoutYAxis(axis);
    // The slider's numbers are 9 points high, whatever the axis's own font.
    return layout ? layout->computeTicksForRangeFontSize(range, false, length, 9) : nullptr;
}

// No value means the ticks are not those of a date axis. An empty list means something else: a
// date axis whose first line holds no labels.
std::optional<std::vector<KRCroppingDatedLabel>> DataDocumentDrawingGraph::croppingAxisDatedLabels(const VQAxis& ticks) {
    const auto* dates = dynamic_cast<const KRDateAxis*>(&ticks);
    if (!dates) return std::nullopt;
    std::vector<KRCroppingDatedLabel> labels;
    for (const KRDateAxisLabel& label : dates->firstLineOfLabels()) labels.push_back({label.value, label.time});
    return labels;
}

void DataDocumentDrawingGraph::uncropAxis(bool x, int64_t axis) {
    KRDocumentLink* doc = document();
    DataDrawingCommand* command = x ? xAxisController(axis) : yAxisController(axis);
    if (!command || (doc && doc->isReadOnly())) return;
    // An axis that is already uncropped returns here, before a stream is opened, so the request
    // adds no undo step that changes nothing.
    if (KRAxisCrop::wholeLine(KRAxisCrop::current(command, x))) return;
    if (doc) doc->startingAnUndoStream();
    // Uncropped is stored as a range from minus to plus infinity, not as a separate flag.
    KRAxisCrop::set(command, x, VQBoundingRangeCreate(-std::numeric_limits<double>::infinity(),
                                                      std::numeric_limits<double>::infinity()), true);
    if (doc) {
        // The name is set while the stream is still open, so it belongs to this step.
        if (platform::UndoManager* undo = doc->undoManager()) undo->setActionName("Do Not Crop");
        doc->endingAnUndoStream();
    }
}
