// The interval lists of the range command: the column intervals (cached by
// the serial numbers of the columns and the mask) and the lists of one
// drawing over the visible box.
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/Graphs/Commands/Range/KRRangeCommand.h"
#include "app/Graphs/Commands/Shared/KRNoNumbersExplanation.h"
#include "app/Graphs/Commands/Shared/KRSettingProblem.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPoint2D.h"

namespace {

// As both ends of one interval this gives the band of a direction that has no limits, see the
// default case of listFor.
constexpr double kInf = std::numeric_limits<double>::infinity();

// The kept rows of up to two column pairs as (min, max, row) columns.
struct Gathered {
    // Flat triples: interval i takes the places 3i, 3i + 1 and 3i + 2, the order toList relies on.
    std::vector<double> x, y;  // 3 per interval
    // The hull of the finite ends. It stays invalid while no finite end has been met, even if
    // intervals were kept.
    VQBoundingRange xRange = VQBoundingRangeCreateInvalid(), yRange = VQBoundingRangeCreateInvalid();
    // Counts the rows looked at, not the rows kept, so that "rows but no intervals" can be told
    // from "no rows".
    int64_t rows = 0;
};

// Grows the range to take in both values, in either order. Infinite and NaN values are skipped:
// one infinite end would otherwise make the whole range infinite. For example (3, 7) and then (1,
// 4) give 1 to 7.
void widen(VQBoundingRange& range, double a, double b) {
    for (double v : {a, b}) {
        if (!std::isfinite(v)) continue;
        // A range that is invalid or empty has no usable ends, so the first finite value replaces
        // it instead of being merged with it.
        range = range.couldBeFound && !range.isEmpty ? VQBoundingRangeCreate(std::min(range.minR, v), std::max(range.maxR, v))
                                                     : VQBoundingRangeCreate(v, v);
    }
}

// Turns the triples into a list with one column per interval: row 0 the minimum, row 1 the
// maximum, row 2 the data row. Six values give two columns, the second read from flat[3] to
// flat[5].
DoubleArray toList(const std::vector<double>& flat) {
    const long n = static_cast<long>(flat.size() / 3);
    MutableDoubleArray list(3, n, 1);
    for (long i = 0; i < n; ++i)
        for (long r = 0; r < 3; ++r) list(r, i) = flat[static_cast<size_t>(3 * i + r)];
    return list;
}

// The lists that don't come from data columns have two rows only, since no data row belongs to
// their intervals. Code that reads row 2 must first know that the list came from toList.
DoubleArray pairs(const std::vector<std::pair<double, double>>& intervals) {
    MutableDoubleArray list(2, static_cast<long>(intervals.size()), 1);
    for (size_t i = 0; i < intervals.size(); ++i) {
        list(0, static_cast<long>(i)) = intervals[i].first;
        list(1, static_cast<long>(i)) = intervals[i].second;
    }
    return list;
}

// A null pointer (nothing selected) and the row number column are both turned down. The callers of
// gather test this first, because gather reads its columns in pairs.
bool usableColumn(KRColumnLink* c) { return c && !c->isRowNumberColumn(); }

}  // namespace

// Reads the kept rows of the selected column pairs (one pair, or both
// directions row by row) under the mask.
static Gathered gather(KRColumnLink* xa, KRColumnLink* xb, KRColumnLink* ya, KRColumnLink* yb,
                       KRMaskInputController& mask) {
    Gathered out;
    std::vector<KRColumnLink*> columns;
    for (KRColumnLink* c : {xa, xb, ya, yb})
        if (c) columns.push_back(c);
    // Starts at the largest value so that the shortest column decides. Without columns that value
    // would survive, hence the reset to 0 below.
    int64_t n = std::numeric_limits<int64_t>::max();
    for (KRColumnLink* c : columns) n = std::min(n, c->howManyEntries());
    if (columns.empty()) n = 0;
    std::vector<KRColumnNumbers> values;
    std::vector<KRColumnFlags> included;
    for (KRColumnLink* c : columns) {
        values.push_back(c->numbersView(n));
        included.push_back(c->includedView(n));
        // The views can be shorter than asked for. As n only shrinks in this loop, its final value
        // fits the views taken earlier too.
        n = std::min({n, values.back().size(), included.back().size()});
    }
    std::shared_ptr<VQCharacterArrayContainer> flags;
    if (mask.maskIsDefined()) {
        n = mask.modifyNumberOfRows(n);
        // Flags may be missing although a mask is defined; then m stays null below and the mask
        // drops no row.
        if ((flags = mask.computeMaskWithLength(n))) n = std::min(n, flags->length());
    }
    const char* m = flags ? flags->constCharPointer() : nullptr;
    out.rows = n;
    // With a single pair, values[0] and values[1] belong to whichever direction was passed. With
    // two pairs x always comes first, so y is found at 2 and 3.
    const bool inX = xa != nullptr;
    for (int64_t r = 0; r < n; ++r) {
        bool keep = !m || m[r];
        // One excluded or NaN value in any of the columns drops the row from both directions,
        // which keeps the x and y lists equally long. Infinite values pass.
        for (size_t c = 0; keep && c < columns.size(); ++c) keep = included[c][r] && !std::isnan(values[c][r]);
        if (!keep) continue;
        const double a = values[0][r], b = values[1][r];
        std::vector<double>& first = inX ? out.x : out.y;
        // The two columns may be in either order: row 4 with the values 7 and 3 is stored as 3, 7,
        // 4.
        first.insert(first.end(), {std::min(a, b), std::max(a, b), double(r)});
        widen(inX ? out.xRange : out.yRange, a, b);
        if (columns.size() == 4) {
            const double c = values[2][r], d = values[3][r];
            out.y.insert(out.y.end(), {std::min(c, d), std::max(c, d), double(r)});
            widen(out.yRange, c, d);
        }
    }
    return out;
}

