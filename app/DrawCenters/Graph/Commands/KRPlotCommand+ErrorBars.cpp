// Error bars of the line plot: the bar ends built from up to four error
// columns (x and y, below and above the point), the ranges the bars reach,
// and their drawing by the shared error-bar builder.
#include "app/DrawCenters/Graph/Commands/KRPlotCommand.h"

#include <cmath>

#include "app/DataTable/Columns/AmbrelColumn.h"
#include "app/InputControllers/KRColorSelectorController.h"
#include "app/InputControllers/KRColumnSelectorController.h"
#include "app/InputControllers/KRNumberInputController.h"
#include "app/InputControllers/KRPointInputController.h"
#include "shared/Arrays/CharacterArray/VQCharacterArrayContainer.h"
#include "shared/Arrays/DoubleArray/VQDoubleArrayContainer.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Variables/2D/Point2D/VQContainerPoint2D.h"

namespace {

// One chosen error column. It is filled in two steps: pick() sets only the column and its serial,
// enough to tell whether the bars must be rebuilt, and load() fetches the values once that is
// certain. Without a column the serial stays −1.
struct ErrorColumn {
    AmbrelColumn* column = nullptr;
    int64_t serial = -1;
    int64_t count = 0;
    DoubleArray values;
    CharacterArray included;

    // The absolute error of a row, when the column has one.
    std::optional<double> at(int64_t i) const {
        // A row past the column's end or marked as not included has no error, which is different
        // from an error of zero: its bar end is then not flagged at all.
        if (!column || i >= count || i >= values.Length()) return std::nullopt;
        if (included.Length() > i && included(i) == 0) return std::nullopt;
        return std::fabs(values(i));
    }
};

ErrorColumn pick(KRColumnSelectorController& selector) {
    ErrorColumn e;
    e.column = dynamic_cast<AmbrelColumn*>(selector.selectedColumn());
    if (e.column) e.serial = selector.serialNumberForSelectedColumn();
    return e;
}

void load(ErrorColumn& e, int64_t length) {
    if (!e.column) return;
    // A row number column is first prepared to the plot's length, which also serves as its count.
    if (e.column->isRowNumberColumn()) {
        e.column->prepareForLength(length);
        e.count = length;
    } else {
        e.count = e.column->howManyEntries();
    }
    if (auto v = e.column->numberVersion()) e.values = v->doubleArray();
    if (auto m = e.column->whichAreIncluded()) e.included = m->characterArray();
}

// The running low and high ends along one axis, counted where the axis can show them.
struct Extent {
    std::optional<double> low, high;
    // On a logarithmic axis an end at or below zero is left out of the range, though the bar keeps
    // it: a point at 2 with error 3 ends at −1, which counts only on a linear axis.
    void lower(double e, bool linear) {
        if (e > 0 || linear) low = low ? std::min(*low, e) : e;
    }
    void raise(double e, bool linear) {
        if (e > 0 || linear) high = high ? std::max(*high, e) : e;
    }
    VQBoundingRange range() const {
        if (low && high) return VQBoundingRangeCreate(*low, *high);
        // With ends on one side only, the range shrinks to a single value, so it is still valid.
        if (low) return VQBoundingRangeCreate(*low, *low);
        if (high) return VQBoundingRangeCreate(*high, *high);
        return VQBoundingRangeCreateInvalid();
    }
};

}  // namespace

bool KRPlotCommand::errorBarsSelected() const {
    return errorPosX_->somethingSelected() || errorPosY_->somethingSelected() ||
           (errorXType_->whichTagSelected() == 2 && errorNegX_->somethingSelected()) ||
           (errorYType_->whichTagSelected() == 2 && errorNegY_->somethingSelected());
}

