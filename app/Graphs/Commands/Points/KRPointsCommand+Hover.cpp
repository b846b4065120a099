// Hover information of the nearest point under the pointer and hit testing
// of a click: which row it names, in graph coordinates.
#include <charconv>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "app/Graphs/Commands/Points/KRPointsCommand.h"
#include "core/Support/QXParallelChunks.h"
#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Model/Variables/KRVariable.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"

namespace {

// The graph reads the text back, so its digits must not follow the locale.
std::string pointText(double x, double y) { return KRSingleAxisCommand::pointText({x, y}); }

// Six significant digits, a point as the decimal mark whatever the locale.
std::string numberText(double v) {
    // std::to_chars never consults the locale, so the decimal mark is a point everywhere. With
    // general format and precision 6, 1234567 becomes "1.23457e+06" and 0.1 stays "0.1". The
    // longest result is far below 64 characters, so the error code needs no test.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 6);
    // to_chars writes no terminating zero; written.ptr, one past the last character, is what
    // bounds the string.
    return std::string(buffer, written.ptr);
}

}  // namespace

// The rows one hover question has to look at, gathered by hoverRows before the search so that the
// loops only read from it. maskBytes points into mask, so both must stay together for as long as
// shown is called.
struct KRPointsCommand::HoverRows {
    int64_t n = 0;
    Bytes mask;
    // Null means that no mask is defined, and then a row is judged by its values alone.
    const char* maskBytes = nullptr;
    int64_t maskLength = 0;
    KRPointsAxisValues X, Y;

    // Row i is left in by the mask and has both values.
    bool shown(int64_t i) const {
        // A row past the end of the mask counts as masked out: with a mask of 3 bytes, row 3 is
        // hidden even if both of its values are valid.
        if (maskBytes && (i >= maskLength || maskBytes[i] == 0)) return false;
        return X.valid(i) && Y.valid(i);
    }
};

// Takes the row count the caller derived from the position columns and trims it before reading
// anything. With constants set, an axis without a column gets its default number input; without
// it, axisValues receives null in that place. hoverInfoInside can pass false because it has
// already insisted on both columns.
KRPointsCommand::HoverRows KRPointsCommand::hoverRows(int64_t n, bool constants) {
    HoverRows rows;
    KRColumnLink* size = columnOf(*pointSizeColumn_);
    // A size column shorter than the positions cuts the rows off: 100 positions with 80 sizes
    // leave 80.
    if (counts(size)) n = std::min(n, size->howManyEntries());
    // The mask has the last word on the count, so this must come before the mask bytes and the
    // axis values, which are both requested for exactly rows.n rows.
    rows.n = mask_->modifyNumberOfRows(n);
    rows.mask = mask_->definedMaskWithLength(rows.n);
    if (rows.mask) {
        rows.maskBytes = rows.mask->constCharPointer();
        rows.maskLength = rows.mask->length();
    }
    rows.X = axisValues(*x_, constants ? defaultX_.get() : nullptr, rows.n);
    rows.Y = axisValues(*y_, constants ? defaultY_.get() : nullptr, rows.n);
    return rows;
}