// Refreshes the list of one direction while the other doesn't come from columns;
// bothColumnIntervals handles the case where both do.
void KRRangeCommand::columnIntervals(bool inX) {
    KRColumnSelectorController& startSel = inX ? *xStart_ : *yStart_;
    KRColumnSelectorController& endSel = inX ? *xEnd_ : *yEnd_;
    KRColumnLink* a = startSel.selectedColumn();
    KRColumnLink* b = endSel.selectedColumn();
    // A missing column counts as -1, so that selecting or clearing one is compared like any other
    // change.
    const int64_t sa = a ? a->serialNumber() : -1, sb = b ? b->serialNumber() : -1;
    const int64_t sm = maskController_->serialNumber();
    int64_t& rememberedA = inX ? serialXStart_ : serialYStart_;
    int64_t& rememberedB = inX ? serialXEnd_ : serialYEnd_;
    std::optional<DoubleArray>& list = inX ? xRanges_ : yRanges_;
    // A change of the axes' kinds drops the list (updateRangesXLinearYLinear).
    if (list && sa == rememberedA && sb == rememberedB && sm == serialM_) return;
    // The serial numbers are stored before the columns are tested, so an unusable selection is
    // remembered as well and its empty list isn't rebuilt on each call.
    rememberedA = sa, rememberedB = sb, serialM_ = sm;
    clearCachedDrawing();
    VQBoundingRange& range = inX ? xRange_ : yRange_;
    int64_t& maxRow = inX ? xRangesMaxRow_ : yRangesMaxRow_;
    if (!usableColumn(a) || !usableColumn(b)) {
        // The list is set but has no columns. noNumbersExplanation treats this differently from a
        // list that isn't set, for which it gives no reason.
        list = DoubleArray(2, 0, 1);
        range = VQBoundingRangeCreateInvalid();
        maxRow = 0;
        return;
    }
    const Gathered g = inX ? gather(a, b, nullptr, nullptr, *maskController_) : gather(nullptr, nullptr, a, b, *maskController_);
    list = toList(inX ? g.x : g.y);
    range = inX ? g.xRange : g.yRange;
    maxRow = g.rows;
}

// Gives the reason why the columns yield no band, or nothing if they do or if there is nothing to
// judge yet. It reads the cached lists, ranges and row counts, so these must be up to date before
// the call.
std::optional<std::string> KRRangeCommand::noNumbersExplanation(bool inX, bool xAndY) const {
    const std::optional<DoubleArray>& cached = inX ? xRanges_ : yRanges_;
    std::vector<const KRColumnLink*> columns;
    for (bool x : {true, false})
        if (xAndY || x == inX)
            for (KRColumnSelectorController* s : {x ? xStart_.get() : yStart_.get(), x ? xEnd_.get() : yEnd_.get()})
                columns.push_back(s->selectedColumn());
    // The rows read; a column of texts has no number to read, but its rows.
    int64_t rows = inX ? xRangesMaxRow_ : yRangesMaxRow_;
    // The fallback needs every column to be selected, because the loop below calls each of them.
    // The shortest column gives the count, as in gather.
    if (rows == 0 && std::all_of(columns.begin(), columns.end(), [](const KRColumnLink* c) { return c; })) {
        rows = std::numeric_limits<int64_t>::max();
        for (const KRColumnLink* c : columns) rows = std::min(rows, c->howManyEntries());
    }
    if (!cached || rows == 0) return std::nullopt;
    // Intervals of which no end is a finite number (all infinite) give no band either.
    const bool someFinite = xAndY ? xRange_.couldBeFound || yRange_.couldBeFound : (inX ? xRange_ : yRange_).couldBeFound;
    // With both directions from columns, one list is enough for the count because both hold the
    // same rows, and a finite end in either direction will do.
    if (cached->n() > 0 && someFinite) return std::nullopt;
    return KRNoNumbersExplanation(rows, columns, maskController_->maskIsDefined() ? "inside its mask" : "");
}

