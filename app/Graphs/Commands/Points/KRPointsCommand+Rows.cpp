// The point cache: when it is current, how rows are counted and admitted;
// the ranges the command reports, snapping, and the row queries.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "app/Graphs/Commands/Points/KRPointsCommand.h"
#include "app/Graphs/Commands/Shared/KRDataWindow.h"
#include "app/Graphs/Commands/Shared/KRNoNumbersExplanation.h"
#include "app/Graphs/Commands/Shared/KRSettingProblem.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "core/Support/QXParallelChunks.h"
#include "shared/Arrays/Storage/ArrayOf.h"
#include "shared/Arrays/Storage/VQArrayMemory.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Arrays/IntArray/IntArray.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
}  // namespace

// Takes two opposite corners on the screen and gives the box between them in data values, which
// the callers compare with points and rows directly.
Box2D KRPointsCommand::screenBox(const VQ1DAdezDrawingInfo& info, _Point2D a, _Point2D b) {
    return KRDataWindowBetween(info, a, b);
}

// Gives one axis, or the point sizes, in a form that can be asked row by row: the views of the
// chosen column, or the constant when no column is chosen. Callers that pass no constant have
// checked beforehand that a column is selected.
KRPointsAxisValues KRPointsCommand::axisValues(KRColumnSelectorController& selector,
                                               KRNumberInputController* constant, int64_t n) const {
    KRPointsAxisValues out;
    const KRColumnLink* c = columnOf(selector);
    if (!c) {
        // A constant that cannot be read becomes NaN, which the finite tests on the rows then
        // reject.
        if (constant) out.value = constant->number().value_or(std::numeric_limits<double>::quiet_NaN());
        return out;
    }
    // Text is placed at its row numbers.
    if (!c->isNumberColumn() && c->isStringColumn()) c = rowNumberColumn();
    if (!c) return out;
    // Cleared only once a column supplies the numbers; rebuildPoints reads it to decide whether
    // the columns' arrays can be used directly.
    out.constant = false;
    // The row-number column is asked for n rows.
    out.numbers = c->numbersView(n);
    out.included = c->includedView(n);
    return out;
}

// The number of rows to go through, before any is left out. Columns of 100 and 80 rows with a size
// column of 50 give 50.
int64_t KRPointsCommand::pointCountForCache() {
    KRColumnLink *xc = columnOf(*x_), *yc = columnOf(*y_);
    int64_t n;
    if (!xc && !yc) {
        // Both coordinates are constants, which makes a single point.
        n = 1;
    } else if (!counts(xc) && !counts(yc)) {
        // The chosen columns set no length of their own here, so the mask gives it, then the
        // labels; with neither there are no rows.
        const int64_t maskRows = mask_->maximumRowCount();
        KRColumnLink* labels = columnOf(*labels_);
        n = maskRows > 0 ? maskRows : counts(labels) ? labels->howManyEntries() : 0;
    } else {
        // At least one of the two columns counts in this branch, so the starting maximum is always
        // replaced.
        n = std::numeric_limits<int64_t>::max();
        for (KRColumnLink* c : {xc, yc})
            if (counts(c)) n = std::min(n, c->howManyEntries());
    }
    // A size column can only lower the count, even that of the single constant point, since a
    // point without a size is not drawn.
    KRColumnLink* size = columnOf(*pointSizeColumn_);
    if (counts(size)) n = std::min(n, size->howManyEntries());
    return n;
}

void KRPointsCommand::updateCache() { updateCacheXLinearYLinear(axisIsLinear(true), axisIsLinear(false)); }

