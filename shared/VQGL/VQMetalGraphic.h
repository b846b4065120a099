#pragma once
// A 2D drawing at a point of the scene: rasterised once into a texture and
// drawn on an upright rectangle that turns about the vertical axis to face
// the camera. A point of the drawing sits on the anchor; the rectangle is
// aligned to either side of it by fixed alignments, or automatically by how
// a stored direction compares with the viewing direction.
#include <array>
#include <memory>
#include <mutex>
#include <optional>

#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQRect.h"
#include "shared/VQGL/VQGLDrawObject.h"

class VQDrawingGroup;
class VQDrawingStyleCurve;
class VQGLTextureImage;
namespace platform {
class GpuBuffer;
class GpuPipeline;
}  // namespace platform

class VQMetalGraphic : public VQGLDrawObject {
public:
    using Float3 = std::array<float, 3>;
    // Six corners (LL, LR, UR, UR, UL, LL) of four floats each.
    using Corners = std::array<std::array<float, 4>, 6>;
    using TextureCoordinates = std::array<std::array<float, 2>, 6>;

    VQMetalGraphic(Float3 position, std::shared_ptr<VQDrawingGroup> graphic,
                   std::shared_ptr<VQDrawingStyleCurve> background, _Point2D pointInGraphic, double scale);
    VQMetalGraphic(Float3 position, std::shared_ptr<VQDrawingGroup> graphic, _Point2D pointInGraphic, double scale)
        : VQMetalGraphic(position, std::move(graphic), nullptr, pointInGraphic, scale) {}
    VQMetalGraphic(Float3 position, std::shared_ptr<VQDrawingGroup> graphic, double scale)
        : VQMetalGraphic(position, std::move(graphic), nullptr, {0, 0}, scale) {}
    VQMetalGraphic(Float3 position, double scale, std::shared_ptr<VQDrawingGroup> graphic, _Point2D pointInGraphic,
                   Float3 directionAway, double offsetFromPoint, int64_t horizontal, int32_t vertical);
    // Position, drawing, its rectangle, scale, point and the fixed
    // alignments; none ("empty VQMetalGraphic") without a source.
    static std::shared_ptr<VQMetalGraphic> initWithContent(const VQMetalGraphic* source);

    void setPosition(Float3 position) { position_ = position; }
    void setScale(double scale) { scale_ = scale; }
    // Both switch automatic alignment off.
    void setHorizontalAlignment(int64_t value);
    void setVerticalAlignment(int32_t value);
    void setAutomaticAlignment(Float3 direction, double offset);

    Float3 position() const { return position_; }
    double scale() const { return scale_; }
    int64_t horizontalAlign() const { return horizontalAlign_; }
    int32_t verticalAlignment() const { return verticalAlignment_; }
    Float3 directionAway() const { return directionAway_; }
    double offsetFromPoint() const { return offsetFromPoint_; }
    _Point2D pointInGraphic() const { return pointInGraphic_; }
    const VQRect& rectOfDrawing() const { return rectOfDrawing_; }
    const std::shared_ptr<VQDrawingGroup>& drawing() const { return drawing_; }
    bool hasBackground() const { return background_ != nullptr; }
    int textureM() const { return textureM_; }
    int textureN() const { return textureN_; }

    // Rasterises the drawing the first time (20 pixels a drawing unit, 10
    // with a background drawn behind it); false while there is no texture
    // (a drawing without area), so that the next render tries again.
    bool prepareTexture();
    // Where the rectangle's corners lie for this camera, half a texel inside
    // so that they match their texture coordinates. With the anchor straight
    // above or below the camera no side direction exists: none.
    std::optional<Corners> corners(const VQGLDrawingInformation& information) const;
    TextureCoordinates textureCoordinates() const;

    // The pipelines without and with a background, kept per device, and the
    // box's six face normals (not bound by the render).
    static std::shared_ptr<platform::GpuPipeline> pipelineStateForConstantColor(platform::GpuDevice& device);
    static std::shared_ptr<platform::GpuPipeline> pipelineStateForConstantColorSmooth(platform::GpuDevice& device);
    static std::shared_ptr<platform::GpuBuffer> sharedNormals(platform::GpuDevice& device);

    void renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                         const VQGLDrawingInformation& information) override;
    // The anchor alone: the drawing's extent does not count.
    VQBoundingBox3D computeBoundingBox() override;
    std::string debugDescription() const override { return "VQMetalGraphic"; }

    // Words of the fixed alignments in the data file.
    static const char* horizontalWord(int64_t value);
    static const char* verticalWord(int32_t value);

    using VQGLDrawObject::writeToDataFile;
    std::optional<platform::PropertyList> writeToDataFile(VQDataFile& file, const std::string& baseName,
                                                          int32_t& counter, VQDataFileSavingCache* cache) override;
    static std::shared_ptr<VQGLDrawObject> createFromDict(const platform::PropertyList& dict, VQDataFile& file);

private:
    Float3 position_;
    double scale_;
    std::mutex accessLock_;
    std::shared_ptr<VQGLTextureImage> texture_;
    int textureM_ = 0, textureN_ = 0;
    std::shared_ptr<VQDrawingStyleCurve> background_;
    std::shared_ptr<VQDrawingGroup> drawing_;
    _Point2D pointInGraphic_;
    VQRect rectOfDrawing_{0, 0, 0, 0};
    Float3 directionAway_{0, 0, 0};
    double offsetFromPoint_ = 0;
    int64_t horizontalAlign_ = 0;
    int32_t verticalAlignment_ = 2;
};
