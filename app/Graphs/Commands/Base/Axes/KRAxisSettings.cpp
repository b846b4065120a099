/*
 * Holds the settings of a graph's two axes as input controllers and answers questions about them.
 * createForCommandLine builds the controls, finishConnections ties them to the names under which
 * they are stored, and fillFromPropertyListDataFile loads a stored list after translating old
 * keys. The queries then read the controls directly, so room for numbers, titles and crop ranges
 * follow the current settings. Cropping set from code is turned into text and written to the crop
 * field, and the same field is read back for the range.
 */
#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/Base/Axes/KRAxisMenus.h"

#include <cmath>
#include <limits>

#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRRotationInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "shared/Inputs/VQNumberFormatter.h"

namespace {
// Both axes share these starting values; the flag changes only the minor tick values and the ticks
// menu. The owner is handed to the title field alone. A new per-axis control has to be created
// here and also connected in finishConnections.
KRAxisSettings::AxisFields makeAxis(bool x, KRDependencyBase* owner) {
    KRAxisSettings::AxisFields a;
    a.title = KRTokenInputController::initWithStringUsedInside("", owner);
    a.linOrLog = std::make_shared<KRMenuInputController>(1);
    a.include = std::make_shared<KRNumberListInputController>("");
    a.crop = KRRangeInputController::initWithEverything();
    a.pad = std::make_shared<KRMenuInputController>(3);
    a.ticksChoice = std::make_shared<KRMenuInputController>(1);
    a.stride = std::make_shared<KRNumberInputController>("1");
    a.tickValues = std::make_shared<KRNumberListInputController>("0,1,2");
    // For X the minor values fall halfway between the major ones 0, 1 and 2 set just above.
    a.minorTickValues = std::make_shared<KRNumberListInputController>(x ? "0.5,1.5" : "0,1,2");
    a.tickLocations = std::make_shared<KRColumnSelectorController>();
    a.tickLabels = std::make_shared<KRColumnSelectorController>();
    // Tick labels and categories may come from columns of text. The tick locations selector is not
    // given this permission.
    a.tickLabels->setAllowStrings(true);
    a.categories = std::make_shared<KRColumnSelectorController>();
    a.categories->setAllowStrings(true);
    a.categoryTicks = std::make_shared<KRButtonInputController>(true);
    a.automaticCategoryTicks = std::make_shared<KRButtonInputController>(true);
    a.degreeOrRad = std::make_shared<KRMenuInputController>(1);
    a.currency = std::make_shared<KRMenuInputController>(1);
    a.currencyNegative = std::make_shared<KRButtonInputController>(false);
    a.currencyNegativeRed = std::make_shared<KRButtonInputController>(false);
    a.automaticFormat = std::make_shared<KRMenuInputController>(1);
    a.engineeringUnits = std::make_shared<KRMenuInputController>(1);
    a.thousands = std::make_shared<KRMenuInputController>(1);
    a.formatString = std::make_shared<KRTextInputController>("#.##");
    a.datesTwoLines = std::make_shared<KRButtonInputController>(true);
    // Degrees, as stored (older documents hold whole numbers).
    a.labelRotation = std::make_shared<KRRotationInputController>(0, -90, 90);
    a.prefix = std::make_shared<KRTextInputController>("");
    a.suffix = std::make_shared<KRTextInputController>("");
    a.drawLabels = std::make_shared<KRButtonInputController>(true);
    a.linOrLog->setSharedMenuDescription(KRAxisMenus::type());
    a.pad->setSharedMenuDescription(KRAxisMenus::pad());
    a.ticksChoice->setSharedMenuDescription(KRAxisMenus::ticks(x));
    a.degreeOrRad->setSharedMenuDescription(KRAxisMenus::angleUnits());
    a.currency->setSharedMenuDescription(KRAxisMenus::currency());
    a.automaticFormat->setSharedMenuDescription(KRAxisMenus::automaticFormat(true));
    a.engineeringUnits->setSharedMenuDescription(KRAxisMenus::engineeringUnits());
    a.thousands->setSharedMenuDescription(KRAxisMenus::thousands());
    return a;
}
}  // namespace

// No controls are created here: until createForCommandLine has run, methods that use a control
// without a null test must not be called.
KRAxisSettings::KRAxisSettings() = default;
KRAxisSettings::~KRAxisSettings() = default;