// Compares the serials of the chosen columns and the kind of both axes with those of the last
// build. It ends in one of three ways: nothing changed, only labels or colours changed, or
// everything is built again. A null cachedPoints_ forces the last.
void KRPointsCommand::updateCacheXLinearYLinear(bool xLinear, bool yLinear) {
    const int64_t sx = serialOf(*x_), sy = serialOf(*y_), sr = serialOf(*pointSizeColumn_), sm = maskSerial();
    const int64_t sl = serialOf(*labels_), sc = serialOf(*pointColorVariable_);
    const bool sameAxes = xLinear == xIsLinear_ && yLinear == yIsLinear_;
    // While only row-number columns are chosen, the label column counts the rows: a new one is a new cache.
    KRColumnLink *xc = columnOf(*x_), *yc = columnOf(*y_);
    const bool labelsCountRows = (xc || yc) && !counts(xc) && !counts(yc);
    const bool sameRows = !labelsCountRows || sl == serialLabel_;
    if (cachedPoints_ && sx == serialX_ && sy == serialY_ && sr == serialR_ && sm == serialM_ && sameAxes && sameRows) {
        if (sl == serialLabel_ && sc == serialColor_) return;
        // Labels and colours are read while drawing: only the drawing is out of date.
        clearCachedDrawing();
        serialLabel_ = sl;
        serialColor_ = sc;
        setErrorExplanation(drawingProblem());
        return;
    }
    // Must come before the new serials are stored, since it compares with the old ones. A change
    // of the size column alone keeps the error bars, as they do not depend on it.
    if (sx != serialX_ || sy != serialY_ || sm != serialM_ || !sameAxes) throwAwayErrorBars();
    // Stored before rebuildPoints runs, which takes the kind of the axes from these members.
    serialX_ = sx, serialY_ = sy, serialR_ = sr, serialM_ = sm, serialLabel_ = sl, serialColor_ = sc;
    xIsLinear_ = xLinear, yIsLinear_ = yLinear;
    // Emptied first because rebuildPoints may return without setting them; what is then left is no
    // cache, not an old one.
    cachedPoints_.reset();
    cachedRadius_.reset();
    cachedMask_.reset();
    derivedData_.clear();
    clearCachedDrawing();
    rebuildPoints();
    // Comes after the rebuild, as the explanation depends on the new points and the new mask.
    setErrorExplanation(drawingProblem());
}

// A number the points are drawn with that cannot be read (they stand at its
// default, or have no place), else rows without one point to draw.
std::optional<std::string> KRPointsCommand::drawingProblem() {
    // Only settings the drawing uses are collected, so an unreadable number in one that has no
    // effect is not reported. The default x, for instance, counts only while no x column is
    // selected.
    KRSettingsInUse used;
    if (!x_->somethingSelected()) used.push_back({defaultX_.get(), "default x"});
    if (!y_->somethingSelected()) used.push_back({defaultY_.get(), "default y"});
    if (pointSizeColumn_->somethingSelected()) used.push_back({pointSizeScale_.get(), "scale of the point sizes"});
    if (pointStyle_->whichTagSelected() != 1) {
        used.push_back({pointSize_.get(), "point size"});
        used.push_back({pointLineWidth_.get(), "line width of the points"});
    }
    if (errorStyle_->whichTagSelected() != 1 && errorBarsRequested())
        used.push_back({errorBarSize_.get(), "size of the error bars"});
    if (labels_->somethingSelected() || !constantLabel_->stringValue().empty()) {
        used.push_back({labelsOffset_.get(), "offset of the labels"});
        if (labelBackgroundType_->whichTagSelected() == 2)
            used.push_back({labelBorderWidth_.get(), "border width of the labels"});
    }
    // An unreadable setting goes before the lack of points, as it may be the cause of it.
    if (std::optional<std::string> why = KRSettingProblem(used)) return why;
    return noPointsExplanation();
}

