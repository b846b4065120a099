#pragma once
// What the layout of a Cartesian graph asks of one of its axes: the main
// axis (through an adapter, once for x and once for y) and every split axis
// command (which implements this directly). The graph never reaches into an
// axis's settings; it asks for ranges, room and tick sets only.
#include <cstdint>

#include "shared/Classes/VQBoundingRange.h"
#include "shared/Drawing/Support/VQAxis.h"

class KRLayoutAxis {
public:
    virtual ~KRLayoutAxis() = default;

    // The direction the axis serves (a split axis has one).
    virtual bool isXAxis() const = 0;

    // ---- ranges ----
    // Linear (or reversed linear); logarithmic otherwise.
    virtual bool axisLinear() const = 0;
    virtual bool axisReversed() const = 0;
    // The bounding range of the values to include; not found when none.
    virtual VQBoundingRange includeRange() const = 0;
    virtual VQBoundingRange padIfNeeded(const VQBoundingRange& range, bool isDateAxis) const = 0;
    // The intersection with the axis's crop range.
    virtual VQBoundingRange cropRange(const VQBoundingRange& range) const = 0;
    virtual bool datesCanUseTwoLines() const = 0;
    virtual bool isDateAxis() const = 0;

    // ---- what is drawn ----
    virtual bool shouldDrawLabels() const = 0;
    virtual bool shouldDrawTickMarks() const = 0;
    virtual bool hasTitle() const = 0;
    virtual int64_t numberOfLinesInTitle() const = 0;

    // ---- room ----
    // Room for the numbers of an x axis below (two-line dates or not) and of a y axis beside.
    virtual double spaceForXNumbers(bool twoLines) const = 0;
    virtual double spaceForYNumbers() const = 0;
    // Split axes only: the length relative to the main axis and the gap before a stacked axis.
    virtual double relativeToMain() const { return 1; }
    virtual double spaceBeforeAxis() const { return 0; }
    // A y axis drawn on the right (the main y axis never is).
    virtual bool yAxisOnRightForStacked(bool stacked) const { return false; }
    virtual double tickMarkSpaceOnRightForStacked(bool stacked) const { return 0; }
    virtual double numberSpaceOnRightForStacked(bool stacked) const { return 0; }
    virtual double tickMarkSpaceOnLeftForStacked(bool stacked) const { return 0; }

    // ---- ticks ----
    // The tick set for a drawn range (empty range: an empty set) over `length` points.
    virtual VQAxis::Ptr computeTicksForRange(const VQBoundingRange& range, bool allowMultipleLines, double length) = 0;
    // The same for labels of another font size (the cropping window's slider).
    virtual VQAxis::Ptr computeTicksForRangeFontSize(const VQBoundingRange& range, bool allowMultipleLines,
                                                     double length, double fontSize) = 0;
    // Brings its settings panel up to date before a pass.
    virtual void updateViews() {}
};
