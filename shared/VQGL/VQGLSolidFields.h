#pragma once
// What the solids (cylinders, cones, disks) share in their stored forms and
// their drawing colour.
#include <array>
#include <optional>
#include <vector>

#include "platform/PropertyList/PropertyList.h"

class VQFloatArrayContainer;
class VQGLDrawingInformation;
namespace platform {
class GpuRenderEncoder;
}  // namespace platform

// A three-number array, and the one a dictionary holds under the key (none
// unless it holds exactly three numbers).
platform::PropertyList VQGLTriple(double a, double b, double c);
std::optional<std::array<double, 3>> VQGLReadTriple(const platform::PropertyList& dict, const char* key);
// The number under the key, 0 when it is missing.
double VQGLReadNumber(const platform::PropertyList& dict, const char* key);
// The colour an object is drawn in: a drawing collection's default colour
// when there is one, else its own (red -1: none), else black. Drawing does
// not change the object's own colour, so what it stores stays its own.
std::array<float, 3> VQGLDrawColor(const std::array<float, 3>& own, const VQGLDrawingInformation& information);
// That colour, opaque, as the fragment colour (fragment bytes 1).
void VQGLSendDrawColor(platform::GpuRenderEncoder& encoder, const std::array<float, 3>& own,
                       const VQGLDrawingInformation& information);
// Each consecutive (x, y, z) of the array as four floats (x, y, z, w): the
// layout the vertex functions read points and colours in.
std::vector<float> VQGLPaddedTriples(const VQFloatArrayContainer* array, float w);
