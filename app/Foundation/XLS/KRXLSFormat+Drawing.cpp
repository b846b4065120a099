// The fill and the borders of a cell as the sheet preview draws them, in
// its flipped coordinates (y downwards). Each border side is stroked on
// the half-pixel line after its edge, so that a 1-point line covers one
// whole row or column of pixels.
#include <cmath>

#include "app/Foundation/XLS/KRXLSDocument.h"
#include "app/Foundation/XLS/KRXLSFormat.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/SystemLog/SystemLog.h"
#include "shared/Quartz/VQColorAdditions.h"

namespace {

// One side: vertical ones run along y at a fixed x, horizontal ones along x.
void strokeSide(platform::GraphicsContext& c, const platform::Spreadsheet::Border& border, bool vertical,
                double at, double from, double to) {
    const int style = border.style;
    if (style == 0) return;
    c.saveGState();
    c.setLineDash(0, nullptr, 0);
    double width = 1;
    switch (style) {
    case 2:  // medium: two points wide, kept on the cell's side of the edge
        at += 0.5;
        width = 2;
        break;
    case 3: {  // dashed
        const double dash[] = {5, 2};
        c.setLineDash(std::fmod(from, 7), dash, 2);
        break;
    }
    case 4: {  // dotted
        const double dash[] = {0.01, 1.49};
        c.setLineDash(std::fmod(from, 1.5), dash, 2);
        break;
    }
    case 5:  // thick
        width = 3;
        break;
    default:
        break;
    }
    c.setLineWidth(width);
    c.setStrokeColor(VQColorGraphics(KRXLSDocument::colorFromDefaultIsWhite(border.color, false)));
    auto line = [&](double position) {
        c.beginPath();
        if (vertical) {
            c.moveTo(position, from);
            c.lineTo(position, to);
        } else {
            c.moveTo(from, position);
            c.lineTo(to, position);
        }
        c.strokePath();
    };
    if (style == 6) {  // double: one point either side of the position
        const double first = vertical ? 1 : -1;
        line(at + first);
        line(at - first);
    } else {
        line(at);
    }
    c.restoreGState();
}

}  // namespace

void KRXLSFormat::fillBackground(platform::GraphicsContext& context, const platform::GraphicsRect& rect) const {
    switch (format_.fillPattern) {
    case 0:
        return;
    case 1:
        context.setFillColor(VQColorGraphics(foregroundColor(true)));
        context.fillRect(rect);
        return;
    default:
        platform::SystemLog::write("pattern missing");
        return;
    }
}

void KRXLSFormat::drawBorder(platform::GraphicsContext& context, const platform::GraphicsRect& r) const {
    leftBorderAtXMinYMaxY(context, r.x + 0.5, r.y, r.y + r.height);
    rightBorderAtXMinYMaxY(context, r.x + r.width + 0.5, r.y, r.y + r.height);
    bottomBorderAtYMinXMaxX(context, r.y + r.height + 0.5, r.x, r.x + r.width);
    topBorderAtYMinXMaxX(context, r.y + 0.5, r.x, r.x + r.width);
}

void KRXLSFormat::leftBorderAtXMinYMaxY(platform::GraphicsContext& c, double x, double minY, double maxY) const {
    strokeSide(c, format_.left, true, x, minY, maxY);
}

void KRXLSFormat::rightBorderAtXMinYMaxY(platform::GraphicsContext& c, double x, double minY, double maxY) const {
    strokeSide(c, format_.right, true, x, minY, maxY);
}

void KRXLSFormat::bottomBorderAtYMinXMaxX(platform::GraphicsContext& c, double y, double minX, double maxX) const {
    strokeSide(c, format_.bottom, false, y, minX, maxX);
}

void KRXLSFormat::topBorderAtYMinXMaxX(platform::GraphicsContext& c, double y, double minX, double maxX) const {
    strokeSide(c, format_.top, false, y, minX, maxX);
}
