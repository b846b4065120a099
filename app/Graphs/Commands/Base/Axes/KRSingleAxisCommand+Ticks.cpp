// What a split axis hands the main axis for its ticks, the tick requests it
// forwards, its number format, and the room its numbers, tick marks and gap
// need while the graph is laid out.
#include <cmath>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/Base/Axes/KRAxisTickChoice.h"
#include "app/Graphs/Commands/KRCartesianGraphLink.h"
#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"
#include "app/Graphs/Commands/Base/Axes/KRStyleSettingsGraph.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// A range must have been found and also hold something; either flag alone is not enough to ask for
// ticks.
bool isUsable(const VQBoundingRange& r) { return r.couldBeFound && !r.isEmpty; }
}  // namespace

// ---- the tick description ----

platform::PropertyList KRSingleAxisCommand::locations() const {
    // Automatic ticks of an axis whose commands draw categories label them.
    if (isCategoryAxis())
        if (const KRAxisSettings* main = mainAxis()) return main->automaticCategoryInformation(isXAxis(), axisNumber());
    // The user's own tick choice. A category axis also ends up here when the graph has no main
    // axis to describe the categories.
    return tickChoiceSettings().locations(document());
}

// The argument plays no part: a split axis has one direction and so a single column of category
// labels.
KRColumnLink* KRSingleAxisCommand::categoryLabelColumn(bool) const { return categories_->selectedColumn(); }

// ---- tick requests ----

VQBoundingRange KRSingleAxisCommand::dataRangeOfAxis() const {
    auto* graph = KRCartesianGraphLink::of(insideDrawing());
    // Outside a Cartesian graph there is no data to measure. The invalid range tells callers so,
    // where a range from 0 to 0 would look like real data.
    if (!graph) return VQBoundingRangeCreateInvalid();
    return isXAxis() ? graph->xRangeForAxis(axisNumber()) : graph->yRangeForAxis(axisNumber());
}

// Every tick request below ends here. The main axis does the computing, but with this axis's own
// type, tick description and date kind, and it receives this command as the last argument.
VQAxis::Ptr KRSingleAxisCommand::ticks(const VQBoundingRange& range, const VQBoundingRange& unchanged,
                                       bool allowMultipleLines, double length, bool isInteger, double fontSize) {
    if (!isUsable(range)) return VQAxis::createEmpty();
    KRAxisSettings* main = mainAxis();
    // Without a main axis nothing can compute ticks. This is reported, and the caller still gets
    // an empty axis rather than a null pointer.
    if (!main) {
        VQMessageCenter::addMessage(std::nullopt);
        return VQAxis::createEmpty();
    }
    const platform::PropertyList where = locations();
    const bool dates = isDateAxis();
    if (isXAxis())
        return main->computeXAxisTicks(range, unchanged, allowMultipleLines, linear(), where, length, dates, isInteger,
                                       fontSize, this);
    return main->computeYAxisTicks(range, unchanged, allowMultipleLines, linear(), where, length, dates, isInteger,
                                   fontSize, this);
}

VQAxis::Ptr KRSingleAxisCommand::computeXAxisTicksForRange(const VQBoundingRange& range, bool allowMultipleLines,
                                                           double width) {
    // Reports a call on a y axis but does not stop it; ticks() goes by the real direction.
    directionIs(true);
    // ticks() makes the same test, but making it here saves asking the graph for the data range of
    // a date axis in vain.
    if (!isUsable(range)) return VQAxis::createEmpty();
    // A date axis passes the range of its data along with the range to be ticked; other axes pass
    // an empty one.
    const VQBoundingRange unchanged = isDateAxis() ? dataRangeOfAxis() : VQBoundingRangeCreateEmpty();
    return ticks(range, unchanged, allowMultipleLines, width, isIntegerAxis(), 0);
}

VQAxis::Ptr KRSingleAxisCommand::computeYAxisTicksForRange(const VQBoundingRange& range, bool allowMultipleLines,
                                                           double height) {
    directionIs(false);
    // No data range goes along for y, not even for dates. The final 0 stands in the place of the
    // font size, which the FontSize variants fill with the caller's value.
    return ticks(range, VQBoundingRangeCreateInvalid(), allowMultipleLines, height, isIntegerAxis(), 0);
}

VQAxis::Ptr KRSingleAxisCommand::computeXAxisTicksForRangeUnchangedRange(const std::optional<VQBoundingRange>& range,
                                                                        const VQBoundingRange& unchangedRange,
                                                                        bool allowMultipleLines, double width) {
    // A missing range is treated like an unusable one. The caller supplies the unchanged range
    // itself, and the integer flag is false, so the commands' wish for whole numbers is not looked
    // at.
    if (!range || !isUsable(*range)) return VQAxis::createEmpty();
    return ticks(*range, unchangedRange, allowMultipleLines, width, false, 0);
}

