#pragma once
// The light sources of a 3D scene. They are scene data only: stored with the
// scene and written as POV-Ray light statements. On screen every object is
// lit by the fixed camera-bound lighting block, so nothing here reaches the
// GPU.
#include <memory>
#include <optional>
#include <ostream>

#include "platform/PropertyList/PropertyList.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Support/Misc/Container/VQColor.h"
#include "shared/VQGL/VQGLDrawObject.h"
#include "shared/VQGL/VQGLPOVText.h"

class VQGLLightSource {
public:
    explicit VQGLLightSource(bool relativeToCamera = false) : relativeToCamera_(relativeToCamera) {}
    virtual ~VQGLLightSource() = default;

    bool relativeToCamera() const { return relativeToCamera_; }
    static std::unique_ptr<VQGLLightSource> defaultLight();

    // A light without a statement of its own reports so and writes nothing.
    virtual void writePOVRepresentation(std::ostream& out, const VQGLPOVInformation& information) const;
    // The stored dictionary; none for a light that is not stored.
    virtual std::optional<platform::PropertyList> informationForDataFile() const { return std::nullopt; }
    // Every light type written by informationForDataFile reads back; an
    // unknown "Type" or a malformed value gives none.
    static std::unique_ptr<VQGLLightSource> createFromDict(const platform::PropertyList& dict);

private:
    bool relativeToCamera_;
};

class VQGLLightSourceDefault : public VQGLLightSource {
public:
    std::optional<platform::PropertyList> informationForDataFile() const override;
};

class VQGLLightSourceAmbient : public VQGLLightSource {
public:
    explicit VQGLLightSourceAmbient(const VQColor& ambient);
    explicit VQGLLightSourceAmbient(const VQGLRGBA& ambient) : VQGLLightSource(true), ambient_(ambient) {}
    const VQGLRGBA& ambient() const { return ambient_; }
    void writePOVRepresentation(std::ostream& out, const VQGLPOVInformation& information) const override;
    std::optional<platform::PropertyList> informationForDataFile() const override;

private:
    VQGLRGBA ambient_;
};

class VQGLLightSourceDirectional : public VQGLLightSource {
public:
    VQGLLightSourceDirectional(const VQColor& color, _Vector3D direction, bool relativeToCamera);
    VQGLLightSourceDirectional(const VQGLRGBA& color, _Vector3D direction, bool relativeToCamera)
        : VQGLLightSource(relativeToCamera), lightColor_(color), direction_(direction) {}
    const VQGLRGBA& lightColor() const { return lightColor_; }
    _Vector3D direction() const { return direction_; }
    // The far point POV-Ray's parallel light shines from towards the origin.
    _Point3D povPosition(const VQGLPOVInformation& information) const;
    void writePOVRepresentation(std::ostream& out, const VQGLPOVInformation& information) const override;
    std::optional<platform::PropertyList> informationForDataFile() const override;

private:
    VQGLRGBA lightColor_;
    _Vector3D direction_;
};

struct VQGLAttenuation {
    float constant = 1, linear = 0, quadratic = 0;
};

class VQGLLightSourcePointSource : public VQGLLightSource {
public:
    VQGLLightSourcePointSource(const VQColor& color, _Point3D position, VQGLAttenuation attenuation,
                               bool relativeToCamera);
    VQGLLightSourcePointSource(const VQGLRGBA& color, _Point3D position, VQGLAttenuation attenuation,
                               bool relativeToCamera)
        : VQGLLightSource(relativeToCamera), lightColor_(color), center_(position), attenuation_(attenuation) {}
    const VQGLRGBA& lightColor() const { return lightColor_; }
    _Point3D center() const { return center_; }
    const VQGLAttenuation& attenuation() const { return attenuation_; }
    void writePOVRepresentation(std::ostream& out, const VQGLPOVInformation& information) const override;
    std::optional<platform::PropertyList> informationForDataFile() const override;

private:
    VQGLRGBA lightColor_;
    _Point3D center_;
    VQGLAttenuation attenuation_;
};

// A light placed in the camera's frame: its location's x runs towards the
// camera, y to the right and z up, seen from the scene's far side.
class VQGLPointLightSource : public VQGLLightSource {
public:
    // Ambient, diffuse and specular are calibrated greys of 0.1, 0.7 and
    // 0.3; a colour given sets the diffuse one, the colour POV-Ray shows.
    VQGLPointLightSource(_Point3D location, const std::optional<VQColor>& color, bool relativeToCamera);
    void setLightLocation(_Point3D location) { lightLocation_ = location; }
    _Point3D lightLocation() const { return lightLocation_; }
    const std::optional<VQColor>& ambientColor() const { return ambientColor_; }
    const std::optional<VQColor>& diffuseColor() const { return diffuseColor_; }
    const std::optional<VQColor>& specularColor() const { return specularColor_; }
    void writePOVRepresentation(std::ostream& out, const VQGLPOVInformation& information) const override;
    std::optional<platform::PropertyList> informationForDataFile() const override;
    static std::unique_ptr<VQGLPointLightSource> fromDict(const platform::PropertyList& dict);

private:
    std::optional<VQColor> ambientColor_, diffuseColor_, specularColor_;
    _Point3D lightLocation_;
};
