#pragma once
// One 3D scene: an ordered list of drawing objects, the transparent triangle
// lists, light sources, the camera, background and fog and a few drawing
// settings. Views build a drawing information from it for every frame and
// call its render pass; it is also what a data file stores and what the
// POV-Ray export writes.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/PropertyList/PropertyList.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQBoundingBox3D.h"
#include "shared/Support/Misc/Container/VQColor.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/VQGL/VQGLCombination.h"
#include "shared/VQGL/VQGLDrawObject.h"
#include "shared/VQGL/VQGLDrawingInformation.h"
#include "shared/VQGL/VQGLGraphic_Transparent.h"
#include "shared/VQGL/VQGLLightSource.h"

class VQDataFile;
class VQDataFileSavingCache;
class VQDrawingGroup;
namespace platform {
class BitmapImage;
class GpuDevice;
struct GpuDepthStencilState;
struct GpuRenderPassDescriptor;
}  // namespace platform

// What a producer may hand a scene: a drawing object, an object with its
// transparent triangles, a bare transparent triangle array, or a 2D drawing
// (which a scene does not show).
using VQGLSceneItem = std::variant<std::shared_ptr<VQGLDrawObject>, std::shared_ptr<VQGLCombination>,
                                   VQFloatArrayContainer::Ptr, std::shared_ptr<VQDrawingGroup>>;

class VQGLGraphic : public VQGLSceneMeasures {
public:
    using ObjectList = std::vector<std::shared_ptr<VQGLDrawObject>>;
    using LightList = std::vector<std::shared_ptr<VQGLLightSource>>;

    VQGLGraphic();
    VQGLGraphic(const VQGLGraphic&) = delete;
    VQGLGraphic& operator=(const VQGLGraphic&) = delete;

    // ---- building ----
    void addDrawingObject(const VQGLSceneItem& item);
    // Appends each item in order; the present objects stay.
    void setDrawingObjects(const std::vector<VQGLSceneItem>& items);
    void setDrawingObjects(const ObjectList& objects);
    // Nil and empty arrays are not added.
    void addTransparentObject(const VQFloatArrayContainer::Ptr& triangles);
    void addLightSource(const std::shared_ptr<VQGLLightSource>& light);
    // Replaces the extra lights.
    void setLightSources(const LightList& lights);
    void setFromTransparentSupport(std::shared_ptr<VQGLGraphic_Transparent> support);
    // Adopts the other scene's support (already sorted and packed) when it
    // holds the same arrays, position by position.
    void transparentSupportFrom(const VQGLGraphic& other);

    // ---- camera and settings ----
    void setWidth(float width, float height);
    float width() const { return theWidth_; }
    float height() const { return theHeight_; }
    double theScaleFactor() const { return theScaleFactor_; }
    void setDrawingCenter(_Point3D p) { drawingCenter_ = p; }
    _Point3D drawingCenter() const { return drawingCenter_; }
    void setCameraPosition(_Point3D p) { cameraPosition_ = p; }
    _Point3D cameraPosition() const { return cameraPosition_; }
    void setCameraUpDirection(_Vector3D v) { upDirection_ = v; }
    _Vector3D upDirection() const { return upDirection_; }
    void setBackgroundColor(const std::optional<VQColor>& color) { backgroundColor_ = color; }
    const std::optional<VQColor>& backgroundColor() const { return backgroundColor_; }
    // Out-of-range values are reported and repaired: far > 0, 0 < near < far,
    // 0.1 < field of view <= 85.
    void setCameraFOV(float fov, float nearClip, float farClip);
    float fieldOfView() const { return fov_; }
    float nearClip() const { return nearClip_; }
    float farClip() const { return farClip_; }
    void setPolygonFactor(float factor, float units);
    float polygonFactor() const { return polygonFactor_; }
    float polygonUnits() const { return polygonUnits_; }
    void setSmoothingLevel(int32_t level) { smoothingLevel_ = level; }
    int32_t smoothingLevel() const { return smoothingLevel_; }
    void setHowToDrawTransparentObjects(int32_t how) { howToDrawTransparentObjects_ = how; }
    int32_t howToDrawTransparentObjects() const { return howToDrawTransparentObjects_; }
    void setReferenceSize(_Point2D size) { referenceSize_ = size; }
    bool referenceSizeSpecified() const override { return referenceSize_.x != 0; }
    _Point2D referenceSize() const override { return referenceSize_; }

    // Non-finite start, end or density leave the fog as it was.
    void setLinearFog(const std::optional<VQColor>& color, float start, float end);
    void setExponentialFog(const std::optional<VQColor>& color, float density);
    void setDoubleExponentialFog(const std::optional<VQColor>& color, float density);
    int32_t fogType() const { return fogType_; }
    const std::optional<VQColor>& fogColor() const { return fogColor_; }
    float fogStart() const { return fogStart_; }
    float fogEnd() const { return fogEnd_; }
    float fogDensity() const { return fogDensity_; }

    // ---- queries ----
    const ObjectList& drawingObjects() const { return drawingObjects_; }
    const std::shared_ptr<VQGLLightSource>& light() const { return light_; }
    // None until a light is added.
    const LightList* lightSources() const { return lightSources_ ? &*lightSources_ : nullptr; }
    const std::shared_ptr<VQGLGraphic_Transparent>& transparentSupport() const { return transparentSupport_; }
    // The union of every object's box and the transparent triangles' box,
    // cached until the object or transparent lists change.
    VQBoundingBox3D boundingBox() override;
    bool containsTransparency() const;
    bool hasOverlay() const;
    std::string debugDescription() const;

