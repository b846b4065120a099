// The settings of the straight-lines command, its stored form, what a change
// drops, and the value cache that turns the columns into lines with their
// ranges.
#include "app/Graphs/Commands/Lines/KRLinesCommand.h"
#include "app/Graphs/Commands/Shared/KRNoNumbersExplanation.h"
#include "app/Graphs/Commands/Shared/KRSettingProblem.h"

#include <cmath>
#include <limits>

#include "app/Graphs/Commands/Shared/KRSchemeFromColumn.h"
#include "app/Graphs/Commands/Shared/KRCommandMenus.h"
#include "app/Graphs/Commands/KRAxisSelectorController.h"
#include "app/Graphs/Commands/Shared/KRSelectedColumnSerial.h"
#include "app/Graphs/Commands/Shared/KRStoredValueCheck.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLabelFormatter.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
std::shared_ptr<KRMenuInputController> menuAt(int32_t tag) { return std::make_shared<KRMenuInputController>(tag); }
std::shared_ptr<KRColumnSelectorController> selector() { return std::make_shared<KRColumnSelectorController>(); }
}  // namespace

KRLinesCommand::KRLinesCommand() = default;
KRLinesCommand::~KRLinesCommand() = default;

// Creates the controllers with their defaults. The other methods use most of these pointers
// without a null check, so this has to run before finishConnections, before a stored form is read
// and before the cache is built.
void KRLinesCommand::createForCommandLine() {
    KRDrawingCommand::createForCommandLine();
    magnificationChoice_ = menuAt(1);
    cropWithCommand_ = std::make_shared<KRDrawingCommandSelector>();
    values_ = selector();
    numberList_ = std::make_shared<KRNumberListInputController>("0");
    lineType_ = menuAt(1);
    extent_ = menuAt(1);
    from_ = selector();
    to_ = selector();
    // The infinity signs are texts that endValue recognises, so by default a line between From and
    // To has no finite end.
    fromValue_ = std::make_shared<KRNumberInputController>("-∞");
    toValue_ = std::make_shared<KRNumberInputController>("∞");
    lineStyle_ = std::make_shared<KRLineStyleInputController>(2);
    lineColor_ = selector();
    lineColorMethod_ = std::make_shared<KRVariableSelectorController>();
    label_ = selector();
    // Before the formatter is made, which offers the text options only for a text-capable column.
    label_->shouldAllowStringColumns();
    singleLabel_ = KRTokenInputController::initWithStringUsedInside("", this);
    labelFormatter_ = KRLabelFormatter::initForCommandLineWithColumn(label_.get());
    labelPosition_ = menuAt(1);
    labelOffset_ = std::make_shared<KRPointInputController>("5,5");
    fontStyle_ = std::make_shared<KRFontInputController>(4);
    legend_ = KRTokenInputController::initWithStringUsedInside("", this);
    mask_ = std::make_shared<KRMaskInputController>();
    excludeFromRange_ = std::make_shared<KRButtonInputController>(false);
}

