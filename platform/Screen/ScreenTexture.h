#pragma once
// A model image as GTK draws it. Main thread only.
typedef struct _GdkTexture GdkTexture;

namespace platform {

class BitmapImage;

// The image's pixels as GDK takes them (8-bit RGBA, not premultiplied); a
// new reference, none when the image cannot be converted.
GdkTexture* textureOfBitmap(const BitmapImage& image);

}  // namespace platform
