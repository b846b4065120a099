// The hover search over the drawn commands and the bubble of its answer.
#include "app/Graphs/Graph/KRHoverSearch.h"

#include <cmath>
#include <optional>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Quartz/VQDrawingStyleFont.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"

namespace {

using PL = platform::PropertyList;

// "Point" is point text ("{x, y}").
std::optional<_Point2D> pointOf(const PL& answer) {
    // None when the key is missing as well as when its text cannot be read as a point.
    const PL* p = answer.get("Point");
    return p ? KRSingleAxisCommand::pointFromText(p->asString()) : std::nullopt;
}

// All four edges count as inside: for a 10 by 10 rectangle at the origin, (10, 10) is a hit.
bool inside(const VQRect& r, _Point2D p) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

KRDrawingCommand* asDrawing(DataDrawingCommand* c) { return dynamic_cast<KRDrawingCommand*>(c); }

// Splits the commands between the two passes of bestAnswer(): the first takes those for which this
// is true, the second the rest, so no list entry is asked twice.
bool askedFirst(const KRDrawingCommand& c) { return c.isMagnifyCommand() && c.shouldDrawAboveEverything(); }

VQDrawingStyleFont::Ptr textStyle() {
    return VQDrawingStyleFont::styleWithFont(platform::GraphicsFont::userFont(12), VQColor::grey(1));
}

VQDrawingBasic::Ptr textAt(const std::string& text, _Point2D at) {
    return VQDrawingExpressionText::multiLineString(text, at, textStyle(), 0, 0, 2);
}

// One closed polygon through the points, filled with black at half alpha.
VQDrawingBasic::Ptr outline(const std::vector<_Point2D>& corners) {
    // The first corner is repeated at the end to close the polygon. A triangle gives the points p0
    // p1 p2 p0 and the loop 4 0 1 2 3: the number of points, then their indices. At least one
    // corner is required, because the index is taken modulo their number.
    ArrayOf<_Point2D> points(static_cast<long>(corners.size() + 1));
    ArrayOf<int> loop(static_cast<long>(corners.size() + 2));
    loop.Pointer()[0] = static_cast<int>(corners.size() + 1);
    for (size_t k = 0; k <= corners.size(); ++k) {
        points.Pointer()[k] = corners[k % corners.size()];
        loop.Pointer()[k + 1] = static_cast<int>(k);
    }
    auto path = VQDrawingPathFromObj::createFromPath(VQContainerPath2D::createPathFromObject(Path2D(points, loop, 1)));
    path->setCurveStyle(VQDrawingStyleCurve::color(VQColor::calibratedWhite(0, 0.5), true));
    return path;
}

VQDrawingGroup::Ptr pair(VQDrawingBasic::Ptr first, VQDrawingBasic::Ptr second) {
    auto group = VQDrawingGroup::createWithCapacity(2);
    group->addObject(std::move(first));
    group->addObject(std::move(second));
    return group;
}

}  // namespace

std::optional<_Point2D> KRHoverSearch::pointOfAnswer(const PL& answer) { return pointOf(answer); }

namespace {

// The distance of an answer, or none (with an empty report) when it cannot be measured.
std::optional<double> distanceOf(const PL& answer, _Point2D point) {
    const auto p = pointOf(answer);
    // A given distance is used as it is, but only if the answer also has a readable point.
    if (const PL* d = answer.get("Distance")) {
        if (!p) {
            VQMessageCenter::addMessage(std::nullopt);
            return std::nullopt;
        }
        return d->asReal();
    }
    // A missing distance is reported even when the point can replace it. An item at (13, 24) with
    // the pointer at (10, 20) then measures 5.
    VQMessageCenter::addMessage(std::nullopt);
    if (!p) {
        VQMessageCenter::addMessage(std::nullopt);
        return std::nullopt;
    }
    return std::hypot(p->x - point.x, p->y - point.y);
}

}  // namespace

