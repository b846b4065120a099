// The value cache of the bars command: the columns and settings read into
// rows, the test that lets it keep what it built, the geometry stored as
// plots, the ranges the axes need and the path that crops other commands.
#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Bars/KRBarsCommand.h"
#include "app/Graphs/Commands/KRCommandInputNeeds.h"
#include "app/Graphs/Commands/Shared/KRNoNumbersExplanation.h"
#include "app/Graphs/Commands/Shared/KRSettingProblem.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Model/Schemes/KRColorRampVariable.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"

namespace {

// No column counts as serial -1, so a setting without a column can be stored and compared like one
// that has one.
int64_t serialOf(KRColumnLink* c) { return c ? c->serialNumber() : -1; }

// An empty array is turned into a default Plot1D, so the plot constructor that takes an array is
// used only when there are numbers in it.
KRBarsCommand::PlotPtr plotOf(const DoubleArray& a) {
    return VQContainerPlot1D::createFromObject(a.IsEmpty() ? Plot1D() : Plot1D(a));
}

}  // namespace

// Column 0 of the table holds the row numbers. Without a document or a table the result is null,
// which readRows has to test before it uses it as the position.
KRColumnLink* KRBarsCommand::rowNumberColumn() const {
    KRDocumentLink* doc = document();
    KRDataTableLink* table = doc ? doc->table() : nullptr;
    return table ? table->columnNumber(0) : nullptr;
}

// The column's numbers and flags for n rows (the row-number column hands out n).
KRBarsArray KRBarsCommand::arrayOf(KRColumnLink* column, int64_t rows) const {
    // Only pointers and lengths are taken from the views; no numbers are copied into the array. A
    // null column gives the default array.
    KRBarsArray a;
    if (!column) return a;
    const KRColumnNumbers numbers = column->numbersView(rows);
    const KRColumnFlags flags = column->includedView(rows);
    a.numbers = numbers.data();
    a.length = numbers.size();
    a.included = flags.data();
    a.flagsLength = flags.size();
    return a;
}

KRVariable* KRBarsCommand::colorVariable() const { return KRVariable::from(colorScheme_->variable()); }

// Settles which of the geometry's fills is used. A ramp needs a number column to look its colours
// up by value, while a scheme takes other columns too. Everything incomplete ends as Plain: a ramp
// based on a text column, or a variable that is neither scheme nor ramp, since both casts then
// give null.
KRBarsFill KRBarsCommand::fillKind() const {
    const int32_t tag = fillTag();
    if (tag == kFillNegPos) return KRBarsFill::NegPos;
    if (tag != kFillColorScheme || !colorBasedOn_->somethingSelected()) return KRBarsFill::Plain;
    KRVariable* v = colorVariable();
    if (dynamic_cast<KRColorScheme*>(v)) return KRBarsFill::Scheme;
    KRColumnLink* from = colorBasedOn_->selectedColumn();
    if (dynamic_cast<KRColorRampVariable*>(v) && from->isNumberColumn()) return KRBarsFill::Ramp;
    return KRBarsFill::Plain;
}

void KRBarsCommand::updateCache() { updateCacheXLinearYLinear(axisIsLinear(true), axisIsLinear(false)); }

// Compares the settings with what the last rebuild stored and changes nothing itself. The fill
// comes first because switching the kind of fill alters no column serial: the sign of it is that
// the container this fill needs is still empty.
bool KRBarsCommand::rebuildNeeded(bool xLinear, bool yLinear) {
    const bool schemeUse = fillTag() == kFillColorScheme && colorScheme_->somethingSelected() &&
                           colorBasedOn_->somethingSelected();
    KRColumnLink* from = colorBasedOn_->selectedColumn();
    if (schemeUse) {
        KRVariable* v = colorVariable();
        if (dynamic_cast<KRColorScheme*>(v)) {
            if (closedPlotByColorNumber_.empty()) return true;
        } else if (dynamic_cast<KRColorRampVariable*>(v)) {
            // A ramp's groups carry values of this column, so another serial makes them out of
            // date.
            if (serialOf(from) != serialColorBasedOn_) return true;
            if (from->isNumberColumn() && closedPlotsForEachLocation_.empty()) return true;
        } else {
            return true;
        }
    } else if (fillTag() == kFillNegPos && closedPlotByColorNumber_.empty()) {
        return true;
    }
    // Only the last digit of the bar type matters: 1 and 11 both use the width column. For other
    // types -1 is compared, and the update stores -1 by the same expression. The two must stay
    // alike, or the serials would differ at each call and force a rebuild every time.
    const bool widthUsed = widthColumn_->somethingSelected() && barType() % 10 == 1;
    // With error type 1 the positive column serves both ends of the error bar, so it is also the
    // one watched for the low end.
    KRColumnLink* low = errorType_->whichTagSelected() == 1 ? errorPos_->selectedColumn() : errorNeg_->selectedColumn();
    return (widthUsed ? serialOf(widthColumn_->selectedColumn()) : -1) != serialWidthValue_ ||
           serialOf(value_->selectedColumn()) != serialValue_ ||
           serialOf(valueFrom_->selectedColumn()) != serialFromValue_ ||
           serialOf(location_->selectedColumn()) != serialLocation_ || serialOf(low) != serialBarMin_ ||
           serialOf(errorPos_->selectedColumn()) != serialBarMax_ || mask_->serialNumber() != serialMask_ ||
           xLinear != xIsLinear_ || yLinear != yIsLinear_;
}

