#pragma once
// The base of every drawable thing in a 3D scene. It holds what all share
// (material colours, an access lock, a cached bounding box), the operations
// the scene, the data-file writer and the POV-Ray export call on every
// object, the two GPU blocks objects hand to their fragment functions, and
// the registry that turns a stored dictionary back into an object.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/PropertyList/PropertyList.h"
#include "shared/Classes/VQBoundingBox3D.h"
#include "shared/Support/Misc/Container/VQColor.h"
#include "shared/VQGL/VQGLPOVText.h"

class VQDataFile;
class VQDataFileSavingCache;
class VQGLDrawingInformation;
namespace platform {
class GpuDevice;
class GpuRenderEncoder;
}  // namespace platform

using VQGLRGBA = std::array<float, 4>;

// The colour as four floats; no colour gives opaque black.
VQGLRGBA XRConvertToRGB(const std::optional<VQColor>& color);

class VQGLDrawObject {
public:
    VQGLDrawObject() = default;
    virtual ~VQGLDrawObject() = default;
    VQGLDrawObject(const VQGLDrawObject&) = delete;
    VQGLDrawObject& operator=(const VQGLDrawObject&) = delete;

    // Held by whoever draws the object, so that two views showing it draw
    // one at a time.
    void lockAccess() { overallAccessLock_.lock(); }
    void unlockAccess() { overallAccessLock_.unlock(); }
    // As a lockable, for lock guards.
    void lock() { lockAccess(); }
    void unlock() { unlockAccess(); }

    void setAmbient(const VQColor& color);
    void setDiffusion(const VQColor& color);
    void setSpecular(const VQColor& color);
    void setEmission(const VQColor& color);
    void setShininess(float value) { shininess_ = value; }

    bool ambientSet() const { return ambientSet_; }
    const VQGLRGBA& ambientColor() const { return ambientColor_; }
    bool diffuseSet() const { return diffuseSet_; }
    const VQGLRGBA& diffuseColor() const { return diffuseColor_; }
    bool specularSet() const { return specularSet_; }
    const VQGLRGBA& specularColor() const { return specularColor_; }
    bool emissionSet() const { return emissionSet_; }
    const VQGLRGBA& emissionColor() const { return emissionColor_; }
    float shininess() const { return shininess_; }

    virtual bool containsTexture() const { return false; }
    virtual bool blendingMode() const { return false; }
    virtual bool isOverlay() const { return false; }
    // The members of a drawing collection; none for other objects.
    virtual const std::vector<std::shared_ptr<VQGLDrawObject>>* collection() const { return nullptr; }
    // An overlay, or a collection holding one.
    virtual bool hasOverlay() const { return isOverlay(); }
    // A collection gives a copy without its overlays, which it appends to the
    // list; other objects give none.
    virtual std::shared_ptr<VQGLDrawObject> stripOverlayAndPutInto(std::vector<std::shared_ptr<VQGLDrawObject>>&) {
        return nullptr;
    }
    virtual std::string debugDescription() const { return "VQGLDrawObject"; }

    // Draws the object into the encoder's pass; the scene holds the object's
    // access lock around it. The base draws nothing.
    virtual void renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                                 const VQGLDrawingInformation& information);
    // The lighting block as fragment bytes at the location.
    static void setCameraInformation(platform::GpuRenderEncoder& encoder, const VQGLDrawingInformation& information,
                                     int bufferLocation);
    // Appends the object's POV-Ray statements; false for an object that has
    // none (the export skips it).
    virtual bool writePOVRepresentation(std::ostream&, const VQGLPOVInformation&) const { return false; }

    // The object's own bounds; the base has none (an empty, found box).
    virtual VQBoundingBox3D computeBoundingBox();
    // The cached box, computed first when it is not found.
    virtual VQBoundingBox3D boundingBox();
    // The cached box as "xmin,xmax,ymin,ymax,zmin,zmax" (12 significant
    // digits), or none when it has not been found.
    std::optional<std::string> boundingBoxForWriting() const;

    // The stored form: a dictionary whose "Type" names the class, its arrays
    // written into the data file as entries named from the base name and the
    // counter (which the writer advances). The base is not stored.
    std::optional<platform::PropertyList> writeToDataFile(VQDataFile& file, const std::string& baseName,
                                                          int32_t& counter);
    virtual std::optional<platform::PropertyList> writeToDataFile(VQDataFile& file, const std::string& baseName,
                                                                  int32_t& counter, VQDataFileSavingCache* cache);

    // The object a stored dictionary describes, by its "Type"; none for a
    // missing or unknown type or a class that is not built in.
    static std::shared_ptr<VQGLDrawObject> createFromDict(const platform::PropertyList& dict, VQDataFile& file);
    using Reader = std::function<std::shared_ptr<VQGLDrawObject>(const platform::PropertyList&, VQDataFile&)>;
    // Each stored class registers its reader under its class name once.
    static void registerClass(const std::string& className, Reader reader);
    // The class name the stored "Type" maps to, or none.
    static std::optional<std::string> classNameForType(const std::string& type);

protected:
    // Subclasses reset it when their geometry changes.
    void forgetBoundingBox() { cachedBoundingBox_ = VQBoundingBox3D{0, 0, 0, 0, 0, 0, false, false}; }
    VQBoundingBox3D cachedBoundingBox_{0, 0, 0, 0, 0, 0, false, false};

private:
    bool ambientSet_ = false;
    VQGLRGBA ambientColor_{0.2f, 0.2f, 0.2f, 1};
    bool diffuseSet_ = false;
    VQGLRGBA diffuseColor_{0.8f, 0.8f, 0.8f, 1};
    bool specularSet_ = false;
    VQGLRGBA specularColor_{1, 1, 1, 0};
    bool emissionSet_ = false;
    VQGLRGBA emissionColor_{0, 0, 0, 1};
    float shininess_ = 0;
    std::mutex overallAccessLock_;
};

// The fragment lighting block (96 bytes): camera position, fixed ambient,
// diffuse and specular terms, and a light along the camera-space diagonal
// (1, 1, 1) expressed in world coordinates, so the light moves with the
// camera. Without drawing information the camera matrix is all zeros.
std::array<uint8_t, 96> VQGLLightingBlock(const VQGLDrawingInformation* information);
// The constant-colour block (16 bytes): red, green, blue, alpha as floats;
// no colour binds opaque black.
std::array<uint8_t, 16> VQGLColorBlock(const std::optional<VQColor>& color);