// Has to run before finishConnections, which uses the controls made here without testing them. The
// base class goes first, and the axes pass this object on as owner of their titles.
void KRAxisSettings::createForCommandLine() {
    KRDrawingCommand::createForCommandLine();
    x_ = makeAxis(true, this);
    y_ = makeAxis(false, this);
    xLabelHeight_ = std::make_shared<KRMenuInputController>(2);
    xLabelHeight_->setSharedMenuDescription(KRAxisMenus::labelHeight());
    xLabelHeightExactly_ = std::make_shared<KRNumberInputController>("30");
    yLabelWidth_ = std::make_shared<KRMenuInputController>(2);
    yLabelWidth_->setSharedMenuDescription(KRAxisMenus::labelWidth());
    yLabelWidthExactly_ = std::make_shared<KRNumberInputController>("100");
    aspectRatio1_ = std::make_shared<KRButtonInputController>(false);
    specifyRatio_ = std::make_shared<KRNumberInputController>("1");
    xDateMain_ = std::make_shared<KRMenuInputController>(1);
    xDateYearFormat_ = std::make_shared<KRMenuInputController>(1);
    xDateYearFormatICU_ = std::make_shared<KRTextInputController>("YYYY");
    xDateYearMonthFormat_ = std::make_shared<KRMenuInputController>(1);
    xDateYearMonthFormatICU_ = std::make_shared<KRTextInputController>("MM/YY");
    xDateMonthFormat_ = std::make_shared<KRMenuInputController>(1);
    xDateMonthFormatICU_ = std::make_shared<KRTextInputController>("MMM");
}

// The names are storage keys: convertOldPropertyList writes several of them, such as "X Title", "X
// Type" and "X Label Rotation", so a name changed here must change there too, and lists already
// saved would still hold the former one.
void KRAxisSettings::finishConnections() {
    // Only the two exact label sizes receive the canvas's length constants as parameters; the
    // ratio, also a number field, does not.
    const auto& units = KRCanvasSettings::knownLengthConstants();
    xLabelHeightExactly_->setParameters(units);
    yLabelWidthExactly_->setParameters(units);
    // The setting of each axis under its name, "%" standing for X then Y.
    auto both = [this](auto AxisFields::*field, const std::string& name) {
        // The name must contain a "%": without one, find gives npos and replace throws
        // std::out_of_range. "Pad % Range" becomes "Pad X Range" and then "Pad Y Range"; only the
        // first "%" is replaced.
        const size_t at = name.find('%');
        connectWithName(x_.*field, std::string(name).replace(at, 1, "X"));
        connectWithName(y_.*field, std::string(name).replace(at, 1, "Y"));
    };
    // Connects a group of settings for a single axis, so it has to be called once with each axis
    // and its matching letter. A mismatched pair would store one axis under the other's names.
    auto connectAxis = [this](const AxisFields& a, const std::string& X) {
        connectWithName(a.tickValues, X + " Ticks Values");
        connectWithName(a.minorTickValues, X + " Minor Ticks Values");
        connectWithName(a.stride, X + " Ticks Stride");
        connectWithName(a.ticksChoice, X + " Ticks Choice");
        connectWithName(a.degreeOrRad, X + " Degree/Radians");
        connectWithName(a.currency, X + " Currency");
        connectWithName(a.currencyNegative, X + " Currency Negative");
        connectWithName(a.currencyNegativeRed, X + " Currency Negative Red");
    };
    // The categories column is not part of this group; it is connected by a line of its own for
    // each axis.
    auto columns = [this](const AxisFields& a, const std::string& X) {
        connectWithName(a.tickLocations, X + " Tick Locations");
        connectWithName(a.tickLabels, X + " Tick Labels");
        connectWithName(a.categoryTicks, X + " Category Ticks");
    };
    auto affixes = [this](const AxisFields& a, const std::string& X) {
        connectWithName(a.prefix, X + " Prefix");
        connectWithName(a.suffix, X + " Suffix");
    };
    both(&AxisFields::title, "% Title");
    both(&AxisFields::linOrLog, "% Type");
    both(&AxisFields::include, "Include %");
    both(&AxisFields::crop, "Crop %");
    connectAxis(x_, "X");
    connectWithName(xLabelHeight_, "X Label Height");
    connectWithName(xLabelHeightExactly_, "X Label Height Exactly");
    connectWithName(yLabelWidth_, "Y Label Width");
    connectWithName(yLabelWidthExactly_, "Y Label Width Exactly");
    connectAxis(y_, "Y");
    columns(x_, "X");
    connectWithName(x_.categories, "X Categories");
    both(&AxisFields::labelRotation, "% Label Rotation");
    both(&AxisFields::datesTwoLines, "% Dates With Two Lines");
    connectWithName(y_.categories, "Y Categories");
    connectWithName(aspectRatio1_, "Aspect Ratio 1");
    connectWithName(specifyRatio_, "Specified Ratio");
    both(&AxisFields::automaticCategoryTicks, "% Automatic Category Ticks");
    both(&AxisFields::automaticFormat, "% Automatic Format");
    both(&AxisFields::engineeringUnits, "% Automatic Engineering Units");
    both(&AxisFields::thousands, "% Automatic Thousands");
    both(&AxisFields::formatString, "% Automatic Format String");
    // The date menus get their descriptions here, whereas the menus of the two axes got theirs in
    // makeAxis. They exist for X only.
    xDateMain_->setSharedMenuDescription(KRAxisMenus::dateUnit());
    xDateYearFormat_->setSharedMenuDescription(KRAxisMenus::yearLabels());
    xDateYearMonthFormat_->setSharedMenuDescription(KRAxisMenus::yearMonthLabels());
    xDateMonthFormat_->setSharedMenuDescription(KRAxisMenus::monthLabels());
    connectWithName(xDateMain_, "X Date Main");
    connectWithName(xDateYearFormat_, "X Date Year Format");
    connectWithName(xDateYearFormatICU_, "X Date Year Format ICU");
    connectWithName(xDateYearMonthFormat_, "X Date Year Month Format");
    connectWithName(xDateYearMonthFormatICU_, "X Date Year Month Format ICU");
    connectWithName(xDateMonthFormat_, "X Date Month Format");
    connectWithName(xDateMonthFormatICU_, "X Date Month Format ICU");
    columns(y_, "Y");
    both(&AxisFields::pad, "Pad % Range");
    affixes(x_, "X");
    affixes(y_, "Y");
    both(&AxisFields::drawLabels, "Draw % Labels");
    // The base class comes last here, once all names above are connected, the reverse of
    // createForCommandLine where it comes first.
    KRDrawingCommand::finishConnections();
}

