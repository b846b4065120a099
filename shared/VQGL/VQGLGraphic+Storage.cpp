// The scene's stored form: one dictionary, serialised as a binary property
// list into a character-array entry under the base name, the objects' and
// transparent triangles' arrays as entries before it, and the bounds under
// the base name followed by "_bbox".
#include <cmath>
#include <cstring>

#include "core/Support/QXCheckedConversion.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/SaveAdditions/VQColor+QXG.h"
#include "shared/VQGL/VQGLGraphic.h"

using platform::PropertyList;

namespace {

// Each float fits exactly in a double, so the cast back in readFloat restores the same value.
PropertyList real(float value) { return PropertyList::real(static_cast<double>(value)); }

PropertyList triple(float x, float y, float z) {
    return PropertyList::array({real(x), real(y), real(z)});
}

// A missing key reads as 0, not as the default a newly built scene has for that setting.
float readFloat(const PropertyList& dict, const char* key) {
    const PropertyList* value = dict.get(key);
    return value ? static_cast<float>(value->asReal()) : 0.0f;
}

// Reads what triple() wrote. Elements are taken one by one, so a short array keeps zeros at its
// end: [4, 5] gives {4, 5, 0}, and a missing key gives {0, 0, 0}.
std::array<float, 3> readTriple(const PropertyList& dict, const char* key) {
    std::array<float, 3> v{0, 0, 0};
    const PropertyList* value = dict.get(key);
    if (!value) return v;
    for (size_t i = 0; i < 3; ++i)
        if (const PropertyList* item = value->at(i)) v[i] = static_cast<float>(item->asReal());
    return v;
}

// An absent key means the scene has no such colour, which matches the writer leaving the key out
// when the optional is empty.
std::optional<VQColor> readColor(const PropertyList& dict, const char* key) {
    const PropertyList* value = dict.get(key);
    if (!value) return std::nullopt;
    return VQColorCreateFromQXG(*value);
}

}  // namespace

// Has a side effect besides building the dictionary: the drawing objects and transparent arrays
// write their own entries into the file here, because the dictionary stores what those writes
// return. The key strings are the stored format and must match those in readFromDict exactly.
PropertyList VQGLGraphic::dictionaryForDataFile(VQDataFile& file, const std::string& baseName,
                                                 VQDataFileSavingCache* cache) {
    PropertyList dict = PropertyList::dictionary();
    dict.set("Scale Factor", real(theScaleFactor_));
    dict.set("Width", real(theWidth_));
    dict.set("Height", real(theHeight_));
    dict.set("fov", real(fov_));
    dict.set("nearClip", real(nearClip_));
    dict.set("farClip", real(farClip_));
    if (backgroundColor_) dict.set("Background Color", VQColorQXGDescription(*backgroundColor_));
    dict.set("fogType", PropertyList::integer(fogType_));
    if (fogColor_) dict.set("Fog Color", VQColorQXGDescription(*fogColor_));
    dict.set("fogStart", real(fogStart_));
    dict.set("fogEnd", real(fogEnd_));
    dict.set("fogDensity", real(fogDensity_));
    dict.set("drawingCenter", triple(drawingCenter_.x, drawingCenter_.y, drawingCenter_.z));
    dict.set("cameraPosition", triple(cameraPosition_.x, cameraPosition_.y, cameraPosition_.z));
    dict.set("upDirection", triple(upDirection_.x, upDirection_.y, upDirection_.z));
    dict.set("polygonFactor", real(polygonFactor_));
    dict.set("polygonUnits", real(polygonUnits_));
    dict.set("smoothingLevel", PropertyList::integer(smoothingLevel_));
    if (light_)
        if (auto stored = light_->informationForDataFile()) dict.set("light", std::move(*stored));
    // The array is stored even when there are no extra lights. The reader tests its size, so an
    // empty one leaves the optional list unset.
    PropertyList lights = PropertyList::array();
    if (lightSources_)
        for (const auto& source : *lightSources_)
            if (auto stored = source->informationForDataFile()) lights.push(std::move(*stored));
    dict.set("Light Sources", std::move(lights));

    // One counter for every object, so that entry names never collide
    // within one base name.
    int32_t counter = 0;
    PropertyList commands = PropertyList::array();
    for (const auto& object : drawingObjects_) {
        // The object receives the counter by reference and may advance it. An object that returns
        // nothing is left out of the commands.
        std::optional<PropertyList> stored = object->writeToDataFile(file, baseName, counter, cache);
        if (!stored) continue;
        // The box can only be attached to a dictionary. Any other stored form is reported but
        // still pushed below, and readFromDict later passes over commands that are not
        // dictionaries.
        if (auto box = object->boundingBoxForWriting()) {
            if (stored->isDictionary())
                stored->set("BBox", PropertyList::string(*box));
            else
                VQMessageCenter::seriousErrorMessage("Invalid type " + std::string(stored->isArray() ? "NSArray"
                                                                                                     : "NSObject"));
        }
        commands.push(std::move(*stored));
    }
    dict.set("Commands", std::move(commands));
    PropertyList transparent = PropertyList::array();
    // Continues with the counter where the objects left it: if they end at 5, the first array gets
    // the suffix "_T5". The names are stored in list order, which is the order they are read back
    // in.
    for (auto& name : transparentSupport_->writeToDataFile(file, baseName, counter, cache))
        transparent.push(PropertyList::string(std::move(name)));
    dict.set("Transparent", std::move(transparent));
    dict.set("Transparency Order", PropertyList::integer(howToDrawTransparentObjects_));
    return dict;
}

