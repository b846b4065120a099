#pragma once
// Drawing objects grouped into one, drawn, bounded, exported and stored in
// order, lending the members a shared colour while they draw and export.
// Collections nest; the scene asks them for their overlays.
#include <memory>
#include <optional>
#include <vector>

#include "shared/VQGL/VQGLDrawObject.h"

class VQGLDrawingCollection : public VQGLDrawObject {
public:
    using ObjectList = std::vector<std::shared_ptr<VQGLDrawObject>>;
    static std::shared_ptr<VQGLDrawingCollection> collectionWithCapacity(size_t count);

    // Nothing for no object. A member added after the bounds were asked
    // for widens them at the next request.
    void addDrawingObject(std::shared_ptr<VQGLDrawObject> object);
    const ObjectList* collection() const override { return &members_; }
    bool containsTexture() const override { return containsTexture_; }
    void setColor(const std::optional<VQColor>& color) { color_ = color; }
    const std::optional<VQColor>& color() const { return color_; }
    void setCulling(bool culling) { culling_ = culling; }
    bool culling() const { return culling_; }

    bool hasOverlay() const override;
    // A copy without the overlays, nested alike; the overlays go to the list.
    std::shared_ptr<VQGLDrawObject> stripOverlayAndPutInto(ObjectList& overlays) override;
    std::string debugDescription() const override { return "VQGLDrawingCollection"; }

    void renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                         const VQGLDrawingInformation& information) override;
    VQBoundingBox3D boundingBox() override;
    VQBoundingBox3D computeBoundingBox() override;
    bool writePOVRepresentation(std::ostream& out, const VQGLPOVInformation& information) const override;

    using VQGLDrawObject::writeToDataFile;
    // None for an empty collection.
    std::optional<platform::PropertyList> writeToDataFile(VQDataFile& file, const std::string& baseName,
                                                          int32_t& counter, VQDataFileSavingCache* cache) override;
    static std::shared_ptr<VQGLDrawObject> createFromDict(const platform::PropertyList& dict, VQDataFile& file);

private:
    std::optional<VQColor> color_;
    ObjectList members_;
    bool culling_ = false;
    bool containsTexture_ = false;
};