// ---- property list ----

platform::PropertyList KRAxisSettings::convertOldPropertyList(const platform::PropertyList& stored) {
    // Changes go to a copy while most tests read the stored list, so a key set by one step does
    // not influence the test of a later one. Old keys stay in the result beside the new ones.
    platform::PropertyList list = stored;
    // One font used to serve both titles and numbers; its value is given to each and replaces any
    // value already under the two newer keys.
    if (const platform::PropertyList* font = stored.get("Axis Labels Font Style")) {
        list.set("Title Font Style", *font);
        list.set("Number Font Style", *font);
    }
    // A bare "X" without "X Title" marks the older naming. This one test decides for both axes, so
    // the Y keys are moved only when the X keys show the old form.
    if (stored.contains("X") && !stored.contains("X Title")) {
        list.set("X Title", *stored.get("X"));
        if (const platform::PropertyList* v = stored.get("X Lin/Log")) list.set("X Type", *v);
        if (const platform::PropertyList* v = stored.get("Y")) list.set("Y Title", *v);
        if (const platform::PropertyList* v = stored.get("Y Lin/Log")) list.set("Y Type", *v);
    }
    // An absent key becomes an explicit empty text, so that the list does not leave the matter to
    // the default values makeAxis puts in the field.
    if (!stored.contains("X Minor Ticks Values")) list.set("X Minor Ticks Values", platform::PropertyList::string(""));
    if (!stored.contains("Y Minor Ticks Values")) list.set("Y Minor Ticks Values", platform::PropertyList::string(""));
    // Which old orientation counts depends on the ticks choice: 1 takes the automatic category
    // orientation, 5 takes "X Orientation" or 0 if that is absent. With another choice, or none
    // stored, v stays empty and no rotation is written.
    if (stored.contains("X Automatic Category Orientation")) {
        const platform::PropertyList* choice = stored.get("X Ticks Choice");
        const int64_t tag = choice ? choice->asInteger() : 0;
        std::optional<int64_t> v;
        if (tag == 1) v = stored.get("X Automatic Category Orientation")->asInteger();
        if (tag == 5) v = stored.contains("X Orientation") ? stored.get("X Orientation")->asInteger() : 0;
        // Old values 2 and 3 are codes for -90 and 90 degrees, and other values are angles with
        // the opposite sign, so 45 becomes -45. For 0 and 1 nothing is written, which leaves a
        // stored "X Label Rotation" as it was.
        if (v && *v != 0 && *v != 1)
            list.set("X Label Rotation", platform::PropertyList::integer(*v == 2 ? -90 : *v == 3 ? 90 : -*v));
    }
    return list;
}

