/*
 * Paints a small sample of a plot in layers, each over the one before: background, fill, line,
 * markers, and label texts when there is no fill, line or marker. The shapes have fixed points, so
 * only styles and colours vary, with wide lines and large markers reduced to fit.
 */
#include "app/Graphs/Commands/Shared/KRPlotIconSample.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "app/Graphs/Commands/Shared/KRFilledShape.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Quartz/VQDrawingStyleFont.h"
#include "shared/Quartz/VQPolylinePath.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"

namespace {

constexpr VQRect kIconFrame{0, 0, 32, 32};
// A wide line or a large marker would cover the small icon.
constexpr double kIconLineWidth = 5;
constexpr double kIconMarkerSize = 10;

using Points = std::vector<_Point2D>;

const Points& iconLine() {
    static const Points line{{4, 2.5}, {11.5, 22.5}, {17.5, 12.5}, {24.5, 26.5}, {28, 21}};
    return line;
}
Points iconFill(bool between) {
    // Copies the static line, then runs back from right to left to enclose the area: along a
    // second line for a band, else along the base at y = 2.5.
    Points p = iconLine();
    if (between) p.insert(p.end(), {{28, 8.5}, {24.5, 10.5}, {17.5, 4}, {11.5, 9}, {4, 2.5}});
    else p.insert(p.end(), {{28, 2.5}, {4, 2.5}});
    return p;
}
const Points& iconMarkers() {
    // These are the middle three points of iconLine; change both lists together or the markers
    // leave the line.
    static const Points markers{{11.5, 22.5}, {17.5, 12.5}, {24.5, 26.5}};
    return markers;
}

bool visible(const std::optional<VQColor>& c) { return c && c->alpha() > 0; }
bool opaque(const std::optional<VQColor>& c) { return c && c->alpha() >= 1; }

}  // namespace

std::shared_ptr<VQDrawingGroup> KRPlotIconSample::draw() const {
    auto icon = VQDrawingGroup::create();
    icon->setGroupFrame(kIconFrame);
    if (VQDrawingBasic::Ptr background = KRDrawingCommand::iconBackground()) icon->addObject(background);
    const bool filled = fill.fillSpecified();
    if (filled) {
        // The inner filled is the shape. The label test further down reads the outer bool, so a
        // specified fill rules out the sample texts even when no shape came back.
        if (auto filled = KRFilledShape(fill, VQPolylinePath(iconFill(between), true), kIconFrame, kIconFrame,
                                        fillAlongX, false))
            icon->addObject(filled);
    }
    const int64_t t = markerType;
    const bool lineShown = line && visible(lineColor);
    VQDrawingStyleCurve::Ptr markerFill = visible(markerColor) ? VQDrawingStyleCurve::color(markerColor, true) : nullptr;
    const double size = std::min(markerSize, kIconMarkerSize);
    const auto markers = VQContainerPointCollection2D::createWithObject(PointCollection2D([] {
        ArrayOf<_Point2D> a(3);
        for (int i = 0; i < 3; ++i) a.Pointer()[i] = iconMarkers()[size_t(i)];
        return a;
    }()));
    if (lineShown) {
        VQDrawingStyleCurve::Ptr style = line->copy();
        style->setLineWidth(std::min(style->lineWidth(), kIconLineWidth));
        auto path = VQPolylinePath(iconLine(), false);
        path->setCurveStyle(style);
        // The line stays whole without markers, or when markers and line are both opaque. With a
        // marker of alpha 0.5 it would show through, so it is cut.
        if (t < 2 || (markerFill && opaque(markerColor) && opaque(lineColor))) {
            icon->addObject(path);
        } else {
            auto cut = VQDrawingGroup::createWithDrawingObject(path);
            // Takes the same points, type and size as createPoints below, so that the holes match
            // the markers.
            cut->setCrop(KRPointsMarkers::createCropForFillPoints(markers, t, size, nullptr, 1, kIconFrame, 1, caller));
            icon->addObject(cut);
        }
    }
    if (t >= 2) {
        auto outline = VQDrawingStyleCurve::createWithColor(lineColor, std::min(lineWidth, kIconLineWidth));
        if (outline) outline = outline->changeLineJoin(0);
        if (auto drawn = KRPointsMarkers::createPoints(markers, t, size, nullptr, 1, true, true, outline, markerFill,
                                                       kIconFrame, 1, caller))
            icon->addObject(drawn);
    }
    if (t == 1 && !lineShown && labelsChosen && !filled) {
        for (const auto& [text, at] : {std::pair<const char*, _Point2D>{"1.0", {2, 7}}, {"2.3", {5, 23}}}) {
            VQDrawingBasic::Ptr sample = VQDrawingExpressionText::stringAtPoint(text, at, labelFont, 0, 1);
            // A font size of 50 gives the factor 25 / 50 = 0.5; sizes up to 25 are left alone.
            if (sample && labelFont && labelFont->fontSize() > 25) sample = sample->magnify(25 / labelFont->fontSize());
            if (sample) icon->addObject(sample);
        }
    }
    // The expanded group is what is returned, so it needs the frame as well; a null result is
    // passed on.
    std::shared_ptr<VQDrawingGroup> expanded = icon->expandRepeated();
    if (expanded) expanded->setGroupFrame(kIconFrame);
    return expanded;
}
