// The colour ramp legend: its settings, the room it takes beside the graph
// and the bar with its tick marks, numbers and title.
#include "app/Graphs/Commands/ScalarField/KRColorRampLegendCommand.h"

#include <cmath>

#include "app/Graphs/Commands/Base/Axes/KRAxisMenus.h"
#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/KRCartesianGraphLink.h"
#include "app/Graphs/Commands/Shared/KRCommandMenus.h"
#include "app/Graphs/Commands/ScalarField/KRScalarFieldCommand.h"
#include "app/Graphs/Commands/Base/Axes/KRStyleSettingsGraph.h"
#include "app/Graphs/Commands/Shared/KRSettingProblem.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Model/Variables/KRVariable.h"
#include "app/Model/Schemes/KRColorSchemePicker.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Drawing/Support/VQAxis.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleFont.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

// Draws a colour bar for a ramp, with tick marks, numbers and a title, and reports how much room
// that takes beside the graph. The constructor leaves the settings null; createForCommandLine()
// makes them and finishConnections() dereferences them, so they must run in that order.
// colorRamp() supplies both the bar and the row's icon, either from the chosen variable or from a
// scalar field command. The three room methods and computeDrawingObjectForScale() add up the same
// lengths (offset, thickness, tick length, number room, title lines), so a change to one has to be
// made in the other. The icon is kept until the ramp or the bar's direction changes.
KRColorRampLegendCommand::KRColorRampLegendCommand() = default;
KRColorRampLegendCommand::~KRColorRampLegendCommand() = default;

// The tags and strings given here are the starting values: a bar on the right, 20 thick, with no
// offset, over the whole side of the graph (axis range 0,1).
void KRColorRampLegendCommand::createForCommandLine() {
    KRDrawingCommand::createForCommandLine();
    legendName_ = KRTokenInputController::initWithStringUsedInside("", this);
    sourceOfColorRamp_ = std::make_shared<KRVariableSelectorController>();
    whichDrawingCommand_ = std::make_shared<KRDrawingCommandSelector>();
    legendPosition_ = std::make_shared<KRMenuInputController>(kRight);
    spaceForText_ = std::make_shared<KRMenuInputController>(1);
    exactSpace_ = std::make_shared<KRNumberInputController>("50");
    offset_ = std::make_shared<KRNumberInputController>("0");
    thickness_ = std::make_shared<KRNumberInputController>("20");
    axisRange_ = std::make_shared<KRRangeInputController>("0,1");
    tickMarkFont_ = std::make_shared<KRFontInputController>(3);
    automaticFormat_ = std::make_shared<KRMenuInputController>(1);
    automaticEngineeringUnits_ = std::make_shared<KRMenuInputController>(1);
    automaticThousandsOptions_ = std::make_shared<KRMenuInputController>(1);
}

void KRColorRampLegendCommand::finishConnections() {
    // Static, so the property list is turned into a menu once and then shared by the legends that
    // connect later.
    static const KRMenuDescription fontMenu = KRMenuDescriptionFromPropertyList(KRScalarFieldCommand::fontStyleMenu());
    connectWithName(legendName_, "Legend Title");
    sourceOfColorRamp_->setAcceptableTypes({"Color Ramp"});
    connectWithName(sourceOfColorRamp_, "Input");
    connectWithName(whichDrawingCommand_, "Drawing Command");
    // The tags must equal kRight, kBelow and kAbove. The drawing and the room methods compare
    // against those constants, not against the titles.
    legendPosition_->setSharedMenuDescription(
        KRMenuOf({{"Right of the Graph", 1}, {"Below the Graph", 2}, {"Above the Graph", 3}}));
    connectWithName(legendPosition_, "Position");
    // Tags 1 to 5 select multiples of the font size. Tag 10 stands apart: it switches
    // spaceForXNumbers(), spaceForYNumbers() and unreadableSetting() over to the typed "Exact
    // Space".
    spaceForText_->setSharedMenuDescription(KRMenuOf({{"Narrow", 1}, {"Medium", 2}, {"Wide", 3},
                                                                   {"Extra Wide", 4}, {"Widest", 5},
                                                                   KRMenuEntry::separator(), {"Exactly", 10}}));
    connectWithName(spaceForText_, "Tick space");
    connectLengthMeasureWithName(offset_, "Offset");
    connectLengthMeasureWithName(thickness_, "Thickness");
    connectWithName(axisRange_, "Axis Range");
    connectWithName(exactSpace_, "Exact Space");
    // No format string: the legend hands the axes' format none.
    automaticFormat_->setSharedMenuDescription(KRAxisMenus::automaticFormat(false));
    automaticEngineeringUnits_->setSharedMenuDescription(KRAxisMenus::engineeringUnits());
    automaticThousandsOptions_->setSharedMenuDescription(KRAxisMenus::thousands());
    connectWithName(automaticFormat_, "Format");
    connectWithName(automaticEngineeringUnits_, "Engineering");
    connectWithName(automaticThousandsOptions_, "Thousands");
    tickMarkFont_->setDefaultTagMenuDescription(3, fontMenu);
    connectWithName(tickMarkFont_, "Font");
    KRDrawingCommand::finishConnections();
}

