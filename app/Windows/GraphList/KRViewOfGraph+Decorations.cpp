// What a thumbnail draws over its picture: the name label, the flag mark
// and, while the pointer is over it, the buttons close, add, clone, flag and
// gear. The glyphs are our own strokes; their sizes and places are those the
// buttons are hit-tested at.
#include <cmath>

#include "app/Document/KRGraphListEntry.h"
#include "app/Windows/GraphList/KRViewOfGraph.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsPath.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/UI/Application.h"

namespace {

using platform::GraphicsColor;
using platform::GraphicsContext;
using platform::GraphicsRect;

constexpr GraphicsColor kBlack{0, 0, 0, 1};
constexpr GraphicsColor kWhite{1, 1, 1, 1};

// Asked again at each drawing, so the glyphs follow a switch between light and dark mode.
GraphicsColor controlText() { return platform::Application::usingDarkMode() ? kWhite : kBlack; }

// Only builds the path; the caller fills or strokes it, and drawDecorations builds it anew for
// each of the two.
void roundedBox(GraphicsContext& c, const GraphicsRect& r, double radius) {
    platform::GraphicsPath path;
    path.addRoundedRect(r, radius, radius);
    c.beginPath();
    c.addPath(path);
}

// The button's circle: filled, grey while held, outlined black (or grey).
void circle(GraphicsContext& c, const GraphicsRect& r, bool held, const GraphicsColor& outline = kBlack) {
    const GraphicsColor fill = held ? GraphicsColor{0.6, 0.6, 0.6, 1}
                                    : platform::Application::usingDarkMode() ? GraphicsColor{0.2, 0.2, 0.2, 1} : kWhite;
    c.setFillColor(fill);
    c.beginPath();
    // The inset of 1 leaves room for the outer half of the outline, which is 2 wide. In a box 18
    // wide the ellipse is 16 across and its outline just reaches the box's edges.
    c.addEllipseInRect({r.x + 1, r.y + 1, r.width - 2, r.height - 2});
    c.fillPath();
    c.setStrokeColor(outline);
    c.setLineWidth(2);
    c.beginPath();
    c.addEllipseInRect({r.x + 1, r.y + 1, r.width - 2, r.height - 2});
    c.strokePath();
}

// Uses the stroke colour and line width set by the caller, and replaces whatever path was being
// built.
void segment(GraphicsContext& c, double x0, double y0, double x1, double y1) {
    c.beginPath();
    c.moveTo(x0, y0);
    c.lineTo(x1, y1);
    c.strokePath();
}

void pennant(GraphicsContext& c, const GraphicsRect& r, const GraphicsColor& fill) {
    c.setStrokeColor(controlText());
    c.setLineWidth(1.5);
    // Here y grows upward: the pole runs from 4 to 14, and the cloth hangs from its top down to 9
    // with the tip midway at 11.5.
    segment(c, r.x + 6, r.y + 4, r.x + 6, r.y + 14);
    c.setFillColor(fill);
    c.beginPath();
    c.moveTo(r.x + 6, r.y + 14);
    c.lineTo(r.x + 14, r.y + 11.5);
    c.lineTo(r.x + 6, r.y + 9);
    c.closePath();
    c.fillPath();
}

void gear(GraphicsContext& c, const GraphicsRect& r) {
    const double cx = r.x + r.width / 2, cy = r.y + r.height / 2;
    c.setStrokeColor(controlText());
    c.setLineWidth(2);
    c.beginPath();
    c.addEllipseInRect({cx - 3, cy - 3, 6, 6});
    c.strokePath();
    for (int k = 0; k < 8; ++k) {
        const double a = k * M_PI / 4;
        // Eight teeth, 45 degrees apart. They start at 3.5 from the centre, inside the ring's
        // stroke, which covers 2 to 4, so no gap shows. For k = 2 the tooth points straight up,
        // from cy + 3.5 to cy + 6.
        segment(c, cx + 3.5 * std::cos(a), cy + 3.5 * std::sin(a), cx + 6 * std::cos(a), cy + 6 * std::sin(a));
    }
}

}  // namespace

// An unnamed graph gets a label only under the pointer in a writable document, where nameShown
// supplies "Untitled". During editing the field takes the label's place.
bool KRViewOfGraph::showsNameLabel() const {
    if (editing_ || !forDrawing_) return false;
    if (mouseIsOverGraphic_ && !documentIsReadOnly()) return true;
    return !graphName().empty();
}