// Builds the text for one row, counted from 0. A chosen hover column replaces the whole text with
// its own cell, even where that gives an empty string. Otherwise the lines are row, x, y and then
// those of the size, color and marker columns in use. window and pixels only steer how many digits
// x and y get.
std::string KRPointsCommand::hoverText(int64_t row, double x, double y, double pixels, const VQ1DAdezDrawingInfo& info,
                                       const VQRect& window) {
    if (KRColumnLink* hover = columnOf(*hover_)) return hover->stringVersionForRow(row).value_or(std::string());
    // Rows are counted from 0 in the code and from 1 in the text, so row 41 reads "row = 42".
    std::string text = "row = " + std::to_string(row + 1);
    const KRStyleSettings* style = insideDrawing() ? insideDrawing()->styleSettingsCommand() : nullptr;
    // The order of the tests matters: a date column is written as a date if a drawing supplies the
    // style, a pure text column shows its cell instead of the number used as position, and an axis
    // without a column shows its constant. What remains is formatted as a number. Dates get the
    // range of the whole drawing, numbers the small window.
    auto describe = [&](KRColumnLink* column, double value, double low, double high, double boxLow, double boxHigh) {
        if (column && column->isDateColumn() && style) return style->formatDate(value, boxLow, boxHigh);
        if (column && !column->isNumberColumn() && column->isStringColumn())
            return column->stringVersionForRow(row).value_or(std::string());
        if (!column) return numberText(value);
        // The digits follow from how much of the axis one pixel covers, so a closer zoom shows
        // more of them. If no formatter comes back, six significant digits are used.
        auto formatter = VQNumberFormatter::createBasedOnMinValueMaxValueDistanceInPixels(low, high, pixels);
        return formatter ? formatter->convertNumber(value) : numberText(value);
    };
    const Box2D& box = info.boundingBox();
    text += "\nx = " + describe(columnOf(*x_), x, window.x, window.x + window.width, box.xmin, box.xmax);
    text += "\ny = " + describe(columnOf(*y_), y, window.y, window.y + window.height, box.ymin, box.ymax);
    // Adds a line only if the selector has a column and, for numbers, the row has a value; a
    // missing number leaves its line out instead of showing a blank.
    auto extra = [&](KRColumnSelectorController& selector, const char* title) {
        KRColumnLink* c = columnOf(selector);
        if (!c) return;
        if (!c->isNumberColumn() && c->isStringColumn()) {
            text += std::string("\n") + title + " = " + c->stringVersionForRow(row).value_or(std::string());
            return;
        }
        const std::optional<double> v = c->valueAtRow(row);
        if (v) text += std::string("\n") + title + " = " + numberText(*v);
    };
    extra(*pointSizeColumn_, "size");
    extra(*pointColorVariable_, "Line col.");
    extra(*fillColorVariable_, "Fill col.");
    extra(*pointStyleVariable_, "Marker col.");
    return text;
}

