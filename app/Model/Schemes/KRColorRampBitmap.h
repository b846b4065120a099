#pragma once
// Writes a ramp's bitmap straight into the image's pixels: the values of an
// m x n array become an image m pixels wide and n high whose first row shows
// the values with the highest second index (the second index grows upward).
#include <cstdint>
#include <memory>

#include "platform/ImageIO/BitmapImage.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

class KRRampBitmapWriter {
public:
    // 1 grey, 2 grey and alpha, 3 RGB, 4 RGB and alpha.
    KRRampBitmapWriter(const VQDoubleArrayContainer& values, int samples, bool grey)
        : values_(values.constDoublePointer()) {
        const int64_t length = values.length();
        width_ = values.m() > 0 ? values.m() : 1;
        height_ = length / width_;
        if (!values_ || height_ < 1 || width_ > INT32_MAX || height_ > INT32_MAX) return;
        const bool alpha = samples == 2 || samples == 4;
        image_ = platform::BitmapImage::create(int(width_), int(height_), 8, samples, alpha,
                                     grey ? platform::BitmapImage::ColorSpace::DeviceWhite
                                          : platform::BitmapImage::ColorSpace::CalibratedRGB);
        samples_ = samples;
    }
    const std::shared_ptr<platform::BitmapImage>& image() const { return image_; }

    // f(value, first sample of the pixel) for every pixel.
    template <class F>
    void fill(F&& f) {
        if (!image_) return;
        for (int64_t r = 0; r < height_; ++r) {
            uint8_t* row = image_->mutableRow(int(r));
            const double* v = values_ + (height_ - 1 - r) * width_;
            for (int64_t i = 0; i < width_; ++i) f(v[i], row + i * samples_);
        }
    }

private:
    const double* values_;
    int64_t width_ = 0, height_ = 0;
    int samples_ = 0;
    std::shared_ptr<platform::BitmapImage> image_;
};
