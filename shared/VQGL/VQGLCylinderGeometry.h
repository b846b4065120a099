#pragma once
// What the cylinders and cones share: the unit wall strip, the matrices that
// place a unit solid between two points, and the division count a solid's
// size on screen asks for.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "shared/Classes/PointRecords.h"

class VQGLDrawingInformation;
namespace platform {
class GpuBuffer;
class GpuDevice;
}  // namespace platform

// The unit cylinder's wall for n divisions: 2n + 2 vertices of four floats,
// (cos θk, sin θk, 1, 0) on the end ring and (cos θk, sin θk, 0, 0) on the
// start ring in turn, closed by copies of the first two (2 divisions at
// the least).
std::vector<float> VQGLCylinderStrip(int32_t n);
// That strip as a GPU buffer, kept for the process for counts up to 99 and
// tied to the first device that asks.
std::shared_ptr<platform::GpuBuffer> VQGLCylinderWallBuffer(platform::GpuDevice& device, int32_t n);

// The model matrix (column after column) mapping the unit solid onto the
// one from start to end with the radius, and the normal matrix (three
// columns of four floats, the last of each padding): the rotation alone.
struct VQGLSolidPlacement {
    std::array<float, 16> model{};
    std::array<float, 12> normal{};
};
VQGLSolidPlacement VQGLSolidPlacementBetween(_Point3D start, _Point3D end, double radius);

// The rotation alone, as 16 floats column after column: the frame whose
// third axis is the direction from `from` to `to` (the identity when they
// coincide), what the instanced solids turn their unit mesh by.
void VQGLRotationBetween(_Point3D from, _Point3D to, float* columns);

// The view size times the fraction of the field of view a disk of the
// diameter at the point spans; not finite for an orthographic camera or a
// camera on the point.
double VQGLApparentSize(const VQGLDrawingInformation& information, _Point3D point, double diameter);
// ceil(size * 0.4 + 6), at most 99; a count below 3 or not a number
// (negative radius, orthographic camera, camera on an end) gives the
// fallback.
int32_t VQGLDivisionForSize(double size, int32_t fallback);
// The division a round solid takes when its size on screen gives none.
constexpr int32_t kVQGLDefaultDivision = 15;
// The larger apparent size of a wall's two ends decides.
int32_t VQGLWallDivision(const VQGLDrawingInformation& information, _Point3D start, _Point3D end, double diameter,
                         int32_t fallback);