// Builds the dictionary first, which also writes the entries it refers to, then stores its bytes
// under the base name and the bounds beside it.
bool VQGLGraphic::writeToDataFile(VQDataFile& file, const std::string& baseName, VQDataFileSavingCache* cache) {
    const PropertyList dict = dictionaryForDataFile(file, baseName, cache);
    const std::vector<uint8_t> bytes = platform::PropertyListCodec::toBinary(dict);
    auto characters = VQCharacterArrayContainer::createArrayOfLength(static_cast<int64_t>(bytes.size()));
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!bytes.empty()) std::memcpy(characters->mutableCharPointer(), bytes.data(), bytes.size());
    bool written = file.writeArray(*characters, baseName);
    const VQBoundingBox3D box = boundingBox();
    auto bounds = VQFloatArrayContainer::createArrayOfLength(6);
    float* b = bounds->mutableFloatPointer();
    // The stored order is min then max for each axis in turn, x, y, z, narrowed from double to
    // float. readFromDataFile doesn't use this entry; a scene that is read back works out its box
    // from its objects.
    const double values[6] = {box.xmin, box.xmax, box.ymin, box.ymax, box.zmin, box.zmax};
    for (int i = 0; i < 6; ++i) b[i] = static_cast<float>(values[i]);
    // The write stands on the left of && so that the bounds are still written when the
    // dictionary's write has failed. The result is true only if both succeeded.
    written = file.writeFloatArray(*bounds, baseName + "_bbox") && written;
    return written;
}

// Meant for a scene fresh from the Blank constructor: objects and extra lights are appended rather
// than replaced, and the cached box is not reset because such a scene has none yet.
void VQGLGraphic::readFromDict(const PropertyList& dict, VQDataFile& file) {
    theScaleFactor_ = readFloat(dict, "Scale Factor");
    theWidth_ = readFloat(dict, "Width");
    theHeight_ = readFloat(dict, "Height");
    // Read as stored: a scene keeps the camera it was written with.
    fov_ = readFloat(dict, "fov");
    nearClip_ = readFloat(dict, "nearClip");
    farClip_ = readFloat(dict, "farClip");
    backgroundColor_ = readColor(dict, "Background Color");
    // The number is read as a real and clamped to the int32 range; a missing key gives 0, which is
    // no fog.
    fogType_ = QXClampToInt32(dict.get("fogType") ? dict.get("fogType")->asReal() : 0);
    fogColor_ = readColor(dict, "Fog Color");
    fogStart_ = readFloat(dict, "fogStart");
    fogEnd_ = readFloat(dict, "fogEnd");
    fogDensity_ = readFloat(dict, "fogDensity");
    const auto center = readTriple(dict, "drawingCenter");
    drawingCenter_ = {center[0], center[1], center[2]};
    const auto camera = readTriple(dict, "cameraPosition");
    cameraPosition_ = {camera[0], camera[1], camera[2]};
    const auto up = readTriple(dict, "upDirection");
    upDirection_ = {up[0], up[1], up[2]};
    polygonFactor_ = readFloat(dict, "polygonFactor");
    polygonUnits_ = readFloat(dict, "polygonUnits");
    smoothingLevel_ = QXClampToInt32(dict.get("smoothingLevel") ? dict.get("smoothingLevel")->asReal() : 0);
    // Without a stored light, light_ stays null, since the Blank constructor does not make a
    // default one.
    if (const PropertyList* stored = dict.get("light")) light_ = VQGLLightSource::createFromDict(*stored);
    // The extra lights are written with the scene, so they come back with it.
    if (const PropertyList* stored = dict.get("Light Sources"); stored && stored->size() > 0)
        for (const auto& item : stored->asArray()) addLightSource(VQGLLightSource::createFromDict(item));
    if (const PropertyList* commands = dict.get("Commands"))
        for (const auto& item : commands->asArray()) {
            if (!item.isDictionary()) continue;
            // A command that yields no object is dropped and the rest of the scene is still read.
            if (auto object = VQGLDrawObject::createFromDict(item, file)) drawingObjects_.push_back(std::move(object));
        }
    // createFromArray accepts a null pointer and then returns an empty support, so
    // transparentSupport_ is non-null afterwards, as boundingBox() and the writer require.
    transparentSupport_ = VQGLGraphic_Transparent::createFromArray(dict.get("Transparent"), file);
    howToDrawTransparentObjects_ =
        QXClampToInt32(dict.get("Transparency Order") ? dict.get("Transparency Order")->asReal() : 0);
}

// The Blank constructor is private, so std::make_unique cannot reach it and new is used directly.
// A value that is not a dictionary gives a blank scene with its settings at zero, not null.
std::unique_ptr<VQGLGraphic> VQGLGraphic::createFromQXG3D(const PropertyList& dict, VQDataFile& file) {
    std::unique_ptr<VQGLGraphic> scene(new VQGLGraphic(Blank{}));
    if (dict.isDictionary()) scene->readFromDict(dict, file);
    return scene;
}

// Returns null when the entry is missing, has no data, does not decode or decodes to something
// other than a dictionary. Only after these checks is it passed to createFromQXG3D, which would
// otherwise turn a wrong type into a blank scene.
std::unique_ptr<VQGLGraphic> VQGLGraphic::readFromDataFile(VQDataFile& file, const std::string& baseName) {
    const auto characters = file.readCharacterArray(baseName);
    if (!characters || !characters->constCharPointer()) return nullptr;
    const auto dict = platform::PropertyListCodec::fromBinary(characters->constCharPointer(), static_cast<size_t>(characters->length()));
    if (!dict || !dict->isDictionary()) return nullptr;
    return createFromQXG3D(*dict, file);
}