// Rows in a data column, yet not one point to draw.
std::optional<std::string> KRPointsCommand::noPointsExplanation() {
    // Without a cache nothing is known about the rows yet, and with one point or more there is
    // nothing to explain.
    if (!cachedPoints_ || cachedPoints_->numberOfPoints() > 0) return std::nullopt;
    KRColumnLink *xc = columnOf(*x_), *yc = columnOf(*y_);
    // Only row numbers or constants are in use, so there is no data column whose rows could be
    // blamed.
    if (!counts(xc) && !counts(yc)) return std::nullopt;
    int64_t n = pointCountForCache();
    // A column of rows beside one of none (a blank column of the data file)
    // draws nothing either: the rows are those of the longer one.
    if (n <= 0)
        for (const KRColumnLink* c : {xc, yc, columnOf(*pointSizeColumn_)})
            if (counts(c)) n = std::max(n, c->howManyEntries());
    if (n <= 0) return std::nullopt;
    // Collects the conditions a row had to meet besides being a number. A mask together with a
    // logarithmic axis gives "inside its mask above 0 on a logarithmic axis".
    std::string leftOutBy;
    if (cachedMask_) leftOutBy = "inside its mask";
    if (!xIsLinear_ || !yIsLinear_) leftOutBy += std::string(leftOutBy.empty() ? "" : " ") + "above 0 on a logarithmic axis";
    return KRNoNumbersExplanation(n, {xc, yc}, leftOutBy);
}

