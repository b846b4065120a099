// The drop shadow of a transparency layer: the layer's alpha, moved by the
// shadow offset and blurred by the blur radius, in the shadow colour, under
// the layer. Offset and radius are in page units (points, y up) whatever the
// user space. A blurred shadow is drawn from a mask of the layer's alpha at
// the page's pixels (bitmaps) or at 300 pixels per inch (vector outputs,
// where it becomes an image mask).
#include <algorithm>
#include <cmath>

#include "platform/GraphicsContext/GraphicsContextImpl.h"
#include "platform/GraphicsContext/ShadowBlur.h"

namespace platform {

namespace {

constexpr double kVectorPixelsPerPoint = 300.0 / 72.0;
// The largest shadow mask; a larger page gets a coarser mask.
constexpr double kMaxMaskPixels = 16.0 * 1024 * 1024;

void paintSharpShadow(cairo_t* cr, cairo_pattern_t* group, const GraphicsContext::Impl::State& outer) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_translate(cr, outer.shadowOffset.x, -outer.shadowOffset.y);
    cairo_transform(cr, &m);
    const auto& c = outer.shadowColor;
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha * outer.alpha);
    cairo_mask(cr, group);
    cairo_restore(cr);
}

// The clip's extents in page units (cairo's device space before the surface's scale).
bool clipExtentsInPage(cairo_t* cr, double& x0, double& y0, double& x1, double& y1) {
    double ux0, uy0, ux1, uy1;
    cairo_clip_extents(cr, &ux0, &uy0, &ux1, &uy1);
    if (!(ux1 > ux0) || !(uy1 > uy0)) return false;
    const double xs[] = {ux0, ux1, ux1, ux0}, ys[] = {uy0, uy0, uy1, uy1};
    x0 = y0 = INFINITY;
    x1 = y1 = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        double x = xs[i], y = ys[i];
        cairo_user_to_device(cr, &x, &y);
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    return std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1);
}

}  // namespace

void paintLayerShadow(GraphicsContext::Impl& impl, cairo_pattern_t* group, const GraphicsContext::Impl::State& outer) {
    const double sigma = ShadowBlur::sigmaForRadius(outer.shadowBlur);
    if (!(sigma > 0) || !std::isfinite(sigma)) return paintSharpShadow(impl.cr, group, outer);
    double x0, y0, x1, y1;
    if (!clipExtentsInPage(impl.cr, x0, y0, x1, y1)) return;
    double pixels = kVectorPixelsPerPoint;
    if (cairo_surface_get_type(impl.surface) == CAIRO_SURFACE_TYPE_IMAGE) {
        double sx = 1, sy = 1;
        cairo_surface_get_device_scale(impl.surface, &sx, &sy);
        pixels = std::max(sx, sy);
    }
    // The mask covers the layer's room and the blur around it.
    const double pad = 3 * sigma;
    x0 -= pad, y0 -= pad, x1 += pad, y1 += pad;
    const double area = (x1 - x0) * (y1 - y0);
    if (area * pixels * pixels > kMaxMaskPixels) pixels = std::sqrt(kMaxMaskPixels / area);
    const int w = int(std::ceil((x1 - x0) * pixels)), h = int(std::ceil((y1 - y0) * pixels));
    if (w < 1 || h < 1) return;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(mask);
        return;
    }
    // The layer's alpha, drawn in page units scaled to the mask's pixels.
    cairo_matrix_t userToPage;
    cairo_get_matrix(impl.cr, &userToPage);
    cairo_t* mc = cairo_create(mask);
    cairo_scale(mc, pixels, pixels);
    cairo_translate(mc, -x0, -y0);
    cairo_transform(mc, &userToPage);
    cairo_set_source(mc, group);
    cairo_paint(mc);
    cairo_destroy(mc);
    cairo_surface_flush(mask);
    ShadowBlur::blurChannel(cairo_image_surface_get_data(mask), w, h, cairo_image_surface_get_stride(mask),
                            sigma * pixels);
    cairo_surface_mark_dirty(mask);

    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask);
    cairo_matrix_t pageToMask;
    cairo_matrix_init_scale(&pageToMask, pixels, pixels);
    cairo_matrix_translate(&pageToMask, -(x0 + outer.shadowOffset.x), -(y0 - outer.shadowOffset.y));
    cairo_pattern_set_matrix(pattern, &pageToMask);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
    cairo_save(impl.cr);
    cairo_identity_matrix(impl.cr);
    const auto& c = outer.shadowColor;
    cairo_set_source_rgba(impl.cr, c.red, c.green, c.blue, c.alpha * outer.alpha);
    cairo_mask(impl.cr, pattern);
    cairo_restore(impl.cr);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(mask);
}

}  // namespace platform
