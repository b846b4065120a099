#pragma once
// How many pixels two cairo pictures of one size differ in, for tests that
// hold a drawing of ours against cairo's own.
#include <cairo.h>

#include <cstddef>
#include <cstdint>

namespace cairo_pixel_compare {

inline size_t differingPixels(cairo_surface_t* a, cairo_surface_t* b) {
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    const int width = cairo_image_surface_get_width(a), height = cairo_image_surface_get_height(a);
    size_t differing = 0;
    for (int y = 0; y < height; ++y) {
        const auto* ra = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a));
        const auto* rb = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b));
        for (int x = 0; x < width; ++x) differing += ra[x] != rb[x];
    }
    return differing;
}

}  // namespace cairo_pixel_compare