// The two slider questions and the selector question are claimed because this class overrides the
// methods that answer them; other questions are left to the base.
bool KRColorRampLegendCommand::answers(KROwnerQuestion question) const {
    return question == KROwnerQuestion::CommandSelectorShouldAllow || question == KROwnerQuestion::RangeOfSlider ||
           question == KROwnerQuestion::ValueForSlider || KRDrawingCommand::answers(question);
}

// colorRamp() later casts the selected command to KRScalarFieldCommand, so a further type allowed
// here would give no ramp unless it derives from that class.
bool KRColorRampLegendCommand::commandSelectorShouldAllow(KRDrawingCommandSelector&, KRCommandLink& command) {
    return DataDrawingCommand::from(&command)->type() == "Scalar Field";
}

// The input is recognised by its address, so only this legend's own three length settings get a
// range. These are slider ends only: lengthOf() does not hold a number to them.
VQBoundingRange KRColorRampLegendCommand::rangeOfSliderFor(KRNumberInputController& input) {
    if (&input == offset_.get()) return VQBoundingRangeCreate(0, 100);
    if (&input == thickness_.get()) return VQBoundingRangeCreate(10, 40);
    if (&input == exactSpace_.get()) return VQBoundingRangeCreate(10, 200);
    return VQBoundingRangeCreateInvalid();
}

// Rounds to whole units, so a proposed 12.6 becomes 13, for whichever input and range are passed.
double KRColorRampLegendCommand::valueForSliderForRangeProposedValue(KRNumberInputController&, const VQBoundingRange&,
                                                                     double proposed) {
    return std::round(proposed);
}

// A change in a supplier is also announced as a change of this command, after the base has dealt
// with it.
void KRColorRampLegendCommand::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // The icon view asks again; it is drawn anew only for another ramp or direction.
    updateIcon();
    KRDrawingCommand::entryChangedAlreadySentFor(supplier, visited);
    entryChanged(this);
}

// A selected variable takes precedence even when it yields nothing: if it is not a
// KRColorRampSource the result is null, and the drawing command is not tried. Callers must expect
// null.
KRColorRamp::Ptr KRColorRampLegendCommand::colorRamp() const {
    if (KRVariableLink* variable = sourceOfColorRamp_->variable()) {
        auto* source = dynamic_cast<KRColorRampSource*>(variable);
        return source ? source->colorRamp() : nullptr;
    }
    KRCommandLink* link = whichDrawingCommand_->selectedCommand();
    auto* field = link ? dynamic_cast<KRScalarFieldCommand*>(DataDrawingCommand::from(link)) : nullptr;
    return field ? field->colorRamp() : nullptr;
}

// ---- room ----

double KRColorRampLegendCommand::fontSize() const {
    const VQDrawingStyleFont::Ptr style = tickMarkFont_->drawingStyle();
    return style ? style->fontSize() : 12;
}

// Room across a flat bar, where the height of the numbers counts. At font size 12, "Narrow" gives
// 12 and "Wide" 42. An exact space that is missing or not finite counts as 0.
double KRColorRampLegendCommand::spaceForXNumbers() const {
    const double f = fontSize();
    switch (spaceForText_->whichTagSelected()) {
        case 1: return 1.0 * f;
        case 2: return 1.3 * f;
        case 3: return 3.5 * f;
        case 4: return 6 * f;
        case 5: return 9 * f;
        case 10: {
            const std::optional<double> v = exactSpace_->number();
            return v && std::isfinite(*v) ? *v : 0;
        }
        default: return 1.3 * f;
    }
}

