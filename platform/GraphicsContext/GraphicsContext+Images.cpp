#include <algorithm>
#include <cmath>
#include <string>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsContextImpl.h"
#include "platform/GraphicsContext/GraphicsImagePixels.h"
#include "platform/ImageIO/BitmapImage.h"

namespace platform {

namespace {

// The image as a premultiplied ARGB32 cairo surface; none, with *why, when
// cairo cannot hold it (too wide or high for it, no memory).
cairo_surface_t* cairoSurfaceFor(const BitmapImage& image, std::string* why) {
    const int w = image.pixelsWide(), h = image.pixelsHigh();
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        *why = std::string("an image of ") + std::to_string(w) + " × " + std::to_string(h) +
               " pixels could not be drawn: " + cairo_status_to_string(cairo_surface_status(s));
        cairo_surface_destroy(s);
        return nullptr;
    }
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y)
        imagepixels::premultipliedRow(image, y, reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride));
    cairo_surface_mark_dirty(s);
    return s;
}

// The one opaque pixel of the colour that stands for a large image of a
// PDF (GraphicsPDFImages); none without memory.
cairo_surface_t* standInFor(uint32_t colour) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    cairo_surface_flush(s);
    *reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s)) = 0xFF000000u | colour;
    cairo_surface_mark_dirty(s);
    return s;
}

cairo_filter_t filterFor(int quality) {
    switch (quality) {
    case 1: return CAIRO_FILTER_NEAREST;
    case 2: return CAIRO_FILTER_BILINEAR;
    case 3: return CAIRO_FILTER_BEST;
    default: return CAIRO_FILTER_GOOD;
    }
}

bool usableRect(const GraphicsRect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height) &&
           r.width != 0 && r.height != 0;
}

// Paints a surface of w x h units stretched into r, its first row at the top.
void paintStretched(GraphicsContext::Impl& impl, cairo_surface_t* s, double w, double h, const GraphicsRect& r,
                    int quality, cairo_extend_t extend = CAIRO_EXTEND_PAD) {
    cairo_t* cr = impl.cr;
    cairo_save(cr);
    cairo_translate(cr, r.x, r.y + r.height);
    cairo_scale(cr, r.width / w, -r.height / h);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), filterFor(quality));
    cairo_pattern_set_extend(cairo_get_source(cr), extend);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    impl.applyAntialias();
    cairo_paint_with_alpha(cr, impl.state().alpha);
    cairo_restore(cr);
}

// r moved so that its corner falls on a whole pixel of the surface, when a
// surface of w x h units is painted into it unscaled and unturned; else r.
GraphicsRect snappedToPixels(cairo_t* cr, cairo_surface_t* target, double w, double h, GraphicsRect r) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xy != 0 || m.yx != 0) return r;
    double dw = r.width, dh = r.height;
    cairo_user_to_device_distance(cr, &dw, &dh);
    double lw = w, lh = h;
    cairo_user_to_device_distance(cr, &lw, &lh);
    if (std::fabs(std::fabs(dw) - std::fabs(lw)) > 1e-9 || std::fabs(std::fabs(dh) - std::fabs(lh)) > 1e-9) return r;
    double sx = 1, sy = 1;
    cairo_surface_get_device_scale(target, &sx, &sy);
    double x = r.x, y = r.y;
    cairo_user_to_device(cr, &x, &y);
    x = std::round(x * sx) / sx;
    y = std::round(y * sy) / sy;
    cairo_device_to_user(cr, &x, &y);
    if (!std::isfinite(x) || !std::isfinite(y)) return r;
    r.x = x;
    r.y = y;
    return r;
}

} // namespace

