#pragma once
// Where user points land in a bitmap as cairo holds them (inside the module
// only): the context's transformation, then the surface's scale and offset
// from device space, then cairo's rounding to its 24.8 fixed point (to the
// nearest 256th, halves to even), as cairo_move_to and cairo_line_to take a
// point.
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/GraphicsContext/GraphicsGeometry.h"

namespace platform::crispfill {

// A point in the bitmap's pixels in 24.8 fixed point, y down.
struct FixedPoint {
    int32_t x, y;
};

struct FixedDevice {
    // Coordinates kept well inside what a row's arithmetic holds.
    static constexpr double kLargestPixel = 1 << 20;

    cairo_matrix_t ctm, device;
    double scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;

    explicit FixedDevice(cairo_t* cr) {
        cairo_get_matrix(cr, &ctm);
        cairo_surface_t* target = cairo_get_target(cr);
        cairo_surface_get_device_scale(target, &scaleX, &scaleY);
        cairo_surface_get_device_offset(target, &offsetX, &offsetY);
        cairo_matrix_init(&device, scaleX, 0, 0, scaleY, offsetX, offsetY);
    }
    bool toFixed(GraphicsPoint user, FixedPoint& p) const {
        double x = user.x, y = user.y;
        transform(ctm, x, y);
        transform(device, x, y);
        if (!(std::fabs(x) < kLargestPixel && std::fabs(y) < kLargestPixel)) return false;
        p = {fixedFrom(x), fixedFrom(y)};
        return true;
    }
    // cairo_matrix_transform_distance and cairo_matrix_transform_point in
    // the same operations, without the calls.
    static void transformDistance(const cairo_matrix_t& m, double& x, double& y) {
        const double nx = m.xx * x + m.xy * y, ny = m.yx * x + m.yy * y;
        x = nx, y = ny;
    }
    static void transform(const cairo_matrix_t& m, double& x, double& y) {
        transformDistance(m, x, y);
        x += m.x0, y += m.y0;
    }
    static int32_t fixedFrom(double d) {
        // 1.5 × 2^44: the sum's last 32 bits of mantissa are d in 24.8.
        const double shifted = d + 26388279066624.0;
        uint64_t bits = 0;
        std::memcpy(&bits, &shifted, sizeof bits);
        return static_cast<int32_t>(static_cast<uint32_t>(bits));
    }
};

}  // namespace platform::crispfill
