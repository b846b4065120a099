/*
 * Builds in-memory bitmaps and converts between their sample formats. create() checks the format
 * and allocates the pixels, and the copying methods go through it as well, so when it gives null
 * they pass that null on. rgbaAt() brings a pixel of an accepted format to 8-bit RGBA, and both
 * copies are loops over it, so a new sample format has to be taught to create() and rgbaAt()
 * together.
 */
#include "platform/ImageIO/BitmapImage.h"

#include <cstring>
#include <new>

namespace platform {

std::shared_ptr<BitmapImage> BitmapImage::create(int width, int height, int bitsPerSample, int samplesPerPixel,
                                                 bool hasAlpha, ColorSpace space, int64_t bytesPerRow) {
    if (width < 1 || height < 1) return nullptr;
    // Multiplied in 64 bits: 100,000 by 100,000 would overflow an int before the limit could
    // refuse it.
    if (static_cast<int64_t>(width) * height > kMaxPixels) return nullptr;
    if (bitsPerSample != 8 && bitsPerSample != 16) return nullptr;
    if (samplesPerPixel < 1 || samplesPerPixel > 4) return nullptr;
    const bool color = space == ColorSpace::CalibratedRGB || space == ColorSpace::DeviceRGB;
    const int colorSamples = samplesPerPixel - (hasAlpha ? 1 : 0);
    // RGB with alpha gives 4 - 1 = 3 and grey with alpha 2 - 1 = 1; four samples without alpha
    // match neither kind and are refused.
    if (colorSamples != (color ? 3 : 1)) return nullptr;
    const int64_t minRow = static_cast<int64_t>(width) * samplesPerPixel * (bitsPerSample / 8);
    if (bytesPerRow == 0) bytesPerRow = minRow;
    // A row may carry up to 64 bytes of padding: 10 RGB pixels of 8 bits need 30 bytes, so 30 to
    // 94 are accepted.
    if (bytesPerRow < minRow || bytesPerRow > minRow + 64) return nullptr;
    std::shared_ptr<BitmapImage> image(new BitmapImage());
    image->width_ = width;
    image->height_ = height;
    image->bitsPerSample_ = bitsPerSample;
    image->samplesPerPixel_ = samplesPerPixel;
    image->hasAlpha_ = hasAlpha;
    image->space_ = space;
    image->bytesPerRow_ = bytesPerRow;
    image->pointWidth_ = width;
    image->pointHeight_ = height;
    try {
        image->pixels_.assign(static_cast<size_t>(bytesPerRow * height), 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return image;
}

std::string BitmapImage::colorSpaceName() const {
    switch (space_) {
    case ColorSpace::CalibratedRGB: return "NSCalibratedRGBColorSpace";
    case ColorSpace::DeviceRGB: return "NSDeviceRGBColorSpace";
    case ColorSpace::CalibratedWhite: return "NSCalibratedWhiteColorSpace";
    case ColorSpace::DeviceWhite: return "NSDeviceWhiteColorSpace";
    }
    return "NSCalibratedRGBColorSpace";
}

void BitmapImage::rgbaAt(int x, int y, uint8_t out[4]) const {
    uint8_t s[4] = {0, 0, 0, 255};
    const uint8_t* p = row(y);
    for (int i = 0; i < samplesPerPixel_; ++i) {
        if (bitsPerSample_ == 8) {
            s[i] = p[x * samplesPerPixel_ + i];
        } else {
            uint16_t v;
            // Copied bytewise because padding can be odd, which leaves a 16-bit sample at an
            // unaligned address.
            std::memcpy(&v, p + 2 * (x * samplesPerPixel_ + i), 2);
            // 257 is 65535 / 255, so this rounds to the nearest step: 128 gives 0, 129 gives 1 and
            // 65535 gives 255.
            s[i] = static_cast<uint8_t>((v + 128) / 257);
        }
    }
    if (isColor()) {
        out[0] = s[0];
        out[1] = s[1];
        out[2] = s[2];
        out[3] = hasAlpha_ ? s[3] : 255;
    } else {
        out[0] = out[1] = out[2] = s[0];
        out[3] = hasAlpha_ ? s[1] : 255;
    }
}

const BitmapImage* BitmapImage::withEightBitSamples(std::shared_ptr<BitmapImage>& holder) const {
    if (bitsPerSample() == 8) return this;
    // The result lives only as long as the holder does. It has four samples even for a grey
    // source, so callers must read the format from the result and not from the source.
    holder = rgbaCopy();
    return holder.get();
}

std::shared_ptr<BitmapImage> BitmapImage::rgbaCopy() const {
    auto copy = createRGBA(width_, height_);
    if (!copy) return nullptr;
    for (int y = 0; y < height_; ++y) {
        uint8_t* out = copy->mutableRow(y);
        for (int x = 0; x < width_; ++x) rgbaAt(x, y, out + 4 * x);
    }
    copy->setSize(pointWidth_, pointHeight_);
    return copy;
}

std::shared_ptr<BitmapImage> BitmapImage::opaqueCopyOnWhite() const {
    const bool color = isColor();
    auto copy = create(width_, height_, 8, color ? 3 : 1, false, space_);
    if (!copy) return nullptr;
    const int n = color ? 3 : 1;
    for (int y = 0; y < height_; ++y) {
        uint8_t* out = copy->mutableRow(y);
        for (int x = 0; x < width_; ++x) {
            uint8_t p[4];
            rgbaAt(x, y, p);
            // Rounded blend with white: sample 100 at alpha 128 gives (12800 + 32385 + 127) / 255
            // = 177. Alpha 0 gives 255, and alpha 255 leaves the sample as it was.
            for (int i = 0; i < n; ++i)
                out[n * x + i] = static_cast<uint8_t>((p[i] * p[3] + 255 * (255 - p[3]) + 127) / 255);
        }
    }
    copy->setSize(pointWidth_, pointHeight_);
    return copy;
}

}  // namespace platform