// Fills cachedPoints_, cachedRadius_ and cachedMask_ for the current columns. Columns that are
// drawn whole are used in place; otherwise the admitted rows are copied in parallel, their row
// numbers are noted if some were left out, and the gaps between the chunks are closed. Point i,
// size i and row number i must belong together throughout.
void KRPointsCommand::rebuildPoints() {
    const int64_t n = pointCountForCache();
    if (n <= 0) {
        // An empty collection instead of null marks the cache as built, so that the next request
        // does not start over.
        cachedPoints_ = VQContainerPointCollection2D::createEmpty();
        return;
    }
    const KRPointsAxisValues X = axisValues(*x_, defaultX_.get(), n), Y = axisValues(*y_, defaultY_.get(), n);
    const bool withSize = pointSizeColumn_->somethingSelected();
    const KRPointsAxisValues R = withSize ? axisValues(*pointSizeColumn_, nullptr, n) : KRPointsAxisValues{};
    Bytes mask;
    // The mask is a matter of rows: a single point made of two constants is drawn without asking
    // it.
    if (usesMask() && (x_->somethingSelected() || y_->somethingSelected())) {
        mask = mask_->computeMaskWithLength(n);
        if (!mask) return;  // no cache: the next request tries again
    }
    const char* maskBytes = mask ? mask->constCharPointer() : nullptr;
    const int64_t maskLength = mask ? mask->length() : 0;
    const bool xLinear = xIsLinear_, yLinear = yIsLinear_;
    // The full test for a row, for any mix of columns, constants, mask and sizes. Rows past the
    // end of the mask count as masked out. On a logarithmic axis 0 and negative values have no
    // place.
    auto admitted = [&](int64_t r) {
        if (maskBytes && (r >= maskLength || maskBytes[r] == 0)) return false;
        if (!X.valid(r) || !Y.valid(r)) return false;
        const double x = X.at(r), y = Y.at(r);
        if (!std::isfinite(x) || !std::isfinite(y)) return false;
        if (withSize && (!R.valid(r) || !std::isfinite(R.at(r)))) return false;
        return !((!xLinear && x <= 0) || (!yLinear && y <= 0));
    };
    // Two columns without a mask or sizes, the usual scatter: the same test
    // read straight from the columns' arrays, held in locals, as millions of
    // rows go by.
    const bool twoColumns = !X.constant && !Y.constant && !maskBytes && !withSize;
    const double *xs = X.numbers.data(), *ys = Y.numbers.data();
    const char *xIn = X.included.data(), *yIn = Y.included.data();
    // The shortest of the four arrays. Rows from here on are refused before a pointer is read, so
    // columns of unequal length do no harm.
    const int64_t rowsHeld = std::min({X.numbers.size(), X.included.size(), Y.numbers.size(), Y.included.size()});
    // Has to admit exactly the rows that admitted would for two plain columns; a change to one
    // test belongs in the other as well.
    auto admittedFromColumns = [=](int64_t r) {
        if (r >= rowsHeld || !xIn[r] || !yIn[r]) return false;
        const double x = xs[r], y = ys[r];
        if (!std::isfinite(x) || !std::isfinite(y)) return false;
        return !((!xLinear && x <= 0) || (!yLinear && y <= 0));
    };
    const int chunks = QXChunkCountFor(n, 1 << 18);
    // Two columns whose every row is drawn, the usual scatter of a table
    // read from a file: the points are read where the columns keep them,
    // with nothing copied. Every row is drawn when no cell is left out and
    // the pass for the points' box finds every point finite and, on a
    // logarithmic axis, above 0.
    if (twoColumns && rowsHeld >= n && !std::memchr(xIn, 0, size_t(n)) && !std::memchr(yIn, 0, size_t(n))) {
        // The condition above checked rowsHeld first, so neither the searches for a 0 byte nor
        // this collection of n points reads past the arrays.
        PointCollection2D inPlace(xs, ys, long(n), X.numbers.storage(), Y.numbers.storage());
        const Box2D& box = inPlace.BoundingBox();
        // The smallest value above 0 proves it for all. A single NaN, or a 0 on a logarithmic
        // axis, sends the columns on to the copying below, which leaves out just those rows.
        if (!inPlace.HasNonFinite() && (xLinear || box.xmin > 0) && (yLinear || box.ymin > 0)) {
            cachedPoints_ = VQContainerPointCollection2D::createWithObject(inPlace);
            cachedMask_ = mask;
            return;
        }
    }
    // Millions of rows are read on every processor; the row numbers are only
    // written when some row is left out (a second pass over the same rows).
    ArrayOf<_Point2D> points(n);
    // Room for all n rows, as the number admitted is known only after the pass. What is too much
    // is cut off by ShrinkTo.
    _Point2D* to = points.Pointer();
    // Filled at once on every processor: ordinary pages come from memory at
    // hand, where each fresh huge page of a cache of tens of megabytes may
    // first have to be compacted for (see VQAdviseOrdinaryPages).
    VQAdviseOrdinaryPages(to, static_cast<size_t>(n) * sizeof(_Point2D));
    Values radius = withSize ? VQDoubleArrayContainer::createArrayOfLength(n) : nullptr;
    double* sizes = radius ? radius->mutableDoublePointer() : nullptr;
    // Carrying on with a null array would lose the sizes without notice and let the copy at the
    // end read from null.
    if (withSize && !sizes) throw std::bad_alloc();
    // Each chunk packs its kept rows at the start of its own stretch, so the threads do not write
    // to the same slot. With 10 rows in two chunks of 5 that keep 3 and 4, slots 0 to 2 and 5 to 8
    // are filled, and total is 7.
    const QXKeptRuns runs =
        twoColumns ? QXKeepInChunks(n, chunks,
                                    [&](int64_t r, int64_t slot) {
                                        if (!admittedFromColumns(r)) return false;
                                        to[slot] = {xs[r], ys[r]};
                                        return true;
                                    })
                   : QXKeepInChunks(n, chunks, [&](int64_t r, int64_t slot) {
                         if (!admitted(r)) return false;
                         to[slot] = {X.at(r), Y.at(r)};
                         if (sizes) sizes[slot] = R.at(r);
                         return true;
                     });
    const int64_t k = runs.total;
    // Nothing was left out, so point i is row i and no row numbers are needed.
    if (k == n) {
        cachedPoints_ = VQContainerPointCollection2D::createWithObject(PointCollection2D(points));
    } else {
        MutableIntArray rows(k, 1, 1);
        int32_t* numbers = rows.Pointer();
        // An array the memory could not give is empty: never written through.
        if (k > 0 && !numbers) throw std::bad_alloc();
        QXRunChunks(n, runs.chunks(), [&](int64_t begin, int64_t end, int chunk) {
            // The first slot of this chunk in the final, gapless order: 0 and 3 in the example of
            // 3 and 4 kept rows. The pass must use the same test as the first one, or the row
            // numbers would fall out of step with the points.
            int64_t slot = runs.placed[static_cast<size_t>(chunk)];
            if (twoColumns) {
                for (int64_t r = begin; r < end; ++r)
                    if (admittedFromColumns(r)) numbers[slot++] = static_cast<int32_t>(r);
            } else {
                for (int64_t r = begin; r < end; ++r)
                    if (admitted(r)) numbers[slot++] = static_cast<int32_t>(r);
            }
        });
        // Moves each run down to its final place, in the example 4 points from slot 5 to slot 3.
        // Source and target overlap there, which is why it is memmove. The sizes move along with
        // their points.
        QXCloseGaps(runs, [&](int64_t from, int64_t at, int64_t count) {
            std::memmove(static_cast<void*>(to + at), to + from, static_cast<size_t>(count) * sizeof(_Point2D));
            if (sizes) std::memmove(sizes + at, sizes + from, static_cast<size_t>(count) * sizeof(double));
        });
        // Only now are the kept points the first k; shrinking earlier would cut off those of the
        // later chunks.
        points.ShrinkTo(k);
        cachedPoints_ = VQContainerPointCollection2D::createWithObject(PointCollection2D(points, rows));
    }
    if (withSize && k == n) {
        cachedRadius_ = radius;
    } else if (withSize) {
        // The array was made for n rows; the copy has exactly one size for each of the k points.
        Values kept = VQDoubleArrayContainer::createArrayOfLength(k);
        double* to = kept ? kept->mutableDoublePointer() : nullptr;
        if (k > 0 && !to) throw std::bad_alloc();
        std::copy(sizes, sizes + k, to);
        cachedRadius_ = kept;
    }
    // Kept so that the row queries test the same mask the points were admitted with.
    cachedMask_ = mask;
}

