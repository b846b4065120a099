#pragma once
// A model image as GTK draws it. Main thread only.
typedef struct _GdkTexture GdkTexture;

namespace platform {

class BitmapImage;

// The image's pixels as GDK takes them (8-bit RGBA, not premultiplied); a
// new reference, none when the image cannot be converted.
GdkTexture* textureOfBitmap(const BitmapImage& image);
// The image drawn at the size in pixels (smoothly scaled); the image's own
// texture at its own size. A new reference; none when it cannot be made.
GdkTexture* textureOfBitmapAtSize(const BitmapImage& image, int width, int height);

}  // namespace platform