// Finds the shown row nearest to p, with p and dmax in drawing coordinates, and describes it in a
// dictionary. The steps are: settle the row count, gather the rows, search them in chunks, merge
// the chunk results. An empty property list means that no row lies strictly closer than dmax.
platform::PropertyList KRPointsCommand::hoverInfoForPoint(_Point2D p, double dmax, const VQ1DAdezDrawingInfo& info) {
    KRColumnLink *xc = columnOf(*x_), *yc = columnOf(*y_), *lc = columnOf(*labels_);
    const auto constant = [](KRNumberInputController& input) { return input.number(); };
    std::optional<double> cx, cy;
    // An axis without a column places every point at its default number. If that is missing or not
    // finite there are no points to find. cx and cy serve only this check; the search reads the
    // constant through axisValues.
    if (!xc) {
        cx = constant(*defaultX_);
        if (!cx || !std::isfinite(*cx)) return platform::PropertyList();
    }
    if (!yc) {
        cy = constant(*defaultY_);
        if (!cy || !std::isfinite(*cy)) return platform::PropertyList();
    }
    const bool xr = xc && xc->isRowNumberColumn(), yr = yc && yc->isRowNumberColumn();
    const bool lData = lc && !lc->isRowNumberColumn();
    // Row number columns and constants bring no length of their own, so the count comes from
    // whatever does. Columns of 100 and 80 entries give 80; row numbers against 200 entries give
    // 200; row numbers on both axes give the length of a label data column, or 0 without one. The
    // label test must stay ahead of the cases that yield 0 or 1, or labels would no longer extend
    // them.
    int64_t n;
    if (!xc && !yc) n = 1;
    else if ((!xc || xr) && (!yc || yr) && lc) n = lData ? lc->howManyEntries() : 0;
    else if (xr && yr) n = 0;
    else if ((xr && !yc) || (!xc && yr)) n = 1;
    else if (xr || !xc) n = yc->howManyEntries();
    else if (yr || !yc) n = xc->howManyEntries();
    else n = std::min(xc->howManyEntries(), yc->howManyEntries());
    const HoverRows rows = hoverRows(n, true);
    const KRPointsAxisValues &X = rows.X, &Y = rows.Y;
    // Turns a square of half side d around the pointer into graph coordinates. The corners are
    // sorted because an axis may run backwards, in which case the inverse transform swaps low and
    // high.
    auto windowAround = [&](double d) {
        const double a = info.inverseTransformX(p.x - d), b = info.inverseTransformX(p.x + d);
        const double c = info.inverseTransformY(p.y - d), e = info.inverseTransformY(p.y + d);
        return Box2D{std::min(a, b), std::max(a, b), std::min(c, e), std::max(c, e), 0};
    };
    const Box2D first = windowAround(dmax);
    // The nearest row of each chunk, searched at once (the pointer asks on
    // every move, the rows may be millions), each in a window that narrows
    // to its best so far; the nearest of them, the first row on a tie.
    struct Nearest {
        int64_t row = -1;
        double distance;
    };
    const int chunks = QXChunkCountFor(rows.n, int64_t(1) << 16);
    // Each entry starts at dmax, so a row at exactly that distance is not accepted, and row -1
    // marks a chunk that found nothing.
    std::vector<Nearest> nearest(static_cast<size_t>(chunks), Nearest{-1, dmax});
    QXRunChunks(rows.n, chunks, [&](int64_t begin, int64_t end, int chunk) {
        // A chunk writes only to its own entry and its own window w, while everything shared is
        // just read, so no lock is needed.
        Nearest& found = nearest[static_cast<size_t>(chunk)];
        Box2D w = first;
        for (int64_t i = begin; i < end; ++i) {
            if (!rows.shown(i)) continue;
            const double x = X.at(i), y = Y.at(i);
            // A cheap test in graph coordinates that spares most far rows the two transforms and
            // the hypot. Written as a negation so that a NaN, which fails every comparison, is
            // skipped as well.
            if (!(x > w.xmin && x < w.xmax && y > w.ymin && y < w.ymax)) continue;
            // Distance is measured after the transform, since the two axes can have different
            // scales and graph units would not be comparable.
            const double d = std::hypot(info.transformX(x) - p.x, info.transformY(y) - p.y);
            if (!(d < found.distance)) continue;
            found = {i, d};
            // After a hit at distance 5 with dmax 20, later rows must fall within 5 of the pointer
            // on each axis. The square encloses the circle of that radius, so no nearer row is
            // lost.
            w = windowAround(d);
        }
    });
    int64_t best = -1;
    double bestDistance = dmax;
    for (const Nearest& found : nearest)
        if (found.row >= 0 && found.distance < bestDistance) {
            best = found.row;
            bestDistance = found.distance;
        }
    if (best < 0) return platform::PropertyList();
    const double x = X.at(best), y = Y.at(best);
    platform::PropertyList answer = platform::PropertyList::dictionary();
    const VQRect window{first.xmin, first.ymin, first.xmax - first.xmin, first.ymax - first.ymin};
    answer.set("Info", platform::PropertyList::string(hoverText(best, x, y, 2 * bestDistance, info, window)));
    answer.set("Distance", platform::PropertyList::real(bestDistance));
    // Joins the command, its change count and the row, such as "12 - 3 - 41", so the text differs
    // as soon as one of the three does. The row is the one counted from 0 here, unlike in Info.
    answer.set("Serial", platform::PropertyList::string(std::to_string(serialNumber()) + " - " + std::to_string(changeCount()) +
                                              " - " + std::to_string(best)));
    // The place of the data point itself in drawing coordinates, not that of the pointer.
    answer.set("Point", platform::PropertyList::string(pointText(info.transformX(x), info.transformY(y))));
    return answer;
}

