// The drawing styles the axes and grids of a graph are drawn with, made from
// the colour, width, line type and font settings.
#include <cmath>

#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Quartz/VQDrawingStyleFont.h"

namespace {
// A missing colour and a fully transparent one count alike as nothing to draw.
bool visible(const std::optional<VQColor>& color) { return color && color->alpha() > 0; }
}  // namespace

// Null stands for no box line, so a caller has to test the result before using it.
std::shared_ptr<VQDrawingStyleCurve> KRStyleSettings::lineStyleForBox() const {
    const auto color = axisColor_->color();
    if (!visible(color)) return nullptr;
    return VQDrawingStyleCurve::createWithColor(color, boxLineWidth());
}

namespace {
// Shared by the major and the minor grid, which differ only in the line type, colour and width
// they pass. Null means that no grid is drawn: the type is "no line" or below, the width is zero
// or negative, or the colour cannot be seen.
std::shared_ptr<VQDrawingStyleCurve> gridLineStyle(const KRStyleSettings& settings, int64_t type,
                                                   KRColorSelectorController& colorInput, double width) {
    if (type <= KRLineStyleInputController::kNoLine || width <= 0) return nullptr;
    const auto color = colorInput.color();
    if (!visible(color)) return nullptr;
    auto style = VQDrawingStyleCurve::createWithColor(color, width);
    if (!style) return nullptr;
    if (type >= 11 && type <= 14) {
        if (auto dashes = settings.dashPatternForLine(type - 10))
            style->setDashPattern(dashes->data(), static_cast<int>(dashes->size()), 0);
    } else {
        // Every remaining type above "no line" is left to the line style setting's built-in
        // patterns.
        KRLineStyleInputController::applyBuiltInPattern(*style, type);
    }
    return style;
}
}  // namespace

std::shared_ptr<VQDrawingStyleCurve> KRStyleSettings::gridStyle() const {
    return gridLineStyle(*this, gridStyle_->whichTagSelected(), *gridColor_, gridLineWidth());
}

std::shared_ptr<VQDrawingStyleCurve> KRStyleSettings::minorGridStyle() const {
    return gridLineStyle(*this, minorGridStyle_->whichTagSelected(), *minorGridColor_,
                         minorGridLineWidth());
}

std::shared_ptr<VQDrawingStyleFont> KRStyleSettings::axisFontStyle() const { return axisFont()->drawingStyle(); }

bool KRStyleSettings::drawMinorTickMarks() const { return drawMinorTicks_->selected(); }
