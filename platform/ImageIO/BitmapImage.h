#pragma once
// A raster image held in memory: width x height pixels of 1 to 4 samples of
// 8 or 16 bits each (grey, grey and alpha, RGB, RGB and alpha), rows top
// first, samples meshed (not planar), alpha not premultiplied. 16-bit
// samples are kept in the machine's byte order. Besides its pixels an image
// has a size in points (the size it is drawn at when nothing else is said),
// which starts out as its pixel size.
//
// Images are made through create() and then filled; once handed to others
// they are treated as read-only (drawing nodes share them between threads).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class BitmapImage {
public:
    enum class ColorSpace { CalibratedRGB, DeviceRGB, CalibratedWhite, DeviceWhite };

    // The largest pixel count an image may have (and that the decoders accept).
    static constexpr int64_t kMaxPixels = 100'000'000;

    // A zero-filled image; none when a size or the format is not usable
    // (width or height below 1, more than kMaxPixels pixels, bits other than
    // 8 or 16, samples outside 1..4, alpha without a colour sample, or
    // bytesPerRow too short). bytesPerRow 0 takes the shortest row.
    static std::shared_ptr<BitmapImage> create(int width, int height, int bitsPerSample, int samplesPerPixel,
                                               bool hasAlpha, ColorSpace space, int64_t bytesPerRow = 0);
    // 8-bit RGB with alpha, calibrated RGB: what the renderers make.
    static std::shared_ptr<BitmapImage> createRGBA(int width, int height) {
        return create(width, height, 8, 4, true, ColorSpace::CalibratedRGB);
    }

    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    int bitsPerSample() const { return bitsPerSample_; }
    int samplesPerPixel() const { return samplesPerPixel_; }
    int bitsPerPixel() const { return bitsPerSample_ * samplesPerPixel_; }
    bool hasAlpha() const { return hasAlpha_; }
    bool isPlanar() const { return false; }
    int numberOfPlanes() const { return 1; }
    ColorSpace colorSpace() const { return space_; }
    bool isColor() const { return space_ == ColorSpace::CalibratedRGB || space_ == ColorSpace::DeviceRGB; }
    // The platform's names of the colour spaces ("NSCalibratedRGBColorSpace", ...).
    std::string colorSpaceName() const;
    int64_t bytesPerRow() const { return bytesPerRow_; }
    int64_t bytesPerPlane() const { return bytesPerRow_ * height_; }

    double pointWidth() const { return pointWidth_; }
    double pointHeight() const { return pointHeight_; }
    void setSize(double width, double height) {
        pointWidth_ = width;
        pointHeight_ = height;
    }

    const uint8_t* bitmapData() const { return pixels_.data(); }
    uint8_t* mutableBitmapData() { return pixels_.data(); }
    const uint8_t* row(int y) const { return pixels_.data() + y * bytesPerRow_; }
    uint8_t* mutableRow(int y) { return pixels_.data() + y * bytesPerRow_; }

    // One pixel as 8-bit red, green, blue and alpha (grey copied into the
    // three colours, 16-bit samples reduced, 255 without alpha).
    void rgbaAt(int x, int y, uint8_t out[4]) const;
    // A copy as 8-bit RGB with alpha (calibrated RGB, same point size).
    std::shared_ptr<BitmapImage> rgbaCopy() const;
    // The image itself when its samples have 8 bits, else its RGBA copy, kept
    // in `holder`; none when the copy cannot be made. What the encoders take.
    const BitmapImage* withEightBitSamples(std::shared_ptr<BitmapImage>& holder) const;
    // A copy without alpha, 8 bits per sample (grey stays grey): every
    // pixel composited over opaque white. Same point size.
    std::shared_ptr<BitmapImage> opaqueCopyOnWhite() const;

private:
    BitmapImage() = default;

    int width_ = 0, height_ = 0;
    int bitsPerSample_ = 8, samplesPerPixel_ = 4;
    bool hasAlpha_ = true;
    ColorSpace space_ = ColorSpace::CalibratedRGB;
    int64_t bytesPerRow_ = 0;
    double pointWidth_ = 0, pointHeight_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace platform