// Describes every shown row strictly inside the rectangle r, in row order, as an array of Point
// and Info pairs. Both position columns are required; constants do not stand in here. No row
// inside gives an empty array.
platform::PropertyList KRPointsCommand::hoverInfoInside(const VQRect& r, double, const VQ1DAdezDrawingInfo& info) {
    KRColumnLink *xc = columnOf(*x_), *yc = columnOf(*y_), *lc = columnOf(*labels_);
    if (!xc || !yc) return platform::PropertyList();
    const bool xr = xc->isRowNumberColumn(), yr = yc->isRowNumberColumn();
    int64_t n;
    if (xr && yr) n = lc && !lc->isRowNumberColumn() ? lc->howManyEntries() : 0;
    else if (xr) n = yc->howManyEntries();
    else if (yr) n = xc->howManyEntries();
    else n = std::min(xc->howManyEntries(), yc->howManyEntries());
    const HoverRows rows = hoverRows(n, false);
    const KRPointsAxisValues &X = rows.X, &Y = rows.Y;
    // The rectangle is converted once and its corners sorted, so the loop compares plain graph
    // coordinates and transforms only the rows it reports.
    const double a = info.inverseTransformX(r.x), b = info.inverseTransformX(r.x + r.width);
    const double c = info.inverseTransformY(r.y), d = info.inverseTransformY(r.y + r.height);
    const Box2D w{std::min(a, b), std::max(a, b), std::min(c, d), std::max(c, d), 0};
    const VQRect window{w.xmin, w.ymin, w.xmax - w.xmin, w.ymax - w.ymin};
    platform::PropertyList answers = platform::PropertyList::array();
    for (int64_t i = 0; i < rows.n; ++i) {
        if (!rows.shown(i)) continue;
        const double x = X.at(i), y = Y.at(i);
        if (!(x > w.xmin && x < w.xmax && y > w.ymin && y < w.ymax)) continue;
        platform::PropertyList one = platform::PropertyList::dictionary();
        one.set("Point", platform::PropertyList::string(pointText(info.transformX(x), info.transformY(y))));
        one.set("Info", platform::PropertyList::string(hoverText(i, x, y, r.width, info, window)));
        answers.push(std::move(one));
    }
    return answers;
}

