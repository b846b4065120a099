// The settings of the range command, its stored form (older keys
// converted), what it offers the axes and variables, its name and what a
// change of a setting drops.
#include "app/Graphs/Commands/Range/KRRangeCommand.h"

#include <cmath>
#include <limits>

#include "app/Graphs/Commands/KRAxisSelectorController.h"
#include "app/Graphs/Commands/Shared/KRCommandInputViews.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"

namespace {
// Half-transparent version of the colour given to fillType_ in createForCommandLine.
// finishConnections puts it in place of the opaque one.
const VQColor kBandColor = VQColor::rgb(152.0 / 255, 169.0 / 255, 234.0 / 255, 0.5);

// Makes a dictionary with a single entry, used for converted settings, change reports and
// numerical answers.
platform::PropertyList dictionaryWith(const char* key, platform::PropertyList value) {
    platform::PropertyList d = platform::PropertyList::dictionary();
    d.set(key, std::move(value));
    return d;
}

// A direction with no columns chosen yet still gets a readable row title: "X - ? to ?".
std::string columnTitle(KRColumnSelectorController& selector) {
    KRColumnLink* column = selector.selectedColumn();
    return column ? column->displayNameForToken() : std::string("?");
}
}  // namespace

KRMenuDescription KRRangeCommand::fillMenu() {
    // Built on the first call and kept for later ones. The tags do not follow the menu order, and
    // tag 5 has no entry: convertOldPropertyList turns a stored 5 into 7, the first gradient.
    static const KRMenuDescription m = KRMenuOf({
        {"Nothing", 1}, KRMenuEntry::separator(), {"Solid color", 2}, {"Pattern", 3}, {"Gradient \u21D5", 7},
        {"Gradient \u21D4", 8}, {"Noise", 6}, KRMenuEntry::separator(), {"Color Scheme", kSchemeFill}});
    return m;
}

KRMenuDescription KRRangeCommand::kindMenu() {
    // The tags are the Kind values that xKind and yKind return, so the entries can be reordered or
    // retitled without touching the code that tests kinds.
    static const KRMenuDescription m = KRMenuOf({
        {"Everything", kEverything}, {"Min, max", kMinMax}, {"On/off stride", kStartStride},
        {"From columns", kColumns}, {"Calendar", kCalendar}});
    return m;
}

KRMenuDescription KRRangeCommand::calendarUnitMenu() {
    // rowTitle looks up its own unit names by these tags, so a new unit needs a name there and a
    // wider range check.
    static const KRMenuDescription m = KRMenuOf({
        {"Years", 1}, {"Months", 2}, {"Weeks (Sunday)", 3}, {"Weeks (Monday)", 4}, {"Days", 5}, {"Hours", 6},
        {"Decades", 7}, {"Centuries", 8}});
    return m;
}

KRMenuDescription KRRangeCommand::alternationMenu() {
    static const KRMenuDescription m = KRMenuOf({{"Odd", 1}, {"Even", 2}});
    return m;
}

KRRangeCommand::KRRangeCommand() = default;
KRRangeCommand::~KRRangeCommand() = default;

// Makes the setting controllers with their defaults. It has to run before finishConnections, which
// dereferences them. The defaults give one vertical band: x from 0 to 1, y everything.
void KRRangeCommand::createForCommandLine() {
    KRDrawingCommand::createForCommandLine();
    magnificationChoice_ = std::make_shared<KRMenuInputController>(1);
    cropWithCommand_ = std::make_shared<KRDrawingCommandSelector>();
    fillType_ = std::make_shared<KRFillStyleInputController>(KRFillStyleInputController::kSolid,
                                                             VQColor::rgb(152.0 / 255, 169.0 / 255, 234.0 / 255, 1));
    lineStyle_ = std::make_shared<KRLineStyleInputController>(1);
    xminmax_ = std::make_shared<KRRangeInputController>("0,1");
    yminmax_ = std::make_shared<KRRangeInputController>("0,1");
    xstartstride_ = std::make_shared<KRPointInputController>("0,1");
    ystartstride_ = std::make_shared<KRPointInputController>("0,1");
    xType_ = std::make_shared<KRMenuInputController>(kMinMax);
    yType_ = std::make_shared<KRMenuInputController>(kEverything);
    xStart_ = std::make_shared<KRColumnSelectorController>();
    xEnd_ = std::make_shared<KRColumnSelectorController>();
    yStart_ = std::make_shared<KRColumnSelectorController>();
    yEnd_ = std::make_shared<KRColumnSelectorController>();
    colorBasedOn_ = std::make_shared<KRColumnSelectorController>();
    colorSchemeNew_ = std::make_shared<KRVariableSelectorController>();
    maskController_ = std::make_shared<KRMaskInputController>();
    excludeFromRange_ = std::make_shared<KRButtonInputController>(false);
    drawBelowGrid_ = std::make_shared<KRButtonInputController>(false);
    overlapXNumbers_ = std::make_shared<KRButtonInputController>(false);
    overlapYNumbers_ = std::make_shared<KRButtonInputController>(false);
    xDateRangeType_ = std::make_shared<KRMenuInputController>(kRangeYears);
    xDateRangeEvenOdd_ = std::make_shared<KRMenuInputController>(1);
    yDateRangeType_ = std::make_shared<KRMenuInputController>(kRangeYears);
    yDateRangeEvenOdd_ = std::make_shared<KRMenuInputController>(1);
}