// Gives the controllers their names, menus and accepted column kinds. convertOldPropertyList looks
// up several of the same names in the stored dictionary, so a renamed setting has to be changed in
// both places.
void KRLinesCommand::finishConnections() {
    connectWithName(values_, "Values");
    connectWithName(numberList_, "Number List");
    lineType_->setSharedMenuDescription(KRMenuOf({{"Vertical", 1}, {"Horizontal", 2}}));
    connectWithName(lineType_, "Line Type");
    // The tags are part of the logic: spanOf and updateAxisSelector test for 2, and spanOf and the
    // conversion of older stored forms rely on 3.
    extent_->setSharedMenuDescription(
        KRMenuOf({{"Across the Graph", 1}, {"Across the Axes", 2}, {"From and To", 3}}));
    connectWithName(extent_, "Extent");
    connectWithName(from_, "From");
    connectWithName(to_, "To");
    connectWithName(fromValue_, "From Value");
    connectWithName(toValue_, "To Value");
    connectWithName(lineStyle_, "Line Style");
    connectWithName(lineColor_, "Line Color");
    connectWithName(lineColorMethod_, "Line Color Method");
    connectWithName(label_, "Label");
    connectWithName(singleLabel_, "Single Label");
    connectWithName(labelFormatter_, "Label Formatter");
    // computeLabelGroup compares these tags directly: 1 puts the label at the start of the span
    // and anything else at its end.
    labelPosition_->setSharedMenuDescription(KRMenuOf({{"At the From End", 1}, {"At the To End", 2}}));
    connectWithName(labelPosition_, "Label Position");
    // A command may stand outside a drawing or in one without style settings; the offset then
    // lacks the names "pen" and "point" but still gets the length constants below.
    if (KRStyleSettings* style = insideDrawing() ? insideDrawing()->styleSettingsCommand() : nullptr) {
        labelOffset_->setParameterUsingInput("pen", style->mainLineWidth());
        labelOffset_->setParameterUsingInput("point", style->markerSize());
    }
    labelOffset_->setParameters(KRCanvasSettings::knownLengthConstants());
    connectWithName(labelOffset_, "Label Offset");
    connectWithName(fontStyle_, "Font Style");
    connectWithName(legend_, "Legend");
    connectWithName(mask_, "Mask");
    connectWithName(excludeFromRange_, "Exclude from Range");
    connectWithName(cropWithCommand_, "Crop With");
    for (KRColumnSelectorController* c : {values_.get(), from_.get(), to_.get(), label_.get()})
        c->shouldAllowRowNumberColumn();
    // The colour column may hold text, since a scheme can colour by distinct values as well as by
    // numbers.
    lineColor_->shouldAllowStringColumns();
    label_->shouldAllowStringColumns();
    lineColorMethod_->setAcceptableTypes({"Color Scheme", "Color Ramp"});
    lineColorMethod_->setCanCreate({"Color Scheme"});
    lineStyle_->setSharedMenuDescription(KRCommandMenus::lineStyleMenu());
    fontStyle_->setDefaultTagMenuDescription(4, KRCommandMenus::labelFontMenu());
    // The base class finishes last, when all settings of this command have been connected.
    KRDrawingCommand::finishConnections();
}

void KRLinesCommand::setValueColumnSelection(int64_t index) { values_->setStartingSelection(index); }

// ---- stored form ----

platform::PropertyList KRLinesCommand::convertOldPropertyList(const platform::PropertyList& stored) {
    // Anything but a dictionary is handed back unchanged; fillFromPropertyListDataFile has already
    // turned such input away.
    if (!stored.isDictionary()) return stored;
    platform::PropertyList list = stored;
    KRLineStyleInputController::convertOlderEntry(list, "Line Style", "Line Color", "Line Width");
    // A stored form without "Extent" gets one only if its lines had ends. With "From Value" set to
    // "0" the extent becomes 3; with no end settings at all the entry is left out and the default
    // applies.
    if (!stored.contains("Extent")) {
        // A value that is not a string yields an empty text. That differs from both infinity
        // signs, so an end stored as a number counts as a bounded line.
        auto text = [&](const char* key) {
            const platform::PropertyList* v = stored.get(key);
            return v && v->isString() ? v->asString() : std::string();
        };
        // A missing entry and the number -2 both count as no column for that end.
        auto none = [&](const char* key) {
            const platform::PropertyList* v = stored.get(key);
            return !v || (v->isNumber() && v->asReal() == -2);
        };
        const bool unbounded = (!stored.contains("From Value") || text("From Value") == "-∞") &&
                               (!stored.contains("To Value") || text("To Value") == "∞") && none("From") && none("To");
        if (!unbounded) list.set("Extent", platform::PropertyList::integer(3));
    }
    return list;
}

// Brings the stored form up to date, removes what cannot be read, and only then lets the base
// class fill the controllers. The cache, the axis selector, the style panel and the icon are
// refreshed afterwards, as they depend on the new values.
void KRLinesCommand::fillFromPropertyListDataFile(const platform::PropertyList& stored, VQDataStorage* file) {
    if (!stored.isDictionary()) {
        VQMessageCenter::addMessage(std::string("A stored Lines command is not a dictionary; it keeps its defaults."));
        return;
    }
    platform::PropertyList list = convertOldPropertyList(stored);
    // Values of the wrong kind are taken out before the base class sees them, so those settings
    // keep their defaults while the rest is still read.
    const std::vector<std::string> damaged = KRRemoveValuesOfTheWrongKind(*this, list);
    if (!damaged.empty())
        VQMessageCenter::addMessage("A stored Lines command has settings that cannot be read (" +
                                    KRQuotedNames(damaged) + "); their defaults are used.");
    KRDrawingCommand::fillFromPropertyListDataFile(list, file);
    // The check in updateCacheXLinearYLinear compares no typed numbers, so a new number list or
    // constant end would go unnoticed if the cache were kept.
    dropCache();
    updateAxisSelector();
    updateLineStyleVisibility();
    markIconChanged();
}