VQAxis::Ptr KRSingleAxisCommand::computeXAxisTicksForRangeFontSize(const VQBoundingRange& range,
                                                                   bool allowMultipleLines, double width,
                                                                   double fontSize) {
    // Passes false for whole numbers without asking isIntegerAxis(), unlike
    // computeXAxisTicksForRange().
    return ticks(range, VQBoundingRangeCreateEmpty(), allowMultipleLines, width, false, fontSize);
}

VQAxis::Ptr KRSingleAxisCommand::computeYAxisTicksForRangeFontSize(const VQBoundingRange& range,
                                                                   bool allowMultipleLines, double height,
                                                                   double fontSize) {
    return ticks(range, VQBoundingRangeCreateInvalid(), allowMultipleLines, height, false, fontSize);
}

// ---- number format ----

void KRSingleAxisCommand::setAutomaticFormat(VQAxis& axis) const {
    // mainAxis() may be null here, when the axis is in no drawing or the drawing holds no main
    // axis, so the callee has to cope with that.
    tickChoiceSettings().setAutomaticFormat(axis, mainAxis());
}

void KRSingleAxisCommand::setAutomaticFormatForXAxis(VQAxis& axis) const { setAutomaticFormat(axis); }
void KRSingleAxisCommand::setAutomaticFormatForYAxis(VQAxis& axis) const { setAutomaticFormat(axis); }

// ---- label and tick-mark choices ----

bool KRSingleAxisCommand::allowMultipleXLines() const { return datesTwoLines_->selected(); }

bool KRSingleAxisCommand::datesCanUseTwoLinesForXAxis() const {
    // Stricter than allowMultipleXLines(): the switch counts only while the ticks are automatic
    // (choice 1).
    return tickChoice() == 1 && datesTwoLines_->selected();
}

// Grid lines may stand in for the tick marks, then the category switches are asked, and the labels
// come last: hiding the labels hides the tick marks too.
bool KRSingleAxisCommand::shouldDrawXTickMarks() const {
    if (auto* s = dynamic_cast<KRStyleSettingsGraph*>(style()))
        if (s->drawNoTicksIfGridLineIsDrawn() && s->drawXGridLines()) return false;
    const int32_t choice = tickChoice();
    // Two separate switches serve categories: this one when automatic ticks turn out to be
    // categories, the next one when the user chose a category column (choice 5). isCategoryAxis()
    // goes through the graph's commands, so the cheap test of the choice stands first.
    if (choice == 1 && isCategoryAxis() && !automaticCategoryTicks_->selected()) return false;
    if (choice == 5 && !categoryTicks_->selected()) return false;
    return shouldDrawLabels();
}

// The same rules as for x, but with the y grid lines. A change to one method usually belongs in
// the other too.
bool KRSingleAxisCommand::shouldDrawYTickMarks() const {
    if (auto* s = dynamic_cast<KRStyleSettingsGraph*>(style()))
        if (s->drawNoTicksIfGridLineIsDrawn() && s->drawYGridLines()) return false;
    const int32_t choice = tickChoice();
    if (choice == 1 && isCategoryAxis() && !automaticCategoryTicks_->selected()) return false;
    if (choice == 5 && !categoryTicks_->selected()) return false;
    return shouldDrawLabels();
}

// ---- room and side ----

double KRSingleAxisCommand::spaceForXNumbersForTag(int32_t tag, bool twoLines, double f) {
    // The same room as the main axis; an unknown tag is a fault worth a report.
    if (tag < 1 || tag > 5) VQMessageCenter::addMessage(std::nullopt);
    // An unexpected tag is reported and still passed on, so layout always gets a number. The exact
    // choice, tag 10, never comes this way from spaceForXNumbers(), which answers it itself.
    return KRAxisSettings::xNumberRoomForTag(tag, twoLines, f);
}

double KRSingleAxisCommand::spaceForYNumbersForTag(int32_t tag, double f) {
    // The same room as the main axis; an unknown tag is a fault worth a report.
    if (tag < 1 || tag > 4) VQMessageCenter::addMessage(std::nullopt);
    return KRAxisSettings::yNumberRoomForTag(tag, f);
}

// On a y axis there is no height control, and the answer is false.
bool KRSingleAxisCommand::xLabelRoomIsExact() const { return labelHeight_ && labelHeight_->whichTagSelected() == 10; }

double KRSingleAxisCommand::spaceForXNumbers(bool twoLines) const {
    if (!labelHeight_) return 0;
    // An exact room is honoured before the labels are looked at, so a typed height of 30 stays
    // reserved even when the labels are hidden. The other choices drop to 0 with hidden labels.
    // Text that gives no finite number counts as 0.
    if (labelHeight_->whichTagSelected() == 10) {
        const auto v = labelHeightExactly_->number();
        return v && std::isfinite(*v) ? *v : 0;
    }
    if (!shouldDrawLabels()) return 0;
    return spaceForXNumbersForTag(labelHeight_->whichTagSelected(), twoLines, mainFontSize());
}