// The order here is the order of drawing. A read-only document keeps just the gear, as the other
// buttons are left out.
std::vector<KRViewOfGraph::Button> KRViewOfGraph::buttonsShown() const {
    if (!forDrawing_ || !mouseIsOverGraphic_) return {};
    if (documentIsReadOnly()) return {Button::Gear};
    return {Button::Close, Button::Add, Button::Clone, Button::Flag, Button::Gear};
}

// In a writable document the mark gives way to the Flag button while the pointer is over the
// thumbnail. A read-only document never shows that button, so there the mark stays.
bool KRViewOfGraph::showsFlagMark() const {
    const KRGraphEntry* e = entry();
    return forDrawing_ && e && e->flagged() && (!mouseIsOverGraphic_ || documentIsReadOnly());
}

void KRViewOfGraph::drawDecorations(GraphicsContext& c) {
    c.saveGState();
    c.setLineCap(1);
    if (showsNameLabel()) {
        // Measured afresh before each drawing, because the name or the thumbnail's size may have
        // changed since the last one.
        setBoxForName();
        c.setFillColor(kWhite);
        roundedBox(c, boxForName_, 3);
        c.fillPath();
        c.setStrokeColor(kBlack);
        c.setLineWidth(2);
        roundedBox(c, boxForName_, 3);
        c.strokePath();
        if (auto font = platform::GraphicsFont::userFont(11)) {
            const std::string name = nameShown();
            const double descent = GraphicsContext::measureText(name, *font).descent;
            c.setFillColor(kBlack);
            // The text position undoes the margins of setBoxForName, 4 at the side and 2 below,
            // then rises by the descent to the baseline. With the box at y = 10 and a descent of
            // 3, the baseline lies at 15.
            c.showText(name, *font, {boxForName_.x + 4, boxForName_.y + 2 + descent});
        }
    }
    const ButtonLayout l = buttonLayout();
    const KRGraphEntry* e = entry();
    const bool flagged = e && e->flagged();
    if (showsFlagMark()) {
        circle(c, l.flagMark, false, GraphicsColor{0.5, 0.5, 0.5, 1});
        pennant(c, l.flagMark, controlText());
    }
    for (Button b : buttonsShown()) {
        const bool held = highlight_ == b;
        c.setStrokeColor(controlText());
        c.setLineWidth(2);
        switch (b) {
            case Button::Close: {
                const GraphicsRect& r = l.close;
                circle(c, r, held);
                // circle leaves its outline colour, black, as the stroke colour. Without setting
                // it again the cross would be black on dark grey in dark mode. The line width of 2
                // that circle sets is kept.
                c.setStrokeColor(controlText());
                segment(c, r.x + 5, r.y + 5, r.x + 13, r.y + 13);
                segment(c, r.x + 5, r.y + 13, r.x + 13, r.y + 5);
                break;
            }
            case Button::Add: {
                const GraphicsRect& r = l.add;
                circle(c, r, held);
                c.setStrokeColor(controlText());
                segment(c, r.x + 3, r.y + 9, r.x + 15, r.y + 9);
                segment(c, r.x + 9, r.y + 3, r.x + 9, r.y + 15);
                break;
            }
            case Button::Clone: {
                const GraphicsRect& r = l.clone;
                circle(c, r, held);
                c.setStrokeColor(controlText());
                // Thinner than the circle's 2, so the two small overlapping sheets stay distinct.
                c.setLineWidth(1);
                c.beginPath();
                c.addRect({r.x + 4, r.y + 4, 7, 6});
                c.addRect({r.x + 7, r.y + 8, 7, 6});
                c.strokePath();
                break;
            }
            case Button::Flag:
                circle(c, l.flag, held);
                // The button shows the state as well: a flagged graph's pennant has the text
                // colour, an unflagged one's is light grey.
                pennant(c, l.flag, flagged ? controlText() : GraphicsColor{0.8, 0.8, 0.8, 1});
                break;
            case Button::Gear:
                circle(c, l.gear, held);
                gear(c, l.gear);
                break;
            case Button::None: break;
        }
    }
    c.restoreGState();
}
