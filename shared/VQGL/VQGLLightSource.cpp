/*
 * Converts light sources to POV scene text and to property dictionaries, and builds them again
 * from those dictionaries. The "Type" string selects the kind on reading, so each name written by
 * an informationForDataFile must match a branch of createFromDict. Colours and points mostly
 * travel as text lists, which small helpers format and parse; an entry that is missing or
 * malformed comes back empty, and a required one then makes the whole light null. Lights placed
 * relative to the camera are turned into scene coordinates with the camera frame only when the POV
 * text is written.
 */
#include "shared/VQGL/VQGLLightSource.h"

#include <cmath>

#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/SaveAdditions/VQColor+QXG.h"

using platform::PropertyList;

namespace {

// Keeps all four components, because colorEntry asks for four on reading; rgbText drops alpha for
// POV's rgb colours.
std::string colorText(const VQGLRGBA& c) { return VQGLPOVList({c[0], c[1], c[2], c[3]}); }
std::string pointText(float x, float y, float z) { return VQGLPOVList({x, y, z}); }
std::string rgbText(const VQGLRGBA& c) { return VQGLPOVList({c[0], c[1], c[2]}); }

// The pointer refers to the string inside the dictionary, so it must not outlive it. Null covers
// both a missing key and a value of another type.
const std::string* stringEntry(const PropertyList& dict, const char* key) {
    const PropertyList* value = dict.get(key);
    return value && value->isString() ? &value->asString() : nullptr;
}

// The parser is asked for exactly as many values as are indexed below, so a list it refuses never
// reaches the indexing.
std::optional<VQGLRGBA> colorEntry(const PropertyList& dict, const char* key) {
    const std::string* text = stringEntry(dict, key);
    const auto values = text ? VQGLPOVParseList(*text, 4) : std::nullopt;
    if (!values) return std::nullopt;
    return VQGLRGBA{float((*values)[0]), float((*values)[1]), float((*values)[2]), float((*values)[3])};
}

std::optional<_Point3D> pointEntry(const PropertyList& dict, const char* key) {
    const std::string* text = stringEntry(dict, key);
    const auto values = text ? VQGLPOVParseList(*text, 3) : std::nullopt;
    if (!values) return std::nullopt;
    return _Point3D{float((*values)[0]), float((*values)[1]), float((*values)[2])};
}

// Empty rather than 0 for a missing number, since 0 is a valid attenuation factor.
std::optional<float> numberEntry(const PropertyList& dict, const char* key) {
    const PropertyList* value = dict.get(key);
    if (!value || !value->isNumber()) return std::nullopt;
    return float(value->asReal());
}

}  // namespace

std::unique_ptr<VQGLLightSource> VQGLLightSource::defaultLight() { return std::make_unique<VQGLLightSourceDefault>(); }

void VQGLLightSource::writePOVRepresentation(std::ostream&, const VQGLPOVInformation&) const {
    // The fallback for kinds without their own POV form: it reports a message and leaves the
    // stream untouched.
    VQMessageCenter::addMessage("Haven't implemented writePOVRepresentation for a light source.");
}

// Returns null for a value that is not a dictionary, for a missing or unknown type, and for a
// known type lacking a required entry. The caller owns the result.
std::unique_ptr<VQGLLightSource> VQGLLightSource::createFromDict(const PropertyList& dict) {
    const std::string* type = dict.isDictionary() ? stringEntry(dict, "Type") : nullptr;
    if (!type) return nullptr;
    if (*type == "Default") return defaultLight();
    if (*type == "Ambient") {
        const auto ambient = colorEntry(dict, "Ambient");
        return ambient ? std::make_unique<VQGLLightSourceAmbient>(*ambient) : nullptr;
    }
    // The camera flag is not part of the stored form: a directional light
    // reads back as camera-relative, which is how the scene's views make them.
    if (*type == "Directional") {
        const auto color = colorEntry(dict, "Color");
        const auto direction = pointEntry(dict, "Direction");
        if (!color || !direction) return nullptr;
        return std::make_unique<VQGLLightSourceDirectional>(
            *color, _Vector3D{direction->x, direction->y, direction->z}, true);
    }
    if (*type == "Point Source") {
        const auto color = colorEntry(dict, "Color");
        const auto center = pointEntry(dict, "Center");
        const auto c = numberEntry(dict, "constV"), l = numberEntry(dict, "linearV"), q = numberEntry(dict, "quadV");
        // All three factors must be present, even those that are 0, as they are always written.
        // The tests ask whether a value exists, not whether it is nonzero.
        if (!color || !center || !c || !l || !q) return nullptr;
        return std::make_unique<VQGLLightSourcePointSource>(*color, *center, VQGLAttenuation{*c, *l, *q}, false);
    }
    if (*type == "Point Source 2") return VQGLPointLightSource::fromDict(dict);
    return nullptr;
}

