/*
 * Writes the strip out in two forms, as a POV-Ray mesh and as a property list whose arrays lie in
 * a data file, and builds a strip from such a list again. The list holds only the names of the
 * arrays, so writer and reader must agree on the keys "strip", "colors", "normals" and "offset".
 * Reading goes through the factory methods, so stored data meets the same size and index checks as
 * fresh data.
 */
#include <cmath>

#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/DataStorage/VQDataFileSavingCache.h"
#include "shared/Support/Misc/SaveAdditions/VQColor+QXG.h"
#include "shared/VQGL/VQGLTriangleStrip.h"

using platform::PropertyList;

namespace {

// Compares exactly, without a tolerance: points that merely lie close together still count as
// different.
bool samePoint(const float* a, const float* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

std::string triple(const float* v) { return VQGLPOVList({v[0], v[1], v[2]}); }

}  // namespace

// Refuses before the first character is written, so a false result leaves the stream as it was.
// The triangles follow the stored order of the points and the index list is not consulted.
bool VQGLTriangleStrip::writePOVRepresentation(std::ostream& out, const VQGLPOVInformation&) const {
    // Only a strip lit by its own normals in one colour has a POV form.
    if (!normals_ || colors_ || !strip_) return false;
    const float* p = strip_->constFloatPointer();
    const float* q = normals_->constFloatPointer();
    if (!p || !q) return false;
    out << "mesh {\n";
    const int64_t n = strip_->n() * strip_->o();
    for (int64_t i = 2; i < n; ++i) {
        const float *a = p + 3 * (i - 2), *b = p + 3 * (i - 1), *c = p + 3 * i;
        // A triangle with two equal neighbouring corners has no area. It is skipped while i still
        // advances, so the winding of the later triangles keeps following their position in the
        // strip.
        if (samePoint(a, b) || samePoint(b, c)) continue;
        // Every other triangle of a strip turns the other way: swapping its
        // first two corners keeps the winding.
        const int64_t first = i % 2 == 0 ? i - 2 : i - 1, second = i % 2 == 0 ? i - 1 : i - 2;
        // For i = 2 the corners are points 0, 1, 2; for i = 3 they are 2, 1, 3. Each corner is
        // followed by its normal.
        out << "   smooth_triangle {<" << triple(p + 3 * first) << ">, <" << triple(q + 3 * first) << ">, <"
            << triple(p + 3 * second) << ">, <" << triple(q + 3 * second) << ">, <" << triple(c) << ">, <"
            << triple(q + 3 * i) << ">}\n";
    }
    const VQGLRGBA rgb = XRConvertToRGB(color_);
    out << "texture {\n      pigment {color rgb <" << VQGLPOVList({rgb[0], rgb[1], rgb[2]}) << ">}\n   }\n";
    VQGLWritePOVFinish(out, shininess());
    out << "}\n\n";
    return true;
}

// The counter belongs to the caller and moves on once per array written, which keeps the names
// apart. With base name "A", counter 4 and only points and indices present, the arrays become
// A_TS4 and A_TS5 and the counter ends at 6.
std::optional<PropertyList> VQGLTriangleStrip::writeToDataFile(VQDataFile& file, const std::string& baseName,
                                                               int32_t& counter, VQDataFileSavingCache* cache) {
    PropertyList dict = PropertyList::dictionary({{"Type", PropertyList::string("Triangle Strip")}});
    const std::pair<const char*, const VQArrayContainer*> arrays[] = {
        {"strip", strip_.get()}, {"colors", colors_.get()}, {"normals", normals_.get()}, {"offset", offsetArray_.get()}};
    for (const auto& [key, array] : arrays) {
        if (!array) continue;
        const std::string name = baseName + "_TS" + std::to_string(counter);
        if (cache)
            cache->writeArrayIntoFileWithName(*array, file, name);
        else
            file.writeArray(*array, name);
        ++counter;
        dict.set(key, PropertyList::string(name));
    }
    // Written in every case, as zeros for a strip made with normals per point; the reader looks at
    // it only when there is no normals array.
    dict.set("Normal", PropertyList::array({PropertyList::real(normalVector_.x), PropertyList::real(normalVector_.y),
                                            PropertyList::real(normalVector_.z)}));
    // Without this entry the strip has no colour of its own after reading and takes the drawing's
    // default.
    if (color_) dict.set("Color", VQColorQXGDescription(*color_));
    return dict;
}

std::shared_ptr<VQGLDrawObject> VQGLTriangleStrip::createFromDict(const PropertyList& dict, VQDataFile& file) {
    // A missing entry or one that is not a string gives an empty name, which the readers below
    // turn into a null array.
    auto name = [&](const char* key) -> std::string {
        const PropertyList* value = dict.get(key);
        return value && value->isString() ? file.resolveNameAllowingRedirection(value->asString()) : std::string();
    };
    auto readFloats = [&](const char* key) -> FloatArray {
        const std::string entry = name(key);
        return entry.empty() ? nullptr : file.readFloatArray(entry);
    };
    const FloatArray points = readFloats("strip"), normals = readFloats("normals"), colors = readFloats("colors");
    const std::string offsetName = name("offset");
    const IntArray offsets = offsetName.empty() ? nullptr : file.readIntArray(offsetName);
    std::shared_ptr<VQGLTriangleStrip> made;
    if (points && colors && normals && offsets) {
        made = create(points, colors, normals, offsets);
    } else if (points && colors && offsets && !normals) {
        const PropertyList* normal = dict.get("Normal");
        if (!normal || normal->size() != 3) return nullptr;
        float v[3];
        // One entry that is not a number rejects the whole strip, so no half-read normal gets
        // through.
        for (size_t i = 0; i < 3; ++i) {
            if (!normal->at(i)->isNumber()) return nullptr;
            v[i] = static_cast<float>(normal->at(i)->asReal());
        }
        made = createWithNormal(points, colors, {v[0], v[1], v[2]}, offsets);
    }
    if (!made) return nullptr;
    if (const PropertyList* color = dict.get("Color")) made->setColor(VQColorCreateFromQXG(*color));
    return made;
}
