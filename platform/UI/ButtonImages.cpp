#include "platform/UI/ButtonImages.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Appearance.h"

namespace platform {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The pictures are drawn for a square of this side and scaled to the box.
constexpr double kSide = 16;

// The picture's ink: the text colour, greyed when the button is off.
GraphicsColor ink(bool enabled) {
    return Appearance::color(enabled ? InterfaceColor::SecondaryText : InterfaceColor::DisabledText);
}

GraphicsColor red() { return Appearance::legible({0.85, 0.1, 0.1, 1}); }

void circle(GraphicsContext& context, double cx, double cy, double radius) {
    context.beginPath();
    context.addEllipseInRect({cx - radius, cy - radius, 2 * radius, 2 * radius});
}

void gear(GraphicsContext& context, bool, bool enabled) {
    context.setFillColor(ink(enabled));
    context.beginPath();
    constexpr int kTeeth = 8;
    for (int step = 0; step < 2 * kTeeth; ++step) {
        const double from = step * kPi / kTeeth, to = (step + 1) * kPi / kTeeth;
        context.addArc(8, 8, step % 2 == 0 ? 7.5 : 5.8, from, to, false);
    }
    context.closePath();
    // The hole through the middle.
    context.addEllipseInRect({5.5, 5.5, 5, 5});
    context.fillPath(true);
}

// A "no entry" sign: a ring and its bar, red and filled when the command is excluded.
void exclude(GraphicsContext& context, bool on, bool enabled) {
    context.setLineWidth(1.6);
    if (on) {
        context.setFillColor(red());
        circle(context, 8, 8, 6.8);
        context.fillPath();
        context.setFillColor(Appearance::color(InterfaceColor::ControlBackground));
        context.fillRect({4, 7, 8, 2});
        return;
    }
    context.setStrokeColor(ink(enabled));
    circle(context, 8, 8, 6.2);
    context.strokePath();
    context.beginPath();
    context.moveTo(3.6, 12.4);
    context.lineTo(12.4, 3.6);
    context.strokePath();
}

// An eye, crossed out when the command's result is hidden.
void hide(GraphicsContext& context, bool on, bool enabled) {
    const GraphicsColor colour = on ? red() : ink(enabled);
    context.setStrokeColor(colour);
    context.setFillColor(colour);
    context.setLineWidth(1.4);
    context.beginPath();
    context.moveTo(1.5, 8);
    context.curveTo(4.5, 13, 11.5, 13, 14.5, 8);
    context.curveTo(11.5, 3, 4.5, 3, 1.5, 8);
    context.closePath();
    context.strokePath();
    circle(context, 8, 8, 2.4);
    context.fillPath();
    if (!on) return;
    context.setLineWidth(1.8);
    context.beginPath();
    context.moveTo(2.5, 2.5);
    context.lineTo(13.5, 13.5);
    context.strokePath();
}

// A question mark in a ring.
void help(GraphicsContext& context, bool, bool enabled) {
    context.setStrokeColor(ink(enabled));
    context.setLineWidth(1.3);
    circle(context, 8, 8, 6.8);
    context.strokePath();
    context.setLineWidth(1.8);
    context.setLineCap(1);
    context.beginPath();
    context.addArc(8, 9.6, 2.4, kPi, -kPi / 2.4, true);
    context.lineTo(8, 7);
    context.lineTo(8, 6.2);
    context.strokePath();
    context.setFillColor(ink(enabled));
    circle(context, 8, 3.9, 1.05);
    context.fillPath();
}

// A speech bubble, filled while the note's window is open.
void note(GraphicsContext& context, bool open, bool enabled) {
    context.setStrokeColor(ink(enabled));
    context.setFillColor(ink(enabled));
    context.setLineWidth(1.3);
    context.setLineJoin(1);
    context.beginPath();
    context.moveTo(2, 14);
    context.lineTo(14, 14);
    context.lineTo(14, 5.5);
    context.lineTo(7, 5.5);
    context.lineTo(3.5, 2);
    context.lineTo(4.5, 5.5);
    context.lineTo(2, 5.5);
    context.closePath();
    if (open) context.fillPath();
    else context.strokePath();
}

// An arrow into a box: the table's column is brought into view.
void goToColumn(GraphicsContext& context, bool, bool enabled) {
    context.setStrokeColor(ink(enabled));
    context.setLineWidth(1.3);
    context.beginPath();
    context.addRect({5.5, 2.5, 9, 11});
    context.strokePath();
    context.setLineWidth(1.6);
    context.beginPath();
    context.moveTo(1, 8);
    context.lineTo(10, 8);
    context.moveTo(7, 11);
    context.lineTo(10, 8);
    context.lineTo(7, 5);
    context.strokePath();
}

// A pointer's arrow, its tip up and left, with the short rays of a click
// around the tip: the row's command acts on clicks in the graph.
void clickAction(GraphicsContext& context, bool, bool enabled) {
    context.setFillColor(ink(enabled));
    context.setStrokeColor(ink(enabled));
    context.setLineJoin(1);
    context.beginPath();
    context.moveTo(6.5, 12.5);
    context.lineTo(6.5, 2);
    context.lineTo(9, 4.5);
    context.lineTo(11, 0.8);
    context.lineTo(12.8, 1.8);
    context.lineTo(10.8, 5.4);
    context.lineTo(14, 5.6);
    context.closePath();
    context.fillPath();
    context.setLineWidth(1.3);
    context.setLineCap(1);
    context.beginPath();
    context.moveTo(6.5, 14.2);
    context.lineTo(6.5, 15.6);
    context.moveTo(4.9, 13.9);
    context.lineTo(3.6, 15.2);
    context.moveTo(4.8, 12.5);
    context.lineTo(3.2, 12.5);
    context.strokePath();
}

// The dot of a row whose command or entry could not do all it was asked:
// red, filled, the whole box.
void redDot(GraphicsContext& context, bool, bool) {
    context.setFillColor(red());
    circle(context, 8, 8, 7.5);
    context.fillPath();
}

using Painter = std::function<void(GraphicsContext&, bool on, bool enabled)>;

const std::map<std::string, Painter>& painters() {
    static const std::map<std::string, Painter> all{
        {"Gear", gear},          {"Exclude", exclude},           {"Hide", hide},
        {"Help", help},          {"MBCommentOff", note},         {"GotoColumn", goToColumn},
        {"ClickAction", clickAction}, {"RedDot", redDot},
        {"MBCommentOn", [](GraphicsContext& c, bool, bool enabled) { note(c, true, enabled); }},
    };
    return all;
}

}  // namespace

bool ButtonImages::knows(const std::string& name) { return painters().count(name) > 0; }

bool ButtonImages::draw(GraphicsContext& context, const std::string& name, const GraphicsRect& box, bool on,
                        bool enabled) {
    auto it = painters().find(name);
    if (it == painters().end()) return false;
    const double side = std::min(box.width, box.height);
    if (side <= 0) return true;
    context.saveGState();
    context.translateCTM(box.x + (box.width - side) / 2, box.y + (box.height - side) / 2);
    context.scaleCTM(side / kSide, side / kSide);
    it->second(context, on, enabled);
    context.restoreGState();
    return true;
}

}  // namespace platform