// Gives the menus their entries and connects each setting under its name. convertOldPropertyList
// writes its results under "Line Style" and "Fill", two of the names connected here, so a name
// changed in one place has to change in the other.
void KRRangeCommand::finishConnections() {
    for (KRMenuInputController* kind : {xType_.get(), yType_.get()}) kind->setSharedMenuDescription(kindMenu());
    for (KRMenuInputController* unit : {xDateRangeType_.get(), yDateRangeType_.get()})
        unit->setSharedMenuDescription(calendarUnitMenu());
    for (KRMenuInputController* parity : {xDateRangeEvenOdd_.get(), yDateRangeEvenOdd_.get()})
        parity->setSharedMenuDescription(alternationMenu());
    connectWithName(xminmax_, "Xmin Xmax");
    connectWithName(yminmax_, "Ymin Ymax");
    connectWithName(xstartstride_, "X Start Stride");
    connectWithName(ystartstride_, "Y Start Stride");
    connectWithName(xType_, "X Type");
    connectWithName(yType_, "Y Type");
    connectWithName(lineStyle_, "Line Style");
    fillType_->setSharedMenuDescription(fillMenu());
    connectWithName(fillType_, "Fill");
    connectWithName(xStart_, "X Start");
    connectWithName(xEnd_, "X End");
    connectWithName(yStart_, "Y Start");
    connectWithName(yEnd_, "Y End");
    connectWithName(excludeFromRange_, "Exclude from Range");
    connectWithName(drawBelowGrid_, "Draw Below Grid");
    // Texts and row numbers can choose colours too.
    colorBasedOn_->shouldAllowRowNumberColumn();
    colorBasedOn_->shouldAllowStringColumns();
    connectWithName(colorBasedOn_, "Color From");
    // A ramp can be chosen but not created from this menu. That is why the notices test the chosen
    // variable for a ramp, while variableSelectorCreated only has a scheme to fill.
    colorSchemeNew_->setAcceptableTypes({"Color Scheme", "Color Ramp"});
    colorSchemeNew_->setCanCreate({"Color Scheme"});
    colorSchemeNew_->setUndefinedType("Color Scheme");
    connectWithName(colorSchemeNew_, "Color Scheme");
    connectWithName(maskController_, "Mask");
    connectWithName(xDateRangeType_, "X Date Range Type");
    connectWithName(xDateRangeEvenOdd_, "X Date Range Even/Odd");
    connectWithName(yDateRangeType_, "Y Date Range Type");
    connectWithName(yDateRangeEvenOdd_, "Y Date Range Even/Odd");
    connectWithName(overlapXNumbers_, "Overlap X Numbers");
    connectWithName(overlapYNumbers_, "Overlap Y Numbers");
    // A new command fills with the half-transparent colour.
    fillType_->fillColor().setColorRecordUndo(kBandColor, false);
    // Strides can be written in time units: "2*week".
    const std::map<std::string, double> units{{"day", 86400},   {"days", 86400},    {"week", 604800},
                                              {"weeks", 604800}, {"hour", 3600},     {"hours", 3600},
                                              {"minute", 60},    {"minutes", 60},    {"second", 1},
                                              {"seconds", 1}};
    // The units count in seconds, so "2*week" stands for 2 * 604800 = 1209600.
    xstartstride_->setParameters(units);
    ystartstride_->setParameters(units);
    // The same "nothing computed" state that dropColumnIntervals leaves behind.
    serialXStart_ = serialXEnd_ = serialYStart_ = serialYEnd_ = -1;
    KRDrawingCommand::finishConnections();
    // Does little if the axis selector does not exist yet. createdAxisSelector repeats the call
    // once it does.
    updateAxisSelector();
}