// ---- ranges ----

bool KRPointsCommand::errorBarsRequested() const {
    // A positive error column is enough by itself. A negative one counts only while the error type
    // of its axis has tag 2.
    return positiveYError_->somethingSelected() || positiveXError_->somethingSelected() ||
           (xErrorType_->whichTagSelected() == 2 && negativeXError_->somethingSelected()) ||
           (yErrorType_->whichTagSelected() == 2 && negativeYError_->somethingSelected());
}

void KRPointsCommand::updateDataXLinearYLinear(bool xLinear, bool yLinear) {
    // Comes first, since a change of columns, mask or axes throws away the old error bars and sets
    // the points' own explanation.
    updateCacheXLinearYLinear(xLinear, yLinear);
    // The previous reason, needed to tell whether the explanation now showing came from the error
    // bars. If it did and the reason has since changed or gone, it is cleared below; an
    // explanation of the points is left alone.
    const std::optional<std::string> before = errorBarProblem_;
    if (errorStyle_->whichTagSelected() != 1 && errorBarsRequested()) updateErrorBars();
    else errorBarProblem_.reset();
    // The error bars' reason is said where the points have none of their own.
    if (before && errorExplanation() == before && errorBarProblem_ != before) setErrorExplanation(std::nullopt);
    if (!hasErrorExplanation() && errorBarProblem_) setErrorExplanation(errorBarProblem_);
}

// Reads what the last update left behind and computes nothing, so updateDataXLinearYLinear has to
// run first. Points from 2 to 8 with bars from 1 to 9.5 give 1 to 9.5.
VQBoundingRange KRPointsCommand::valueRangeXLinearYLinear(bool, bool) const {
    VQBoundingRange bars = VQBoundingRangeCreateInvalid();
    // While no bars are drawn the range of earlier ones may still be stored; it must not widen the
    // axis.
    if (errorStyle_->whichTagSelected() != 1 && errorBarsRequested()) bars = yBarRange_;
    VQBoundingRange result = VQBoundingRangeCreateInvalid();
    if (cachedPoints_ && cachedPoints_->numberOfPoints() > 0) {
        const Box2D& box = cachedPoints_->pointCollectionPointer()->BoundingBox();
        if (box.ymin <= box.ymax) result = VQBoundingRangeCreate(box.ymin, box.ymax);
    }
    return bars.couldBeFound ? VQBoundingRangeUnion(result, bars) : result;
}

