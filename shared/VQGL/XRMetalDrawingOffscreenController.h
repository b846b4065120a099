#pragma once
// Renders a scene without a window into a render target of its own and
// reads it back as a bitmap: opaque from the scene's camera, opaque along
// one axis of a box, or with alpha worked out from a render over black and
// one over white. The target is kept while the pixel size stays the same.
// One controller renders one frame at a time, from one thread.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQBoundingBox3D.h"

class VQGLGraphic;
class VQGLDrawingInformation;
namespace platform {
class BitmapImage;
class GpuDevice;
class GpuRenderTarget;
}  // namespace platform

class XRMetalDrawingOffscreenController {
public:
    using RGBA = std::array<float, 4>;
    XRMetalDrawingOffscreenController();
    ~XRMetalDrawingOffscreenController();
    XRMetalDrawingOffscreenController(const XRMetalDrawingOffscreenController&) = delete;
    XRMetalDrawingOffscreenController& operator=(const XRMetalDrawingOffscreenController&) = delete;

    // The pixel size of a frame in points: each side truncated toward zero.
    // A side of 0 is reported as "Should not be empty"; a negative or
    // non-finite side, or more than BitmapImage::kMaxPixels pixels, is
    // refused with a message. None in every such case.
    static std::optional<std::array<int, 2>> pixelSize(_Point2D frame);
    // New targets when the size differs from the cached one; false (and
    // reported) when no target of that size can be made.
    bool prepareForWidth(int width, int height);
    bool prepareForWidth(int width, int height, const RGBA& clearColor);

    // Opaque, from the scene's own camera given the frame's unrounded size.
    std::shared_ptr<platform::BitmapImage> renderGraphic(VQGLGraphic& graphic, _Point2D frame);
    // Opaque orthographic views of the box along z, y or x.
    std::shared_ptr<platform::BitmapImage> renderGraphicZWithBox(VQGLGraphic& graphic, const VQBoundingBox3D& box,
                                                                 _Point2D frame);
    std::shared_ptr<platform::BitmapImage> renderGraphicYWithBox(VQGLGraphic& graphic, const VQBoundingBox3D& box,
                                                                 _Point2D frame);
    std::shared_ptr<platform::BitmapImage> renderGraphicXWithBox(VQGLGraphic& graphic, const VQBoundingBox3D& box,
                                                                 _Point2D frame);
    // With alpha unless the background is opaque (then the opaque render).
    // The overlays are left out.
    std::shared_ptr<platform::BitmapImage> renderGraphicWithAlpha(VQGLGraphic& graphic, _Point2D frame);
    // The last read-back as an opaque bitmap of the cached size.
    std::shared_ptr<platform::BitmapImage> convertOutputBufferToImageRep() const;

    int cachedWidth() const { return cachedWidth_; }
    int cachedHeight() const { return cachedHeight_; }
    // How many times targets were made: a render of the cached size reuses them.
    int targetsMade() const { return targetsMade_; }

private:
    enum class Axis { X, Y, Z };
    std::shared_ptr<platform::BitmapImage> renderAlong(Axis axis, VQGLGraphic& graphic, const VQBoundingBox3D& box,
                                                       _Point2D frame);
    // One frame into the target, read back top row first in BGRA order.
    bool readBack(VQGLGraphic& graphic, const VQGLDrawingInformation& information);

    std::shared_ptr<platform::GpuDevice> device_;
    std::unique_ptr<platform::GpuRenderTarget> target_;
    int cachedWidth_ = 0, cachedHeight_ = 0, targetsMade_ = 0;
    RGBA clearColor_{1, 1, 1, 1};
    std::vector<uint8_t> outputBuffer_;
};