// Before createForCommandLine has made the menus, both directions count as covering everything.
int32_t KRRangeCommand::xKind() const { return xType_ ? xType_->whichTagSelected() : kEverything; }
int32_t KRRangeCommand::yKind() const { return yType_ ? yType_->whichTagSelected() : kEverything; }
bool KRRangeCommand::drawInBottomLayer() const { return drawBelowGrid_ && drawBelowGrid_->selected(); }

std::string KRRangeCommand::rowTitle() const {
    const int32_t x = xKind(), y = yKind();
    if (x == kEverything && y == kEverything) return "Everything";
    if (x != kEverything && y != kEverything) return "X and Y range";
    // The two returns above leave exactly one direction with a kind of its own. This flag then
    // picks the setting of that direction in every case below: y as kMinMax with the text "2,5"
    // gives "Y = 2,5".
    const bool inX = y == kEverything;
    const char* axis = inX ? "X" : "Y";
    switch (inX ? x : y) {
    case kMinMax: return std::string(axis) + " = " + (inX ? xminmax_ : yminmax_)->currentString();
    case kStartStride:
        return std::string(axis) + "(on/off) = " + (inX ? xstartstride_ : ystartstride_)->currentString();
    case kColumns:
        return std::string(axis) + " - " + columnTitle(inX ? *xStart_ : *yStart_) + " to " +
               columnTitle(inX ? *xEnd_ : *yEnd_);
    case kCalendar: {
        static const char* const units[] = {"years", "months", "weeks S-S", "weeks M-M", "days",
                                            "hours", "decades", "centuries"};
        const int32_t unit = (inX ? xDateRangeType_ : yDateRangeType_)->whichTagSelected();
        // The names are in tag order, not menu order, so tag 7 reads units[6], "decades". A tag
        // outside 1 to 8 must not reach the array.
        if (unit < 1 || unit > 8) return "";
        return std::string(axis) + " " + units[unit - 1];
    }
    default: return "";
    }
}

// ---- stored form ----

platform::PropertyList KRRangeCommand::convertOldPropertyList(const platform::PropertyList& stored) {
    // Values are read from the stored list and written to this copy. The old keys stay in the copy
    // beside the new ones.
    platform::PropertyList list = stored;
    // The older form kept a bare value here with colour and width beside it. A "Line Style" of 2
    // with a "Line Width" of 3 becomes a dictionary with "Type" 2 and "Width" 3. One that is
    // already a dictionary is left alone.
    if (const platform::PropertyList* line = stored.get("Line Style"); line && !line->isDictionary()) {
        platform::PropertyList style = dictionaryWith("Type", *line);
        if (const platform::PropertyList* c = stored.get("Line Color")) style.set("Color", *c);
        if (const platform::PropertyList* w = stored.get("Line Width")) style.set("Width", *w);
        list.set("Line Style", std::move(style));
    }
    // An old "Fill Style" replaces any "Fill" in the list. Of the three keys gathered with it,
    // only "Fill Color" changes its name, to "Color".
    if (const platform::PropertyList* old = stored.get("Fill Style")) {
        platform::PropertyList fill = dictionaryWith("Type", *old);
        for (const char* key : {"Fill Color", "Gradient", "Pattern"})
            if (const platform::PropertyList* v = stored.get(key))
                fill.set(std::string(key) == "Fill Color" ? "Color" : key, *v);
        list.set("Fill", std::move(fill));
    }
    // Looks in the copy rather than the stored list, so a fill just built from old keys is covered
    // too: "Fill Style" 5 first becomes "Fill" with "Type" 5, then "Type" 7.
    if (platform::PropertyList* fill = list.get("Fill"); fill && fill->isDictionary()) {
        const platform::PropertyList* type = fill->get("Type");
        if (type && type->isNumber() && type->asInteger() == 5) fill->set("Type", platform::PropertyList::integer(7));
    }
    return list;
}

// Anything but a dictionary leaves the command as it was. Older forms are converted before the
// base class reads the settings, so it sees only the newer keys.
void KRRangeCommand::fillFromPropertyListDataFile(const platform::PropertyList& stored, VQDataStorage* file) {
    if (!stored.isDictionary()) return;
    KRDrawingCommand::fillFromPropertyListDataFile(convertOldPropertyList(stored), file);
    // Cached intervals came from the settings held before the read, so both directions start
    // again.
    dropColumnIntervals(true);
    dropColumnIntervals(false);
    iconChangedFlag_ = true;
    updateAxisSelector();
}