// ---- changes ----

void KRLinesCommand::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    if (supplier == lineColor_.get() || supplier == lineColorMethod_.get()) updateLineStyleVisibility();
    if (supplier == lineColorMethod_.get()) markIconChanged();
    // A constant end that a column or the extent overrides changes nothing.
    if (supplier == toValue_.get() && (to_->selectedColumn() || !betweenEnds())) return;
    if (supplier == fromValue_.get() && (from_->selectedColumn() || !betweenEnds())) return;
    if (supplier == lineStyle_.get() || supplier == lineType_.get()) markIconChanged();
    // While the mini panel is open, its list field follows the value column: it is hidden as soon
    // as a column takes over the positions.
    if (miniViews_ && miniViews_->list) miniViews_->list->setHidden(values_->selectedColumn() != nullptr);
    if (supplier == extent_.get() || supplier == lineType_.get()) updateAxisSelector();
    if (supplier == toValue_.get() || supplier == fromValue_.get() || supplier == from_.get() || supplier == to_.get() ||
        supplier == values_.get() || supplier == mask_.get() ||
        (supplier == numberList_.get() && !values_->selectedColumn()))
        dropCache();
    KRDrawingCommand::entryChangedAlreadySentFor(supplier, visited);
}

// ---- what the panel shows ----

void KRLinesCommand::updateLineStyleVisibility() {
    // A colour scheme on a colour column colours the lines; the line style's colour is not used.
    lineStyle_->setNeedColor(!(lineColor_->selectedColumn() && lineColorMethod_->variable()));
}

// Lines across the axes reach beyond a single panel: vertical ones touch all rows and horizontal
// ones all columns. Both flags are set on every call, so turning the lines round also clears the
// flag that no longer applies.
void KRLinesCommand::updateAxisSelector() {
    KRAxisSelectorController* axes = axisSelector();
    if (!axes) return;
    const bool wholeAxisRegion = extent_->whichTagSelected() == 2;
    axes->setAffectsAllRows(vertical() && wholeAxisRegion);
    axes->setAffectsAllColumns(!vertical() && wholeAxisRegion);
}

// Only columns that influence the icon are listed: the values choose between one line and five,
// the ends vary the lengths, and the colour column brings in the scheme. The label column leaves
// the icon as it is.
void KRLinesCommand::newColumnSelected(KRColumnSelectorController& selector) {
    if (&selector == from_.get() || &selector == to_.get() || &selector == values_.get() || &selector == lineColor_.get())
        markIconChanged();
}

// The base class connects first; the panel state is then derived again, because it depends on the
// columns and variables selected.
void KRLinesCommand::establishDependencyConnections() {
    KRDrawingCommand::establishDependencyConnections();
    updateLineStyleVisibility();
    updateAxisSelector();
}

void KRLinesCommand::changeFont(const std::string& fontName) { fontStyle_->changeFontName(fontName); }

void KRLinesCommand::changeAllFontNames(const std::string& family) { fontStyle_->changeFontName(family); }

// Names the questions that this class answers with its own methods; all others are passed to the
// base class. A new answering method needs its case here.
bool KRLinesCommand::answers(KROwnerQuestion question) const {
    switch (question) {
        case KROwnerQuestion::NewColumnSelected:
        case KROwnerQuestion::ColumnUsedWithScheme:
        case KROwnerQuestion::LabelForTokenName:
        case KROwnerQuestion::LabelsFor: return true;
        default: return KRDrawingCommand::answers(question);
    }
}

// Only the colour method setting is paired with a column; for other inputs the answer is null.
KRColumnLink* KRLinesCommand::columnUsedWithScheme(KRInputController& input) {
    return &input == lineColorMethod_.get() ? lineColor_->selectedColumn() : nullptr;
}

// A colour scheme made from the colour setting's menu starts with one colour
// for each distinct value of the colour column.
void KRLinesCommand::variableSelectorCreated(KRVariableSelectorController& selector, KRVariableLink* variable) {
    if (&selector != lineColorMethod_.get() || !variable) return;
    KRStartSchemeFromColumn(*variable, lineColor_->selectedColumn(), "lines command");
}

// These names are the ones that labelForTokenName understands, so the two lists have to change
// together.
std::vector<std::string> KRLinesCommand::labelsFor(const KRDependencyBase&) {
    return {"Values", "Values Group", "Lower", "Upper", "Labels"};
}