// Reads the four columns in one pass, so that interval i of x and interval i of y come from the
// same data row.
void KRRangeCommand::bothColumnIntervals() {
    KRColumnLink* xa = xStart_->selectedColumn();
    KRColumnLink* xb = xEnd_->selectedColumn();
    KRColumnLink* ya = yStart_->selectedColumn();
    KRColumnLink* yb = yEnd_->selectedColumn();
    auto serial = [](KRColumnLink* c) { return c ? c->serialNumber() : int64_t(-1); };
    const int64_t s[4] = {serial(xa), serial(xb), serial(ya), serial(yb)};
    const int64_t sm = maskController_->serialNumber();
    if (xRanges_ && yRanges_ && s[0] == serialXStart_ && s[1] == serialXEnd_ && s[2] == serialYStart_ &&
        s[3] == serialYEnd_ && sm == serialM_)
        return;
    serialXStart_ = s[0], serialXEnd_ = s[1], serialYStart_ = s[2], serialYEnd_ = s[3], serialM_ = sm;
    clearCachedDrawing();
    // One unusable column empties both directions, since an interval without its partner can't be
    // drawn as a pair.
    if (!usableColumn(xa) || !usableColumn(xb) || !usableColumn(ya) || !usableColumn(yb)) {
        xRanges_ = DoubleArray(2, 0, 1);
        yRanges_ = DoubleArray(2, 0, 1);
        xRange_ = yRange_ = VQBoundingRangeCreateInvalid();
        xRangesMaxRow_ = yRangesMaxRow_ = 0;
        return;
    }
    const Gathered g = gather(xa, xb, ya, yb, *maskController_);
    xRanges_ = toList(g.x);
    yRanges_ = toList(g.y);
    xRange_ = g.xRange;
    yRange_ = g.yRange;
    xRangesMaxRow_ = yRangesMaxRow_ = g.rows;
}

// Brings the column lists up to date and then sets the explanation that goes with the current
// settings.
void KRRangeCommand::updateRangesXLinearYLinear(bool xLinear, bool yLinear) {
    if (xLinear != xIsLinear_ || yLinear != yIsLinear_) {
        xIsLinear_ = xLinear, yIsLinear_ = yLinear;
        dropColumnIntervals(true);
        dropColumnIntervals(false);
    }
    // Two separate calls of columnIntervals wouldn't do for the first case: each would drop rows
    // by its own two columns, and the lists could differ in length.
    const bool x = xKind() == kColumns, y = yKind() == kColumns;
    if (x && y)
        bothColumnIntervals();
    else if (x)
        columnIntervals(true);
    else if (y)
        columnIntervals(false);
    // Has to come after the lists are refreshed, because dataProblem judges columns by the cached
    // results.
    setErrorExplanation(dataProblem());
}

// Looks for a problem in the settings alone, without the visible box. x is asked before y and the
// first reason found is returned.
std::optional<std::string> KRRangeCommand::dataProblem() const {
    if (xKind() == kColumns && yKind() == kColumns) return noNumbersExplanation(true, true);
    for (bool inX : {true, false}) {
        std::optional<std::string> why;
        switch (inX ? xKind() : yKind()) {
            case kColumns: why = noNumbersExplanation(inX, false); break;
            case kMinMax: why = KRSettingProblem(*(inX ? xminmax_ : yminmax_), inX ? "x range" : "y range"); break;
            case kStartStride:
                why = KRSettingProblem(*(inX ? xstartstride_ : ystartstride_),
                                       inX ? "x start and stride" : "y start and stride");
                break;
            default: break;
        }
        if (why) return why;
    }
    return std::nullopt;
}