// Room across an upright bar, where the width of the numbers counts, hence larger factors than for
// a flat bar: "Narrow" at font size 12 gives 28.8 instead of 12.
double KRColorRampLegendCommand::spaceForYNumbers() const {
    const double f = fontSize();
    switch (spaceForText_->whichTagSelected()) {
        case 1: return 2.4 * f;
        case 2: return 4 * f;
        case 3: return 6 * f;
        case 4: return 9 * f;
        case 10: {
            const std::optional<double> v = exactSpace_->number();
            return v && std::isfinite(*v) ? *v : 0;
        }
        default: return 0;
    }
}

namespace {
// Reads a length of the bar: no number counts as 10, and an infinite or NaN one as 0, which keeps
// the sums of the room methods and the bar's rectangle finite. Negative numbers pass unchanged.
double lengthOf(KRNumberInputController& input) {
    const std::optional<double> v = input.number();
    if (!v) return 10;
    return std::isfinite(*v) ? *v : 0;
}
}  // namespace

double KRColorRampLegendCommand::offsetForBar() const { return lengthOf(*offset_); }
double KRColorRampLegendCommand::thicknessOfBar() const { return lengthOf(*thickness_); }

// Null outside a drawing or when the drawing's style command is of another class. Callers then
// take a tick length of 0, and the main drawing stops after the colours.
KRStyleSettingsGraph* KRColorRampLegendCommand::graphStyle() const {
    return insideDrawing() ? dynamic_cast<KRStyleSettingsGraph*>(insideDrawing()->styleSettingsCommand()) : nullptr;
}

// An empty title is counted as 0 lines here without asking the text class, so it takes no room and
// no title is drawn.
int64_t KRColorRampLegendCommand::titleLines() const {
    const std::string title = legendName_->stringValue();
    return title.empty() ? 0 : VQDrawingExpressionText::howManyLines(title);
}

double KRColorRampLegendCommand::titleLineHeight() const {
    const VQDrawingStyleFont::Ptr style = tickMarkFont_->drawingStyle();
    return style ? style->lineHeight() : 0;
}

// Answers 0 unless the bar stands on the right, so that only one of the three room methods claims
// space for a given position. With the starting settings, font size 12, a tick length of 5 and no
// title the room is 0 + 20 + 5 + 28.8 = 53.8.
double KRColorRampLegendCommand::spaceToTheRight() const {
    if (legendPosition_->whichTagSelected() != kRight) return 0;
    const KRStyleSettingsGraph* style = graphStyle();
    const double t = style ? style->majorTickLength() : 0;
    return offsetForBar() + thicknessOfBar() + t + spaceForYNumbers() + double(titleLines()) * titleLineHeight();
}

double KRColorRampLegendCommand::spaceForXAxis() const {
    if (legendPosition_->whichTagSelected() != kBelow) return 0;
    const KRStyleSettingsGraph* style = graphStyle();
    const double t = style ? style->majorTickLength() : 0;
    double room = offsetForBar() + thicknessOfBar() + t + spaceForXNumbers();
    const int64_t n = titleLines();
    const VQDrawingStyleFont::Ptr font = tickMarkFont_->drawingStyle();
    // The font's space above and below enters only when there is a title. The drawing code also
    // corrects by spaceAbove() when it places the title below the bar, so the two belong together.
    if (n > 0 && font) room += double(n) * font->lineHeight() + font->spaceBelow() - font->spaceAbove();
    return room;
}

double KRColorRampLegendCommand::spaceForPlotTitle() const {
    if (legendPosition_->whichTagSelected() != kAbove) return 0;
    const KRStyleSettingsGraph* style = graphStyle();
    const double t = style ? style->majorTickLength() : 0;
    return offsetForBar() + thicknessOfBar() + t + spaceForXNumbers() + double(titleLines()) * titleLineHeight();
}

// The room beside the graph follows the bar's offset and thickness (and a
// typed room for its numbers) whether or not there is a ramp to draw; each
// stands at its default when it cannot be read.
std::optional<std::string> KRColorRampLegendCommand::unreadableSetting(bool drawn) const {
    // With an unknown position tag no bar is placed and no room is taken, so no setting is
    // reported.
    const int32_t position = legendPosition_->whichTagSelected();
    if (position != kRight && position != kBelow && position != kAbove) return std::nullopt;
    // An exact space is listed only while tag 10 is selected, as it has no effect otherwise; the
    // axis range only when there is a ramp to draw.
    return KRSettingProblem({{offset_.get(), "offset of the bar"},
                             {thickness_.get(), "thickness of the bar"},
                             {spaceForText_->whichTagSelected() == 10 ? exactSpace_.get() : nullptr, "room for the numbers"},
                             {drawn ? axisRange_.get() : nullptr, "axis range"}});
}

