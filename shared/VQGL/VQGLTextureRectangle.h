#pragma once
// A quadrilateral of the scene with a bitmap on it. It holds its corners and
// its image only: it draws nothing, has no bounds and no stored form yet.
#include <array>
#include <memory>

#include "shared/VQGL/VQGLDrawObject.h"

namespace platform {
class BitmapImage;
}  // namespace platform

class VQGLTextureRectangle : public VQGLDrawObject {
public:
    using Corner = std::array<float, 3>;
    static std::shared_ptr<VQGLTextureRectangle> createWithCorners(Corner a, Corner b, Corner c, Corner d,
                                                                   std::shared_ptr<platform::BitmapImage> bitmap) {
        return std::make_shared<VQGLTextureRectangle>(a, b, c, d, std::move(bitmap));
    }
    VQGLTextureRectangle(Corner a, Corner b, Corner c, Corner d, std::shared_ptr<platform::BitmapImage> bitmap)
        : corners_{a, b, c, d}, bitmap_(std::move(bitmap)) {}

    // A, B, C, D in the order given.
    const std::array<Corner, 4>& corners() const { return corners_; }
    const std::shared_ptr<platform::BitmapImage>& bitmap() const { return bitmap_; }
    std::string debugDescription() const override { return "VQGLTextureRectangle"; }

private:
    std::array<Corner, 4> corners_;
    std::shared_ptr<platform::BitmapImage> bitmap_;
};
