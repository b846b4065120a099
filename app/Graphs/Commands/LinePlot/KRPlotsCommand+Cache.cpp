// The shared x values and the command mask of the multi-column plot, the
// rows' caches brought up to date against them (row k shifted by k times
// the offsets), and the ranges the axes ask for.
#include <cmath>
#include <limits>

#include "app/Graphs/Commands/LinePlot/KRPlotSingleController.h"
#include "app/Graphs/Commands/LinePlot/KRPlotsCommand.h"
#include "app/Graphs/Commands/Shared/KRSettingProblem.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"

// Drops what each row has cached and leaves the shared x values, the mask and the two ranges
// alone; those are renewed by the checks in updateCacheXLinearYLinear.
void KRPlotsCommand::clearRowCaches() {
    for (const RowPtr& row : rows()) row->clearCachedPlot();
}

void KRPlotsCommand::updateCache() { updateCacheXLinearYLinear(axisIsLinear(true), axisIsLinear(false)); }

void KRPlotsCommand::updateCacheXLinearYLinear(bool xLinear, bool yLinear) {
    // A switch between linear and logarithmic on either axis discards everything derived from the
    // columns. With the serials at -1 and the values at null, the checks further down rebuild them
    // although the columns are unchanged.
    if (xLinear != xLinearCached_ || yLinear != yLinearCached_) {
        domainColumnCached_ = maskColumnCached_ = -1;
        cachedMask_.reset();
        domainValues_.reset();
        domainRange_ = valueRange_ = VQBoundingRangeCreateInvalid();
        xLinearCached_ = xLinear, yLinearCached_ = yLinear;
    }
    const int32_t type = plotType_->whichTagSelected();
    const bool offsets = type != 3 && type != 4;
    bool marked = false;
    // Marker type 1 draws nothing, so the point size matters only once some row has another type.
    for (const RowPtr& row : rows()) marked |= row->whichPoint() != 1;
    setErrorExplanation(KRSettingProblem({{offsets ? xOffset_.get() : nullptr, "x offset"},
                                          {offsets ? yOffset_.get() : nullptr, "y offset"},
                                          {marked ? pointSize_.get() : nullptr, "point size"}}));
    KRColumnLink* column = locations_->selectedColumn();
    if (!column) {
        domainValues_.reset();
        cachedMask_.reset();
        domainColumnCached_ = maskColumnCached_ = -1;
        domainRange_ = valueRange_ = VQBoundingRangeCreateInvalid();
        return;
    }
    const int64_t serial = locations_->serialNumberForSelectedColumn();
    if (!domainValues_ || serial != domainColumnCached_) {
        const int64_t n = column->howManyEntries();
        const KRColumnNumbers values = column->numbersView(n);
        const KRColumnFlags included = column->includedView(n);
        auto built = std::make_shared<std::vector<double>>(static_cast<size_t>(n),
                                                           std::numeric_limits<double>::infinity());
        // Excluded or non-finite entries stay at infinity instead of being removed, so that index
        // i remains data row i for the rows and the mask. Entries past the end of the flags count
        // as included.
        for (int64_t i = 0; i < std::min<int64_t>(n, values.size()); ++i) {
            const double v = values[i];
            if (std::isfinite(v) && (included.size() <= i || included[i])) (*built)[i] = v;
        }
        domainValues_ = std::move(built);
        domainColumnCached_ = serial;
    }
    const int64_t maskSerial = mask_->serialNumber();
    // The serial -1 stands for no mask, here and in the cached number, so a reset cache without a
    // mask already agrees with its null mask. The mask takes its length from the domain values,
    // which must therefore be built first.
    if (maskSerial != maskColumnCached_) {
        cachedMask_ = maskSerial == -1 ? nullptr : mask_->computeMaskWithLength(int64_t(domainValues_->size()));
        maskColumnCached_ = maskSerial;
    }
    const double dx = offsetDX(), dy = offsetDY();
    const bool yVsX = yAgainstX();
    VQBoundingRange domain = VQBoundingRangeCreateInvalid(), value = VQBoundingRangeCreateInvalid();
    bool changed = false;
    int64_t k = 0;
    for (const RowPtr& row : rows()) {
        // The |= evaluates its right side even when changed is already true; a short-circuiting ||
        // would leave later rows without their update.
        changed |= row->setYvsX(yVsX);
        // The shift follows the list position: with dx = 0.5 the rows move by 0, 0.5, 1 and so on.
        // It is set before the row's update.
        changed |= row->setXOffsetYOffset(double(k) * dx, double(k) * dy);
        changed |= row->updateCacheXLinearYLinearDomainValuesXCacheNumberMaskMaskNumberAccumulatedSoFar(
            xLinear, yLinear, domainValues_, domainColumnCached_, cachedMask_, maskColumnCached_, nullptr);
        domain = VQBoundingRangeUnion(domain, row->domainRange());
        value = VQBoundingRangeUnion(value, row->valueRange());
        ++k;
    }
    domainRange_ = domain, valueRange_ = value;
    if (changed) clearCachedDrawing();
}

void KRPlotsCommand::updateDataXLinearYLinear(bool xLinear, bool yLinear) { updateCacheXLinearYLinear(xLinear, yLinear); }

// Both arguments are ignored: the answer belongs to the axis types of the last cache update, so
// updateDataXLinearYLinear has to run first.
VQBoundingRange KRPlotsCommand::domainRangeXLinearYLinear(bool, bool) const { return domainRange_; }

VQBoundingRange KRPlotsCommand::valueRangeXLinearYLinear(bool, bool) const { return valueRange_; }