// The results are fractions of the graph's side. Both ends are replaced together if either is not
// finite, never just one. They are not clamped here: 0.25 to 0.75 gives a bar over the middle
// half.
void KRColorRampLegendCommand::axisRange(double& a, double& b) const {
    const VQBoundingRange r = axisRange_->range();
    a = 0, b = 1;
    if (r.couldBeFound && std::isfinite(r.minR) && std::isfinite(r.maxR)) a = r.minR, b = r.maxR;
}

// ---- drawing ----

namespace {
// The ramp's colours from lo to hi in `count` samples, along x or up y.
std::shared_ptr<VQDrawingBitmap> barBitmap(const KRColorRamp& ramp, double lo, double hi, long count, bool upright,
                                           const VQRect& rect) {
    // The step below divides by count - 1, so at least two samples are needed.
    if (count < 2) return nullptr;
    // The long dimension follows the bar's direction: one column for an upright bar, one row for a
    // flat one.
    auto values = upright ? VQDoubleArrayContainer::createArrayOfSizeMN(1, uint64_t(count))
                          : VQDoubleArrayContainer::createArrayOfSizeMN(uint64_t(count), 1);
    double* v = values->mutableDoublePointer();
    // Both ends are included: lo 0, hi 10 and count 5 give 0, 2.5, 5, 7.5 and 10.
    for (long i = 0; i < count; ++i) v[i] = lo + double(i) * (hi - lo) / double(count - 1);
    const KRColorRamp::Bitmap bitmap = ramp.colorBitmapFromArray(values.get(), 1);
    return bitmap ? VQDrawingBitmap::createBitmap(bitmap, rect) : nullptr;
}

// Accepts the hit rectangles reported by the axis calls and drops them, so the bar's numbers and
// ticks pass none on.
KRHitRectSink noSink() {
    return [](const VQRect&, const std::string&, DataDrawingCommand*) {};
}
}  // namespace