// A column that is not selected gives the text "None", whereas a missing parent group gives an
// empty text. An unknown name is reported and also gives an empty text.
platform::PropertyList KRLinesCommand::labelForTokenName(const std::string& name) {
    auto nameOf = [](const KRColumnLink* c) { return c ? c->displayNameForToken() : std::string("None"); };
    std::string text;
    if (name == "Values") text = nameOf(values_->selectedColumn());
    else if (name == "Values Group") {
        const KRColumnLink* c = values_->selectedColumn();
        const KRColumnLink* group = c ? c->parentGroupColumn() : nullptr;
        text = group ? group->displayNameForToken() : std::string();
    } else if (name == "Lower") text = nameOf(from_->selectedColumn());
    else if (name == "Upper") text = nameOf(to_->selectedColumn());
    else if (name == "Labels") text = nameOf(label_->selectedColumn());
    else VQMessageCenter::addMessage("Unknown token name " + name + " in a Lines command.");
    return platform::PropertyList::string(text);
}

bool KRLinesCommand::partOfLegend() { return !legend_->stringValue().empty(); }
// The text after its constants are filled in. partOfLegend looks at the raw text instead, so a
// legend whose tokens resolve to nothing is part of the legend but has no entries.
std::string KRLinesCommand::legendName() const { return legend_->stringValueWithConstants(nullptr); }
int64_t KRLinesCommand::howManyLegendEntriesFor(const std::string&) const { return legendName().empty() ? 0 : 1; }

// Vertical lines have their positions on x, so the value column decides. Horizontal lines have
// their ends on x, where one date column among From and To is enough, provided the extent uses
// them.
bool KRLinesCommand::xUsesDateAxis() const {
    auto date = [](const KRColumnSelectorController& s) { return s.heldColumn() && s.heldColumn()->isDateColumn(); };
    if (vertical()) return date(*values_);
    return betweenEnds() && (date(*to_) || date(*from_));
}

// The same rule with the axes exchanged: the values decide for horizontal lines and the ends for
// vertical ones.
bool KRLinesCommand::yUsesDateAxis() const {
    auto date = [](const KRColumnSelectorController& s) { return s.heldColumn() && s.heldColumn()->isDateColumn(); };
    if (!vertical()) return date(*values_);
    return betweenEnds() && (date(*to_) || date(*from_));
}

// ---- the value cache ----

void KRLinesCommand::dropCache() {
    // The value -1 also stands for no column, so the serials alone cannot show that the cache is
    // empty. cacheBuilt_ makes that distinction and has to be reset with them.
    serialValue_ = serialFrom_ = serialTo_ = serialM_ = -1;
    xIsLinear_ = yIsLinear_ = false;
    cacheBuilt_ = false;
    // The four vectors run in parallel: entry k of each describes the same line. They must be
    // cleared and filled together, as the drawing and the hit tests index them with one k.
    positions_.clear(), cachedFrom_.clear(), cachedTo_.clear(), cachedIndex_.clear();
    valueRange_ = valueRangePositive_ = fromToRange_ = VQBoundingRangeCreateInvalid();
}

void KRLinesCommand::updateCache() { updateCacheXLinearYLinear(axisIsLinear(true), axisIsLinear(false)); }

// A readable number wins, then the spellings of infinity are compared, including the one with a
// true minus sign. Anything else gives the caller's fallback, so an unreadable end lets the line
// run on without a limit.
double KRLinesCommand::endValue(KRNumberInputController& input, double fallback) const {
    if (const std::optional<double> v = input.number()) return *v;
    // The infinite ends as the menu writes them.
    const std::string& text = input.currentString();
    if (text == "∞" || text == "+∞") return kInf;
    if (text == "-∞" || text == "−∞") return -kInf;
    return fallback;
}

// Reports the first problem found, in the order start, end, label offset. An end given by a column
// is skipped, since its constant is not used then.
std::optional<std::string> KRLinesCommand::unreadableSetting() const {
    std::optional<std::string> why;
    if (betweenEnds()) {
        why = from_->selectedColumn() ? std::nullopt : endProblem(*fromValue_, "start of the lines");
        if (!why && !to_->selectedColumn()) why = endProblem(*toValue_, "end of the lines");
    }
    // Labels placed at the default offset when theirs cannot be read.
    const bool labelled = label_->selectedColumn() || !singleLabel_->stringValue().empty();
    if (!why && labelled) why = KRSettingProblem(*labelOffset_, "label offset");
    return why;
}

