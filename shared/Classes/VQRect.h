#pragma once
// A rectangle in drawing units: origin and size, as the drawing code hands
// regions around. A rectangle of zero width or zero height holds nothing.
struct VQRect {
    double x = 0, y = 0;
    double width = 0, height = 0;
    bool operator==(const VQRect&) const = default;
};

inline VQRect VQRectMake(double x, double y, double width, double height) { return VQRect{x, y, width, height}; }
// True when the width or the height is 0.
bool VQRectIsEmpty(const VQRect& r);
// The smallest rectangle holding both; an empty operand contributes nothing
// (two empty ones give the zero rectangle).
VQRect VQRectUnion(const VQRect& a, const VQRect& b);
// Whether the interiors overlap; an empty rectangle meets nothing.
bool VQRectIntersects(const VQRect& a, const VQRect& b);
// The common part; the zero rectangle when they do not meet.
VQRect VQRectIntersection(const VQRect& a, const VQRect& b);
// Whether every point of the inner rectangle lies in the outer one; an
// empty inner rectangle lies in none.
bool VQRectContainsRect(const VQRect& outer, const VQRect& inner);
