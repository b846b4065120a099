#pragma once
// One axis-aligned box in one colour, drawn as the 36 vertices of the
// process-wide unit cube scaled and moved into place. The cube's buffers are
// shared with the instanced cube and box collections.
#include <memory>
#include <optional>

#include "shared/VQGL/VQGLDrawObject.h"

namespace platform {
class GpuBuffer;
}  // namespace platform

class VQGLDrawBox : public VQGLDrawObject {
public:
    // A cube of the given edge; none for a non-finite centre or width.
    static std::shared_ptr<VQGLDrawBox> createWithCenter(_Point3D center, double width);
    // The box between two corners in either order; none when a size is not
    // finite or is 0.
    static std::shared_ptr<VQGLDrawBox> createWithMinimum(_Point3D minimum, _Point3D maximum,
                                                          const std::optional<VQColor>& color = std::nullopt);
    VQGLDrawBox(_Point3D center, double xSize, double ySize, double zSize)
        : center_(center), xSize_(xSize), ySize_(ySize), zSize_(zSize) {}

    void setColor(const std::optional<VQColor>& color) { colorObj_ = color; }
    const std::optional<VQColor>& color() const { return colorObj_; }
    // A colour kept for the data file only; a negative red means none.
    void setRed(float red, float green, float blue) { storedColor_ = {red, green, blue}; }
    _Point3D center() const { return center_; }
    std::array<double, 3> sizes() const { return {xSize_, ySize_, zSize_}; }

    // The unit cube [0,1]^3 as 36 vertices of four floats, two triangles a
    // face, each anticlockwise seen from outside; the same cube as [-1,1]^3;
    // the six outward face normals.
    static const std::array<float, 144>& unitCubeVertices();
    static const std::array<float, 144>& unitCubeVerticesCentered();
    static const std::array<float, 24>& unitCubeNormals();
    static std::shared_ptr<platform::GpuBuffer> sharedVertices(platform::GpuDevice& device);
    static std::shared_ptr<platform::GpuBuffer> sharedVerticesCentered(platform::GpuDevice& device);
    static std::shared_ptr<platform::GpuBuffer> sharedNormals(platform::GpuDevice& device);

    void renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                         const VQGLDrawingInformation& information) override;
    // Computed on every call from the centre and sizes.
    VQBoundingBox3D boundingBox() override;
    VQBoundingBox3D computeBoundingBox() override { return boundingBox(); }
    bool writePOVRepresentation(std::ostream& out, const VQGLPOVInformation& information) const override;
    std::string debugDescription() const override { return "VQGLDrawBox"; }

    using VQGLDrawObject::writeToDataFile;
    std::optional<platform::PropertyList> writeToDataFile(VQDataFile& file, const std::string& baseName,
                                                          int32_t& counter, VQDataFileSavingCache* cache) override;
    static std::shared_ptr<VQGLDrawObject> createFromDict(const platform::PropertyList& dict, VQDataFile& file);

private:
    _Point3D center_;
    double xSize_, ySize_, zSize_;
    std::optional<VQColor> colorObj_;
    std::array<float, 3> storedColor_{-1, 0, 0};
};
