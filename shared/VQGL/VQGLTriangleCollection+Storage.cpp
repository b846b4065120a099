/*
 * Saves a triangle mesh as a dictionary and builds it again from one. The arrays go into the data
 * file as entries of their own, and the dictionary keeps what is needed to find them, next to the
 * colours and the image's description. Reading collects the arrays first and hands them to create,
 * so stored data passes the same checks as a new mesh and a bad set gives none.
 */
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/DataStorage/VQDataFileSavingCache.h"
#include "shared/Support/Misc/SaveAdditions/VQColor+QXG.h"
#include "shared/VQGL/VQGLStoredArrays.h"
#include "shared/VQGL/VQGLTriangleCollection.h"

using platform::PropertyList;

namespace {

// Null for a missing key or a value that is not a string. The pointer refers into dict and is good
// only as long as dict is.
const std::string* text(const PropertyList& dict, const char* key) {
    const PropertyList* value = dict.get(key);
    return value && value->isString() ? &value->asString() : nullptr;
}

}  // namespace

std::optional<PropertyList> VQGLTriangleCollection::writeToDataFile(VQDataFile& file, const std::string& baseName,
                                                                    int32_t& counter, VQDataFileSavingCache* cache) {
    PropertyList dict = PropertyList::dictionary({{"Type", PropertyList::string("Triangle Collection")}});
    if (points_) dict.set("points", VQGLStoreArrayOnce(file, *points_));
    if (colors_) dict.set("colors", VQGLStoreArrayOnce(file, *colors_));
    if (normals_) {
        dict.set("normals", VQGLStoreArrayOnce(file, *normals_));
        // Reading does not use this flag: the constructor works out flatness again from the number
        // of normals.
        dict.set("Flat", PropertyList::boolean(flatTriangles_));
    }
    if (triangles_) dict.set("triangles", VQGLStoreArrayOnce(file, *triangles_));
    if (color_) dict.set("Color", VQColorQXGDescription(*color_));
    if (backColor_) dict.set("Back Color", VQColorQXGDescription(*backColor_));
    if (uvCoordinates_) {
        // The entry is named by the checksum of its content, not by baseName and counter.
        const std::string name = uvCoordinates_->checksum();
        if (cache)
            cache->writeArrayIntoFileWithName(*uvCoordinates_, file, name);
        else
            file.writeArray(*uvCoordinates_, name);
        // Advanced before the image is written, which puts the new value in its entry's name: a
        // counter of 4 becomes 5 and the image bytes go to "<base>_Tx_B5". Without texture
        // coordinates it stays 4.
        ++counter;
        dict.set("uv", PropertyList::string(name));
    }
    if (texture_) dict.set("Texture", texture_->writeToDataFile(file, baseName + "_Tx", counter, cache));
    return dict;
}

std::shared_ptr<VQGLDrawObject> VQGLTriangleCollection::createFromDict(const PropertyList& dict, VQDataFile& file) {
    auto readFloats = [&](const char* key) -> FloatArray {
        const std::string* name = text(dict, key);
        // An absent array becomes null here. create refuses that for points and normals and
        // accepts it for the rest.
        return name ? file.readFloatArray(file.resolveNameAllowingRedirection(*name)) : nullptr;
    };
    const FloatArray points = readFloats("points"), normals = readFloats("normals"), uv = readFloats("uv");
    FloatArray colors;
    // Colours are optional, so a name whose entry is not in the file counts as no colours and the
    // mesh can still be made.
    if (const std::string* name = text(dict, "colors"); name && file.contains(*name)) colors = readFloats("colors");
    IntArray triangles;
    if (const std::string* name = text(dict, "triangles")) triangles = file.readIntArray(*name);
    std::shared_ptr<VQGLTextureImage> texture;
    if (const PropertyList* info = dict.get("Texture")) texture = VQGLTextureImage::createFromInfo(*info, file);
    // A textured mesh comes back textured and without colours; one whose
    // image is lost falls back to its colours.
    if (uv && texture) return create(points, triangles, nullptr, normals, uv, texture);
    // No image is passed, so create keeps the texture coordinates without checking their size.
    auto made = create(points, triangles, colors, normals, uv);
    if (!made) return nullptr;
    // Pairs each key with its setter. An absent key leaves that colour unset, and drawing then
    // uses the default front colour or no back colour.
    for (auto [key, setter] : {std::pair{"Color", &VQGLTriangleCollection::setColor},
                               std::pair{"Back Color", &VQGLTriangleCollection::setBackColor}})
        if (const PropertyList* value = dict.get(key)) (made.get()->*setter)(VQColorCreateFromQXG(*value));
    return made;
}