// Conversion must come before the base class reads the list, as it connects by the current names.
// The reset buttons follow last, when the crop fields have been filled.
void KRAxisSettings::fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) {
    KRDrawingCommand::fillFromPropertyListDataFile(convertOldPropertyList(list), file);
    showResetCropButtons();
}

// Joins both titles on two lines, or gives the one that is not empty. With two empty titles the
// answer is an empty string, not nullopt.
std::optional<std::string> KRAxisSettings::stringForSpotLight() const {
    std::string x = xLabel(), y = yLabel();
    if (!x.empty() && !y.empty()) return x + "\n" + y;
    return x.empty() ? y : x;
}

// ---- sliders and numbers offered ----

VQBoundingRange KRAxisSettings::rangeOfSliderFor(KRNumberInputController& input) {
    // Fields are recognised by address, so the argument must be this object's own controller and
    // not a copy.
    if (&input == xLabelHeightExactly_.get()) return VQBoundingRangeCreate(10, 150);
    if (&input == yLabelWidthExactly_.get()) return VQBoundingRangeCreate(10, 200);
    // The range follows the present ratio: 2 gives 0.2 to 4, and 10 gives 0.25 to 20, since the
    // lower end is capped at 0.25. A missing, zero or infinite number counts as 1, giving 0.1 to
    // 2, and a negative one counts by its size, so the range never collapses or turns around.
    if (&input == specifyRatio_.get()) {
        auto n = input.number();
        double r = n ? std::fabs(*n) : 0;
        if (r == 0 || !std::isfinite(r)) r = 1;
        return VQBoundingRangeCreate(std::min(r / 10, 0.25), 2 * r);
    }
    return VQBoundingRangeCreate(0, 10);
}

double KRAxisSettings::snapRatio(double proposed) {
    const double reciprocal = 1 / proposed;
    if (reciprocal > 1.5 && std::fabs(reciprocal - std::round(reciprocal)) < 0.2) return 1 / std::round(reciprocal);
    if (proposed > 0.5 && std::fabs(proposed - std::round(proposed)) < 0.2) return std::round(proposed);
    return std::round(proposed * 100) / 100;
}

double KRAxisSettings::snapAxisSlider(double proposed) {
    if (proposed < 0.15) return 0;
    if (proposed < 0.35) return 0.25;
    if (proposed < 0.75) return 0.5;
    return std::round(proposed);
}

// The range is ignored; the snapping depends only on which field the slider belongs to.
double KRAxisSettings::valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange&,
                                                           double proposed) {
    return &input == specifyRatio_.get() ? snapRatio(proposed) : snapAxisSlider(proposed);
}

// Writes a ratio as a fraction when its reciprocal is whole to within 0.001: the 1/3 made by
// snapRatio gives "1/3", while 0.4 has the reciprocal 2.5 and gives nullopt. The negated condition
// also turns away NaN.
std::optional<std::string> KRAxisSettings::formatValueForInput(double value, KRNumberInputController& input) {
    if (&input != specifyRatio_.get() || !(value > 0 && value < 0.75)) return std::nullopt;
    const double n = std::round(1 / value);
    if (std::fabs(1 / value - n) >= 0.001) return std::nullopt;
    return "1/" + std::to_string(static_cast<int64_t>(n));
}

std::vector<std::string> KRAxisSettings::numericalValueNames() {
    static const std::vector<std::string> names{"X Min", "X Max", "Y Min", "Y Max"};
    return names;
}

