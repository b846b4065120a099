/*
 * Turns a model image into a GDK texture by one of two paths. At the image's own size the RGBA
 * bytes are copied straight into a memory texture; at another size they are premultiplied into a
 * cairo surface, painted scaled onto a second one, and that one's pixels become the texture.
 */
#include "platform/Screen/ScreenTexture.h"

#include <gtk/gtk.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/ImageIO/BitmapImage.h"

namespace platform {

GdkTexture* textureOfBitmap(const BitmapImage& image) {
    std::shared_ptr<BitmapImage> rgba = image.rgbaCopy();
    if (!rgba) return nullptr;
    const size_t rowBytes = size_t(rgba->pixelsWide()) * 4;
    auto* copy = static_cast<unsigned char*>(g_malloc(rowBytes * size_t(rgba->pixelsHigh())));
    for (int r = 0; r < rgba->pixelsHigh(); ++r) std::memcpy(copy + rowBytes * size_t(r), rgba->row(r), rowBytes);
    // The bytes take over the g_malloc'd block, so it is not freed here; after the unref below the
    // texture's own reference keeps it alive.
    GBytes* bytes = g_bytes_new_take(copy, rowBytes * size_t(rgba->pixelsHigh()));
    GdkTexture* texture =
        gdk_memory_texture_new(rgba->pixelsWide(), rgba->pixelsHigh(), GDK_MEMORY_R8G8B8A8, bytes, rowBytes);
    g_bytes_unref(bytes);
    return texture;
}

GdkTexture* textureOfBitmapAtSize(const BitmapImage& image, int width, int height) {
    if (width < 1 || height < 1) return nullptr;
    if (width == image.pixelsWide() && height == image.pixelsHigh()) return textureOfBitmap(image);
    std::shared_ptr<BitmapImage> rgba = image.rgbaCopy();
    if (!rgba) return nullptr;
    const int w = rgba->pixelsWide(), h = rgba->pixelsHigh();
    cairo_surface_t* source = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(source) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(source);
        return nullptr;
    }
    // Cairo's pixels: premultiplied, one native 32-bit word each.
    cairo_surface_flush(source);
    unsigned char* data = cairo_image_surface_get_data(source);
    const int stride = cairo_image_surface_get_stride(source);
    for (int y = 0; y < h; ++y) {
        const uint8_t* in = rgba->row(y);
        auto* out = reinterpret_cast<uint32_t*>(data + size_t(stride) * size_t(y));
        for (int x = 0; x < w; ++x, in += 4) {
            const uint32_t a = in[3];
            // Each colour is scaled by alpha, rounding down: 200 at alpha 128 gives 25600 / 255 =
            // 100. Alpha 255 leaves it unchanged.
            out[x] = (a << 24) | ((in[0] * a / 255) << 16) | ((in[1] * a / 255) << 8) | (in[2] * a / 255);
        }
    }
    // The pixels were written without cairo, which must be told before it draws from them.
    cairo_surface_mark_dirty(source);
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(target);
    // Set before the source, so the image is scaled too: 64 pixels to 32 is a factor of 0.5.
    cairo_scale(cr, double(width) / w, double(height) / h);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(source);
    cairo_surface_flush(target);
    const int targetStride = cairo_image_surface_get_stride(target);
    // This copies the pixels, so the surface can go before the texture is made.
    GBytes* bytes = g_bytes_new(cairo_image_surface_get_data(target), size_t(targetStride) * size_t(height));
    cairo_surface_destroy(target);
    GdkTexture* texture = gdk_memory_texture_new(width, height, GDK_MEMORY_DEFAULT, bytes, size_t(targetStride));
    g_bytes_unref(bytes);
    return texture;
}

}  // namespace platform