// The same for x: the box of the points, widened by the horizontal error bars where they are
// drawn.
VQBoundingRange KRPointsCommand::domainRangeXLinearYLinear(bool, bool) const {
    VQBoundingRange bars = VQBoundingRangeCreateInvalid();
    if (errorStyle_->whichTagSelected() != 1 && errorBarsRequested()) bars = xBarRange_;
    VQBoundingRange result = VQBoundingRangeCreateInvalid();
    if (cachedPoints_ && cachedPoints_->numberOfPoints() > 0) {
        const Box2D& box = cachedPoints_->pointCollectionPointer()->BoundingBox();
        if (box.xmin <= box.xmax) result = VQBoundingRangeCreate(box.xmin, box.xmax);
    }
    return bars.couldBeFound ? VQBoundingRangeUnion(result, bars) : result;
}

KRPointsCommand::Points KRPointsCommand::pointList() {
    // May still leave no cache when the mask could not be computed, so callers can get null.
    updateCache();
    return cachedPoints_;
}

// Finds the drawn point nearest to p on the screen. If none is near, or nothing has been drawn
// yet, it returns false and leaves snapTo untouched.
bool KRPointsCommand::snapToCachedPoint(_Point2D p, const VQ1DAdezDrawingInfo& info, _Point2D& snapTo) const {
    if (!lastDrawnInfo_ || !cachedPoints_ || cachedPoints_->numberOfPoints() == 0) return false;
    const double sx = info.transformX(p.x), sy = info.transformY(p.y);
    // A window of 6 screen units to each side, turned into data values once, so that most points
    // are dismissed by plain comparisons without a transform.
    const Box2D w = screenBox(*lastDrawnInfo_, {sx - 6, sy - 6}, {sx + 6, sy + 6});
    const PointCollection2D* pc = cachedPoints_->pointCollectionPointer();
    const _Point2D* pts = pc->Points().Pointer();
    double best = kInf;
    long found = -1;
    for (long i = 0; i < pc->Length(); ++i) {
        const _Point2D q = pts[i];
        if (!(q.x > w.xmin && q.x < w.xmax && q.y > w.ymin && q.y < w.ymax)) continue;
        // Measured on the screen, as the two axes may have quite different scales. A point 5 off
        // in both directions is about 7.1 away and still counts, because the window is a square.
        const double d = std::hypot(info.transformX(q.x) - sx, info.transformY(q.y) - sy);
        // With equal distances the earlier point wins.
        if (d < best) best = d, found = i;
    }
    if (found < 0) return false;
    snapTo = pts[found];
    return true;
}

void KRPointsCommand::pointCloseBy(_Point2D point, const VQ1DAdezDrawingInfo& info, _Point2D& snapTo,
                                   const platform::PropertyList&) const {
    // The answer is dropped on purpose: with no point close by, snapTo keeps the value the caller
    // gave it.
    snapToCachedPoint(point, info, snapTo);
}

// ---- row queries ----

int64_t KRPointsCommand::pairCount() const {
    KRColumnLink *xc = columnOf(*x_), *yc = columnOf(*y_);
    // A column that is not chosen has 0 rows here, which makes the whole count 0;
    // pointCountForCache treats a constant differently. A row-number column sets no limit: beside
    // a y column of 50 rows the result is 50.
    const int64_t nx = xc ? xc->howManyEntries() : 0, ny = yc ? yc->howManyEntries() : 0;
    const bool xr = xc && xc->isRowNumberColumn(), yr = yc && yc->isRowNumberColumn();
    if (xr && yr) return 0;
    if (xr) return ny;
    if (yr) return nx;
    return std::min(nx, ny);
}