// An unknown name gives an empty dictionary, not nullopt. For an uncropped end the number is
// infinite, because it comes straight from the crop range and not from the data.
std::optional<platform::PropertyList> KRAxisSettings::numericalValueFor(const std::string& name) {
    platform::PropertyList answer = platform::PropertyList::dictionary();
    if (name == "X Min" || name == "X Max" || name == "Y Min" || name == "Y Max") {
        const VQBoundingRange r = name[0] == 'X' ? currentXCroppingRange() : currentYCroppingRange();
        // The first letter picks the axis and the text from index 2 the end, so "X Min" is split
        // into X and "Min". This relies on the exact names tested above.
        answer.set("Number", platform::PropertyList::real(name.substr(2) == "Min" ? r.minR : r.maxR));
    }
    return answer;
}

// ---- queries ----

KRStyleSettings* KRAxisSettings::style() const {
    // Null when the axis is not inside a graph, and callers have to test for it.
    DataDocumentDrawing* graph = insideDrawing();
    return graph ? graph->styleSettingsCommand() : nullptr;
}

// A size of 0 means "not given": the style's number size is used, or 12 if there is no style to
// ask.
double KRAxisSettings::fontSizeOr(double fontSize) const {
    if (fontSize != 0) return fontSize;
    KRStyleSettings* s = style();
    return s ? s->numberFontSize() : 12;
}

double KRAxisSettings::spaceForYNumbers(double fontSize) const {
    const double f = fontSizeOr(fontSize);
    const int32_t tag = yLabelWidth_->whichTagSelected();
    // Tag 10 is the exact width. It is tested before the switch for drawing labels, so an exact
    // room is kept even when no labels are drawn. A missing or infinite number gives 0.
    if (tag == 10) {
        auto v = yLabelWidthExactly_->number();
        return v && std::isfinite(*v) ? *v : 0;
    }
    if (!y_.drawLabels->selected()) return 0;
    return yNumberRoomForTag(tag, f);
}

// The room is a multiple of the font size: tag 2 at size 12 gives 48. An unknown tag gives no
// room, unlike the X version, and tag 10 must be handled by the caller.
double KRAxisSettings::yNumberRoomForTag(int32_t tag, double f) {
    switch (tag) {
        case 1:
            return 2 * f;
        case 2:
            return 4 * f;
        case 3:
            return 6 * f;
        case 4:
            return 9 * f;
        default:
            return 0;
    }
}

// Follows the same order as spaceForYNumbers: the exact height wins over hidden labels, and
// multipleLines has no effect on it.
double KRAxisSettings::spaceForXNumbers(bool multipleLines, double fontSize) const {
    const double f = fontSizeOr(fontSize);
    const int32_t tag = xLabelHeight_->whichTagSelected();
    if (tag == 10) {
        auto v = xLabelHeightExactly_->number();
        return v && std::isfinite(*v) ? *v : 0;
    }
    if (!x_.drawLabels->selected()) return 0;
    return xNumberRoomForTag(tag, multipleLines, f);
}

// Labels of more than one line need more height: tag 3 at size 12 gives 42 for a single line and
// 56.4 for several. An unknown tag still gets room for ordinary labels instead of 0.
double KRAxisSettings::xNumberRoomForTag(int32_t tag, bool multipleLines, double f) {
    switch (tag) {
        case 1:
            return (multipleLines ? 2.5 : 1.0) * f;
        case 2:
            return (multipleLines ? 2.5 : 1.3) * f;
        case 3:
            return (multipleLines ? 4.7 : 3.5) * f;
        case 4:
            return (multipleLines ? 7.2 : 6.0) * f;
        case 5:
            return (multipleLines ? 10.2 : 9.0) * f;
        default:
            return (multipleLines ? 2.7 : 1.3) * f;
    }
}

bool KRAxisSettings::shouldDrawXLabels() const { return x_.drawLabels->selected(); }
// Must use the same tag as spaceForXNumbers, or the answer would disagree with the room actually
// given.
bool KRAxisSettings::xLabelRoomIsExact() const { return xLabelHeight_->whichTagSelected() == 10; }
bool KRAxisSettings::shouldDrawYLabels() const { return y_.drawLabels->selected(); }
// The titles are tested for null and give an empty string before the controls exist; the prefix,
// suffix and rotation getters below make no such test.
std::string KRAxisSettings::xLabel() const { return x_.title ? x_.title->stringValue() : std::string(); }
std::string KRAxisSettings::yLabel() const { return y_.title ? y_.title->stringValue() : std::string(); }
std::string KRAxisSettings::xPrefixString() const { return x_.prefix->stringValue(); }
std::string KRAxisSettings::xSuffixString() const { return x_.suffix->stringValue(); }
std::string KRAxisSettings::yPrefixString() const { return y_.prefix->stringValue(); }
std::string KRAxisSettings::ySuffixString() const { return y_.suffix->stringValue(); }
double KRAxisSettings::xLabelRotation() const { return x_.labelRotation->currentAngle(); }
double KRAxisSettings::yLabelRotation() const { return y_.labelRotation->currentAngle(); }