// An infinity sign may yield no number and is still valid. The spellings have to match those in
// endValue, or an accepted end would be reported as a problem.
std::optional<std::string> KRLinesCommand::endProblem(KRNumberInputController& input, const char* what) const {
    const std::string& text = input.currentString();
    if (input.number() || text == "∞" || text == "+∞" || text == "-∞" || text == "−∞") return std::nullopt;
    return KRSettingProblem(input, what);
}

// Reads positions and ends, cuts them to a common number of rows, drops rows that cannot give a
// line, and derives the ranges for the axes. Nothing is done when the columns, the mask and the
// kind of both axes are the same as at the last build.
void KRLinesCommand::updateCacheXLinearYLinear(bool xLinear, bool yLinear) {
    KRColumnLink* V = values_->selectedColumn();
    // The From and To columns count only when the extent uses them, so a column left selected
    // under another extent neither shortens the rows nor hides lines.
    KRColumnLink* F = betweenEnds() ? from_->selectedColumn() : nullptr;
    KRColumnLink* T = betweenEnds() ? to_->selectedColumn() : nullptr;
    const int64_t sv = V ? KRSelectedColumnSerial(*values_) : -1, sf = F ? KRSelectedColumnSerial(*from_) : -1;
    const int64_t st = T ? KRSelectedColumnSerial(*to_) : -1;
    const int64_t sm = mask_->serialNumber();
    if (cacheBuilt_ && sv == serialValue_ && sf == serialFrom_ && st == serialTo_ && sm == serialM_ &&
        xLinear == xIsLinear_ && yLinear == yIsLinear_)
        return;
    dropCache();
    // Stored after dropCache, which resets them, and before the early returns below. A build that
    // ends without lines therefore counts as done and is not repeated until something changes.
    serialValue_ = sv, serialFrom_ = sf, serialTo_ = st, serialM_ = sm;
    xIsLinear_ = xLinear, yIsLinear_ = yLinear;
    cacheBuilt_ = true;
    clearCachedDrawing();
    setErrorExplanation(std::nullopt);

    int64_t n = 0;
    std::vector<double> positions;
    std::vector<char> included;
    if (V) {
        if (V->isRowNumberColumn()) {
            // Row numbers have no length of their own, so the ordinary end columns set the number
            // of lines. From with 12 entries and To with 9 give 9 lines; if both ends are row
            // numbers too, there are none.
            const bool ordinaryF = F && !F->isRowNumberColumn(), ordinaryT = T && !T->isRowNumberColumn();
            if (!F && !T) {
                // Row numbers alone count no rows: there is no line to place.
                setErrorExplanation(std::string(kRowNumbersCountNoRows));
                return;
            }
            n = ordinaryF && ordinaryT ? std::min(F->howManyEntries(), T->howManyEntries())
                : ordinaryF            ? F->howManyEntries()
                : ordinaryT            ? T->howManyEntries()
                                       : 0;
        } else {
            n = V->howManyEntries();
        }
        const KRColumnNumbers values = V->numbersView(n);
        const KRColumnFlags flags = V->includedView(n);
        // The view may hold fewer numbers than asked for, so n shrinks to what can be read. Rows
        // without a flag count as included.
        n = std::min(n, values.size());
        for (int64_t i = 0; i < n; ++i) {
            positions.push_back(values[i]);
            included.push_back(flags.size() > i ? flags[i] : 1);
        }
    } else if (const std::optional<std::vector<double>> list = numberList_->numbers()) {
        // The typed numbers are all taken as included, and their places in the list serve as row
        // indices.
        positions = *list;
        included.assign(positions.size(), 1);
        n = int64_t(positions.size());
    } else {
        // A list that was written but cannot be read draws no line.
        setErrorExplanation(KRSettingProblem(*numberList_, "number list"));
    }
    if (n == 0) return;
    std::shared_ptr<VQCharacterArrayContainer> mask;
    if (mask_->maskIsDefined()) mask = mask_->computeMaskWithLength(n);
    if (mask) n = mask_->modifyNumberOfRows(n);
    // Fills one side of the lines. A constant is repeated n times, while a column may shorten n,
    // which is captured by reference and so affects the side read next.
    auto ends = [&](KRColumnLink* column, KRNumberInputController& constant, double fallback,
                    std::vector<double>& values, std::vector<char>& flags) {
        if (!column) {
            values.assign(size_t(n), endValue(constant, fallback));
            flags.assign(size_t(n), 1);
            return;
        }
        if (!column->isRowNumberColumn()) n = std::min(n, column->howManyEntries());
        const KRColumnNumbers v = column->numbersView(n);
        const KRColumnFlags f = column->includedView(n);
        n = std::min(n, v.size());
        for (int64_t i = 0; i < n; ++i) values.push_back(v[i]), flags.push_back(f.size() > i ? f[i] : 1);
    };
    std::vector<double> starts, stops;
    std::vector<char> startFlags, stopFlags;
    ends(F, *fromValue_, -kInf, starts, startFlags);
    ends(T, *toValue_, kInf, stops, stopFlags);
    if (std::optional<std::string> why = unreadableSetting()) setErrorExplanation(why);
    // The side read first may be longer than the second. With 10 values, 8 From entries and 6 To
    // entries, starts has 8 elements and stops has 6, so 6 rows remain.
    n = std::min<int64_t>({n, int64_t(starts.size()), int64_t(stops.size())});
    for (int64_t i = 0; i < n; ++i) {
        if (!included[i] || !std::isfinite(positions[i])) continue;
        // A zero in the mask hides the row; rows past the end of the mask stay visible.
        if (mask && i < int64_t(mask->length()) && mask->constCharPointer()[i] == 0) continue;
        const double s = starts[i], e = stops[i];
        // An end from a column must be included, be a number, and not be infinite on the wrong
        // side: plus infinity is a valid To, but minus infinity leaves no line. Constant ends are
        // not checked here.
        if (T && (!stopFlags[i] || std::isnan(e) || e == -kInf)) continue;
        if (F && (!startFlags[i] || std::isnan(s) || s == kInf)) continue;
        positions_.push_back(positions[i]);
        cachedFrom_.push_back(s);
        cachedTo_.push_back(e);
        // Keeps the original row, because k and i differ once a row is skipped; colours, labels
        // and the table selection depend on it.
        cachedIndex_.push_back(i);
    }
    if (positions_.empty()) {
        // Rows, but not one line with a finite place (and ends) to draw.
        if (V && n > 0) setErrorExplanation(KRNoNumbersExplanation(n, {V, F, T}, mask ? "inside its mask" : ""));
        return;
    }
    // The second pair collects positive positions only, for an axis that is not linear. Positions
    // -3, 2 and 50 give the ranges -3 to 50 and 2 to 50; without a positive position the second
    // range is invalid.
    double lo = kInf, hi = -kInf, plo = kInf, phi = -kInf;
    for (double p : positions_) {
        lo = std::min(lo, p), hi = std::max(hi, p);
        if (p > 0) plo = std::min(plo, p), phi = std::max(phi, p);
    }
    valueRange_ = VQBoundingRangeCreate(lo, hi);
    valueRangePositive_ = lo > 0 ? valueRange_ : plo <= phi ? VQBoundingRangeCreate(plo, phi) : VQBoundingRangeCreateInvalid();
    // Finite ends of both sides share one range, whichever side they come from. Ends 2 and 9 with
    // an infinite third give 2 to 9, and if no end is finite the range is invalid.
    double flo = kInf, fhi = -kInf;
    for (const std::vector<double>* side : {&cachedFrom_, &cachedTo_})
        for (double v : *side)
            if (std::isfinite(v)) flo = std::min(flo, v), fhi = std::max(fhi, v);
    fromToRange_ = flo <= fhi ? VQBoundingRangeCreate(flo, fhi) : VQBoundingRangeCreateInvalid();
}

VQBoundingRange KRLinesCommand::domainRangeXLinearYLinear(bool xLinear, bool) const {
    // An invalid range is the answer when the lines are excluded from the range, and also for
    // horizontal lines that are not drawn between ends and so have no extent in x to offer.
    if (excludeFromRange_->selected()) return VQBoundingRangeCreateInvalid();
    if (vertical()) return xLinear ? valueRange_ : valueRangePositive_;
    return betweenEnds() ? fromToRange_ : VQBoundingRangeCreateInvalid();
}

VQBoundingRange KRLinesCommand::valueRangeXLinearYLinear(bool, bool yLinear) const {
    if (excludeFromRange_->selected()) return VQBoundingRangeCreateInvalid();
    // Here the positions belong to horizontal lines; an axis that is not linear gets the range of
    // the positive ones, so that zero and negative positions do not enter it.
    if (!vertical()) return yLinear ? valueRange_ : valueRangePositive_;
    return betweenEnds() ? fromToRange_ : VQBoundingRangeCreateInvalid();
}