std::optional<PropertyList> VQGLLightSourceDefault::informationForDataFile() const {
    return PropertyList::dictionary({{"Type", PropertyList::string("Default")}});
}

// Converts the colour to RGBA once, on construction, so the writers work on plain components.
VQGLLightSourceAmbient::VQGLLightSourceAmbient(const VQColor& ambient)
    : VQGLLightSourceAmbient(XRConvertToRGB(ambient)) {}

void VQGLLightSourceAmbient::writePOVRepresentation(std::ostream& out, const VQGLPOVInformation&) const {
    // Alpha is left out here, while the stored form below keeps it.
    out << "global_settings { ambient_light rgb<" << VQGLPOVList({ambient_[0], ambient_[1], ambient_[2]}, ", ")
        << "> }\n";
}

std::optional<PropertyList> VQGLLightSourceAmbient::informationForDataFile() const {
    return PropertyList::dictionary(
        {{"Type", PropertyList::string("Ambient")}, {"Ambient", PropertyList::string(colorText(ambient_))}});
}

VQGLLightSourceDirectional::VQGLLightSourceDirectional(const VQColor& color, _Vector3D direction,
                                                       bool relativeToCamera)
    : VQGLLightSourceDirectional(XRConvertToRGB(color), direction, relativeToCamera) {}

// A POV light needs a position, so the direction is stretched by 100000 to put the light far
// outside an ordinary scene. In the camera-relative case x, y and z are weights of the camera's
// right, up and back axes: direction (0, 0, 1) with back = (1, 0, 0) gives (100000, 0, 0).
_Point3D VQGLLightSourceDirectional::povPosition(const VQGLPOVInformation& information) const {
    const _Vector3D d = direction_;
    if (!relativeToCamera()) return {100000 * d.x, 100000 * d.y, 100000 * d.z};
    const VQGLCameraFrame f = VQGLCameraFrameOf(information);
    // Takes one scene coordinate of each of the three axes and returns that coordinate of the
    // position, so it is called once each for x, y and z.
    auto along = [&](float r, float u, float b) { return 100000 * (d.x * r + d.y * u + d.z * b); };
    return {along(f.right.x, f.up.x, f.back.x), along(f.right.y, f.up.y, f.back.y),
            along(f.right.z, f.up.z, f.back.z)};
}

void VQGLLightSourceDirectional::writePOVRepresentation(std::ostream& out,
                                                        const VQGLPOVInformation& information) const {
    const _Point3D p = povPosition(information);
    // The parallel keyword makes POV treat the rays as parallel instead of spreading from the
    // position. With no target given they run towards the origin, so the position alone fixes
    // their direction.
    out << "light_source { <" << pointText(p.x, p.y, p.z) << "> color rgb <" << rgbText(lightColor_)
        << "> parallel}\n\n";
}

// Neither the camera flag nor the far position is stored, only the direction as it was given.
std::optional<PropertyList> VQGLLightSourceDirectional::informationForDataFile() const {
    return PropertyList::dictionary({{"Type", PropertyList::string("Directional")},
                                     {"Color", PropertyList::string(colorText(lightColor_))},
                                     {"Direction", PropertyList::string(pointText(direction_.x, direction_.y,
                                                                                  direction_.z))}});
}

VQGLLightSourcePointSource::VQGLLightSourcePointSource(const VQColor& color, _Point3D position,
                                                       VQGLAttenuation attenuation, bool relativeToCamera)
    : VQGLLightSourcePointSource(XRConvertToRGB(color), position, attenuation, relativeToCamera) {}

// The centre is written as it stands, without the camera frame. Of the attenuation only the
// quadratic factor reaches the text: 0.25 becomes a fade distance of 1 / 0.25 = 4. The finite test
// also catches a factor so small that its reciprocal overflows.
void VQGLLightSourcePointSource::writePOVRepresentation(std::ostream& out, const VQGLPOVInformation&) const {
    out << "light_source {\n"
        << "  <" << pointText(center_.x, center_.y, center_.z) << ">\n"
        << "  color rgb <" << rgbText(lightColor_) << ">\n"
        << "  fade_power 2\n";
    // Without quadratic attenuation the light does not fade: "inf" would
    // not parse, so the distance is left out.
    if (attenuation_.quadratic != 0 && std::isfinite(1 / attenuation_.quadratic))
        out << "  fade_distance " << VQGLPOVNumber(1 / attenuation_.quadratic) << "\n";
    out << "}\n\n";
}

