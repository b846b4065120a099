// The settings of the stock command, what a change reaches, its tokens and
// sliders, and the record cache: the rows whose date, low and high are
// finite and kept by their columns and the mask, rebuilt only when one of
// the six change numbers moved.
#include "app/Graphs/Commands/Stock/KRStockCommand.h"
#include "app/Graphs/Commands/Shared/KRNoNumbersExplanation.h"
#include "app/Graphs/Commands/Shared/KRSettingProblem.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "app/Graphs/Commands/Shared/KRSelectedColumnSerial.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/UI/Control.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"

KRStockCommand::KRStockCommand() = default;
KRStockCommand::~KRStockCommand() = default;

// Only makes the controllers. finishConnections dereferences them to attach names, menus and
// parameters, so it has to run after this.
void KRStockCommand::createForCommandLine() {
    KRDrawingCommand::createForCommandLine();
    magnificationChoice_ = std::make_shared<KRMenuInputController>(1);
    dateColumn_ = std::make_shared<KRColumnSelectorController>();
    lowColumn_ = std::make_shared<KRColumnSelectorController>();
    highColumn_ = std::make_shared<KRColumnSelectorController>();
    openColumn_ = std::make_shared<KRColumnSelectorController>();
    closeColumn_ = std::make_shared<KRColumnSelectorController>();
    drawingType_ = std::make_shared<KRMenuInputController>(1);
    legend_ = KRTokenInputController::initWithStringUsedInside("Stock", this);
    lineWidth_ = std::make_shared<KRNumberInputController>("pen");
    lineColor_ = std::make_shared<KRColorSelectorController>(VQColor::grey(0));
    lineColor_->setInitialColorType(KRColorSelectorController::kPen);
    fillPositive_ = std::make_shared<KRColorSelectorController>(VQColor::grey(1));
    fillPositive_->setInitialColorType(24);
    fillNegative_ = std::make_shared<KRColorSelectorController>(VQColor::grey(1));
    fillNegative_->setInitialColorType(17);
    markerSize_ = std::make_shared<KRNumberInputController>("point");
    markerWidth_ = std::make_shared<KRNumberInputController>("day");
    markerWidthType_ = std::make_shared<KRMenuInputController>(1);
    mask_ = std::make_shared<KRMaskInputController>();
}

// Without a drawing, or with one that has no style settings, style is null and the "pen" and
// "point" parameters are not set here. Names and menus are connected all the same.
void KRStockCommand::finishConnections() {
    KRStyleSettings* style = insideDrawing() ? insideDrawing()->styleSettingsCommand() : nullptr;
    connectWithName(dateColumn_, "Date");
    connectWithName(lowColumn_, "Low Value");
    connectWithName(highColumn_, "High Value");
    connectWithName(openColumn_, "Open Value");
    connectWithName(closeColumn_, "Close Value");
    static const auto types = KRMenuOf({{"Candlestick", 1}, {"Open-High-Low-Close", 2}});
    drawingType_->setSharedMenuDescription(types);
    connectWithName(drawingType_, "Drawing Type");
    connectWithName(legend_, "Legend");
    if (style) lineWidth_->setParameterUsingInput("pen", style->mainLineWidth());
    connectWithName(lineWidth_, "Line Width");
    connectWithName(lineColor_, "Line Color");
    connectWithName(fillPositive_, "Fill Positive");
    connectWithName(fillNegative_, "Fill Negative");
    if (style) markerSize_->setParameterUsingInput("point", style->markerSize());
    if (style) markerSize_->setParameterUsingInput("pen", style->mainLineWidth());
    connectWithName(markerSize_, "Marker Size");
    // The names stand for seconds, so "days" is 86400 and "minutes" 60. The marks are laid out by
    // adding half of this width to a row's date in x units, which fits dates counted in seconds.
    markerWidth_->setParameters({{"day", kDay}, {"days", kDay}, {"hour", 3600}, {"hours", 3600},
                                 {"minute", 60}, {"minutes", 60}});
    connectWithName(markerWidth_, "Marker Width");
    static const auto widths = KRMenuOf({{"One Day", 1}, {"Specified Width", 2}, {"Fixed in Points", 3}});
    markerWidthType_->setSharedMenuDescription(widths);
    connectWithName(markerWidthType_, "Marker Width Type");
    connectWithName(mask_, "Mask");
    KRDrawingCommand::finishConnections();
}

void KRStockCommand::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // The stored change numbers become -1 so that the next comparison in updateCacheXLinearYLinear
    // fails and the rows are read again. The ranges are dropped with the records, or the axes
    // would be given limits of rows no longer held. A column change clears nothing here; that
    // comparison notices it.
    if (supplier && supplier == mask_.get()) {
        std::fill(std::begin(serials_), std::end(serials_), -1);
        records_.reset();
        xRange_ = yRange_ = VQBoundingRangeCreateInvalid();
    }
    KRDrawingCommand::entryChangedAlreadySentFor(supplier, visited);
}