// Decides whether a click at p meets this command. With a null hit it is a plain yes or no that
// also accepts error bars and labels; with a dictionary only a data point counts, since a row has
// to be reported. The drawn points are tested first, and only after a match are the columns
// searched for the row.
bool KRPointsCommand::hitTestEventExtraDataHitInfo(_Point2D p, const platform::PropertyList& extraData, platform::PropertyList* hit) {
    if (!lastDrawnInfo_) return false;
    // A missing, non-numeric or zero scale falls back to 1, which also keeps the division below
    // defined.
    double s = 1;
    if (const platform::PropertyList* scale = extraData.get("Scale"); scale && scale->isNumber() && scale->asReal() != 0)
        s = scale->asReal();
    // The tolerance shrinks as the scale grows, 4 at scale 1 and 2 at scale 2, so it looks the
    // same size to the user at any zoom.
    const double t = 4 / s;
    const _Point2D a = lastDrawnInfo_->fromScreenToCoordinates({p.x - t, p.y - t});
    const _Point2D b = lastDrawnInfo_->fromScreenToCoordinates({p.x + t, p.y + t});
    const Box2D box{std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y), 0};
    KRColumnLink *xc = columnOf(*x_), *yc = columnOf(*y_);
    if (!xc && !yc) return DataDrawingCommand::hitTest(p);
    auto inside = [&](double x, double y) { return x > box.xmin && x < box.xmax && y > box.ymin && y < box.ymax; };
    // The first drawn point inside the box ends the loop. It answers whether something was hit and
    // serves as the reference for the row search below.
    std::optional<_Point2D> hitPoint;
    if (cachedPoints_)
        if (const PointCollection2D* pc = cachedPoints_->pointCollectionPointer())
            for (long i = 0; i < pc->Length() && !hitPoint; ++i)
                if (inside(pc->Points().Pointer()[i].x, pc->Points().Pointer()[i].y)) hitPoint = pc->Points().Pointer()[i];
    if (!hitPoint) {
        if (hit) return false;
        return (lastErrorBars_ && lastErrorBars_->hitTestForPointScale(p, s)) ||
               (lastLabels_ && lastLabels_->hitTestForPointScale(p, s));
    }
    const bool xr = xc && xc->isRowNumberColumn(), yr = yc && yc->isRowNumberColumn();
    // If the only columns are row numbers there is no length to go by: n is 0, the loop does not
    // run and the result is false.
    int64_t n;
    if (!xc) n = yr ? 0 : yc->howManyEntries();
    else if (!yc) n = xr ? 0 : xc->howManyEntries();
    else n = xr && yr ? 0 : xr ? yc->howManyEntries() : yr ? xc->howManyEntries()
                                                          : std::min(xc->howManyEntries(), yc->howManyEntries());
    const KRPointsAxisValues X = axisValues(*x_, nullptr, n), Y = axisValues(*y_, nullptr, n);
    int64_t best = -1;
    double bestDistance = std::numeric_limits<double>::infinity(), bx = 0, by = 0;
    for (int64_t j = 0; j < n; ++j) {
        if ((xc && !X.valid(j)) || (yc && !Y.valid(j))) continue;
        // An axis without a column borrows the coordinate of the hit point, so it adds nothing to
        // the distance and the other axis decides alone.
        const double x = xc ? X.at(j) : hitPoint->x, y = yc ? Y.at(j) : hitPoint->y;
        if (xc && !(x > box.xmin && x < box.xmax)) continue;
        if (yc && !(y > box.ymin && y < box.ymax)) continue;
        // The squared distance is enough for comparing. The strict test below keeps the first of
        // several equally near rows.
        const double d = (x - hitPoint->x) * (x - hitPoint->x) + (y - hitPoint->y) * (y - hitPoint->y);
        if (d < bestDistance) best = j, bestDistance = d, bx = x, by = y;
    }
    if (best < 0) return false;
    if (hit && includeClickAction() && clickOption_->selected()) {
        hit->set("Handled click action", platform::PropertyList::string("YES"));
        // The row number counted from 1 goes into the chosen number variable, as one undoable step.
        if (auto* variable = dynamic_cast<KRParameterController*>(overwriteVariable_->variable())) {
            KRDocumentLink* doc = document();
            if (doc) doc->startingAnUndoStream();
            variable->setDoubleValue(double(best + 1));
            if (doc) doc->endingAnUndoStream();
            hit->set("Handled click", platform::PropertyList::string("YES"));
        } else if (overwriteVariable_->variable()) {
            VQMessageCenter::addMessage("");
        }
    }
    if (hit) {
        // Closest X and Closest Y are the values of the found row, X and Y those of the click
        // itself, all in graph coordinates. Point is the click before conversion, and Row Index
        // counts from 0, while the variable above receives the number counted from 1.
        hit->set("Closest X", platform::PropertyList::real(bx));
        hit->set("Closest Y", platform::PropertyList::real(by));
        hit->set("Row Index", platform::PropertyList::integer(best));
        hit->set("X", platform::PropertyList::real(lastDrawnInfo_->fromScreenToCoordinates(p).x));
        hit->set("Y", platform::PropertyList::real(lastDrawnInfo_->fromScreenToCoordinates(p).y));
        hit->set("Point", platform::PropertyList::string(pointText(p.x, p.y)));
    }
    return true;
}
