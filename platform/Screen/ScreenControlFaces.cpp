/*
 * Paints boxes, text, triangles and rounds straight into the caller's context, looking up role
 * colours anew at each call. Only the text drawing saves and restores the context; the others
 * leave their colours and line width set, so a caller sets its own after them.
 */
#include "platform/Screen/ScreenControlFaces.h"

#include <algorithm>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"

namespace platform {

namespace {

constexpr double kFaceFontSize = 11;

}  // namespace

GraphicsColor faceColor(InterfaceColor role) { return Appearance::color(role); }

void drawFramedBox(GraphicsContext& context, const GraphicsRect& box) {
    context.setFillColor(faceColor(InterfaceColor::ControlBackground));
    context.fillRect(box);
    context.setStrokeColor(faceColor(InterfaceColor::Frame));
    context.setLineWidth(1);
    context.beginPath();
    // Half a point in, since a stroke straddles its path: in a box 20 wide the path runs from 0.5
    // to 19.5 and the line stays inside.
    context.addRect({box.x + 0.5, box.y + 0.5, box.width - 1, box.height - 1});
    context.strokePath();
}

void drawFaceText(GraphicsContext& context, const std::string& utf8, const GraphicsRect& box, double inset,
                  bool enabled, std::optional<GraphicsColor> color) {
    if (utf8.empty()) return;
    GraphicsFont::Ptr font = Appearance::interfaceFontFitting(utf8, kFaceFontSize, box.width - inset - 1, box.height);
    if (!font) return;
    context.saveGState();
    context.beginPath();
    context.addRect(box);
    context.clip();
    // Disabled wins even over a colour the caller gave.
    context.setFillColor(!enabled ? faceColor(InterfaceColor::DisabledText)
                         : color  ? *color
                                  : faceColor(InterfaceColor::Text));
    // Capitals are taken as 0.7 of the point size: at 11 points in a box 20 high from 0, the
    // baseline is 6.15; in one 10 high, 1.15 yields to 3 if the descender is -3.
    const double baseline = std::max(box.y - font->descender(), box.y + (box.height - 0.7 * font->pointSize()) / 2);
    context.showText(utf8, *font, {box.x + inset, baseline});
    context.restoreGState();
}

void drawTriangle(GraphicsContext& context, GraphicsPoint a, GraphicsPoint b, GraphicsPoint c,
                  const GraphicsColor& color) {
    context.setFillColor(color);
    context.beginPath();
    context.moveTo(a.x, a.y);
    context.lineTo(b.x, b.y);
    context.lineTo(c.x, c.y);
    context.closePath();
    context.fillPath();
}

void drawFramedRound(GraphicsContext& context, const GraphicsRect& round, InterfaceColor fill) {
    context.setFillColor(faceColor(fill));
    context.beginPath();
    context.addEllipseInRect(round);
    context.fillPath();
    context.setStrokeColor(faceColor(InterfaceColor::Frame));
    context.setLineWidth(1);
    context.beginPath();
    // Not inset as the box is, so the frame reaches half a point outside the round.
    context.addEllipseInRect(round);
    context.strokePath();
}

}  // namespace platform