PL KRHoverSearch::bestAnswer(const std::vector<DataDrawingCommand*>& commands, const InfoFor& infoFor,
                             _Point2D point, double scale) {
    if (commands.empty()) return PL();
    // Converts the screen radius to drawing units: at scale 2 it is 30. Each accepted answer
    // replaces it with its own distance, so later commands are asked within a smaller circle.
    double radius = kScreenRadius / scale;
    PL best;

    // Magnify commands drawn above everything cover the others: they are asked first.
    for (auto it = commands.rbegin(); it != commands.rend(); ++it) {
        KRDrawingCommand* c = asDrawing(*it);
        if (!c || !askedFirst(*c)) continue;
        auto info = infoFor(*c);
        if (!info) continue;
        PL answer = c->hoverInfoForPoint(point, radius, *info);
        if (!answer.isDictionary()) continue;
        // Unlike the second pass, this one does not work out a missing distance; such an answer
        // can become best only through its stop marker below.
        if (const PL* d = answer.get("Distance")) {
            if (pointOf(answer)) {
                best = answer;
                radius = d->asReal();
                // Nothing can be nearer than 0. This ends the first pass only.
                if (radius == 0) break;
            } else {
                VQMessageCenter::addMessage(std::nullopt);
            }
        }
        if (answer.get("Stop searching")) {
            if (!best.isDictionary()) best = answer;
            break;
        }
    }

    // The second pass is skipped only if the kept answer itself carries the stop marker.
    if (!(best.isDictionary() && best.get("Stop searching"))) {
        for (auto it = commands.rbegin(); it != commands.rend(); ++it) {
            KRDrawingCommand* c = asDrawing(*it);
            if (!c || askedFirst(*c)) continue;
            auto info = infoFor(*c);
            if (!info) continue;
            // Ordinary commands are asked only while the pointer is within their axes; magnify
            // commands are asked wherever it is.
            if (!c->isMagnifyCommand() && !inside(info->axisRect(), point)) continue;
            PL answer = c->hoverInfoForPoint(point, radius, *info);
            if (!answer.isDictionary()) continue;
            if (const auto d = distanceOf(answer, point)) {
                best = answer;
                radius = *d;
                if (radius == 0) break;
            }
            // Stops even if the distance could not be measured, in which case best stays as it
            // was.
            if (answer.get("Stop searching")) break;
        }
    }
    return best;
}

VQDrawingGroup::Ptr KRHoverSearch::bubble(_Point2D anchor, const std::string& given, double W) {
    if (std::fabs(anchor.x) > 10000 || std::fabs(anchor.y) > 10000) {
        VQMessageCenter::addMessage(std::nullopt);
        return nullptr;
    }
    std::string text = given;
    if (text.empty()) {
        VQMessageCenter::addMessage(std::nullopt);
        text = "Missing";
    }
    const double x = anchor.x, y = anchor.y;
    // The text is drawn first because its bounding rectangle determines the size of the outline
    // around it.
    auto drawn = textAt(text, {x + 5, y + 20});
    if (!drawn) return nullptr;
    VQRect B = drawn->boundingRectangle();
    if (B.width == 0 || B.height == 0) return nullptr;
    // The body extends 5 units past the text. With W = 800, text ending at 795 still fits.
    if (B.x + B.width + 5 <= W) {
        const double right = B.x + B.width, top = B.y + B.height;
        return pair(outline({{x, y}, {x + 6, y + 12}, {right + 5, y + 12}, {right + 5, top + 5}, {x, top + 5}}), drawn);
    }
    // Past the screen's right edge: the body moves left until it ends there,
    // the tip stays at the item.
    const double d = W - (B.x + B.width + 5);
    // The shift d is negative here: with W = 800 and text ending at 820, d is -25, so the text
    // ends at 795 and the body at 800.
    drawn = textAt(text, {x + 5 + d, y + 20});
    const VQRect moved = drawn ? drawn->boundingRectangle() : VQRect{};
    const double right = moved.x + moved.width, top = moved.y + moved.height;
    // Two more corners than above: the lower edge runs from the shifted left side back to x, where
    // it meets the tip.
    return pair(outline({{x, y}, {x + 6, y + 12}, {right + 5, y + 12}, {right + 5, top + 5}, {x + d, top + 5},
                         {x + d, y + 12}, {x, y + 12}}),
                drawn);
}
