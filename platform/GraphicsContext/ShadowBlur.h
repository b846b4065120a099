#pragma once
// The blur of a drop shadow: a Gaussian of standard deviation σ, made of
// three successive box blurs whose widths give that deviation (each pass a
// running sum, so the cost does not grow with the radius). A shadow's blur
// radius b is drawn with σ = b / 2, the convention of SVG's feGaussianBlur
// and of CSS box shadows, so a shadow looks the same in every output.
#include <array>
#include <cstdint>

namespace platform::ShadowBlur {

// The standard deviation, in the same units, of a shadow's blur radius.
inline double sigmaForRadius(double radius) { return radius / 2; }

// The odd widths of the three boxes whose repeated blur has deviation sigma
// (in pixels); all 1 for a sigma that is not positive.
std::array<int, 3> boxWidths(double sigma);

// Blurs one 8-bit channel in place: w × h samples, rows `stride` bytes
// apart. Samples outside count as 0.
void blurChannel(uint8_t* samples, int w, int h, int stride, double sigma);

}  // namespace platform::ShadowBlur
