// A Plots row's part of the hover search: its data points against the best
// found so far, either at the candidate positions the command picked along
// the shared axis or, for shifted rows, every data row inside the window.
// A point replaces the best only when it lies strictly closer.
#include <cmath>

#include "app/Graphs/Commands/LinePlot/KRPlotSingleController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"


// Measures this row's points against the pointer in drawing coordinates and lowers the best that
// the caller passes in. The four entry points only fix the direction: the plain pair leads to
// hoverUpdateAlong, which looks at picked candidates, and the offset pair to hoverUpdateShifted,
// which walks the data rows. Because best goes in and comes out, the same one can pass through
// several rows, and on a tie the earlier point stays. The result is true only when this call
// replaced it.
bool KRPlotSingleController::hoverUpdateForPointX(_Point2D pointer, KRPlotsHoverBest& best,
                                                  const std::vector<double>& possibleXlocations,
                                                  const std::vector<int64_t>& indices,
                                                  const VQ1DAdezDrawingInfo& info) {
    return hoverUpdateAlong(true, pointer, best, possibleXlocations, indices, info);
}

bool KRPlotSingleController::hoverUpdateForPointY(_Point2D pointer, KRPlotsHoverBest& best,
                                                  const std::vector<double>& possibleYlocations,
                                                  const std::vector<int64_t>& indices,
                                                  const VQ1DAdezDrawingInfo& info) {
    return hoverUpdateAlong(false, pointer, best, possibleYlocations, indices, info);
}

// Entry k of locations belongs to entry k of indices; if one list is longer, its tail is ignored.
// The positions are taken as given: neither the row's offsets nor a mask is applied here, only the
// column's own included flags.
bool KRPlotSingleController::hoverUpdateAlong(bool alongX, _Point2D pointer, KRPlotsHoverBest& best,
                                              const std::vector<double>& locations,
                                              const std::vector<int64_t>& indices, const VQ1DAdezDrawingInfo& info) {
    KRColumnLink* column = column_->selectedColumn();
    if (!column) return false;
    const int64_t entries = column->howManyEntries();
    const KRColumnNumbers values = column->numbersView(entries);
    const KRColumnFlags included = column->includedView(entries);
    bool found = false;
    for (size_t k = 0; k < indices.size() && k < locations.size(); ++k) {
        const int64_t i = indices[k];
        // The value view may be shorter than the entry count, so both are tested before values[i]
        // is read. A row beyond the end of the flags counts as included.
        if (i >= entries || i >= values.size() || (included.size() > i && !included[i])) continue;
        const double along = alongX ? info.transformX(locations[k]) : info.transformY(locations[k]);
        const double across = alongX ? info.transformY(values[i]) : info.transformX(values[i]);
        const _Point2D p = alongX ? _Point2D{along, across} : _Point2D{across, along};
        // Most candidates lie too far across the shared axis to need the distance.
        const double off = alongX ? std::fabs(p.y - pointer.y) : std::fabs(p.x - pointer.x);
        // off can't exceed the full distance, so this skip loses no closer point. With a best of
        // 5, a point 3 across and 4 along passes here, but its distance of 5 is not below 5 and
        // the best stays. The negated form also drops a NaN.
        if (!(off < best.distance)) continue;
        const double distance = std::hypot(p.x - pointer.x, p.y - pointer.y);
        if (distance < best.distance) {
            // Stores the data row i, not the candidate's place k. The smaller distance at once
            // tightens both tests for the candidates that follow.
            best = {distance, i, p};
            found = true;
        }
    }
    return found;
}

bool KRPlotSingleController::hoverUpdateForPointOffsetsX(_Point2D pointer, const Box2D& inside, KRPlotsHoverBest& best,
                                                         const KRColumnLink& locations, const MaskPtr& mask,
                                                         const VQ1DAdezDrawingInfo& info) {
    return hoverUpdateShifted(true, pointer, inside, best, locations, mask, info);
}

bool KRPlotSingleController::hoverUpdateForPointOffsetsY(_Point2D pointer, const Box2D& inside, KRPlotsHoverBest& best,
                                                         const KRColumnLink& locations, const MaskPtr& mask,
                                                         const VQ1DAdezDrawingInfo& info) {
    return hoverUpdateShifted(false, pointer, inside, best, locations, mask, info);
}

bool KRPlotSingleController::hoverUpdateShifted(bool alongX, _Point2D pointer, const Box2D& inside,
                                                KRPlotsHoverBest& best, const KRColumnLink& locations,
                                                const MaskPtr& mask, const VQ1DAdezDrawingInfo& info) {
    KRColumnLink* column = column_->selectedColumn();
    if (!column) return false;
    // The walk ends with the shortest source: 10 values, 8 locations and a mask of 9 give n = 8.
    // Once the views are made, n is cut again to what they really hold.
    int64_t n = std::min(column->howManyEntries(), locations.howManyEntries());
    if (mask) n = std::min<int64_t>(n, static_cast<int64_t>(mask->length()));
    const KRColumnNumbers values = column->numbersView(n), shared = locations.numbersView(n);
    const KRColumnFlags included = column->includedView(n), sharedIncluded = locations.includedView(n);
    n = std::min<int64_t>(n, std::min(values.size(), shared.size()));
    bool found = false;
    for (int64_t i = 0; i < n; ++i) {
        if (!maskKeeps(mask.get(), i) || (included.size() > i && !included[i]) ||
            (sharedIncluded.size() > i && !sharedIncluded[i]))
            continue;
        // The shared column supplies x when alongX is true and y otherwise, while xOffset_ stays
        // with x and yOffset_ with y. The axis kind is passed along because an offset acts as a
        // factor on a logarithmic axis.
        const double x = shifted(alongX ? shared[i] : values[i], xOffset_, info.xLinear());
        const double y = shifted(alongX ? values[i] : shared[i], yOffset_, info.yLinear());
        // The window is compared in data units, after the shift and before the transform, so a
        // point counts by where it is drawn. Points exactly on an edge are left out, as are NaN
        // coordinates.
        if (!(x > inside.xmin && x < inside.xmax && y > inside.ymin && y < inside.ymax)) continue;
        const _Point2D p{info.transformX(x), info.transformY(y)};
        const double distance = std::hypot(p.x - pointer.x, p.y - pointer.y);
        if (distance < best.distance) {
            best = {distance, i, p};
            found = true;
        }
    }
    return found;
}
