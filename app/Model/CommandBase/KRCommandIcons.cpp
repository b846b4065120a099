/*
 * Keeps a table from stored command type to drawing function and paints the chosen picture into a
 * given box. draw() looks up the type, saves the graphics state, maps the 32 by 24 design space
 * onto the box and calls the function, which then works in plain design coordinates. The pictures
 * are built from shared helpers that set the colours and widths they need and leave them set;
 * draw() restores the state at the end. Later shapes paint over earlier ones, so the order of
 * calls matters. Colours are looked up at each drawing, not stored in the table.
 */
#include "app/Model/CommandBase/KRCommandIcons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Appearance.h"

namespace {

using platform::GraphicsColor;
using platform::GraphicsContext;
using platform::GraphicsPoint;
using platform::GraphicsRect;
using Draw = std::function<void(GraphicsContext&)>;

constexpr double kPi = 3.14159265358979323846;

// The inks: meaning colours lifted in the dark look, the frame's grey for axes.
GraphicsColor blue() { return platform::Appearance::legible({0.13, 0.40, 0.80, 1}); }
GraphicsColor red() { return platform::Appearance::legible({0.82, 0.20, 0.16, 1}); }
GraphicsColor green() { return platform::Appearance::legible({0.16, 0.58, 0.28, 1}); }
GraphicsColor orange() { return platform::Appearance::legible({0.93, 0.56, 0.10, 1}); }
GraphicsColor ink() { return platform::Appearance::color(platform::InterfaceColor::SecondaryText); }
// Sets the alpha outright rather than scaling it; the colour comes by value, so the ink passed in
// is unchanged.
GraphicsColor faded(GraphicsColor color, double alpha) {
    color.alpha = alpha;
    return color;
}

// Only builds the path, open and unpainted; the caller strokes it, or closes and fills it. The
// first point has to be a move, since a fresh path has no current point to draw a line from.
void polyline(GraphicsContext& c, std::initializer_list<GraphicsPoint> points) {
    c.beginPath();
    bool first = true;
    for (const GraphicsPoint& p : points) {
        if (first) c.moveTo(p.x, p.y);
        else c.lineTo(p.x, p.y);
        first = false;
    }
}

// Sets colour, width, join and cap each time, so a stroke doesn't depend on what an earlier shape
// left in the context. The path stays open: a closed outline must name its first point again at
// the end, as region() and group() do.
void stroke(GraphicsContext& c, const GraphicsColor& color, double width, std::initializer_list<GraphicsPoint> points) {
    c.setStrokeColor(color);
    c.setLineWidth(width);
    c.setLineJoin(1);
    c.setLineCap(1);
    polyline(c, points);
    c.strokePath();
}

void fill(GraphicsContext& c, const GraphicsColor& color, std::initializer_list<GraphicsPoint> points) {
    c.setFillColor(color);
    polyline(c, points);
    c.closePath();
    c.fillPath();
}

void box(GraphicsContext& c, const GraphicsColor& color, const GraphicsRect& rect) {
    c.setFillColor(color);
    c.fillRect(rect);
}

void frame(GraphicsContext& c, const GraphicsColor& color, const GraphicsRect& rect, double width = 1) {
    c.setStrokeColor(color);
    c.setLineWidth(width);
    c.beginPath();
    c.addRect(rect);
    c.strokePath();
}

void dot(GraphicsContext& c, const GraphicsColor& color, double x, double y, double radius) {
    c.setFillColor(color);
    c.beginPath();
    c.addEllipseInRect({x - radius, y - radius, 2 * radius, 2 * radius});
    c.fillPath();
}

// The axes an icon is drawn against: a corner at the bottom left.
void axes(GraphicsContext& c) { stroke(c, ink(), 1, {{3, 21}, {3, 3}, {29, 3}}); }

// Lines of text, as grey bars of the given lengths from the top down.
void textLines(GraphicsContext& c, double x, double top, std::initializer_list<double> lengths) {
    double y = top;
    for (double length : lengths) {
        // y is a bar's top edge and each bar is 2 thick, so the step of 4.5 leaves gaps of 2.5.
        // From top 20 the bars cover 18 to 20, then 13.5 to 15.5, and so on down.
        box(c, ink(), {x, y - 2, length, 2});
        y -= 4.5;
    }
}

void plot(GraphicsContext& c) {
    axes(c);
    stroke(c, blue(), 1.8, {{5, 6}, {10, 14}, {15, 10}, {21, 18}, {28, 15}});
}

void scatter(GraphicsContext& c) {
    axes(c);
    for (const GraphicsPoint& p : {GraphicsPoint{7, 8}, {11, 13}, {15, 10}, {19, 17}, {24, 14}, {27, 20}})
        dot(c, red(), p.x, p.y, 1.8);
}

void plots(GraphicsContext& c) {
    axes(c);
    stroke(c, blue(), 1.5, {{5, 6}, {11, 12}, {17, 9}, {28, 16}});
    stroke(c, red(), 1.5, {{5, 12}, {11, 18}, {17, 16}, {28, 21}});
}

void simpleBars(GraphicsContext& c) {
    axes(c);
    const double heights[] = {9, 15, 12, 18};
    for (int i = 0; i < 4; ++i) box(c, i % 2 ? orange() : blue(), {6.0 + 5.5 * i, 3.5, 4, heights[i]});
}

void bars(GraphicsContext& c) {
    axes(c);
    const double heights[] = {10, 16, 7, 13};
    for (int i = 0; i < 4; ++i) {
        box(c, blue(), {6.0 + 5.5 * i, 3.5, 4, heights[i]});
        // The error line is centred on the bar's top, at 3.5 plus the height, and reaches 2 either
        // way: a height of 10 puts the top at 13.5 and the line from 11.5 to 15.5.
        stroke(c, ink(), 1, {{8.0 + 5.5 * i, 1.5 + heights[i]}, {8.0 + 5.5 * i, 5.5 + heights[i]}});
    }
}

void histogram(GraphicsContext& c) {
    axes(c);
    const double heights[] = {4, 9, 16, 12, 6, 3};
    for (int i = 0; i < 6; ++i) {
        // Bins are as wide as their step, so they touch: six of 4 fill x from 4 to 28.
        const GraphicsRect bin{4.0 + 4 * i, 3.5, 4, heights[i]};
        box(c, faded(green(), 0.75), bin);
        frame(c, green(), bin, 0.8);
    }
}

void lines(GraphicsContext& c) {
    axes(c);
    for (double x : {9.0, 16.0, 23.0}) stroke(c, blue(), 1.4, {{x, 4}, {x, 21}});
    stroke(c, red(), 1.4, {{4, 14}, {29, 14}});
}

void pie(GraphicsContext& c) {
    const double cx = 16, cy = 12, r = 9.5;
    // Running shares of the circle, so slice i spans cuts[i] to cuts[i + 1]: 38, 24, 23 and 15 per
    // cent. There must be one more cut than colours.
    const double cuts[] = {0, 0.38, 0.62, 0.85, 1};
    const GraphicsColor colors[] = {blue(), orange(), green(), red()};
    for (int i = 0; i < 4; ++i) {
        c.setFillColor(colors[i]);
        c.beginPath();
        c.moveTo(cx, cy);
        // The added quarter turn starts the first slice at the top. With y up, angles grow
        // counterclockwise, so that slice goes from 90 to 226.8 degrees.
        c.addArc(cx, cy, r, 2 * kPi * cuts[i] + kPi / 2, 2 * kPi * cuts[i + 1] + kPi / 2, false);
        c.closePath();
        c.fillPath();
    }
}

void boxPlot(GraphicsContext& c) {
    axes(c);
    for (double x : {11.0, 22.0}) {
        // The 15 merely tells the two boxes apart. The left one, with low 6 and high 18, has its
        // whisker from 4 to 19, its box from 8 to 16 and its middle line at 12; the right one sits
        // 3 higher.
        const double low = x < 15 ? 6 : 9, high = x < 15 ? 18 : 21;
        stroke(c, ink(), 1, {{x, low - 2}, {x, high + 1}});
        box(c, faded(blue(), 0.35), {x - 3.5, low + 2, 7, high - low - 4});
        frame(c, blue(), {x - 3.5, low + 2, 7, high - low - 4});
        stroke(c, blue(), 1.4, {{x - 3.5, (low + high) / 2}, {x + 3.5, (low + high) / 2}});
    }
}

void pivot(GraphicsContext& c) {
    const GraphicsRect grid{4, 3, 24, 18};
    box(c, faded(blue(), 0.15), grid);
    // The heading row and column are laid translucent over the grid's tint, so the blue is deepest
    // where they cross at the top left. The row covers y 16.5 to 21, the band above the highest
    // grid line drawn below.
    box(c, faded(blue(), 0.45), {4, 16.5, 24, 4.5});
    box(c, faded(blue(), 0.45), {4, 3, 7, 18});
    frame(c, ink(), grid);
    for (double y : {7.5, 12.0, 16.5}) stroke(c, ink(), 0.6, {{4, y}, {28, y}});
    for (double x : {11.0, 19.5}) stroke(c, ink(), 0.6, {{x, 3}, {x, 21}});
}

void fit(GraphicsContext& c) {
    axes(c);
    for (const GraphicsPoint& p : {GraphicsPoint{7, 6}, {11, 11}, {15, 9}, {19, 15}, {24, 14}, {27, 19}})
        dot(c, faded(ink(), 0.8), p.x, p.y, 1.3);
    stroke(c, red(), 1.8, {{5, 5}, {29, 20}});
}

// A smooth stroke from its start through Bézier pieces, each given by its two control points and its end.
void curve(GraphicsContext& c, const GraphicsColor& color, GraphicsPoint start,
           std::initializer_list<std::array<GraphicsPoint, 3>> pieces) {
    c.setStrokeColor(color);
    c.setLineWidth(1.8);
    c.setLineCap(1);
    c.beginPath();
    c.moveTo(start.x, start.y);
    for (const auto& [c1, c2, end] : pieces) c.curveTo(c1.x, c1.y, c2.x, c2.y, end.x, end.y);
    c.strokePath();
}

void function(GraphicsContext& c) {
    axes(c);
    // The two pieces meet smoothly at {16, 12} because the control points on either side, {13, 24}
    // and {19, 0}, lie on one line through it. Moving one without the other puts a kink in the
    // wave.
    curve(c, blue(), {4, 12}, {{{{9, 24}, {13, 24}, {16, 12}}}, {{{19, 0}, {23, 0}, {28, 12}}}});
}

void range(GraphicsContext& c) {
    axes(c);
    box(c, faded(orange(), 0.45), {10, 3.5, 10, 17.5});
    stroke(c, orange(), 1.2, {{10, 3.5}, {10, 21}});
    stroke(c, orange(), 1.2, {{20, 3.5}, {20, 21}});
}

void region(GraphicsContext& c) {
    axes(c);
    fill(c, faded(green(), 0.5), {{6, 6}, {14, 19}, {26, 16}, {22, 5}});
    stroke(c, green(), 1.2, {{6, 6}, {14, 19}, {26, 16}, {22, 5}, {6, 6}});
}

void zoom(GraphicsContext& c) {
    c.setStrokeColor(ink());
    c.setLineWidth(2);
    c.beginPath();
    c.addEllipseInRect({7, 7, 13, 13});
    c.strokePath();
    dot(c, faded(blue(), 0.35), 13.5, 13.5, 5.5);
    stroke(c, ink(), 3, {{18.5, 8.5}, {25, 2.5}});
}

void freehand(GraphicsContext& c) {
    curve(c, blue(), {4, 8}, {{{{8, 22}, {12, 2}, {16, 13}}}, {{{19, 21}, {24, 20}, {28, 9}}}});
}

void label(GraphicsContext& c) {
    axes(c);
    dot(c, red(), 9, 8, 2);
    frame(c, ink(), {13, 12, 15, 8}, 0.8);
    textLines(c, 15, 18, {11});
    textLines(c, 15, 15, {8});
    stroke(c, ink(), 0.8, {{10.5, 9.5}, {13, 12}});
}

void bracket(GraphicsContext& c) {
    axes(c);
    stroke(c, blue(), 1.5, {{7, 13}, {7, 16}, {25, 16}, {25, 13}});
    stroke(c, blue(), 1.5, {{16, 16}, {16, 18.5}});
    dot(c, ink(), 16, 21, 1.2);
    box(c, faded(ink(), 0.6), {5.5, 3.5, 3, 8});
    box(c, faded(ink(), 0.6), {23.5, 3.5, 3, 6});
}

void multipleLines(GraphicsContext& c) { textLines(c, 5, 20, {22, 18, 21, 12}); }

void connection(GraphicsContext& c) {
    axes(c);
    dot(c, blue(), 7, 7, 2);
    dot(c, blue(), 25, 18, 2);
    stroke(c, red(), 1.5, {{8.5, 8}, {23, 16.5}});
    // Drawn after the end dot so that the arrow's tip, at the dot's centre, lies over it.
    fill(c, red(), {{25, 18}, {20.5, 17}, {22.5, 13.5}});
}

void ndFit(GraphicsContext& c) {
    axes(c);
    for (const GraphicsPoint& p : {GraphicsPoint{8, 8}, {14, 15}, {20, 11}, {26, 18}}) {
        dot(c, ink(), p.x, p.y, 1.4);
        stroke(c, red(), 1, {{p.x, p.y}, {p.x, p.y + (p.x > 15 ? 3 : -2)}});
        dot(c, red(), p.x, p.y + (p.x > 15 ? 3 : -2), 1.2);
    }
}

void scalarField(GraphicsContext& c) {
    const GraphicsColor colors[] = {blue(), green(), orange(), red()};
    // Row 0 is the lowest, as y goes up. The colour index grows by one both across and up, so
    // equal colours run along diagonals; 4 by 3 cells of 6 fill the 24 by 18 frame exactly.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            box(c, faded(colors[(row + column) % 4], 0.8), {4.0 + 6 * column, 3.0 + 6 * row, 6, 6});
    frame(c, ink(), {4, 3, 24, 18}, 0.8);
}

void stock(GraphicsContext& c) {
    axes(c);
    const double lows[] = {6, 9, 7, 11}, highs[] = {15, 18, 16, 20};
    for (int i = 0; i < 4; ++i) {
        const double x = 7.5 + 6 * i;
        stroke(c, ink(), 1, {{x, lows[i]}, {x, highs[i]}});
        // The body leaves 2.5 of the wick free at each end: low 6 and high 15 give a body from 8.5
        // to 12.5.
        box(c, i % 2 ? red() : green(), {x - 2, lows[i] + 2.5, 4, highs[i] - lows[i] - 5});
    }
}

void anchoredImage(GraphicsContext& c) {
    box(c, faded(blue(), 0.25), {4, 3, 24, 18});
    fill(c, green(), {{4, 3}, {12, 13}, {17, 8}, {21, 11}, {28, 3}});
    dot(c, orange(), 22, 16, 2.5);
    frame(c, ink(), {4, 3, 24, 18});
}

void extraAxis(GraphicsContext& c) {
    stroke(c, ink(), 1, {{3, 3}, {29, 3}});
    stroke(c, blue(), 1.4, {{26, 3}, {26, 21}});
    for (double y : {6.0, 10.5, 15.0, 19.5}) stroke(c, blue(), 1.2, {{26, y}, {29, y}});
}

// The entries of a legend: a sample and a name, one above the other.
void legendEntries(GraphicsContext& c, std::initializer_list<GraphicsColor> colors) {
    double y = 17;
    for (const GraphicsColor& color : colors) {
        stroke(c, color, 2, {{7, y}, {13, y}});
        textLines(c, 15, y + 1, {10});
        y -= 5;
    }
}

void legend(GraphicsContext& c) {
    frame(c, ink(), {4, 3.5, 24, 17.5});
    legendEntries(c, {blue(), red(), green()});
}

void customLegend(GraphicsContext& c) {
    frame(c, ink(), {4, 3.5, 24, 17.5});
    box(c, orange(), {7, 15, 6, 4});
    textLines(c, 15, 18, {10});
    dot(c, blue(), 10, 11, 2);
    textLines(c, 15, 12, {8});
    box(c, green(), {7, 5, 6, 4});
    textLines(c, 15, 8, {10});
}

void colorRampLegend(GraphicsContext& c) {
    // The clip that cuts the gradient to the bar would also cut off the ticks and labels to its
    // right; restoring the state lifts it before they are drawn.
    c.saveGState();
    c.beginPath();
    c.addRect({6, 3, 6, 18});
    c.clip();
    c.drawLinearGradient({0, 3}, {0, 21},
                         {{0, blue()}, {0.35, green()}, {0.7, orange()}, {1, red()}});
    c.restoreGState();
    frame(c, ink(), {6, 3, 6, 18}, 0.8);
    for (double y : {4.0, 11.5, 19.0}) {
        stroke(c, ink(), 1, {{12, y}, {14.5, y}});
        box(c, ink(), {16, y - 1, 9, 2});
    }
}

void textBlock(GraphicsContext& c) {
    frame(c, ink(), {4, 2.5, 24, 19});
    textLines(c, 7, 19, {18, 15, 17, 10});
}

void mainAxis(GraphicsContext& c) {
    stroke(c, ink(), 1.4, {{5, 21}, {5, 4}, {29, 4}});
    for (double x : {11.0, 17.0, 23.0, 29.0}) stroke(c, ink(), 1, {{x, 4}, {x, 1.5}});
    for (double y : {9.0, 14.0, 19.0}) stroke(c, ink(), 1, {{5, y}, {2.5, y}});
}

void styleSettings(GraphicsContext& c) {
    dot(c, faded(ink(), 0.25), 16, 12, 10);
    dot(c, red(), 11, 15, 2.4);
    dot(c, orange(), 17, 18, 2.4);
    dot(c, green(), 22, 14, 2.4);
    dot(c, blue(), 19, 8, 2.4);
}

void canvasSettings(GraphicsContext& c) {
    box(c, platform::Appearance::color(platform::InterfaceColor::ControlBackground), {5, 3, 22, 18});
    frame(c, ink(), {5, 3, 22, 18});
    frame(c, faded(blue(), 0.8), {9, 6, 14, 12}, 0.8);
}

void group(GraphicsContext& c) {
    fill(c, faded(orange(), 0.8), {{4, 4}, {4, 19}, {12, 19}, {14, 17}, {28, 17}, {28, 4}});
    stroke(c, ink(), 0.8, {{4, 4}, {4, 19}, {12, 19}, {14, 17}, {28, 17}, {28, 4}, {4, 4}});
}

const std::map<std::string, Draw>& pictures() {
    // Built once, at the first call, and only read afterwards. Keys are matched exactly, case and
    // spaces included, against the stored type. Kinds may share a picture: the three axis rows use
    // mainAxis, Open and Close use group. A new kind needs its drawing function above and one
    // entry here; knows(), draw() and kinds() then take it up.
    static const std::map<std::string, Draw> table = {
        {"Plot", plot},
        {"Scatter", scatter},
        {"Plots", plots},
        {"Simple Bars", simpleBars},
        {"Bars", bars},
        {"Histogram", histogram},
        {"Lines", lines},
        {"Pie", pie},
        {"Box", boxPlot},
        {"Analysis", pivot},
        {"Fit", fit},
        {"Function", function},
        {"Range", range},
        {"Region", region},
        {"Zoom", zoom},
        {"Freehand", freehand},
        {"Label", label},
        {"Bracket", bracket},
        {"Multiple Lines", multipleLines},
        {"Connection", connection},
        {"ND Fit", ndFit},
        {"Scalar Field", scalarField},
        {"Stock", stock},
        {"Anchored Image", anchoredImage},
        {"Extra Axis", extraAxis},
        {"Legend", legend},
        {"Custom Legend", customLegend},
        {"Color Ramp Legend", colorRampLegend},
        {"Text Block", textBlock},
        {"Main Axis", mainAxis},
        {"X Axis", mainAxis},
        {"Y Axis", mainAxis},
        {"Style Settings", styleSettings},
        {"Canvas Settings", canvasSettings},
        {"Open", group},
        {"Close", group},
    };
    return table;
}

}  // namespace

namespace KRCommandIcons {

bool knows(const std::string& type) { return pictures().count(type) > 0; }

bool draw(platform::GraphicsContext& context, const std::string& type, const platform::GraphicsRect& box) {
    const auto found = pictures().find(type);
    // An empty box is refused before any state is saved; it would give a scale of zero or less.
    if (found == pictures().end() || box.width <= 0 || box.height <= 0) return false;
    // The smaller ratio keeps the proportions and fits both ways: in a 64 by 36 box the ratios are
    // 2 and 1.5, so the picture is 48 by 36 and moves 8 to the right to be centred.
    const double scale = std::min(box.width / kWidth, box.height / kHeight);
    context.saveGState();
    context.translateCTM(box.x + (box.width - kWidth * scale) / 2, box.y + (box.height - kHeight * scale) / 2);
    // Has to follow the translation: scaled first, the offset would be multiplied by the scale
    // too.
    context.scaleCTM(scale, scale);
    found->second(context);
    context.restoreGState();
    return true;
}

std::vector<std::string> kinds() {
    std::vector<std::string> names;
    // These come in the map's order, sorted by name, not in the order the table is written.
    for (const auto& entry : pictures()) names.push_back(entry.first);
    return names;
}

}  // namespace KRCommandIcons