// Follows the same order as spaceForXNumbers(). The result also sets the width of the click area
// and of the band for dragging, so a change here moves those as well.
double KRSingleAxisCommand::spaceForYNumbers() const {
    if (!labelWidth_) return 0;
    if (labelWidth_->whichTagSelected() == 10) {
        const auto v = labelWidthExactly_->number();
        return v && std::isfinite(*v) ? *v : 0;
    }
    if (!shouldDrawLabels()) return 0;
    return spaceForYNumbersForTag(labelWidth_->whichTagSelected(), mainFontSize());
}

bool KRSingleAxisCommand::yAxisOnRightForStacked(bool stacked) const {
    const int32_t side = sideSelector_->whichTagSelected();
    // Stacked graphs put the axis on the right only when that side was chosen; otherwise it goes
    // there unless the left was chosen. A choice that is neither therefore lands on the left when
    // stacked and on the right when not.
    return stacked ? side == kSideRight : side != kSideLeft;
}

double KRSingleAxisCommand::tickMarkSpaceOnLeftForStacked(bool stacked) const {
    // A stacked graph reserves no tick mark room on the left for this axis, whichever side is
    // chosen.
    if (stacked || !shouldDrawLabels()) return 0;
    KRStyleSettings* s = style();
    return s ? s->tickMarkSpaceOnLeft() : 0;
}

double KRSingleAxisCommand::tickMarkSpaceOnRightForStacked(bool stacked) const {
    // In a stacked graph only an axis set to the right takes room there.
    // numberSpaceOnRightForStacked() applies the same test, so tick marks and numbers gain or lose
    // their room together.
    if (!shouldDrawLabels() || (stacked && sideSelector_->whichTagSelected() != kSideRight)) return 0;
    KRStyleSettings* s = style();
    return s ? s->tickMarkSpaceY() : 0;
}

double KRSingleAxisCommand::numberSpaceOnRightForStacked(bool stacked) const {
    if (!shouldDrawLabels() || (stacked && sideSelector_->whichTagSelected() != kSideRight)) return 0;
    return spaceForYNumbers();
}

double KRSingleAxisCommand::spaceBeforeForTag(int32_t tag, double F, double breakRoom) {
    if (tag == kSpaceNone) return 0;
    // An unknown font size gives the smallest gap that a tag other than kSpaceNone can have.
    if (std::isnan(F)) return 3;
    const double e = F - 13;
    // Each gap is set for a font size of 13 and changes along a straight line, more gently above
    // 13 than below. For tag 3 a size of 12 gives 16.5 - 1.45, rounded to 15, and a size of 20
    // gives 16.5 + 0.8836 * 7, rounded to 23.
    const bool large = F > 13;
    double v;
    switch (tag) {
        case 2:
            v = 10.5 + (large ? 0.6 : 1.0) * e;
            break;
        case 3:
            v = 16.5 + (large ? 0.8836 : 1.45) * e;
            break;
        case 4:
            v = 27.5 + (large ? 1.4 : 2.2) * e;
            break;
        case kSpaceBreak:
            // A break takes the medium gap but never less than its own drawing needs: at a font
            // size of 12 and a break room of 30 the gap is 30, not 15.
            v = std::max(breakRoom, 16.5 + (large ? 0.8836 : 1.45) * e);
            break;
        default:
            // Takes the widest menu choice, tag 5, together with any tag not listed above.
            v = 40.5 + (large ? 2.5 : 3.5) * e;
            break;
    }
    // Small fonts would push the gap towards zero or below: tag 2 at size 5 comes to 2.5 and is
    // raised to 3. Rounding keeps the gap a whole number.
    return std::round(std::max(3.0, v));
}

double KRSingleAxisCommand::spaceBeforeAxis() const {
    const int32_t tag = spaceBefore_->whichTagSelected();
    // Both exact choices use the typed number as it is, without the floor of 3, so a negative gap
    // is possible. Text that gives no finite number means no gap.
    if (tag == kSpaceExactly || tag == kSpaceExactBreak) {
        const auto v = spaceBeforeInPixels_->number();
        return v && std::isfinite(*v) ? std::round(*v) : 0;
    }
    auto* s = dynamic_cast<KRStyleSettingsGraph*>(style());
    // The break's own need is three box line widths plus the width of the break: widths of 1 and 6
    // make 9. Without graph style settings it is 0, and the font size alone decides.
    const double breakRoom = s ? 3 * s->boxLineWidth() + s->widthOfBreakLine() : 0;
    return spaceBeforeForTag(tag, mainFontSize(), breakRoom);
}

bool KRSingleAxisCommand::spaceBeforeIsABreak() const {
    const int32_t tag = spaceBefore_->whichTagSelected();
    // One kind has a typed gap and the other a computed one; both count as a break.
    return tag == kSpaceExactBreak || tag == kSpaceBreak;
}