std::shared_ptr<VQDrawingGroup> KRColorRampLegendCommand::computeDrawingObjectForScale(const InfoPtr& info,
                                                                                      KRDrawingScratch&) {
    const KRColorRamp::Ptr ramp = colorRamp();
    // Set before the early returns, so that an unreadable length is reported even when no ramp is
    // drawn, as it still affects the room.
    setErrorExplanation(unreadableSetting(ramp != nullptr));
    if (!ramp || !info) return nullptr;
    // A ramp may run from high to low; the bar and its axis need the ends in rising order.
    const double lo = std::min(ramp->minV(), ramp->maxV()), hi = std::max(ramp->minV(), ramp->maxV());
    // Written as a negation so that NaN ends are refused as well as equal ones. It also keeps the
    // later division by hi - lo from dividing by zero.
    if (!(hi > lo)) return nullptr;
    const VQRect region = info->graphRegion();
    KRStyleSettingsGraph* style = graphStyle();
    const VQDrawingStyleCurve::Ptr box = style ? style->lineStyleForBox() : nullptr;
    const double t = style ? style->majorTickLength() : 0;
    const double p = fontSize();
    const VQDrawingStyleFont::Ptr font = tickMarkFont_->drawingStyle();
    const std::string title = legendName_->stringValue();
    const int64_t n = titleLines();
    auto group = VQDrawingGroup::createWithCapacity(1);
    double a = 0, b = 1;
    axisRange(a, b);
    const int32_t position = legendPosition_->whichTagSelected();
    if (position != kRight && position != kBelow && position != kAbove) return group;
    const bool upright = position == kRight;
    const double thickness = thicknessOfBar(), offset = offsetForBar();
    // For a region at y 50 with height 300 and an axis range of 0.25 to 0.75, an upright bar has L
    // = 150 and start = 125.
    const double L = upright ? region.height * (b - a) : region.width * (b - a);
    const double start = upright ? region.y + region.height * a : region.x + region.width * a;
    VQRect bar;
    if (upright) {
        bar = VQRect{info->startOfAreaToTheRight() + offset, start, thickness, L};
    } else {
        // Here y is the lower edge of the flat bar. Below the graph the bar hangs down from the
        // start of the x titles, so thickness and offset are subtracted; above it the bar grows
        // upwards from the height of the title.
        const double y = position == kBelow ? info->startOfXTitles() - thickness - offset
                                            : info->yValueForOverallTitle() + offset;
        bar = VQRect{start, y, L, thickness};
    }
    // The number of samples follows the full side of the region, not the bar's length, so a
    // shortened bar keeps the same number of colour steps. A side under 2 units gives no bitmap,
    // and the rest is still drawn.
    if (auto bitmap = barBitmap(*ramp, lo, hi, long(upright ? region.height : region.width), upright, bar))
        group->addObject(bitmap);
    // The frame, ticks, numbers and title need the graph's style and a positive length; without
    // them the group holds at most the colours.
    if (!style || !(L > 0)) return group;

    // The tick axis over the bar's length, and a mapping of ramp values onto it.
    const VQAxis::Ptr axis = tickAxis(lo, hi, L, upright, ramp->logarithmic(), p, box ? box->lineWidth() : 1);
    // Must come before the labels are calculated, since they are made from this axis.
    if (axis) applyNumberFormat(*axis);
    // A copy, because the graph's own scale in info must not take on the bar's mapping.
    auto mapping = info->copy();
    // Units of length per ramp value. The linear shift is added before scaling: k * (v + start / k
    // - lo) = start + k * (v - lo). With start 125, L 150 and values 0 to 10, k is 15 and the
    // value 10 lands at 275, the end of the bar.
    const double k = L / (hi - lo);
    if (upright) {
        // A logarithmic ramp keeps its ends as natural logarithms, so lo and hi are used directly
        // here and the shift is in drawing units. With start 125, L 150 and values 1 to 100, the
        // value 10 has half of the logarithmic range and lands at 200.
        if (ramp->logarithmic()) mapping->setYLogarithmicShiftScale(start - lo * k, k);
        else mapping->setYLinearShiftScale(start / k - lo, k);
    } else {
        if (ramp->logarithmic()) mapping->setXLogarithmicShiftScale(start - lo * k, k);
        else mapping->setXLinearShiftScale(start / k - lo, k);
    }
    // The axis calls take the range in plain values, so the logarithmic ends are turned back with
    // exp, just as tickAxis() does.
    const VQBoundingRange values = ramp->logarithmic() ? VQBoundingRangeCreate(std::exp(lo), std::exp(hi))
                                                       : VQBoundingRangeCreate(lo, hi);
    KRAxisLabelRequest request;
    request.fontStyle = font;
    request.drawTicks = true;
    request.range = values;
    request.startEdge = start;
    request.endEdge = start + L;
    const bool above = position == kAbove;
    // The edge of the bar facing away from the graph: the right edge when upright, the top when
    // above and the bottom when below. Numbers and ticks both start from it.
    const double along = upright ? bar.x + thickness : (above ? bar.y + thickness : bar.y);
    request.axisPosition = along;
    request.labelsAboveOrRight = upright || above;
    request.spaceForNumbers = upright ? spaceForYNumbers() : spaceForXNumbers();
    if (axis) {
        auto labels = upright ? style->calculateYAxis(axis, mapping, request, noSink())
                              : style->calculateXAxis(axis, mapping, request, noSink());
        if (labels) group->addObject(labels);
    }
    // Added after the bitmap and the numbers, so that the outline follows the colours in the
    // group.
    auto frame = VQDrawingPathRectangle::createWithRect(bar);
    if (frame && box) frame->setCurveStyle(box);
    if (frame) group->addObject(frame);
    VQDrawingGroup::Ptr ticks;
    if (axis)
        ticks = upright ? style->calculateYTickMarksLabelsOnRight(axis, mapping, box, true, values, along, noSink())
                        : style->calculateXTickMarksLabelsAbove(axis, mapping, nullptr, above, values, along, noSink());
    if (upright && ticks) group->addObject(ticks);
    if (n > 0 && font) {
        VQDrawingBasic::Ptr text;
        // The title lies beyond the ticks and the room kept for the numbers, centred along the bar
        // and turned a quarter circle. It starts where spaceToTheRight() begins to count its title
        // lines.
        if (upright) {
            text = VQDrawingExpressionText::multiLineString(title, _Point2D{bar.x + thickness + t + spaceForYNumbers(),
                                                                            start + L / 2},
                                                            font, 2, 2, 2, -M_PI / 2);
        } else {
            // Below the bar the whole height of the title is subtracted as well, because y grows
            // upwards. With bar.y 100, tick length 5, number room 12 and one line of height 15
            // with 2 above, y is 100 - 5 - 12 - 13 = 70.
            const double y = position == kBelow
                                 ? bar.y - t - spaceForXNumbers() - (double(n) * font->lineHeight() - font->spaceAbove())
                                 : bar.y + thickness + t + spaceForXNumbers();
            text = VQDrawingExpressionText::multiLineString(title, _Point2D{start + L / 2, y}, font, 2, 2, 2);
        }
        if (text) group->addObject(text);
    }
    if (!upright && ticks) group->addObject(ticks);
    return group;
}

