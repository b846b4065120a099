#pragma once
// Thin lines in a scene: the loops of a 3D path packed as header columns
// (0, 0, k) each followed by its k points, or independent segments (six
// rows a column), in one colour or a colour per column. A single loop
// (kind 0) is stored and bounded but drawn as nothing. No POV-Ray text.
#include <memory>
#include <optional>

#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/VQGL/VQGLDrawObject.h"

class VQContainerPath3D;
namespace platform {
class GpuBuffer;
}  // namespace platform

class VQGLPolygon : public VQGLDrawObject {
public:
    enum Kind : int32_t { kSingleLoop = 0, kLoops = 1, kLines = 2 };

    // Checked, with a message for what is refused; none then.
    static std::shared_ptr<VQGLPolygon> createWithPoints(VQFloatArrayContainer::Ptr points,
                                                         VQFloatArrayContainer::Ptr colors = nullptr);
    static std::shared_ptr<VQGLPolygon> createWithPacked(VQFloatArrayContainer::Ptr points,
                                                         VQFloatArrayContainer::Ptr colors = nullptr);
    // The path's loops packed; none for no or an empty path.
    static std::shared_ptr<VQGLPolygon> createWithPolygon(const VQContainerPath3D* path);
    // Six rows and third dimension 1, colours none or 3 x the same columns;
    // none without a message otherwise.
    static std::shared_ptr<VQGLPolygon> createWithLineSegments(VQFloatArrayContainer::Ptr segments,
                                                               VQFloatArrayContainer::Ptr colors = nullptr);
    // The twelve edges of the box.
    static std::shared_ptr<VQGLPolygon> createWithBox(const VQBoundingBox3D& box);
    VQGLPolygon(Kind kind, VQFloatArrayContainer::Ptr points, VQFloatArrayContainer::Ptr colors)
        : kind_(kind), points_(std::move(points)), colors_(std::move(colors)) {}

    Kind kind() const { return kind_; }
    const VQFloatArrayContainer::Ptr& points() const { return points_; }
    void setColor(const std::optional<VQColor>& color) { color_ = color; }
    // The loops as (first vertex, vertex count), never past the last column.
    std::vector<std::pair<int64_t, int64_t>> loops() const;

    void renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                         const VQGLDrawingInformation& information) override;
    VQBoundingBox3D computeBoundingBox() override;
    std::string debugDescription() const override;

    using VQGLDrawObject::writeToDataFile;
    std::optional<platform::PropertyList> writeToDataFile(VQDataFile& file, const std::string& baseName,
                                                          int32_t& counter, VQDataFileSavingCache* cache) override;
    static std::shared_ptr<VQGLDrawObject> createFromDict(const platform::PropertyList& dict, VQDataFile& file);

private:
    static std::shared_ptr<VQGLPolygon> checked(Kind kind, VQFloatArrayContainer::Ptr points,
                                                VQFloatArrayContainer::Ptr colors, bool fourColorRows);

    Kind kind_;
    VQFloatArrayContainer::Ptr points_, colors_;
    std::optional<VQColor> color_;
    std::shared_ptr<platform::GpuBuffer> pointBuffer_, colorBuffer_;
};