// Acts only when no value column is chosen. Otherwise an explanation that is already set stays,
// which matters because this also runs on updates that rebuild nothing.
void KRBarsCommand::explainMissingValues() {
    if (!value_->selectedColumn()) setErrorExplanation(KRMissingInputOf(*this));
}

void KRBarsCommand::updateCacheXLinearYLinear(bool xLinear, bool yLinear) {
    // Nothing is drawn before the values are chosen: the row says what is missing.
    explainMissingValues();
    // A Width choice that names no column (yet): keep what there is.
    if (barType() % 10 == 1 && !widthColumn_->nothingSelected() && !widthColumn_->selectedColumn()) return;
    // When the bars still hold, the only thing left to look at is the label column, which has no
    // part in rebuildNeeded.
    if (!rebuildNeeded(xLinear, yLinear)) {
        const int64_t label = serialOf(labels_->selectedColumn());
        if (label == serialLabel_) return;
        // Labels are read while drawing: only the drawing is out of date.
        clearCachedDrawing();
        serialLabel_ = label;
        return;
    }
    const bool widthUsed = widthColumn_->somethingSelected() && barType() % 10 == 1;
    KRColumnLink* low = errorType_->whichTagSelected() == 1 ? errorPos_->selectedColumn() : errorNeg_->selectedColumn();
    // The serials are stored before the rows are read, so a read that gives up early still counts
    // as done for these inputs.
    serialWidthValue_ = widthUsed ? serialOf(widthColumn_->selectedColumn()) : -1;
    serialValue_ = serialOf(value_->selectedColumn());
    serialFromValue_ = serialOf(valueFrom_->selectedColumn());
    serialLocation_ = serialOf(location_->selectedColumn());
    serialBarMin_ = serialOf(low);
    serialBarMax_ = serialOf(errorPos_->selectedColumn());
    serialMask_ = mask_->serialNumber();
    serialColorBasedOn_ = serialOf(colorBasedOn_->selectedColumn());
    serialLabel_ = serialOf(labels_->selectedColumn());
    xIsLinear_ = xLinear;
    yIsLinear_ = yLinear;
    ++rebuilds_;
    // The old geometry and fills go before readRows, which can return early at several points.
    // Without this, a failed read would leave the previous bars to be drawn. The outline needs its
    // own reset, because storeGeometry leaves it alone when nothing was built.
    storeGeometry(KRBarsGeometry(), false);
    cachedPlot_.reset();
    clearCachedDrawing();
    readRows();
}