// ---- tick density and number format ----

std::shared_ptr<VQAxis> KRColorRampLegendCommand::tickAxis(double lo, double hi, double L, bool upright, bool logarithmic,
                                               double p, double lineWidth) {
    // The wished distance between major ticks, larger for flat bars because their numbers stand
    // side by side. At font size 12 it is 28 upright and 35 flat.
    const double D = upright ? 28 * p / 12 : 35 * p / 12;
    // Minor ticks are kept at least three or four line widths apart, so that thick lines do not
    // run together.
    const double minor = upright ? std::max(3 * p / 12, 3 * lineWidth) : std::max(4 * p / 12, 4 * lineWidth);
    // lo and hi are logarithms in this case, while the axis takes the values themselves.
    if (logarithmic) return VQAxis::initLogarithmic(std::exp(lo), std::exp(hi), L, D, minor);
    auto linear = [&](double major) { return VQAxis::initLinear(lo, hi, L, major, minor); };
    // A null axis counts as having no ticks, so the searches below go on to the next distance
    // instead of failing.
    auto ticks = [](const VQAxis::Ptr& axis) { return axis ? axis->howManyMajorTickMarks() : 0; };
    if (upright) {
        // Closer ticks until the bar holds enough of them.
        const struct {
            double divisor;
            long moreThan;
        } tries[] = {{1, 2}, {1.4, 2}, {1.9, 1}, {2.4, 1}, {2.7, 1}};
        // At font size 12 the distances tried are 28, 20, 14.7, 11.7 and 10.4. The first two must
        // give at least three major ticks, the others two. If none does, the axis at about 9 is
        // returned whatever its count.
        for (const auto& t : tries)
            if (VQAxis::Ptr axis = linear(D / t.divisor); ticks(axis) > t.moreThan) return axis;
        return linear(D / 3.1);
    }
    // Flat: long labels need more room between ticks, a short bar closer ticks.
    const int digits = VQAxis::howManyDigitsForTickMarksInRange(lo, hi);
    // Up to three digits fit the basic distance. Five digits at font size 12 give 35 * 1.2 * 5 / 3
    // = 70.
    const double major = digits < 4 ? D : D * 1.2 * digits / 3;
    VQAxis::Ptr axis = linear(major);
    // The real labels can be longer than the digit estimate, for instance through decimals. Only a
    // crowded axis of seven or more ticks is widened: from distance 35 with a longest label of 5
    // and 3 digits, to 1.2 * 35 * 5 / 3 = 70.
    if (axis && ticks(axis) >= 7) {
        const long longest = axis->maximumLengthOfTickMark();
        if (longest >= 4 && longest > digits) axis = linear(1.2 * major * double(longest) / 3);
    }
    // Distances are taken from major, not from the widened value, and shrink until two major ticks
    // fit. From 35 they are 29.2, 23.3, 17.5 and 13. The count is tested before each new axis, so
    // the last one is returned untested.
    for (double distance : {major / 1.2, major / 1.5, major * 0.5, major / 2.7}) {
        if (ticks(axis) > 1) break;
        axis = linear(distance);
    }
    return axis;
}

