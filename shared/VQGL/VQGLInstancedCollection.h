#pragma once
// What the instanced collections share: many copies of one small mesh in
// one draw, each copy's radius from a per-instance list or one constant,
// its colour from a per-instance colour list or one constant colour (or the
// drawing information's default colour). The per-instance buffers are
// built on the first draw and kept.
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/VQGL/VQGLDrawObject.h"

namespace platform {
class GpuBuffer;
}  // namespace platform

class VQGLInstancedCollection : public VQGLDrawObject {
public:
    // Per-instance radii (N values) or one for all.
    using Radius = std::variant<VQFloatArrayContainer::Ptr, double>;
    // Per-instance colours (3 x N x 1), one colour for all, or none.
    using Color = std::variant<std::monostate, VQFloatArrayContainer::Ptr, VQColor>;

    const VQFloatArrayContainer::Ptr& radiusList() const { return radius_; }
    double constantRadius() const { return constantRadius_; }
    const VQFloatArrayContainer::Ptr& colorList() const { return colors_; }
    const std::optional<VQColor>& constantColor() const { return constantColor_; }
    // The radius of instance i.
    double radiusOf(int64_t i) const { return radius_ ? radius_->constFloatPointer()[i] : constantRadius_; }
    // (red, green, blue, 0) per instance of the colour list.
    std::vector<float> colorBytes() const;

    // The four pipelines of a member, by what it has.
    struct Pipeline {
        const char *label, *vertex, *fragment;
    };
    struct PipelineTable {
        Pipeline varyColorVaryRadius, varyColorConstantRadius, constantColorVaryRadius, constantColorConstantRadius;
    };
    const Pipeline& pipelineFrom(const PipelineTable& table) const;
    // The member's pipeline for what it has.
    virtual const Pipeline& pipeline() const = 0;

protected:
    // False when a list does not hold one entry per instance.
    bool takeRadius(const Radius& radius, int64_t instances);
    bool takeColor(const Color& color, int64_t instances);
    // The radius and colour buffers, once; false when one could not be made.
    bool uploadLists(platform::GpuDevice& device);
    // One instanced draw of the members whose mesh is bound after the
    // per-instance positions (index 0): then, from the next index, the
    // radius (unless `radius` is None) and the colour list in the order
    // given, then the transform; the lighting and, without a colour list,
    // the constant colour. Front faces culled during the draw.
    enum class Order { RadiusThenColor, ColorThenRadius, NoRadius };
    void drawInstances(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                       const VQGLDrawingInformation& information, const platform::GpuBuffer& positions,
                       const std::vector<const platform::GpuBuffer*>& mesh, Order order, int vertexCount,
                       int64_t instances, bool triangleStrip);
    // The radius buffer or the constant radius as 4 bytes.
    void bindRadius(platform::GpuRenderEncoder& encoder, int index) const;
    // Constant-colour kinds: the constant colour, else the default colour.
    void bindConstantColor(platform::GpuRenderEncoder& encoder, const VQGLDrawingInformation& information) const;
    // The list entries and constants of a stored dictionary, and their
    // reading back: a list that is missing or unreadable falls back to the
    // constant. `store` writes an array and gives its entry name.
    using Store = std::function<platform::PropertyList(const VQArrayContainer&)>;
    void storeRadius(platform::PropertyList& dict, const Store& store) const;
    void storeColor(platform::PropertyList& dict, const Store& store) const;
    void storeRadiusAndColor(platform::PropertyList& dict, const Store& store) const {
        storeRadius(dict, store);
        storeColor(dict, store);
    }
    // The integer under "resolution" (0 when missing) brought into the range.
    static int32_t readResolution(const platform::PropertyList& dict, int64_t lowest, int64_t highest);
    // None when the dictionary holds neither a readable list nor a number.
    static std::optional<Radius> readRadius(const platform::PropertyList& dict, VQDataFile& file);
    static Color readColor(const platform::PropertyList& dict, VQDataFile& file);
    static VQFloatArrayContainer::Ptr readArray(const platform::PropertyList& dict, const char* key, VQDataFile& file);

    VQFloatArrayContainer::Ptr radius_, colors_;
    double constantRadius_ = 0;
    std::optional<VQColor> constantColor_;
    std::shared_ptr<platform::GpuBuffer> radiusBuffer_, colorBuffer_;
};