// Collects the settings into one KRBarsRows, builds the geometry from it and then decides on the
// explanation. The row count shrinks on the way, to the shortest column that takes part.
void KRBarsCommand::readRows() {
    setErrorExplanation(std::nullopt);
    KRColumnLink* values = value_->selectedColumn();
    if (!values) return explainMissingValues();
    // Without a position the bars stand at the row numbers.
    KRColumnLink* location = location_->selectedColumn();
    if (!location) location = rowNumberColumn();
    if (!location) return;
    KRBarsRows rows;
    rows.alongX = barsAlongX();
    rows.stairs = barType() % 10 == 2;
    rows.locationLinear = rows.alongX ? xIsLinear_ : yIsLinear_;
    // Locations and values lie on opposite axes: with bars along x the locations follow the x axis
    // and the values the y axis, otherwise the reverse.
    rows.valueLinear = rows.alongX ? yIsLinear_ : xIsLinear_;
    rows.includeBottom = includeBottom_->selected();

    // A row-number column has no length of its own. Used as the values it counts as 0 rows, and
    // the minima below cannot raise that.
    int64_t n = values->isRowNumberColumn() ? 0 : values->howManyEntries();
    rows.value = arrayOf(values, n);
    if (location->isStringColumn() && !location->isNumberColumn()) {
        // Text cannot give a position, so these bars stand at their row numbers, and the length of
        // the text column does not limit n.
        rows.location = arrayOf(rowNumberColumn(), n);
    } else {
        rows.location = arrayOf(location, n);
        // With 10 values and 8 positions n becomes 8. The value array was taken at the longer
        // length, so rows.count is what tells how many rows take part.
        if (!location->isRowNumberColumn()) n = std::min(n, location->howManyEntries());
    }
    if (widthColumn_->somethingSelected() && !rows.stairs) {
        KRColumnLink* width = widthColumn_->selectedColumn();
        rows.width = arrayOf(width, n);
        if (!width->isRowNumberColumn()) n = std::min(n, width->howManyEntries());
    }
    // The mask can change the number of rows, so it is asked before the start column is measured
    // and before the mask itself is computed for m rows.
    int64_t m = mask_->modifyNumberOfRows(n);
    if (KRColumnLink* from = valueFrom_->selectedColumn()) {
        rows.start = arrayOf(from, m);
        if (!from->isRowNumberColumn()) m = std::min(m, from->howManyEntries());
    } else {
        const std::optional<double> f = fromValue_->number();
        // An empty, unreadable or infinite start value counts as 0, and labelGroup falls back the
        // same way.
        rows.startConstant = f && std::isfinite(*f) ? *f : 0;
    }
    if (m <= 0) return;
    // Declared out here because rows.mask is a bare pointer into this container, which has to live
    // until the geometry is built. It is also tested at the end for the wording of the
    // explanation.
    std::shared_ptr<VQCharacterArrayContainer> mask;
    if (mask_->maskIsDefined()) {
        mask = mask_->computeMaskWithLength(m);
        if (!mask) return;
        rows.mask = mask->constCharPointer();
        rows.maskLength = mask->length();
    }
    rows.count = m;
    if (!rows.stairs) {
        // An empty entry leaves the width at its default, and an unreadable spaced width becomes
        // NaN. In both cases "not given" stays distinct from a width of 0.
        if (!widthValue_->isEmpty()) rows.widthValue = widthValue_->number();
        rows.spacedBarWidth = spacedBarWidth_->number().value_or(std::nan(""));
        rows.barOffset = barOffset_->number().value_or(0);
    }

    rows.fill = fillKind();
    KRColumnLink* from = colorBasedOn_->selectedColumn();
    if (rows.fill == KRBarsFill::Scheme) {
        auto* scheme = dynamic_cast<KRColorScheme*>(colorVariable());
        rows.colorCount = static_cast<int64_t>(scheme->colors().size());
        // Rows without a colour number keep -1. If m is 5 and the scheme matches 3 rows, rows 3
        // and 4 stay at -1; if it returns nothing, all of them do.
        rows.colorNumbers.assign(static_cast<size_t>(m), -1);
        if (auto numbers = scheme->matchColorsBasedOnMaxNumber(from, m)) {
            const int32_t* c = numbers->constIntPointer();
            const int64_t k = std::min<int64_t>(m, numbers->length());
            std::copy(c, c + k, rows.colorNumbers.begin());
        }
    } else if (rows.fill == KRBarsFill::Ramp) {
        rows.rampValues.resize(static_cast<size_t>(m));
        // A missing value becomes NaN, and addFills passes over ramp groups whose value is not
        // finite.
        for (int64_t r = 0; r < m; ++r) rows.rampValues[static_cast<size_t>(r)] = from->valueAtRow(r).value_or(std::nan(""));
    }

    KRColumnLink* low = errorType_->whichTagSelected() == 1 ? errorPos_->selectedColumn() : errorNeg_->selectedColumn();
    KRColumnLink* high = errorPos_->selectedColumn();
    rows.errorBars = errorNeg_->somethingSelected() || errorPos_->somethingSelected();
    // The row-number column is read for the rows looked at.
    auto errorColumn = [m, this](KRColumnLink* c) -> std::optional<KRBarsArray> {
        if (!c) return std::nullopt;
        KRBarsArray a = arrayOf(c, m);
        // Capped at m so that the row-number column does not bring in rows beyond those that take
        // part.
        if (c->isRowNumberColumn()) a.length = std::min(a.length, m);
        return a;
    };
    rows.lowError = errorColumn(low);
    rows.highError = errorColumn(high);
    storeGeometry(KRBarsGeometry::build(rows), true);
    // Rows, but not one bar with a finite value and place.
    if (!cachedPlot_ || !cachedPlot_->valueRange().couldBeFound)
        setErrorExplanation(KRNoNumbersExplanation(
            m, {location->isStringColumn() && !location->isNumberColumn() ? nullptr : location, values},
            mask ? "inside its mask" : ""));
    else
        setErrorExplanation(unreadableSetting(rows.stairs, rows.errorBars && errorStyle_->whichTagSelected() != 1));
}