void KRStockCommand::userSelectedANewColumn(KRColumnSelectorController& selector) {
    // The check applies only to the date column and only while the width is "One Day" (tag 1). It
    // warns without undoing the choice.
    if (&selector != dateColumn_.get() || markerWidthType_->whichTagSelected() != 1) return;
    const KRColumnLink* column = selector.selectedColumn();
    if (!column || column->isDateColumn()) return;
    KRFloatingAlert::createAlertWithStringForView(kNotADateColumn, selector.popUpMenu().get());
}

// ---- tokens ----

std::vector<std::string> KRStockCommand::labelsFor(const KRDependencyBase&) { return {"Date", "Date Group"}; }

// A column that is not chosen, or a date column without a group, gives an empty string. An unknown
// name does too, but also posts a message.
platform::PropertyList KRStockCommand::labelForTokenName(const std::string& name) {
    const KRColumnLink* date = dateColumn_->selectedColumn();
    if (name == "Date") return platform::PropertyList::string(date ? date->displayNameForToken() : std::string());
    if (name == "Date Group") {
        const KRColumnLink* group = date ? date->parentGroupColumn() : nullptr;
        return platform::PropertyList::string(group ? group->displayNameForToken() : std::string());
    }
    VQMessageCenter::addMessage(std::nullopt);
    return platform::PropertyList::string(std::string());
}

bool KRStockCommand::xUsesDateAxis() const {
    const KRColumnLink* date = dateColumn_->selectedColumn();
    return date && date->isDateColumn();
}

bool KRStockCommand::yUsesDateAxis() const {
    // One date column among the four is enough to make the whole y axis a date axis.
    for (const auto& s : {openColumn_, closeColumn_, lowColumn_, highColumn_})
        if (const KRColumnLink* c = s->selectedColumn(); c && c->isDateColumn()) return true;
    return false;
}

// ---- sliders ----

VQBoundingRange KRStockCommand::rangeOfSliderFor(KRNumberInputController& input) {
    // Every input other than the line width shares the range 4 to 50.
    return &input == lineWidth_.get() ? VQBoundingRangeCreate(0, 10) : VQBoundingRangeCreate(4, 50);
}

double KRStockCommand::valueForSliderForRangeProposedValue(KRNumberInputController&, const VQBoundingRange&,
                                                            double v) {
    // Small values snap to 0.25 or 0.5 and the rest to whole numbers: 0.3 gives 0.25, 0.6 gives
    // 0.5, 0.8 gives 1 and 2.4 gives 2. A slider at 0 therefore gives 0.25, never a width of zero.
    if (v < 0.35) return 0.25;
    if (v < 0.75) return 0.5;
    return std::round(v);
}

// ---- the record cache ----

void KRStockCommand::updateCache() { updateCacheXLinearYLinear(axisIsLinear(true), axisIsLinear(false)); }