// ---- cropping ----

VQBoundingRange KRAxisSettings::cropRange(const AxisFields& a) const {
    // Before the crop field exists, the answer is a range of zeros, not an infinite one.
    return a.crop ? a.crop->range() : VQBoundingRange{0, 0, 0, 0};
}
VQBoundingRange KRAxisSettings::currentXCroppingRange() const { return cropRange(x_); }
VQBoundingRange KRAxisSettings::currentYCroppingRange() const { return cropRange(y_); }

// One finite end is enough: 0 to infinity counts as cropped, and only minus infinity to infinity
// does not.
bool KRAxisSettings::xIsCropped() const {
    const VQBoundingRange r = currentXCroppingRange();
    return !(r.minR <= -std::numeric_limits<double>::infinity() && r.maxR >= std::numeric_limits<double>::infinity());
}

bool KRAxisSettings::yIsCropped() const {
    const VQBoundingRange r = currentYCroppingRange();
    return !(r.minR <= -std::numeric_limits<double>::infinity() && r.maxR >= std::numeric_limits<double>::infinity());
}

// Builds the text "min,max" that the crop field takes, so minus infinity to 5 reads "-∞,5".
// Infinity is handled first, so neither the date conversion nor the number formatter is given it.
// Numbers keep 12 significant digits, which means a longer bound comes back slightly rounded.
std::string KRAxisSettings::croppingText(const VQBoundingRange& range, bool dates) {
    auto end = [dates](double v) -> std::string {
        if (std::isinf(v)) return v < 0 ? "-\u221E" : "\u221E";
        if (dates) return VQNumberFormatter::convertFromDate(v);
        static const auto formatter = VQNumberFormatter::createWithSignificantDigitsRemoveTrailingZeros(12, true);
        return formatter->convertNumber(v);
    };
    return end(range.minR) + "," + end(range.maxR);
}

// The flag must match the axis passed in, since it decides whether the bounds are written as dates
// or as numbers. Only the two ends of the range reach the field; the other members of the range
// are dropped.
void KRAxisSettings::setCroppingRange(AxisFields& a, bool xAxis, const VQBoundingRange& range, bool recordUndo) {
    const bool dates = xAxis ? xIsDateAxis() : yIsDateAxis();
    a.crop->setRangeStringRecordUndo(croppingText(range, dates), recordUndo);
}

void KRAxisSettings::setXCroppingRangeRecordUndo(const VQBoundingRange& range, bool recordUndo) {
    setCroppingRange(x_, true, range, recordUndo);
}
void KRAxisSettings::setYCroppingRangeRecordUndo(const VQBoundingRange& range, bool recordUndo) {
    setCroppingRange(y_, false, range, recordUndo);
}

// A read-only document is left alone, and the return comes before the undo stream is opened so
// that none stays open. Having no document does not stop the change. The field receives "-∞,∞",
// the form xIsCropped treats as not cropped.
void KRAxisSettings::doNotCropX() {
    KRDocumentLink* doc = document();
    if (doc && doc->isReadOnly()) return;
    startingAnUndoStream();
    const double inf = std::numeric_limits<double>::infinity();
    setXCroppingRangeRecordUndo(VQBoundingRange{-inf, inf, 0, 1}, true);
    endingAnUndoStream();
}

// Works as doNotCropX does, with an undo stream of its own, so removing the crop of one axis
// leaves the other's in place.
void KRAxisSettings::doNotCropY() {
    KRDocumentLink* doc = document();
    if (doc && doc->isReadOnly()) return;
    startingAnUndoStream();
    const double inf = std::numeric_limits<double>::infinity();
    setYCroppingRangeRecordUndo(VQBoundingRange{-inf, inf, 0, 1}, true);
    endingAnUndoStream();
}
