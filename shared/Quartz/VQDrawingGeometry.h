#pragma once
// The rectangle rules of the drawing tree and the text forms of its
// points, sizes and rectangles.
//
// A rectangle whose width or height is 0 or negative is empty. The union
// with an empty rectangle is the other one (two empty ones give the zero
// rectangle); rectangles that do not overlap, or only touch, intersect in
// the zero rectangle; a point lies in a rectangle when min ≤ p < max on
// both axes.
#include <optional>
#include <string>

#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQRect.h"

bool VQDrawingRectIsEmpty(const VQRect& r);
VQRect VQDrawingRectUnion(const VQRect& a, const VQRect& b);
VQRect VQDrawingRectIntersection(const VQRect& a, const VQRect& b);
bool VQDrawingRectIntersects(const VQRect& a, const VQRect& b);
bool VQDrawingRectContainsPoint(const VQRect& r, _Point2D p);
// Whether r holds inner (not empty), edges included.
bool VQDrawingRectContainsRect(const VQRect& r, const VQRect& inner);
// Grown by dx and dy on each side (shrunk for negative values).
VQRect VQDrawingRectInset(const VQRect& r, double dx, double dy);
// The smallest rectangle holding the four corners of r mapped by the map.
template <class Map>
VQRect VQDrawingRectMapped(const VQRect& r, Map map);

// "%g" of a number, whatever the process locale.
std::string VQDrawingNumber(double value);
// The same appended to a text.
void VQAppendDrawingNumber(std::string& out, double value);
// "{x, y}", "{w, h}", "{{x, y}, {w, h}}".
std::string VQDrawingPointText(_Point2D p);
std::string VQDrawingSizeText(double width, double height);
std::string VQDrawingRectText(const VQRect& r);
// The numbers of such a text, in order (a missing number counts 0); none
// when the text holds no brace.
std::optional<_Point2D> VQDrawingPointFromText(const std::string& text);
std::optional<VQRect> VQDrawingRectFromText(const std::string& text);

// The text with &, <, >, " and ' replaced by their XML entities and
// control characters other than tab, line feed and return left out.
std::string xmlEscapeString(const std::string& text);

// An SVG image element covering the rectangle (y flipped by shiftYBy), with
// the attributes (each led by a blank) before "  xlink:href" and the href.
std::string VQSVGImageElement(const std::string& indent, const VQRect& r, double shiftYBy,
                              const std::string& attributes, const std::string& href);

// ---- template ----
template <class Map>
VQRect VQDrawingRectMapped(const VQRect& r, Map map) {
    _Point2D corners[4] = {map(_Point2D{r.x, r.y}), map(_Point2D{r.x + r.width, r.y}),
                           map(_Point2D{r.x, r.y + r.height}), map(_Point2D{r.x + r.width, r.y + r.height})};
    double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const auto& c : corners) {
        x0 = c.x < x0 ? c.x : x0;
        x1 = c.x > x1 ? c.x : x1;
        y0 = c.y < y0 ? c.y : y0;
        y1 = c.y > y1 ? c.y : y1;
    }
    return VQRect{x0, y0, x1 - x0, y1 - y0};
}