// Makes the interval list of one direction for the visible stretch lo to hi. No value means that
// nothing is to be drawn; the reason, if there is one, has by then been set as the explanation.
std::optional<DoubleArray> KRRangeCommand::listFor(bool inX, double lo, double hi) {
    switch (inX ? xKind() : yKind()) {
    case kCalendar: {
        const bool odd = (inX ? xDateRangeEvenOdd_ : yDateRangeEvenOdd_)->whichTagSelected() == 1;
        const KRRangeIntervals bands =
            KRRangeCalendarIntervals((inX ? xDateRangeType_ : yDateRangeType_)->whichTagSelected(), odd, lo, hi);
        // Set in either case: without a message this clears an older explanation.
        setErrorExplanation(bands.message);
        if (bands.message) return std::nullopt;
        return pairs(bands.intervals);
    }
    case kColumns: {
        const std::optional<DoubleArray>& cached = inX ? xRanges_ : yRanges_;
        // Without a list noNumbersExplanation returns nothing, so the old explanation is cleared
        // here and the unset list is returned below, which stops the drawing.
        if (!cached) setErrorExplanation(std::nullopt);
        if (std::optional<std::string> none = noNumbersExplanation(inX, false)) {
            setErrorExplanation(none);
            return std::nullopt;
        }
        return cached;
    }
    case kStartStride: {
        const std::shared_ptr<VQContainerPoint2D> p = (inX ? xstartstride_ : ystartstride_)->point();
        if (!p || p->isEmpty()) {
            // Written but not to be read: no band is drawn, and the row says why.
            setErrorExplanation(KRSettingProblem(*(inX ? xstartstride_ : ystartstride_), inX ? "x start and stride" : "y start and stride"));
            return std::nullopt;
        }
        const KRRangeIntervals bands = KRRangeOnOffIntervals(p->x(), p->y(), lo, hi);
        // With keepExplanation the present explanation is left standing, but still no list is
        // returned.
        if (!bands.keepExplanation) setErrorExplanation(bands.message);
        if (bands.message || bands.keepExplanation) return std::nullopt;
        return pairs(bands.intervals);
    }
    case kMinMax: {
        const VQBoundingRange r = (inX ? xminmax_ : yminmax_)->range();
        return pairs({{r.minR, r.maxR}});
    }
    default: return pairs({{-kInf, kInf}});
    }
}

// Collects what one drawing needs, or returns nothing if no band is to be drawn. The column lists
// are only read here, so updateRangesXLinearYLinear must have filled them before.
std::optional<KRRangeCommand::Lists> KRRangeCommand::computeDrawingObjectInfo(const VQ1DAdezDrawingInfo& info) {
    Lists lists;
    lists.overlapX = overlapXNumbers_->selected();
    lists.overlapY = overlapYNumbers_->selected();
    if (xKind() == kColumns && yKind() == kColumns) {
        // The lists are paired by index, so they must both exist and have the same length.
        if (!xRanges_ || !yRanges_ || xRanges_->n() != yRanges_->n()) {
            setErrorExplanation(std::nullopt);
            return std::nullopt;
        }
        if (std::optional<std::string> none = noNumbersExplanation(true, true)) {
            setErrorExplanation(none);
            return std::nullopt;
        }
        lists.x = *xRanges_;
        lists.y = *yRanges_;
        lists.bothColumns = true;
        return lists;
    }
    const Box2D& box = info.boundingBox();
    // Both directions are tested before any list is made, so an unreadable or invisible y range
    // also stops a drawing whose x setting is fine.
    for (bool inX : {true, false}) {
        if ((inX ? xKind() : yKind()) != kMinMax) continue;
        KRRangeInputController& setting = *(inX ? xminmax_ : yminmax_);
        // A range that cannot be read stands for everything: no band over the whole graph, but its reason.
        if (std::optional<std::string> why = KRSettingProblem(setting, inX ? "x range" : "y range")) {
            setErrorExplanation(why);
            return std::nullopt;
        }
        const VQBoundingRange r = setting.range();
        const double lo = inX ? box.xmin : box.ymin, hi = inX ? box.xmax : box.ymax;
        // An interval outside the box is no error, so the explanation is cleared. Touching the
        // border counts as visible: 2 to 5 in a box from 5 to 9 goes on, as 5 > 5 is false.
        if (!r.couldBeFound || r.isEmpty || lo > r.maxR || r.minR > hi) {
            setErrorExplanation(std::nullopt);
            return std::nullopt;
        }
    }
    std::optional<DoubleArray> x = listFor(true, box.xmin, box.xmax);
    if (!x) return std::nullopt;
    std::optional<DoubleArray> y = listFor(false, box.ymin, box.ymax);
    if (!y) return std::nullopt;
    // Reached only when both directions gave a list, so no reason from an earlier drawing is left
    // behind.
    setErrorExplanation(std::nullopt);
    lists.x = *x;
    lists.y = *y;
    lists.acrossAllRows = xKind() == kEverything;
    lists.acrossAllColumns = yKind() == kEverything;
    return lists;
}