void GraphicsContext::drawImage(const BitmapImage& image, const GraphicsRect& rect) {
    if (!impl_->usable() || !usableRect(rect)) return;
    const int quality = impl_->state().interpolation;
    // An image inside a group or under a shadow may be drawn into pixels
    // (a layer's blurred shadow is made from them): those stay cairo's.
    if (output_ == Output::PDF && impl_->layers.empty() && !impl_->state().shadow)
        if (const auto colour = impl_->pdfImages.add(image, filterFor(quality) != CAIRO_FILTER_NEAREST)) {
            cairo_surface_t* s = standInFor(*colour);
            if (!s) {
                if (impl_->failure.empty()) impl_->failure = "an image could not be drawn: no memory";
                return;
            }
            paintStretched(*impl_, s, 1, 1, rect, 1, CAIRO_EXTEND_NONE);
            impl_->keptImages.push_back(s);
            return;
        }
    std::string why;
    cairo_surface_t* s = cairoSurfaceFor(image, &why);
    if (!s) {
        // Left out silently, the drawing would pass for whole.
        if (impl_->failure.empty()) impl_->failure = why;
        return;
    }
    paintStretched(*impl_, s, image.pixelsWide(), image.pixelsHigh(), rect, quality);
    // A bitmap takes the pixels now; a document or a layer (which may be
    // drawn into a document) refers to the image until it is done.
    if (output_ == Output::Bitmap)
        cairo_surface_destroy(s);
    else
        impl_->keptImages.push_back(s);
}

std::unique_ptr<GraphicsContext> GraphicsContext::createLayer(double width, double height) {
    if (!impl_->usable() || !std::isfinite(width) || !std::isfinite(height) || width < 1 || height < 1 ||
        width * height > BitmapImage::kMaxPixels)
        return nullptr;
    std::unique_ptr<GraphicsContext> layer(new GraphicsContext(Output::Layer, width, height));
    cairo_surface_t* s = cairo_surface_create_similar(impl_->surface, CAIRO_CONTENT_COLOR_ALPHA,
                                                      static_cast<int>(std::ceil(width)),
                                                      static_cast<int>(std::ceil(height)));
    layer->impl_->surface = s;
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return nullptr;
    layer->impl_->cr = cairo_create(s);
    if (cairo_status(layer->impl_->cr) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_translate(layer->impl_->cr, 0, std::ceil(height));
    cairo_scale(layer->impl_->cr, 1, -1);
    layer->height_ = std::ceil(height);
    layer->width_ = std::ceil(width);
    layer->toScreen_ = toScreen_;
    return layer;
}

void GraphicsContext::drawLayer(GraphicsContext& layer, const GraphicsRect& rect, bool snapToPixels) {
    if (!impl_->usable() || !layer.impl_->surface || !usableRect(rect)) return;
    cairo_surface_flush(layer.impl_->surface);
    const bool onPixels = output_ == Output::Bitmap || output_ == Output::Layer;
    const GraphicsRect into =
        snapToPixels && onPixels ? snappedToPixels(impl_->cr, impl_->surface, layer.width_, layer.height_, rect) : rect;
    paintStretched(*impl_, layer.impl_->surface, layer.width_, layer.height_, into, 0);
    // Drawn into a document, the layer's pixels are kept as an image's are.
    if (output_ != Output::Bitmap) impl_->keptImages.push_back(cairo_surface_reference(layer.impl_->surface));
}

void GraphicsContext::beginTransparencyLayer() {
    if (!impl_->usable()) return;
    Impl::State outer = impl_->state();
    cairo_push_group(impl_->cr);
    Impl::State inner = outer;
    inner.alpha = 1;
    inner.shadow = false;
    impl_->states.push_back(inner);
    impl_->layers.push_back({outer, impl_->states.size()});
}

void GraphicsContext::endTransparencyLayer() {
    if (!impl_->cr || impl_->layers.empty()) return;
    const Impl::Layer layer = impl_->layers.back();
    impl_->layers.pop_back();
    // Saves left open inside the layer are closed here.
    while (impl_->states.size() > layer.base) {
        cairo_restore(impl_->cr);
        impl_->states.pop_back();
    }
    cairo_pattern_t* group = cairo_pop_group(impl_->cr);
    impl_->states.pop_back();
    const Impl::State& outer = layer.outer;
    if (outer.shadow) paintLayerShadow(*impl_, group, outer);
    cairo_set_source(impl_->cr, group);
    cairo_paint_with_alpha(impl_->cr, outer.alpha);
    cairo_pattern_destroy(group);
}

}  // namespace platform