// The mask tab comes first because it must follow the kinds even when there is no axis selector.
void KRRangeCommand::updateAxisSelector() {
    updateMaskTab();
    KRAxisSelectorController* selector = axisSelector();
    if (!selector) return;
    // A direction that covers everything does not depend on that axis.
    selector->setAffectsAllColumns(xKind() == kEverything);
    // With the default kinds, x kMinMax and y everything, all rows are affected but not all
    // columns.
    selector->setAffectsAllRows(yKind() == kEverything);
}

// Sets the value schemeChoiceChanged compares with, so the first change inside an already chosen
// scheme is not taken for a new choice.
void KRRangeCommand::establishDependencyConnections() {
    KRDrawingCommand::establishDependencyConnections();
    // A scheme read with the document was chosen before: no alert for it.
    schemeSeen_ = colorSchemeNew_ ? colorSchemeNew_->variable() : nullptr;
}

// The list and its serials are cleared together, so no serial is left describing a list that is
// gone. xRange_ and yRange_ keep their values.
void KRRangeCommand::dropColumnIntervals(bool xDirection) {
    if (xDirection) {
        xRanges_.reset();
        serialXStart_ = serialXEnd_ = -1;
    } else {
        yRanges_.reset();
        serialYStart_ = serialYEnd_ = -1;
    }
}

// Drops the cached intervals a changed setting makes stale, updates what depends on the kinds,
// then lets the base class handle the change. The drops come first so that nothing the base call
// sets off can read the old lists.
void KRRangeCommand::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    const int32_t x = xKind(), y = yKind();
    // An interval text of a kind not shown changes nothing on the graph.
    if ((supplier == xminmax_.get() && x != kMinMax) || (supplier == yminmax_.get() && y != kMinMax)) return;
    const bool both = x == kColumns && y == kColumns;
    const bool mask = supplier == maskController_.get();
    // Read before either drop, so the tests for x and y judge the same state. Reading yRanges_ and
    // xRanges_ anew after the first drop would change the outcome of the second.
    const bool bothCached = xRanges_ && yRanges_;
    // Two directions from columns are matched row by row, so their lists belong together. If both
    // are cached and y moves to kMinMax, the x list goes too, though x still uses columns. When
    // both use columns but only one list exists, that list was made alone and goes as well. A
    // changed mask affects both.
    if (((supplier == xStart_.get() || supplier == xEnd_.get()) && x == kColumns) || (x != kColumns && xRanges_) ||
        (bothCached && !both) || mask || (both && !bothCached))
        dropColumnIntervals(true);
    // The same test for y. A new y start column drops only the y list here, while a change of mask
    // or of pairing drops both.
    if (((supplier == yStart_.get() || supplier == yEnd_.get()) && y == kColumns) || (y != kColumns && yRanges_) ||
        (bothCached && !both) || mask || (both && !bothCached))
        dropColumnIntervals(false);
    // The icon shows the kinds, the fill and the outline. Interval texts and columns are not in
    // the list, so changing them does not mark it.
    if (supplier == colorSchemeNew_.get() || supplier == lineStyle_.get() || supplier == fillType_.get() ||
        supplier == xType_.get() || supplier == yType_.get())
        iconChangedFlag_ = true;
    if (supplier == xType_.get() || supplier == yType_.get()) updateAxisSelector();
    // Called for any change the scheme setting passes on. The method itself sorts out new choices
    // from changes inside the scheme.
    if (supplier == colorSchemeNew_.get()) schemeChoiceChanged();
    KRDrawingCommand::entryChangedAlreadySentFor(supplier, visited);
    // The early return above has already dropped texts of a kind not shown, so a report goes out
    // only while that direction is kMinMax.
    if (KRDocumentLink* doc = document()) {
        if (supplier == xminmax_.get())
            doc->reportChangeInInfo(this, dictionaryWith("Change", platform::PropertyList::string("X Interval")));
        else if (supplier == yminmax_.get())
            doc->reportChangeInInfo(this, dictionaryWith("Change", platform::PropertyList::string("Y Interval")));
    }
}

// ---- ranges and values ----

