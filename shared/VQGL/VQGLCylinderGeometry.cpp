/*
 * Supplies the mesh, the placement and the level of detail for round solids. A caller turns
 * apparent size into a division count, fetches the unit strip for it, and places that strip with a
 * matrix. Unusable sizes travel on as NaN or infinity until the division functions replace them
 * with the caller's fallback.
 */
#include "shared/VQGL/VQGLCylinderGeometry.h"

#include <algorithm>
#include <cmath>

#include "platform/Gpu/GpuDevice.h"
#include "shared/Variables/3D/Transform3D/Transform3D.h"
#include "shared/VQGL/VQGLDrawingInformation.h"
#include "shared/VQGL/VQGLStripCache.h"

// Each division adds a point at z = 1 and one below it at z = 0; the first pair is repeated at the
// end to close the wall. For n = 4 that is 10 vertices, 40 floats.
std::vector<float> VQGLCylinderStrip(int32_t n) {
    n = std::max(n, 2);
    std::vector<float> strip(static_cast<size_t>(2 * n + 2) * 4, 0.0f);
    const float step = static_cast<float>(2 * M_PI / n);
    for (int32_t k = 0; k < n; ++k) {
        const float theta = static_cast<float>(k) * step;
        const float c = std::cos(theta), s = std::sin(theta);
        float* pair = strip.data() + 8 * k;
        pair[0] = c, pair[1] = s, pair[2] = 1;
        pair[4] = c, pair[5] = s;
    }
    std::copy(strip.begin(), strip.begin() + 8, strip.end() - 8);
    return strip;
}

std::shared_ptr<platform::GpuBuffer> VQGLCylinderWallBuffer(platform::GpuDevice& device, int32_t n) {
    static VQGLStripCache<std::shared_ptr<platform::GpuBuffer>> cache;
    return cache.get(n, [&] {
        const std::vector<float> strip = VQGLCylinderStrip(n);
        return device.newBuffer(strip.data(), strip.size() * sizeof(float));
    });
}

// The unit solid's z axis is scaled by the length and the other two by the radius, then turned and
// moved to start. The normal matrix leaves the scaling out, so normals keep their length.
VQGLSolidPlacement VQGLSolidPlacementBetween(_Point3D start, _Point3D end, double radius) {
    const Transform3D T = TransformBetweenDirections(start, end);
    const float dx = end.x - start.x, dy = end.y - start.y, dz = end.z - start.z;
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    VQGLSolidPlacement placement;
    const double scale[3] = {radius, radius, length};
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) {
            // The transform is stored by rows and the result by columns, hence the swapped
            // indices.
            const double r = T.a[4 * row + column];
            placement.model[static_cast<size_t>(4 * column + row)] = static_cast<float>(scale[column] * r);
            placement.normal[static_cast<size_t>(4 * column + row)] = static_cast<float>(r);
        }
    placement.model[12] = start.x, placement.model[13] = start.y, placement.model[14] = start.z;
    placement.model[15] = 1;
    return placement;
}

// The caller must provide room for 16 floats.
void VQGLRotationBetween(_Point3D from, _Point3D to, float* columns) {
    const Transform3D T = TransformBetweenDirections(from, to);
    std::fill(columns, columns + 16, 0.0f);
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) columns[4 * column + row] = static_cast<float>(T.a[4 * row + column]);
    columns[15] = 1;
}

// Treats the diameter as an arc around the camera. At distance 10 a diameter of 1 covers about
// 5.73 degrees; with a field of view of 45 and a longer side of 800 that gives about 102.
double VQGLApparentSize(const VQGLDrawingInformation& information, _Point3D point, double diameter) {
    const _Point3D c = information.cameraPosition();
    const float dx = c.x - point.x, dy = c.y - point.y, dz = c.z - point.z;
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    const double angle = diameter / (2 * M_PI * distance) * 360;
    return std::max(information.width(), information.height()) * (angle / information.fieldOfView());
}

int32_t VQGLDivisionForSize(double size, int32_t fallback) {
    const double n = std::ceil(size * 0.4 + 6);
    // Tested before the cast, as converting NaN or infinity to an integer is undefined. Size 100
    // gives 46, size 300 is capped at 99, but infinity gives the fallback.
    if (!std::isfinite(n) || n < 3) return fallback;
    return n > 99 ? 99 : static_cast<int32_t>(n);
}

// The end that looks larger sets the count. NaN needs its own test because max could return the
// other end's value and hide it.
int32_t VQGLWallDivision(const VQGLDrawingInformation& information, _Point3D start, _Point3D end, double diameter,
                         int32_t fallback) {
    const double a = VQGLApparentSize(information, start, diameter), b = VQGLApparentSize(information, end, diameter);
    // A NaN at either end (camera on it) makes the whole count unusable.
    if (std::isnan(a) || std::isnan(b)) return fallback;
    return VQGLDivisionForSize(std::max(a, b), fallback);
}
