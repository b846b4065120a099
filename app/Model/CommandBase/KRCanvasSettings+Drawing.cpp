// What the canvas draws into a graph: its three fills and the plot title.
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Quartz/VQDrawingStyleFont.h"

namespace {

// Shared by the three fills so that they agree on when nothing is drawn. A null result means there
// is no node to add, which is an ordinary outcome and not an error.
std::shared_ptr<VQDrawingBasic> fillOf(KRFillStyleInputController* setting, const VQRect& rect,
                                       bool resolutionIndependent) {
    // The null test comes first because the later tests use the setting. A rectangle with a zero
    // or negative side gives no node, whatever the fill.
    if (!setting || rect.width <= 0 || rect.height <= 0 || !setting->fillSpecified()) return nullptr;
    if (setting->solidColor()) {
        // The colour is optional, so a fill set to a colour that yields no value draws nothing,
        // just like a fully transparent one.
        const std::optional<VQColor> c = setting->fillColor().color();
        if (!c || c->alpha() == 0) return nullptr;
        auto node = VQDrawingPathRectangle::createWithRect(rect);
        node->setCurveStyle(VQDrawingStyleCurve::fillWithColor(*c));
        return node;
    }
    // Only these fills receive resolutionIndependent; a solid colour ignores it.
    return setting->graphicForRectangle(rect, rect, true, true, resolutionIndependent);
}

}  // namespace

std::shared_ptr<VQDrawingBasic> KRCanvasSettings::addBackground(const VQRect& rect, bool resolutionIndependent) const {
    return fillOf(fullBackground_.get(), rect, resolutionIndependent);
}

std::shared_ptr<VQDrawingBasic> KRCanvasSettings::addAxisBackground(const VQRect& rect,
                                                                    bool resolutionIndependent) const {
    return fillOf(axisBackground_.get(), rect, resolutionIndependent);
}

std::shared_ptr<VQDrawingBasic> KRCanvasSettings::addForeground(const VQRect& rect, bool resolutionIndependent) const {
    return fillOf(foreground_.get(), rect, resolutionIndependent);
}

// With y = 100, a line height of 20, "0.5 Lines" below the title and a font space below of 4, the
// lowest baseline lies at 100 + 10 + 4 = 114.
std::shared_ptr<VQDrawingBasic> KRCanvasSettings::plotTitleForGraphRegion(const VQRect& graphRegion,
                                                                          const VQRect& drawRect, double y) {
    if (!hasTitle()) return nullptr;
    const std::string text = titleString();
    if (text.empty()) return nullptr;
    // Without a font nothing is drawn, and spaceForPlotTitle() keeps no room either, so layout and
    // drawing agree.
    auto font = titleFontStyle_->drawingStyle();
    if (!font) return nullptr;
    // The room kept above the axes ends with the font's space below: the
    // last line's baseline rests on it and earlier lines stack upwards.
    const double baseline = y + spaceBelowPlotTitle(font->lineHeight()) + font->spaceBelow();
    // The alignment setting affects only x; the baseline comes from y and the spacings alone.
    auto [x, alignment] = titleAnchor(graphRegion.x, graphRegion.width, drawRect.x, drawRect.width);
    return VQDrawingExpressionText::multiLineString(text, {x, baseline}, font, alignment, alignment, 2);
}