void KRStockCommand::updateCacheXLinearYLinear(bool, bool) {
    // This order is relied on throughout the method: 0 to 2 are the required columns, 3 and 4 the
    // optional ones. It is also the order of the change numbers in serials_, with the mask last.
    KRColumnSelectorController* selectors[5] = {dateColumn_.get(), lowColumn_.get(), highColumn_.get(),
                                                openColumn_.get(), closeColumn_.get()};
    int64_t key[6];
    for (int i = 0; i < 5; ++i) key[i] = KRSelectedColumnSerial(*selectors[i]);
    key[5] = mask_->serialNumber();
    // With nothing moved, the records, the ranges and the error explanation all stay as the last
    // build left them.
    if (std::equal(key, key + 6, serials_)) return;
    // Stored before the early returns below, so a build that stops for lack of a column is not
    // tried again until one of the numbers moves.
    std::copy(key, key + 6, serials_);
    // Everything derived from the old rows goes before the early returns, so a missing column
    // leaves null records and invalid ranges, not those of the previous choice.
    records_.reset();
    xRange_ = yRange_ = VQBoundingRangeCreateInvalid();
    clearCachedDrawing();
    setErrorExplanation(std::nullopt);

    KRColumnLink* columns[5];
    for (int i = 0; i < 5; ++i) columns[i] = selectors[i]->selectedColumn();
    if (!columns[0] || !columns[1] || !columns[2]) return;
    // The shortest required column sets the row count: lengths of 10, 8 and 12 give 8 rows. Open
    // and close do not shorten it; rows past their end just lack that value.
    int64_t n = std::min({columns[0]->howManyEntries(), columns[1]->howManyEntries(), columns[2]->howManyEntries()});
    if (n <= 0) return;
    KRColumnNumbers values[5];
    KRColumnFlags included[5];
    for (int i = 0; i < 5; ++i)
        if (columns[i]) {
            values[i] = columns[i]->numbersView(i < 3 ? n : columns[i]->howManyEntries());
            included[i] = columns[i]->includedView(i < 3 ? n : columns[i]->howManyEntries());
        }
    // A view may hold fewer numbers than were asked for, so the count is cut again before the loop
    // indexes the three required views without a check.
    for (int i = 0; i < 3; ++i) n = std::min(n, values[i].size());
    std::shared_ptr<VQCharacterArrayContainer> keep;
    if (mask_->maskIsDefined()) {
        // The mask may change the number of rows, so it is asked before its flags are computed for
        // that length.
        n = mask_->modifyNumberOfRows(n);
        keep = mask_->computeMaskWithLength(n);
    }
    // A row beyond the end of a column's flags counts as included; only a zero flag leaves it out.
    auto takes = [&](int c, int64_t i) { return included[c].size() <= i || included[c][i] != 0; };
    auto records = std::make_shared<KRStockRecords>();
    records->values.reserve(size_t(5 * std::max<int64_t>(n, 0)));
    double xlo = INFINITY, xhi = -INFINITY, ylo = INFINITY, yhi = -INFINITY;
    bool someOpen = false, someClose = false;
    for (int64_t i = 0; i < n; ++i) {
        // Likewise, rows past the end of the mask are kept.
        if (keep && i < int64_t(keep->length()) && keep->constCharPointer()[i] == 0) continue;
        const double date = values[0][i], low = values[1][i], high = values[2][i];
        if (!std::isfinite(date) || !std::isfinite(low) || !std::isfinite(high)) continue;
        if (!takes(0, i) || !takes(1, i) || !takes(2, i)) continue;
        // An unusable open or close does not reject the row. It becomes +inf, which
        // KRStockBuildMarks recognises as not finite and draws no tick or box for.
        auto optional = [&](int c) {
            return columns[c] && i < values[c].size() && takes(c, i) ? values[c][i] : INFINITY;
        };
        const double open = optional(3), close = optional(4);
        someOpen = someOpen || std::isfinite(open), someClose = someClose || std::isfinite(close);
        // The order must match the accessors of KRStockRecords, which read at 5 * i plus an
        // offset: the open of record 2 is at 13. Each insert needs its push to rows, since count()
        // is taken from rows.
        records->values.insert(records->values.end(), {date, low, high, open, close});
        records->rows.push_back(i);
        // Both low and high are tested against both ends, so a row whose low exceeds its high
        // still widens the range correctly. A finite open or close outside low to high widens it
        // too.
        ylo = std::min({ylo, low, high}), yhi = std::max({yhi, low, high});
        for (double v : {open, close})
            if (std::isfinite(v)) ylo = std::min(ylo, v), yhi = std::max(yhi, v);
        // Only the dates count here; the width of the marks is not part of the x range.
        xlo = std::min(xlo, date), xhi = std::max(xhi, date);
    }
    // Without an accepted row the limits are still infinite, so the ranges are left invalid.
    if (!records->rows.empty()) {
        xRange_ = VQBoundingRangeCreate(xlo, xhi);
        yRange_ = VQBoundingRangeCreate(ylo, yhi);
        // An open or close column chosen without one number on the drawn rows leaves its marks out.
        for (const auto& [c, some, marks] : {std::tuple{3, someOpen, "open"}, std::tuple{4, someClose, "close"}})
            if (columns[c] && !some)
                setErrorExplanation("None of the " + VQNumberFormatter::convertToLocalizedCount(int64_t(records->rows.size())) +
                                    " drawn rows has a finite number in \"" + columns[c]->name() + "\", so no " +
                                    marks + " mark was drawn");
    } else if (n > 0) {
        // Rows, but none with a finite date, low and high: no mark to draw.
        setErrorExplanation(KRNoNumbersExplanation(n, {columns[0], columns[1], columns[2]}, keep ? "inside its mask" : ""));
    }
    // Sizes that cannot be read stand at their defaults.
    if (!hasErrorExplanation())
        setErrorExplanation(KRSettingProblem({{markerWidthType_->whichTagSelected() == 2 ? markerWidth_.get() : nullptr,
                                               "width of the marks"},
                                              {markerSize_.get(), "size of the marks"},
                                              {lineWidth_.get(), "line width"}}));
    // Reached even when no row was accepted, so the records can be present but empty as well as
    // null. Users have to test for both, as KRStockCommand_HighQuality::createWith does.
    records_ = std::move(records);
}