    // ---- copies sharing objects, lights and transparent arrays ----
    std::unique_ptr<VQGLGraphic> graphicWithSameObjects() const;
    // The same, with the overlays moved out into the given list.
    std::unique_ptr<VQGLGraphic> stripOverlayAndPutInto(ObjectList& overlays) const;
    static ObjectList stripOverlayFrom(const ObjectList& objects, ObjectList& overlays);

    // The mode the transparent triangles are sorted by for a view along the
    // direction: mode 4 becomes the dominant axis (1 x, 2 y, 3 z; ties z).
    int32_t sortingModeFor(_Vector3D viewingDirection) const;

    // ---- drawing ----
    // One frame into the pass's target: the opaque objects with the given
    // depth state, then the sorted transparent triangles, then either the
    // blending objects in a second pass or the overlays without depth test.
    // The caller sets the clear colour and load actions.
    void renderForDevice(platform::GpuDevice& device, const platform::GpuDepthStencilState& depthState,
                         platform::GpuRenderPassDescriptor& pass, const VQGLDrawingInformation& information);
    // The scene seen from its camera into a new bitmap of the given size,
    // on the background colour (white without one); none without a GPU.
    std::shared_ptr<platform::BitmapImage> renderBitmap(int width, int height);
    // The scene without its overlays with alpha (unless the background is
    // opaque), w * s by h * s pixels rounded half away from zero, its size
    // in points w x h; none (reported) for a width of 0 or a refused size.
    std::shared_ptr<platform::BitmapImage> renderBitmapSize(_Point2D size, double scale);
    // A 2D drawing of the scene: its bitmap (with alpha, scale pixels a
    // point) filling (0, 0, w, h) and over it the 2D overlays placed in that
    // frame. An empty group (reported) for a width of 0.
    std::shared_ptr<VQDrawingGroup> renderAsGraphicWithSize(_Point2D size, double scale);
    // The same at the reference size, two pixels a point.
    std::shared_ptr<VQDrawingGroup> renderAsGraphic() { return renderAsGraphicWithSize(referenceSize(), 2); }
    // A scene with overlays goes onto the general pasteboard as that 2D
    // drawing (its description, TIFF and PDF); one without as TIFF data at
    // twice its reference size. False (reported) without a reference size.
    bool copyToClipboard();

    // A dictionary kept for each drawing context (a device, a view), made
    // on the first request and shared by every scene drawn in it; dropped
    // when the context goes.
    static std::shared_ptr<platform::PropertyList> dictionaryForContext(const void* context);
    static void contextIsRemoved(const void* context);

    // ---- storage in data files ----
    // The scene dictionary as a binary property list under the base name,
    // the objects' and transparent arrays' entries before it and the bounds
    // under the base name followed by "_bbox". False when a write failed.
    bool writeToDataFile(VQDataFile& file, const std::string& baseName, VQDataFileSavingCache* cache = nullptr);
    // The dictionary the above stores (the entries it names are written).
    platform::PropertyList dictionaryForDataFile(VQDataFile& file, const std::string& baseName,
                                                 VQDataFileSavingCache* cache);
    // A scene from its stored dictionary; never fails as a whole.
    static std::unique_ptr<VQGLGraphic> createFromQXG3D(const platform::PropertyList& dict, VQDataFile& file);
    // Reads the dictionary stored under the base name first; none when it is
    // missing or not a property list.
    static std::unique_ptr<VQGLGraphic> readFromDataFile(VQDataFile& file, const std::string& baseName);

    // ---- POV-Ray ----
    // A "povw" path is a folder holding "main.pov". False when the file
    // cannot be written or the camera sits on the centre.
    bool writePOVRepresentation(const std::string& path) const;

private:
    struct Blank {};
    explicit VQGLGraphic(Blank);
    std::unique_ptr<VQGLGraphic> copyWith(const ObjectList& objects) const;
    void forgetBoundingBox() { cachedBoundingBox_ = VQBoundingBox3DCreateInvalid(); }
    void readFromDict(const platform::PropertyList& dict, VQDataFile& file);

    _Point2D referenceSize_{0, 0};
    float theScaleFactor_ = 1;
    float theWidth_ = 100, theHeight_ = 100;
    float fov_ = 30, nearClip_ = 2, farClip_ = 500;
    std::optional<VQColor> backgroundColor_;
    int32_t fogType_ = 0;
    std::optional<VQColor> fogColor_;
    float fogStart_ = 0, fogEnd_ = 0, fogDensity_ = 0;
    _Point3D drawingCenter_{0, 0, 0};
    _Point3D cameraPosition_{0, 0, 0};
    _Vector3D upDirection_{0, 0, 1};
    float polygonFactor_ = 1, polygonUnits_ = 10;
    int32_t smoothingLevel_ = 0;
    std::shared_ptr<VQGLLightSource> light_;
    std::optional<LightList> lightSources_;
    ObjectList drawingObjects_;
    VQBoundingBox3D cachedBoundingBox_ = VQBoundingBox3DCreateInvalid();
    std::shared_ptr<VQGLGraphic_Transparent> transparentSupport_;
    int32_t howToDrawTransparentObjects_ = 0;
};