// The factors are stored as numbers, not text, because numberEntry accepts nothing else.
std::optional<PropertyList> VQGLLightSourcePointSource::informationForDataFile() const {
    return PropertyList::dictionary({{"Type", PropertyList::string("Point Source")},
                                     {"Color", PropertyList::string(colorText(lightColor_))},
                                     {"Center", PropertyList::string(pointText(center_.x, center_.y, center_.z))},
                                     {"constV", PropertyList::real(attenuation_.constant)},
                                     {"linearV", PropertyList::real(attenuation_.linear)},
                                     {"quadV", PropertyList::real(attenuation_.quadratic)}});
}

// A light made without a colour gets a 0.7 grey as diffuse; ambient and specular start at fixed
// greys whatever colour is passed.
VQGLPointLightSource::VQGLPointLightSource(_Point3D location, const std::optional<VQColor>& color,
                                           bool relativeToCamera)
    : VQGLLightSource(relativeToCamera),
      ambientColor_(VQColor::calibratedWhite(0.1)),
      diffuseColor_(color ? *color : VQColor::calibratedWhite(0.7)),
      specularColor_(VQColor::calibratedWhite(0.3)),
      lightLocation_(location) {}

// The camera frame is applied whatever the relative flag says, and of the three colours only the
// diffuse one is written.
void VQGLPointLightSource::writePOVRepresentation(std::ostream& out, const VQGLPOVInformation& information) const {
    const VQGLCameraFrame f = VQGLCameraFrameOf(information);
    const _Point3D l = lightLocation_;
    // The location is negated and stretched by 100000, then its axes are reassigned: y goes along
    // the camera's right, z along up and x along back. Location (-1, 0, 0) therefore lands at
    // 100000 times the back axis, and (0, 0, -1) at 100000 times the up axis.
    const float sx = -100000 * l.x, sy = -100000 * l.y, sz = -100000 * l.z;
    auto along = [&](float r, float u, float b) { return sy * r + sz * u + sx * b; };
    const VQGLRGBA diffuse = XRConvertToRGB(diffuseColor_);
    out << "light_source { <"
        << pointText(along(f.right.x, f.up.x, f.back.x), along(f.right.y, f.up.y, f.back.y),
                     along(f.right.z, f.up.z, f.back.z))
        << "> color rgb <" << rgbText(diffuse) << "> }\n\n";
}

std::optional<PropertyList> VQGLPointLightSource::informationForDataFile() const {
    PropertyList::Dictionary entries{{"Type", PropertyList::string("Point Source 2")}};
    // Pairs each key with its member so one loop serves all three; fromDict has to use the same
    // keys.
    const std::pair<const char*, const std::optional<VQColor>*> colors[] = {
        {"Ambient", &ambientColor_}, {"Diffuse", &diffuseColor_}, {"Specular", &specularColor_}};
    for (const auto& [key, color] : colors)
        if (*color) entries.emplace_back(key, VQColorQXGDescription(**color));
    entries.emplace_back("Location", PropertyList::string(pointText(lightLocation_.x, lightLocation_.y,
                                                                    lightLocation_.z)));
    return PropertyList::dictionary(std::move(entries));
}

std::unique_ptr<VQGLPointLightSource> VQGLPointLightSource::fromDict(const PropertyList& dict) {
    const auto location = pointEntry(dict, "Location");
    // The location is the one required entry; without it there is no light, whereas any colour may
    // be absent.
    if (!location) return nullptr;
    // Relative to the camera is how the statement is always written, so the
    // flag the stored form leaves out reads as set.
    auto light = std::make_unique<VQGLPointLightSource>(*location, std::nullopt, true);
    const std::pair<const char*, std::optional<VQColor>*> colors[] = {
        {"Ambient", &light->ambientColor_}, {"Diffuse", &light->diffuseColor_}, {"Specular", &light->specularColor_}};
    // A missing colour overwrites the constructor's grey with an empty value, so a light stored
    // without a specular colour, say, reads back without one and not with 0.3 grey.
    for (const auto& [key, color] : colors) {
        const PropertyList* value = dict.get(key);
        *color = value ? VQColorCreateFromQXG(*value) : std::nullopt;
    }
    return light;
}
