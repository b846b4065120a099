#include "platform/Screen/ScreenTexture.h"

#include <gtk/gtk.h>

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
    GBytes* bytes = g_bytes_new_take(copy, rowBytes * size_t(rgba->pixelsHigh()));
    GdkTexture* texture =
        gdk_memory_texture_new(rgba->pixelsWide(), rgba->pixelsHigh(), GDK_MEMORY_R8G8B8A8, bytes, rowBytes);
    g_bytes_unref(bytes);
    return texture;
}

}  // namespace platform
