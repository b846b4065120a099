// The drawing styles the axes and grids of a graph are drawn with, made from
// the stored colour, width, line type and font settings.
#include <cmath>

#include "app/DrawCenters/Shared/KRStoredValueInputController.h"
#include "app/DrawCenters/Shared/KRStyleSettings.h"
#include "app/InputControllers/KRButtonInputController.h"
#include "app/InputControllers/KRLineStyleInputController.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Quartz/VQDrawingStyleFont.h"

namespace {
// The colour of a stored colour setting ({"Color", "Which"}); none for the
// "no colour" choice. A setting without a stored colour is the fallback.
std::optional<VQColor> storedColor(const platform::PropertyList& value, const VQColor& fallback) {
    if (!value.isDictionary()) return fallback;
    if (const platform::PropertyList* which = value.get("Which"); which && which->isNumber() && which->asInteger(0) < 0)
        return std::nullopt;
    if (!value.get("Color")) return fallback;
    return VQColor::fromPropertyList(value);
}

bool visible(const std::optional<VQColor>& color) { return color && color->alpha() > 0; }
}  // namespace

std::shared_ptr<VQDrawingStyleCurve> KRStyleSettings::lineStyleForBox() const {
    const auto color = storedColor(axisColor_->value(), VQColor());
    if (!visible(color)) return nullptr;
    return VQDrawingStyleCurve::createWithColor(color, boxLineWidth());
}

namespace {
std::shared_ptr<VQDrawingStyleCurve> gridLineStyle(const KRStyleSettings& settings, int64_t type,
                                                   const platform::PropertyList& colorValue, double width) {
    if (type <= KRLineStyleInputController::kNoLine || width <= 0) return nullptr;
    const auto color = storedColor(colorValue, VQColor());
    if (!color) return nullptr;
    auto style = VQDrawingStyleCurve::createWithColor(color, width);
    if (!style) return nullptr;
    if (type >= 11 && type <= 14) {
        if (auto dashes = settings.dashPatternForLine(type - 10))
            style->setDashPattern(dashes->data(), static_cast<int>(dashes->size()), 0);
    } else {
        KRLineStyleInputController::applyBuiltInPattern(*style, type);
    }
    return style;
}
}  // namespace

std::shared_ptr<VQDrawingStyleCurve> KRStyleSettings::gridStyle() const {
    return gridLineStyle(*this, static_cast<int64_t>(gridStyle_->numberValue(1)), gridColor_->value(), gridLineWidth());
}

std::shared_ptr<VQDrawingStyleCurve> KRStyleSettings::minorGridStyle() const {
    return gridLineStyle(*this, static_cast<int64_t>(minorGridStyle_->numberValue(1)), minorGridColor_->value(),
                         minorGridLineWidth());
}

std::shared_ptr<VQDrawingStyleFont> KRStyleSettings::axisFontStyle() const {
    const platform::PropertyList& font = axisFont()->value();
    std::string name = "Helvetica";
    if (const platform::PropertyList* n = font.get("Name"); n && n->isString() && !n->asString().empty()) name = n->asString();
    double size = numberFontSize();
    if (!std::isfinite(size) || size <= 0) size = 12;
    // A font that overrides its colour carries it; otherwise labels take the axis colour.
    std::optional<VQColor> color = storedColor(axisColor_->value(), VQColor());
    if (const platform::PropertyList* overwrite = font.get("Overwrite Color"); overwrite && overwrite->isDictionary())
        if (overwrite->get("Color")) color = VQColor::fromPropertyList(*overwrite);
    return VQDrawingStyleFont::styleWithFont(name, size, color ? *color : VQColor().withAlpha(0));
}

bool KRStyleSettings::drawMinorTickMarks() const { return drawMinorTicks_->selected(); }
