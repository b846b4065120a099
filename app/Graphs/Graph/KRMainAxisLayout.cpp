/*
 * Answers the layout's questions about one direction of a graph by passing them to the main axis
 * command, with x_ choosing between its x and y methods. Most methods fetch the command through
 * axis() and have a fallback for a null result, so a graph without a main axis command can still
 * be laid out. Font sizes and the tick length come from the style settings command instead, which
 * has fallbacks of its own.
 */
#include "app/Graphs/Graph/KRMainAxisLayout.h"

#include <algorithm>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/Base/Axes/KRStyleSettingsGraph.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"

namespace {
double numberFontSizeOf(const DataDocumentDrawingGraph& graph) {
    // Without style settings the number font counts as 12, the same fallback paddingSpaceBelow()
    // uses for the title font.
    const KRStyleSettings* style = graph.styleSettingsCommand();
    return style ? style->numberFontSize() : 12;
}
}  // namespace

KRAxisSettings* KRMainAxisLayout::axis() const { return graph_.mainAxisCommand(); }

bool KRMainAxisLayout::axisLinear() const {
    const KRAxisSettings* a = axis();
    // No command means a linear axis, whereas the other yes/no questions put to the command fall
    // back to false.
    return !a || (x_ ? a->xLinear() : a->yLinear());
}
bool KRMainAxisLayout::axisReversed() const {
    const KRAxisSettings* a = axis();
    return a && (x_ ? a->xReversed() : a->yReversed());
}
VQBoundingRange KRMainAxisLayout::includeRange() const {
    const KRAxisSettings* a = axis();
    // Callers must be ready for an invalid range, which is the answer when there is no command.
    if (!a) return VQBoundingRangeCreateInvalid();
    return x_ ? a->includeXRange() : a->includeYRange();
}
// The caller says whether the axis holds dates; isDateAxis() is not consulted here. Without a
// command the range comes back unchanged.
VQBoundingRange KRMainAxisLayout::padIfNeeded(const VQBoundingRange& range, bool isDateAxis) const {
    const KRAxisSettings* a = axis();
    if (!a) return range;
    return x_ ? a->padXIfNeeded(range, isDateAxis) : a->padYIfNeeded(range, isDateAxis);
}
VQBoundingRange KRMainAxisLayout::cropRange(const VQBoundingRange& range) const {
    const KRAxisSettings* a = axis();
    if (!a) return range;
    return x_ ? a->cropXRange(range) : a->cropYRange(range);
}
bool KRMainAxisLayout::datesCanUseTwoLines() const {
    const KRAxisSettings* a = axis();
    const auto& button = a ? a->axis(x_ ? 0 : 1).datesTwoLines : nullptr;
    return button && button->selected();
}
bool KRMainAxisLayout::isDateAxis() const {
    const KRAxisSettings* a = axis();
    return a && (x_ ? a->xIsDateAxis() : a->yIsDateAxis());
}
bool KRMainAxisLayout::shouldDrawLabels() const {
    const KRAxisSettings* a = axis();
    return a && (x_ ? a->shouldDrawXLabels() : a->shouldDrawYLabels());
}
bool KRMainAxisLayout::shouldDrawTickMarks() const {
    const KRStyleSettings* style = graph_.styleSettingsCommand();
    // This depends on the style settings alone, so tick marks can be wanted even where
    // shouldDrawLabels() is false for lack of a command.
    return !style || style->majorTickLength() > 0;
}
std::string KRMainAxisLayout::title() const {
    const KRAxisSettings* a = axis();
    if (!a) return {};
    return x_ ? a->xLabel() : a->yLabel();
}
bool KRMainAxisLayout::hasTitle() const { return !title().empty(); }
int64_t KRMainAxisLayout::numberOfLinesInTitle() const {
    const std::string t = title();
    if (t.empty()) return 0;
    // Lines are counted by their breaks: "Time\n(s)" has one break and gives 2. A break at the
    // very end also counts as starting a line.
    return 1 + std::count(t.begin(), t.end(), '\n');
}
double KRMainAxisLayout::spaceForXNumbers(bool twoLines) const {
    const KRAxisSettings* a = axis();
    return a ? a->spaceForXNumbers(twoLines, 0) : 0;
}
double KRMainAxisLayout::spaceForYNumbers() const {
    const KRAxisSettings* a = axis();
    return a ? a->spaceForYNumbers(0) : 0;
}
VQAxis::Ptr KRMainAxisLayout::computeTicksForRange(const VQBoundingRange& range, bool allowMultipleLines,
                                                   double length) {
    KRAxisSettings* a = axis();
    // Without a command the result is an empty axis object, not a null pointer.
    if (!a) return VQAxis::createEmpty();
    return x_ ? a->computeXAxisTicksForRange(range, allowMultipleLines, length)
              : a->computeYAxisTicksForRange(range, allowMultipleLines, length);
}
VQAxis::Ptr KRMainAxisLayout::computeTicksForRangeFontSize(const VQBoundingRange& range, bool allowMultipleLines,
                                                           double length, double fontSize) {
    KRAxisSettings* a = axis();
    if (!a) return VQAxis::createEmpty();
    return x_ ? a->computeXAxisTicksForRangeFontSize(range, allowMultipleLines, length, fontSize)
              : a->computeYAxisTicksForRangeFontSize(range, allowMultipleLines, length, fontSize);
}
// The main axis has no settings panel of its own to bring up to date.
void KRMainAxisLayout::updateViews() {}

// With the fallback size of 12 this gives 15.6 and minimumSpaceBelow() gives 8.4. The floor of 2
// matters only for very small number fonts, below about 1.5 here and 2.9 there.
double KRMainAxisLayout::minimumSpaceOnLeft() const { return std::max(2.0, 1.3 * numberFontSizeOf(graph_)); }
double KRMainAxisLayout::minimumSpaceBelow() const { return std::max(2.0, 0.7 * numberFontSizeOf(graph_)); }
double KRMainAxisLayout::paddingSpaceBelow() const {
    const KRStyleSettings* style = graph_.styleSettingsCommand();
    const double title = style ? style->titleFontSize() : 12;
    // The larger of the two fonts decides: sizes 12 and 20 give 4. Up to a size of 10 the floor of
    // 2 applies.
    return std::max(2.0, 0.2 * std::max(numberFontSizeOf(graph_), title));
}