void KRPlotCommand::updateErrorBars() {
    // With tag 1 the positive column serves both ends, giving symmetric bars; otherwise the low
    // end has its own column.
    ErrorColumn lowX = pick(errorXType_->whichTagSelected() == 1 ? *errorPosX_ : *errorNegX_);
    ErrorColumn highX = pick(*errorPosX_);
    ErrorColumn lowY = pick(errorYType_->whichTagSelected() == 1 ? *errorPosY_ : *errorNegY_);
    ErrorColumn highY = pick(*errorPosY_);
    // The four serials are the key of the bars already built. The x and y columns, the mask and
    // the axis scales are not part of it.
    if (lowX.serial == barMinX_ && highX.serial == barMaxX_ && lowY.serial == barMinY_ && highY.serial == barMaxY_)
        return;
    clearCachedDrawing();
    xBarRange_ = yBarRange_ = VQBoundingRangeCreateInvalid();
    auto* x = dynamic_cast<AmbrelColumn*>(xColumn_->selectedColumn());
    auto* y = dynamic_cast<AmbrelColumn*>(yColumn_->selectedColumn());
    if ((!lowX.column && !highX.column && !lowY.column && !highY.column) || !x || !y) return;

    int64_t L;
    if (x->isRowNumberColumn() && y->isRowNumberColumn()) {
        // Two row number columns give no length to go by, so no points are taken.
        L = 0;
    } else if (x->isRowNumberColumn()) {
        L = y->howManyEntries();
        x->prepareForLength(L);
    } else if (y->isRowNumberColumn()) {
        L = x->howManyEntries();
        y->prepareForLength(L);
    } else {
        L = std::min(x->howManyEntries(), y->howManyEntries());
    }
    KRDataTableLink* table = document() ? document()->table() : nullptr;
    auto* rowNumbers = table ? dynamic_cast<AmbrelColumn*>(table->columnNumber(0)) : nullptr;
    auto numbers = [&](AmbrelColumn* c, DoubleArray& values, CharacterArray& included) {
        // A text column has no numbers to plot, so the table's column 0 stands in and its points
        // lie at their row numbers.
        if (!c->isNumberColumn() && c->isStringColumn() && rowNumbers) c = rowNumbers;
        if (c->isRowNumberColumn()) c->prepareForLength(L);
        if (auto v = c->numberVersion()) values = v->doubleArray();
        if (auto m = c->whichAreIncluded()) included = m->characterArray();
    };
    DoubleArray xv, yv;
    CharacterArray xi, yi;
    numbers(x, xv, xi);
    numbers(y, yv, yi);

    errorBars_.reset();
    barTypes_.reset();
    barMinX_ = lowX.serial, barMaxX_ = highX.serial, barMinY_ = lowY.serial, barMaxY_ = highY.serial;
    int64_t longest = 0;
    for (ErrorColumn* e : {&lowX, &highX, &lowY, &highY}) {
        load(*e, L);
        longest = std::max(longest, e->count);
    }
    // The longest error column counts here, because a shorter one simply yields no error for the
    // later rows. The other limits keep each index inside the x, y and mask arrays.
    int64_t R = std::min(L, longest);
    R = std::min({R, static_cast<int64_t>(xv.Length()), static_cast<int64_t>(yv.Length())});
    if (cachedMask_) R = std::min(R, static_cast<int64_t>(cachedMask_->length()));
    const CharacterArray mask = cachedMask_ ? cachedMask_->characterArray() : CharacterArray();

    // Each bar takes six values: the point's x and y, the low and high x ends, then the low and
    // high y ends. At least one slot is allocated even when there are no rows.
    MutableDoubleArray bars(6, std::max<int64_t>(R, 1), 1);
    MutableCharacterArray types(std::max<int64_t>(R, 1), 1, 1);
    Extent ex, ey;
    int64_t k = 0;
    for (int64_t i = 0; i < R; ++i) {
        const double xx = xv(i), yy = yv(i);
        if ((xi.Length() > i && xi(i) == 0) || (yi.Length() > i && yi(i) == 0)) continue;
        if (!std::isfinite(xx) || !std::isfinite(yy)) continue;
        if ((!xIsLinear_ && !(xx > 0)) || (!yIsLinear_ && !(yy > 0))) continue;
        if (cachedMask_ && mask(i) == 0) continue;
        // The ends start out on the point itself, so an end without an error has no length.
        bars(0, k) = bars(2, k) = bars(3, k) = xx;
        bars(1, k) = bars(4, k) = bars(5, k) = yy;
        int bits = 0;
        // Writes one end and sets its bit: 1 for low x, 2 for high x, 4 for low y, 8 for high y. A
        // point at y = 5 with a symmetric error of 2 gets y ends 3 and 7 and, without x errors,
        // type 12. An end that is not finite stays on the point with its bit clear.
        auto end = [&](const ErrorColumn& c, double base, double sign, int row, int bit, Extent& extent, bool linear) {
            const std::optional<double> v = c.at(i);
            if (!v) return;
            const double e = base + sign * *v;
            if (!std::isfinite(e)) return;
            bars(row, k) = e;
            bits |= bit;
            sign < 0 ? extent.lower(e, linear) : extent.raise(e, linear);
        };
        end(lowX, xx, -1, 2, 1, ex, xIsLinear_);
        end(highX, xx, +1, 3, 2, ex, xIsLinear_);
        end(lowY, yy, -1, 4, 4, ey, yIsLinear_);
        end(highY, yy, +1, 5, 8, ey, yIsLinear_);
        // Since k does not advance, the next point overwrites this slot.
        if (bits == 0) continue;
        types(k) = static_cast<char>(bits);
        ++k;
    }
    xBarRange_ = ex.range();
    yBarRange_ = ey.range();
    // Copies the k bars in use, so that the stored arrays hold no unused slots.
    MutableDoubleArray keptBars(6, k, 1);
    MutableCharacterArray keptTypes(k, 1, 1);
    for (int64_t j = 0; j < k; ++j) {
        for (int r = 0; r < 6; ++r) keptBars(r, j) = bars(r, j);
        keptTypes(j) = types(j);
    }
    errorBars_ = VQDoubleArrayContainer::createArrayWithConstObject(keptBars);
    barTypes_ = VQCharacterArrayContainer::createArrayWithConstObject(keptTypes);
}

KRPlotCommand::GroupPtr KRPlotCommand::computeErrorBarsCropWith(const VQ1DAdezDrawingInfo& info,
                                                               const VQBoundingRange& cropWith) {
    // Comes before the style test below, so the bar ranges are brought up to date even when style
    // 10 draws nothing.
    updateErrorBars();
    double shiftX = 0, shiftY = 0;
    if (auto p = offset_->point(); p && !p->isEmpty()) {
        const _Point2D v = p->point2d();
        // The offset applies only if both parts are finite; one bad part leaves the bars unshifted
        // along both axes.
        if (std::isfinite(v.x) && std::isfinite(v.y)) shiftX = v.x, shiftY = v.y;
    }
    const double width = errorBarSize_->number().value_or(0.5);
    const int32_t style = errorStyle_->whichTagSelected();
    if (style == 10 || !errorBars_ || !barTypes_) return nullptr;
    return KRPointsMarkers::computeErrorBars(errorBars_, barTypes_, shiftX, shiftY, cropWith, &info, style,
                                            errorColor_->color(), errorFillColor_->color(), width);
}