// The rows with a finite x and y that pass the cached mask, in ascending order. It does not bring
// the cache up to date itself.
std::vector<int64_t> KRPointsCommand::rowsIncluded() {
    KRColumnLink *xc = columnOf(*x_), *yc = columnOf(*y_), *lc = columnOf(*labels_);
    if (!xc && !yc) return {};
    // A missing column counts as row numbers here, since neither gives a length. The labels then
    // decide how many rows there are.
    const bool xr = !xc || xc->isRowNumberColumn(), yr = !yc || yc->isRowNumberColumn();
    int64_t n;
    if (xr && yr && lc) {
        if (lc->isRowNumberColumn()) return {};
        n = lc->howManyEntries();
    } else if (xc && yc && xc->isRowNumberColumn() && yc->isRowNumberColumn()) {
        return {};
    } else {
        n = pairCount();
    }
    if (n <= 0) return {};
    const KRPointsAxisValues X = axisValues(*x_, defaultX_.get(), n), Y = axisValues(*y_, defaultY_.get(), n);
    const char* maskBytes = cachedMask_ ? cachedMask_->constCharPointer() : nullptr;
    // Rows past the end of the mask are left out, as in rebuildPoints.
    const int64_t limit = cachedMask_ ? std::min<int64_t>(n, cachedMask_->length()) : n;
    std::vector<int64_t> rows;
    for (int64_t i = 0; i < limit; ++i) {
        if (maskBytes && maskBytes[i] == 0) continue;
        if (X.valid(i) && Y.valid(i) && std::isfinite(X.at(i)) && std::isfinite(Y.at(i))) rows.push_back(i);
    }
    return rows;
}

// Returns the rows, in ascending order, whose x and y both lie in the box. With the bounds
// included a value of 10 belongs to the range 0 to 10, otherwise it does not.
std::vector<int64_t> KRPointsCommand::rowsWithin(const Box2D& box, bool boundsIncluded) const {
    // Needs two real columns, which is why axisValues can be called without constants below.
    if (!x_->somethingSelected() || !y_->somethingSelected()) return {};
    const int64_t n = pairCount();
    if (n <= 0) return {};
    const KRPointsAxisValues X = axisValues(*x_, nullptr, n), Y = axisValues(*y_, nullptr, n);
    const char* maskBytes = cachedMask_ ? cachedMask_->constCharPointer() : nullptr;
    const int64_t limit = cachedMask_ ? std::min<int64_t>(n, cachedMask_->length()) : n;
    auto inside = [boundsIncluded](double v, double lo, double hi) {
        return boundsIncluded ? v >= lo && v <= hi : v > lo && v < hi;
    };
    std::vector<int64_t> rows;
    for (int64_t i = 0; i < limit; ++i) {
        if (maskBytes && maskBytes[i] == 0) continue;
        const double x = X.at(i), y = Y.at(i);
        if (!X.valid(i) || !Y.valid(i) || !std::isfinite(x) || !std::isfinite(y)) continue;
        if (inside(x, box.xmin, box.xmax) && inside(y, box.ymin, box.ymax)) rows.push_back(i);
    }
    return rows;
}

std::vector<int64_t> KRPointsCommand::rowsInsideXRangeYRange(const VQBoundingRange& xr,
                                                              const VQBoundingRange& yr) const {
    // A row exactly on the edge of the ranges is part of the result.
    return rowsWithin(Box2D{xr.minR, xr.maxR, yr.minR, yr.maxR, 0}, true);
}

// The row queries read the caches without changing them.
std::vector<int64_t> KRPointsCommand::rowsDisplayedInRect(const VQRect& rect) const {
    // Before the first drawing there is no relation between the screen and the data values.
    if (!lastDrawnInfo_) return {};
    const VQRect region = lastDrawnInfo_->graphRegion();
    // Cuts the rectangle to the graph region, so that a selection reaching past the axes finds no
    // rows that lie outside the graph. A region from 50 to 250 and a rectangle from 30 to 90 leave
    // 50 to 90.
    const double x0 = std::max(rect.x, region.x);
    const double y0 = std::max(rect.y, region.y);
    const double x1 = std::min(rect.x + rect.width, region.x + region.width);
    const double y1 = std::min(rect.y + rect.height, region.y + region.height);
    // Written as a negation so that NaN ends here too, along with a rectangle that misses the
    // region or has no area.
    if (!(x1 - x0 > 0) || !(y1 - y0 > 0)) return {};
    const Box2D box = screenBox(*lastDrawnInfo_, {x0, y0}, {x1, y1});
    return rowsInsideXRangeYRange(VQBoundingRange{box.xmin, box.xmax, false, true},
                                  VQBoundingRange{box.ymin, box.ymax, false, true});
}
