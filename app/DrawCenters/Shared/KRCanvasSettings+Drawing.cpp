// What the canvas draws into a graph: its three fills and the plot title.
#include "app/DrawCenters/Shared/DataDocumentDrawing.h"
#include "app/DrawCenters/Shared/KRCanvasSettings.h"
#include "app/DrawCenters/Shared/KRStoredValueInputController.h"
#include "app/InputControllers/KRFontInputController.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Quartz/VQDrawingStyleFont.h"

namespace {

// The fill kind that is one colour; kinds up to 1 are no fill.
constexpr int64_t kColorFill = 2;

// Null means there is nothing to draw, and callers have to expect it: it is the answer for a
// missing setting, an empty rectangle, another fill kind or a missing colour.
std::shared_ptr<VQDrawingBasic> fillOf(const KRStoredValueInputController* setting, const VQRect& rect) {
    if (!setting || rect.width <= 0 || rect.height <= 0) return nullptr;
    const platform::PropertyList& fill = setting->value();
    const platform::PropertyList* kind = fill.get("Type");
    const platform::PropertyList* color = fill.get("Color");
    if (!kind || !kind->isNumber() || kind->asInteger() != kColorFill || !color) return nullptr;
    VQColor c = VQColor::fromPropertyList(*color);
    // A fully transparent colour would leave no mark, so no node is made for it.
    if (c.alpha() <= 0) return nullptr;
    auto node = VQDrawingPathRectangle::createWithRect(rect);
    node->setCurveStyle(VQDrawingStyleCurve::fillWithColor(c));
    return node;
}

}  // namespace

std::shared_ptr<VQDrawingBasic> KRCanvasSettings::addBackground(const VQRect& rect, bool) const {
    return fillOf(fullBackground_.get(), rect);
}

std::shared_ptr<VQDrawingBasic> KRCanvasSettings::addAxisBackground(const VQRect& rect, bool) const {
    return fillOf(axisBackground_.get(), rect);
}

std::shared_ptr<VQDrawingBasic> KRCanvasSettings::addForeground(const VQRect& rect, bool) const {
    return fillOf(foreground_.get(), rect);
}

// Gives null without a title or with an empty one, before the font is asked for its measures.
std::shared_ptr<VQDrawingBasic> KRCanvasSettings::plotTitleForGraphRegion(const VQRect& graphRegion,
                                                                          const VQRect& drawRect, double y) {
    if (!hasTitle()) return nullptr;
    const std::string text = titleString();
    if (text.empty()) return nullptr;
    auto font = titleFontStyle_->drawingStyle();
    // At least one line is counted, since a count of 0 would make (lines - 1) negative and pull
    // the baseline back by a line height.
    const double lines = static_cast<double>(std::max<int64_t>(howManyLinesInTitle(), 1));
    // Each line after the first moves the baseline on by one line height. With three lines of
    // height 14 and a space of 6, it lies at y + 6 + 28 = y + 34.
    const double baseline = y + spaceBelowPlotTitle(font->lineHeight()) + (lines - 1) * font->lineHeight();
    auto [x, alignment] = titleAnchor(graphRegion.x, graphRegion.width, drawRect.x, drawRect.width);
    return VQDrawingExpressionText::multiLineString(text, {x, baseline}, font, alignment, alignment, 2);
}
