/*
 * Builds the dial's pictures as groups of drawing paths: the small dial in drawRect, and the
 * pop-up's fixed background and its moving knob layer. The pop-up's parts share one centre and one
 * angle convention, so band, ticks and knob line up when laid over each other. Helpers take
 * degrees and turn them into radians at the point of use.
 */
#include "app/Settings/InputControllers/KRRotationInputView.h"

#include <cmath>
#include <numbers>

#include "platform/GraphicsContext/GraphicsPath.h"
#include "platform/UI/Application.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"

namespace {
constexpr double kCentre = KRRotationInputWindow::kSize / 2;

double radians(double degrees) { return degrees * std::numbers::pi / 180; }
// With radius 10, 0 degrees gives the point 10 to the right of the centre and 90 degrees the point
// at c.y + 10.
_Point2D onCircle(_Point2D c, double radius, double degrees) {
    return {c.x + radius * std::cos(radians(degrees)), c.y + radius * std::sin(radians(degrees))};
}
// An exact comparison: a range of -180 to 179 still gets a band with two round ends.
bool fullCircle(double min, double max) { return min == -180 && max == 180; }

VQColor controlText(bool dark) { return dark ? VQColor::rgb(1, 1, 1) : VQColor::rgb(0, 0, 0); }

// The band between two radii over [min, max] degrees, with round ends: each
// end a half circle about the point on the middle radius.
platform::GraphicsPath band(double min, double max, double outer, double inner) {
    // The end circle spans the band's thickness. Radii of 40 and 30, for example, give an end
    // radius of 5 about points at radius 35, touching both edges.
    const double endRadius = (outer - inner) / 2, middle = (outer + inner) / 2;
    const _Point2D c{kCentre, kCentre};
    platform::GraphicsPath p;
    // A full circle has no ends to round, so it is two closed circles. They run in opposite
    // directions, which keeps the middle empty under a nonzero winding fill.
    if (fullCircle(min, max)) {
        p.moveTo(c.x + outer, c.y);
        p.addArc(c.x, c.y, outer, 0, 2 * std::numbers::pi, false);
        p.closeSubpath();
        // Starts a new subpath, so that no line joins the outer circle to the inner one.
        p.moveTo(c.x + inner, c.y);
        p.addArc(c.x, c.y, inner, 2 * std::numbers::pi, 0, true);
        p.closeSubpath();
        return p;
    }
    // One continuous outline. For -90 to 90 the outer arc runs from the bottom over the right to
    // the top, a half circle from 90 to 270 degrees about maxEnd leads to the inner edge, the
    // inner arc returns to the bottom, and a half circle about minEnd arrives at the start point.
    // Each arc begins where the one before it ends; changing an angle or direction breaks the
    // outline.
    const _Point2D start = onCircle(c, outer, min), maxEnd = onCircle(c, middle, max), minEnd = onCircle(c, middle, min);
    p.moveTo(start.x, start.y);
    p.addArc(c.x, c.y, outer, radians(min), radians(max), false);
    p.addArc(maxEnd.x, maxEnd.y, endRadius, radians(max), radians(max + 180), false);
    p.addArc(c.x, c.y, inner, radians(max), radians(min), true);
    p.addArc(minEnd.x, minEnd.y, endRadius, radians(min + 180), radians(min + 360), false);
    p.closeSubpath();
    return p;
}

// Without a stroke width the circle is a filled disc, otherwise an outline.
VQDrawingPath::Ptr circle(_Point2D c, double radius, const VQColor& color, std::optional<double> strokeWidth) {
    VQDrawingPath::Ptr path = VQDrawingPathCircle::createWithCenter(c, radius);
    path->setStyle(strokeWidth ? VQDrawingStyleCurve::createWithColor(color, *strokeWidth)
                               : VQDrawingStyleCurve::fillWithColor(color));
    return path;
}

VQDrawingPath::Ptr line(_Point2D a, _Point2D b, const VQColor& color, double width) {
    VQDrawingPath::Ptr path = VQDrawingPath::singleLineFrom(a, b);
    path->setStyle(VQDrawingStyleCurve::createWithColor(color, width));
    return path;
}
}  // namespace

VQDrawingGroup::Ptr KRRotationInputView::popUpBackground(double minAngle, double maxAngle) {
    auto group = VQDrawingGroup::create();
    VQDrawingPath::Ptr back = VQDrawingPathFromCGPath::createWithCGPath(band(minAngle, maxAngle, kBandOuter, kBandInner));
    back->setStyle(VQDrawingStyleCurve::fillWithColor(VQColor::rgb(0, 0, 0, 0.7)));
    back->setDescriptionString("Background");
    group->addObject(back);
    // The same band shape between other radii, this time stroked as an outline instead of filled.
    VQDrawingPath::Ptr track =
        VQDrawingPathFromCGPath::createWithCGPath(band(minAngle, maxAngle, kTrackOuter, kTrackInner));
    track->setStyle(VQDrawingStyleCurve::createWithColor(VQColor::rgb(1, 1, 1), 2));
    track->setDescriptionString("Track");
    group->addObject(track);
    return group;
}

VQDrawingGroup::Ptr KRRotationInputView::popUpKnobLayer(double minAngle, double maxAngle, double angle, bool ticks) {
    const _Point2D c{kCentre, kCentre};
    const VQColor white = VQColor::rgb(1, 1, 1);
    auto layer = VQDrawingGroup::create();
    layer->setDescriptionString("Knob Layer");
    if (ticks) {
        auto marks = VQDrawingGroup::create();
        marks->setDescriptionString("Ticks");
        // Stops short of 180, which on a full circle is the same direction as -180, so that one
        // has 24 marks. A range of -90 to 90 has 13, both limits included.
        for (int a = -180; a < 180; a += 15)
            if (a >= minAngle && a <= maxAngle) marks->addObject(line(onCircle(c, kTickInner, a), onCircle(c, kTickOuter, a), white, 1));
        layer->addObject(marks);
    }
    // The knob's centre sits at radius kKnobPath in the direction of the angle, which is used as
    // given, without clamping.
    VQDrawingPath::Ptr knob = circle(onCircle(c, kKnobPath, angle), kKnobRadius, white, std::nullopt);
    knob->setDescriptionString("Knob");
    layer->addObject(knob);
    return layer;
}

VQDrawingGroup::Ptr KRRotationInputView::drawRect() const {
    const bool dark = platform::Application::usingDarkMode();
    const _Point2D c{width() / 2, height() / 2};
    auto group = VQDrawingGroup::create();
    // An angle that is not finite has no end point for the hand, so the hand is left out while the
    // ring and the dot still appear.
    if (std::isfinite(currentAngle())) {
        VQDrawingPath::Ptr hand =
            line(c, onCircle(c, kDialRadius, currentAngle()), dark ? controlText(dark) : VQColor::rgb(0, 0, 1), 2);
        hand->setDescriptionString("Hand");
        group->addObject(hand);
    }
    group->addObject(circle(c, kDialRadius, controlText(dark), dark ? 1.0 : 2.0));
    group->addObject(circle(c, kDotRadius, controlText(dark), std::nullopt));
    return group;
}