// Names the first setting in use that has a problem, so the order of the list decides which one is
// reported. Settings the current bars ignore are left out; a bad bar width, for instance, is not
// mentioned for stairs.
std::optional<std::string> KRBarsCommand::unreadableSetting(bool stairs, bool errorBars) const {
    std::vector<std::pair<const KRNumberInputController*, const char*>> used;
    if (!valueFrom_->selectedColumn()) used.push_back({fromValue_.get(), "start value of the bars"});
    if (!stairs) used.insert(used.end(), {{widthValue_.get(), "bar width"}, {barOffset_.get(), "bar offset"}});
    if (!stairs && barType() % 10 == 1) used.push_back({spacedBarWidth_.get(), "width of the spaced bars"});
    if (errorBars) used.push_back({errorBarSize_.get(), "line width of the error bars"});
    for (const auto& [setting, what] : used)
        if (std::optional<std::string> why = KRSettingProblem(*setting, what)) return why;
    return std::nullopt;
}

// Replaces the geometry and its fills together. Just one of the three fill containers is filled
// again, and the others stay empty, which is how rebuildNeeded and the drawing tell what there is.
void KRBarsCommand::storeGeometry(KRBarsGeometry geometry, bool built) {
    geometry_ = std::move(geometry);
    cachedClosedPlot_.reset();
    closedPlotByColorNumber_.clear();
    closedPlotsForEachLocation_.clear();
    if (!built) return;
    cachedPlot_ = plotOf(geometry_.outline);
    // fillKind is asked again here and must answer as it did when readRows set rows.fill, since
    // the geometry was built for that kind.
    switch (fillKind()) {
        case KRBarsFill::Plain: cachedClosedPlot_ = plotOf(geometry_.plainFill); break;
        case KRBarsFill::Scheme:
        case KRBarsFill::NegPos:
            // The order is kept, because addFills pairs plot i with colour i.
            for (const DoubleArray& a : geometry_.groupFills) closedPlotByColorNumber_.push_back(plotOf(a));
            break;
        case KRBarsFill::Ramp:
            for (const KRBarsRamp& r : geometry_.rampFills) closedPlotsForEachLocation_.push_back({r.value, plotOf(r.plot)});
            break;
    }
}

// The range for the y axis, from the geometry as last built; the flags are not looked at. Bars
// along x have their values here, the others their locations.
VQBoundingRange KRBarsCommand::valueRangeXLinearYLinear(bool, bool) const {
    const KRBarsGeometry& g = geometry_;
    if (!barsAlongX()) return g.locationRange;
    // Error style 1 draws no error bars, so their reach must not widen the axis.
    if (g.barRange.couldBeFound && errorStyle_->whichTagSelected() != 1) return VQBoundingRangeUnion(g.valueRange, g.barRange);
    return g.valueRange;
}

// The x axis counterpart, with the two cases exchanged.
VQBoundingRange KRBarsCommand::domainRangeXLinearYLinear(bool, bool) const {
    const KRBarsGeometry& g = geometry_;
    if (barsAlongX()) return g.locationRange;
    if (g.barRange.couldBeFound && errorStyle_->whichTagSelected() != 1) return VQBoundingRangeUnion(g.valueRange, g.barRange);
    return g.valueRange;
}

std::shared_ptr<VQDrawingPath> KRBarsCommand::computeCroppingPathForScale(const InfoPtr& info) {
    // The closed plot exists only for a plain fill, so bars coloured by scheme, ramp or sign give
    // no cropping path.
    if (!info || !cachedClosedPlot_ || cachedClosedPlot_->isEmpty()) return nullptr;
    std::shared_ptr<VQContainerPath2D> path = cachedClosedPlot_->pathVersion(*info);
    if (path) path = path->simplifyOutside(VQContainerRegion2D::createWithRect(info->graphRegion()));
    // If the bars leave nothing inside the graph region, the node is made from an empty path
    // instead of returning null as for missing bars.
    if (!path) path = VQContainerPath2D::createEmpty();
    auto node = mappedPathNode(path, *info);
    if (node) node->shouldFillCurve();
    return node;
}
