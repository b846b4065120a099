#pragma once
// The scene's general triangle mesh: points, triangles that number them,
// one normal per point (smooth) or per triangle (flat), and a colouring:
// one front colour (with an optional back colour), one colour per point, or
// texture coordinates for an image. Its arrays become GPU buffers on first
// use and are never copied.
#include <memory>
#include <mutex>
#include <optional>

#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/VQGL/VQGLBufferCache.h"
#include "shared/VQGL/VQGLDrawObject.h"
#include "shared/VQGL/VQGLTextureImage.h"

namespace platform {
class GpuBuffer;
}  // namespace platform

class VQGLTriangleCollection : public VQGLDrawObject {
public:
    using FloatArray = VQFloatArrayContainer::Ptr;
    using IntArray = std::shared_ptr<VQIntArrayContainer>;

    // Checks the arrays (3 x N points, 3 x M triangles numbering the points,
    // 3 x N or 3 x M normals, 3 x N colours, 2 x N texture coordinates) and
    // reports the first that does not fit; none then.
    static std::shared_ptr<VQGLTriangleCollection> create(const FloatArray& points, const IntArray& triangles,
                                                          const FloatArray& colors, const FloatArray& normals,
                                                          const FloatArray& uvCoordinates = nullptr,
                                                          std::shared_ptr<VQGLTextureImage> texture = nullptr);
    // Made through create (or a flat copy), which checked the arrays.
    struct Checked {
    private:
        Checked() = default;
        friend class VQGLTriangleCollection;
    };
    VQGLTriangleCollection(Checked, FloatArray points, IntArray triangles, FloatArray colors, FloatArray normals,
                           FloatArray uvCoordinates, std::shared_ptr<VQGLTextureImage> texture);

    // Per-triangle normals: flat shading. With N = M the normals count as
    // per-triangle.
    bool flatTriangles() const { return flatTriangles_; }
    // This collection when it is flat, else a new flat one with face normals.
    std::shared_ptr<VQGLTriangleCollection> faceNormalVersion(const std::shared_ptr<VQGLTriangleCollection>& self) const;
    bool containsTexture() const override { return uvCoordinates_ != nullptr; }
    void setColor(const std::optional<VQColor>& color) { color_ = color; }
    void setBackColor(const std::optional<VQColor>& color) { backColor_ = color; }
    const std::optional<VQColor>& color() const { return color_; }
    const std::optional<VQColor>& backColor() const { return backColor_; }
    const FloatArray& points() const { return points_; }
    const IntArray& triangles() const { return triangles_; }
    const FloatArray& colors() const { return colors_; }
    const FloatArray& normals() const { return normals_; }
    const FloatArray& uvCoordinates() const { return uvCoordinates_; }
    const std::shared_ptr<VQGLTextureImage>& textureImage() const { return texture_; }
    // A texture-coordinate buffer already built keeps the old image's scale.
    void changeTexture(std::shared_ptr<VQGLTextureImage> texture) { texture_ = std::move(texture); }
    void textureMapToNearest(bool nearest) { nearest_ = nearest; }

    // The GPU buffers, built on first request and kept (16 bytes a point,
    // normal and colour, 4 a triangle corner).
    std::shared_ptr<platform::GpuBuffer> pointBuffer(platform::GpuDevice& device);
    std::shared_ptr<platform::GpuBuffer> normalBuffer(platform::GpuDevice& device);
    std::shared_ptr<platform::GpuBuffer> colorBuffer(platform::GpuDevice& device);
    std::shared_ptr<platform::GpuBuffer> connectionBuffer(platform::GpuDevice& device);
    // Texture positions in pixels scaled to 0..1 by the texture image's size.
    std::shared_ptr<platform::GpuBuffer> uvBuffer(platform::GpuDevice& device);
    static std::vector<uint8_t> uvLayout(const VQFloatArrayContainer& uv, int width, int height);
    // The buffers' contents as bytes, in the layouts the shaders read.
    static std::vector<uint8_t> fourFloatLayout(const VQFloatArrayContainer& array, float fourth);

    void renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                         const VQGLDrawingInformation& information) override;
    VQBoundingBox3D computeBoundingBox() override;
    std::string debugDescription() const override { return "VQGLTriangleCollection"; }

    using VQGLDrawObject::writeToDataFile;
    std::optional<platform::PropertyList> writeToDataFile(VQDataFile& file, const std::string& baseName,
                                                          int32_t& counter, VQDataFileSavingCache* cache) override;
    static std::shared_ptr<VQGLDrawObject> createFromDict(const platform::PropertyList& dict, VQDataFile& file);

private:

    VQGLBufferCache buffers_;
    std::shared_ptr<platform::GpuBuffer> pointBuffer_, normalBuffer_, colorBuffer_, connectionBuffer_, uvBuffer_;
    bool flatTriangles_ = false;
    FloatArray points_;
    IntArray triangles_;
    FloatArray colors_;
    FloatArray normals_;
    std::optional<VQColor> color_, backColor_;
    FloatArray uvCoordinates_;
    std::shared_ptr<VQGLTextureImage> texture_;
    bool nearest_ = false;
};