void KRRangeCommand::updateDataXLinearYLinear(bool xLinear, bool yLinear) { updateRangesXLinearYLinear(xLinear, yLinear); }

// The interval one direction asks its axis to show. An invalid range means it asks for nothing,
// which is the answer for everything, strides and calendar units, and for every kind while the
// command is excluded.
VQBoundingRange KRRangeCommand::offeredRange(bool inX, bool linear) const {
    if (excludeFromRange_->selected()) return VQBoundingRangeCreateInvalid();
    const int32_t kind = inX ? xKind() : yKind();
    // The stored range is returned as it is, without the linear flag. updateDataXLinearYLinear
    // passes the axes' kinds on for the column intervals beforehand.
    if (kind == kColumns) return inX ? xRange_ : yRange_;
    if (kind != kMinMax) return VQBoundingRangeCreateInvalid();
    // During a drag the text already changes, but the axis must not move under the pointer. If the
    // drag began at 0 to 1 and the text now says 0 to 3, the interval offered is still made from 0
    // to 1.
    const std::optional<VQBoundingRange>& dragging = inX ? xRangeAtStartOfDrag_ : yRangeAtStartOfDrag_;
    return KROfferedInterval(dragging ? *dragging : (inX ? xminmax_ : yminmax_)->range(), linear);
}

VQBoundingRange KRRangeCommand::domainRangeXLinearYLinear(bool xLinear, bool) const { return offeredRange(true, xLinear); }
VQBoundingRange KRRangeCommand::valueRangeXLinearYLinear(bool, bool yLinear) const { return offeredRange(false, yLinear); }

// An empty value hands that direction back to the range in its text.
void KRRangeCommand::setDragRanges(const std::optional<VQBoundingRange>& x, const std::optional<VQBoundingRange>& y) {
    xRangeAtStartOfDrag_ = x;
    yRangeAtStartOfDrag_ = y;
}

// Strides answer false even when written with time units such as "2*week": only the kind counts
// here, not the text.
bool KRRangeCommand::usesDateAxis(bool inX) const {
    switch (inX ? xKind() : yKind()) {
    case kMinMax: return (inX ? xminmax_ : yminmax_)->rangeIsDates();
    case kColumns: {
        KRColumnLink* a = (inX ? xStart_ : yStart_)->selectedColumn();
        KRColumnLink* b = (inX ? xEnd_ : yEnd_)->selectedColumn();
        // One date column of the two is enough. A column not chosen counts as not a date.
        return (a && a->isDateColumn()) || (b && b->isDateColumn());
    }
    case kCalendar: return true;
    default: return false;
    }
}

bool KRRangeCommand::xUsesDateAxis() const { return usesDateAxis(true); }
bool KRRangeCommand::yUsesDateAxis() const { return usesDateAxis(false); }

// These names are the ones numericalValueFor recognises, under the same condition on the kind, so
// both lists must change together.
std::vector<std::string> KRRangeCommand::numericalValueNames() {
    std::vector<std::string> names;
    if (xKind() == kMinMax) names.insert(names.end(), {"X Min", "X Max"});
    if (yKind() == kMinMax) names.insert(names.end(), {"Y Min", "Y Max"});
    return names;
}

// The guard surrounds the whole lookup. When it gives no answer, the caller gets a "Circular"
// entry instead of a number.
std::optional<platform::PropertyList> KRRangeCommand::numericalValueFor(const std::string& name) {
    std::optional<platform::PropertyList> answer = derivedDataGuard_.tryRun([&]() -> platform::PropertyList {
        const bool x = (name == "X Min" || name == "X Max") && xKind() == kMinMax;
        const bool y = (name == "Y Min" || name == "Y Max") && yKind() == kMinMax;
        // An unknown name, or one whose direction is not kMinMax, gets an empty dictionary. That
        // still counts as an answer, so it is not reported as circular.
        if (!x && !y) return platform::PropertyList::dictionary();
        const VQBoundingRange r = (x ? xminmax_ : yminmax_)->range();
        // A text with no usable range gives NaN rather than no number. With a y range of 2 to 5,
        // "Y Min" gives 2 and "Y Max" gives 5.
        const double v = !r.couldBeFound ? std::numeric_limits<double>::quiet_NaN()
                                         : (name == "X Min" || name == "Y Min" ? r.minR : r.maxR);
        return dictionaryWith("Number", platform::PropertyList::real(v));
    });
    if (answer) return answer;
    return dictionaryWith("Circular", platform::PropertyList::string("YES"));
}