void KRColorRampLegendCommand::applyNumberFormat(VQAxis& axis) const {
    const int32_t format = automaticFormat_->whichTagSelected();
    // Format 1 leaves the axis as tickAxis() made it. The same happens below when the drawing has
    // no Cartesian graph or no main axis settings to do the formatting.
    if (format < 2) return;
    auto* graph = KRCartesianGraphLink::of(insideDrawing());
    KRAxisSettings* main = graph ? graph->mainAxisCommand() : nullptr;
    if (!main) return;
    main->changeFormatFor(axis, format, automaticEngineeringUnits_->whichTagSelected(),
                          automaticThousandsOptions_->whichTagSelected(), std::string());
}

// ---- the panel and the icon ----

void KRColorRampLegendCommand::loadRowTemplate(Row& row) {
    KRDrawingCommand::loadRowTemplate(row);
    // A row loaded again keeps its icon view; only the first load, or one after disconnectUI(),
    // makes a new one.
    if (iconView_) return;
    iconView_ = std::make_shared<MBGraphicView>(32, 32);
    iconView_->setDelegate(this);
    // Drawn afresh for the new view.
    iconDrawn_ = false;
    updateIcon();
}

// Calls the delegate method directly instead of waiting for the view to draw, so the returned
// graphic matches the present ramp and direction.
std::shared_ptr<VQDrawingGroup> KRColorRampLegendCommand::rowIconDrawing() {
    if (!iconView_) return nullptr;
    updateMBGraphicView(*iconView_);
    return iconView_->graphic();
}

void KRColorRampLegendCommand::disconnectUI() {
    disconnectPanelSettings();
    // The delegate is cleared before the view is let go: the view is shared, and another holder
    // could otherwise still call back into this command.
    if (iconView_) iconView_->setDelegate(nullptr);
    iconView_.reset();
    KRDrawingCommand::disconnectUI();
}

// After disconnectUI() the icon view is null, so a repeated call does nothing.
void KRColorRampLegendCommand::clearView() {
    if (panelExists()) disconnectUI();
}

void KRColorRampLegendCommand::updateIcon() {
    if (iconView_) iconView_->graphicChanged();
}

// ---- the icon ----

std::shared_ptr<VQDrawingGroup> KRColorRampLegendCommand::iconGraphic() const {
    const KRColorRamp::Ptr ramp = colorRamp();
    const bool upright = legendPosition_->whichTagSelected() == kRight;
    // The bar is 11 by 29 within the 32 by 32 icon, centred either way. The half units let a frame
    // line of width 1 cover whole units.
    const VQRect place = upright ? VQRect{10.5, 1.5, 11, 29} : VQRect{1.5, 10.5, 29, 11};
    auto icon = VQDrawingGroup::createWithCapacity(2);
    if (ramp) {
        const double lo = std::min(ramp->minV(), ramp->maxV()), hi = std::max(ramp->minV(), ramp->maxV());
        // Without a usable ramp the icon is still made, showing just the empty frame.
        if (hi > lo)
            if (auto bitmap = barBitmap(*ramp, lo, hi, 28, upright, place)) icon->addObject(bitmap);
    }
    if (auto frame = VQDrawingPathRectangle::createWithRect(place)) {
        const KRStyleSettingsGraph* style = graphStyle();
        // Outside a graph with style settings a black line of width 1 stands in for the box's line
        // style.
        frame->setCurveStyle(style ? style->lineStyleForBox() : VQDrawingStyleCurve::createWithColor(VQColor::rgb(0, 0, 0), 1));
        icon->addObject(frame);
    }
    // A fixed frame keeps the icon's extent the same for both directions, not shrunk to the narrow
    // bar.
    icon->setGroupFrame(VQRect{0, 0, 32, 32});
    return icon;
}

void KRColorRampLegendCommand::updateMBGraphicView(MBGraphicView& view) {
    const KRColorRamp::Ptr ramp = colorRamp();
    const bool upright = legendPosition_->whichTagSelected() == kRight;
    // When the last icon had no ramp, it counts as unchanged only if there is still none.
    const bool sameRamp = iconBasedOnRamp_ ? iconBasedOnRamp_->isEqualToRamp(ramp.get()) : !ramp;
    // iconDrawn_ is needed besides the comparison: with no ramp and a flat bar the starting values
    // already match, and a new view would stay empty.
    if (iconDrawn_ && sameRamp && upright == rampVertical_) return;
    view.setGraphicRect(iconGraphic(), VQRect{0, 0, 32, 32});
    // Recorded only after the graphic is set, as the basis for the next comparison.
    iconBasedOnRamp_ = ramp;
    rampVertical_ = upright;
    iconDrawn_ = true;
}
