/*
 * Keeps the state drawable objects share and turns stored dictionaries back into objects. Reading
 * goes in two steps: a fixed table maps the stored type to a class name, and a mutex-guarded
 * registry maps that name to the reader that builds the object, so a type needs an entry in both.
 * The bounding box is computed on demand and kept until a subclass forgets it; the writing form
 * only reports what is already kept. The block builders fill fixed byte layouts that fragment
 * functions read by offset.
 */
#include "shared/VQGL/VQGLDrawObject.h"

#include <cmath>
#include <charconv>
#include <cstring>
#include <map>

#include "shared/VQGL/VQGLBuiltInTypes.h"
#include "shared/VQGL/VQGLDrawingInformation.h"

VQGLRGBA XRConvertToRGB(const std::optional<VQColor>& color) {
    if (!color) return {0, 0, 0, 1};
    double r = 0, g = 0, b = 0, a = 1;
    color->getColorComponents(r, g, b, a);
    return {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a)};
}

namespace {
void storeColor(const VQColor& color, bool& flag, VQGLRGBA& into) {
    into = XRConvertToRGB(color);
    flag = true;
}
}  // namespace

void VQGLDrawObject::setAmbient(const VQColor& color) { storeColor(color, ambientSet_, ambientColor_); }
void VQGLDrawObject::setDiffusion(const VQColor& color) { storeColor(color, diffuseSet_, diffuseColor_); }
void VQGLDrawObject::setSpecular(const VQColor& color) { storeColor(color, specularSet_, specularColor_); }
void VQGLDrawObject::setEmission(const VQColor& color) { storeColor(color, emissionSet_, emissionColor_); }

VQBoundingBox3D VQGLDrawObject::computeBoundingBox() { return VQBoundingBox3DCreateEmpty(); }

VQBoundingBox3D VQGLDrawObject::boundingBox() {
    if (!cachedBoundingBox_.couldBeFound) cachedBoundingBox_ = computeBoundingBox();
    return cachedBoundingBox_;
}

std::optional<std::string> VQGLDrawObject::boundingBoxForWriting() const {
    if (!cachedBoundingBox_.couldBeFound) return std::nullopt;
    const VQBoundingBox3D& b = cachedBoundingBox_;
    std::string text;
    for (double v : {b.xmin, b.xmax, b.ymin, b.ymax, b.zmin, b.zmax}) {
        // %g-style with a point whatever the process locale: the text is read
        // back as numbers.
        char buffer[40];
        // Twelve digits with sign, point and exponent stay well under 40 characters, so the result
        // needs no error check. to_chars writes no terminating zero, hence the append by pointer
        // range. A box from -1 to 1 on each axis becomes "-1,1,-1,1,-1,1".
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 12).ptr;
        if (!text.empty()) text += ',';
        text.append(buffer, end);
    }
    return text;
}

// Subclasses override the overload with the cache; this one lands there too, with a null cache.
std::optional<platform::PropertyList> VQGLDrawObject::writeToDataFile(VQDataFile& file, const std::string& baseName,
                                                                      int32_t& counter) {
    return writeToDataFile(file, baseName, counter, nullptr);
}

std::optional<platform::PropertyList> VQGLDrawObject::writeToDataFile(VQDataFile&, const std::string&, int32_t&,
                                                                      VQDataFileSavingCache*) {
    return std::nullopt;
}

namespace {

// The keys are the strings found in stored dictionaries, so changing one makes existing data with
// it unreadable. The table is not modified once built, so lookups take no lock.
const std::map<std::string, std::string>& typeTable() {
    static const std::map<std::string, std::string> table{
        {"Polygon", "VQGLPolygon"},
        {"Collection", "VQGLDrawingCollection"},
        {"Triangle Collection", "VQGLTriangleCollection"},
        {"Sphere", "VQGLDrawSphere"},
        {"Cylinder", "VQGLDrawCylinder"},
        {"GenCylinder", "VQGLDrawGeneralCylinder"},
        {"Box", "VQGLDrawBox"},
        {"Max Projection", "VQMetalMaxProjection"},
        {"Max Projection Two", "VQMetalMaxProjectionTwo"},
        {"Max Projection Three", "VQMetalMaxProjectionThree"},
        {"Volumetric", "VQMetalVolumetric"},
        {"Average Projection", "VQMetalAverageProjection"},
        {"Cone", "VQGLCone"},
        {"Graphic", "VQMetalGraphic"},
        {"Graphic Overlay", "VQMetalGraphicOverlay"},
        {"Disk", "VQMetalDisk"},
        {"Triangle Strip", "VQGLTriangleStrip"},
        {"Box Collection", "VQGLBoxCollection"},
        {"Cube Collection", "VQGLCubeCollection"},
        {"Sphere Collection", "VQGLSphereCollection"},
        {"Point Collection", "VQGLPointCollection"},
        {"Cylinder Collection", "VQMetalCylinderCollection"},
        {"Disk Collection", "VQMetalDiskCollection"},
        {"Cone Collection", "VQMetalConeCollection"},
    };
    return table;
}

// Readers by class name, starting with the classes of this library; others
// register before any scene is read. The map
// is guarded because registration may run from static initialisers of
// several modules.
struct ReaderRegistry {
    std::mutex lock;
    std::map<std::string, VQGLDrawObject::Reader> readers = VQGLBuiltInReaders();
};
ReaderRegistry& readerRegistry() {
    // Built on the first call, so a static initialiser elsewhere can register before this file's
    // own statics would have been set up.
    static ReaderRegistry registry;
    return registry;
}

}  // namespace

void VQGLDrawObject::registerClass(const std::string& className, Reader reader) {
    ReaderRegistry& registry = readerRegistry();
    std::lock_guard guard(registry.lock);
    // A second registration under the same name replaces the first, a built-in reader included.
    registry.readers[className] = std::move(reader);
}

std::optional<std::string> VQGLDrawObject::classNameForType(const std::string& type) {
    const auto found = typeTable().find(type);
    if (found == typeTable().end()) return std::nullopt;
    return found->second;
}

std::shared_ptr<VQGLDrawObject> VQGLDrawObject::createFromDict(const platform::PropertyList& dict, VQDataFile& file) {
    const platform::PropertyList* type = dict.isDictionary() ? dict.get("Type") : nullptr;
    if (!type || !type->isString()) return nullptr;
    const std::optional<std::string> className = classNameForType(type->asString());
    if (!className) return nullptr;
    Reader reader;
    {
        ReaderRegistry& registry = readerRegistry();
        std::lock_guard guard(registry.lock);
        const auto found = registry.readers.find(*className);
        if (found == registry.readers.end()) return nullptr;
        // The reader is copied out and called after the lock is released: reading a collection
        // comes back into this function for each member, and std::mutex cannot be locked again by
        // the thread that holds it.
        reader = found->second;
    }
    return reader(dict, file);
}

namespace {
// The offset counts bytes and the count floats; offset + 4 * count must not pass N. The specular
// term ends at 64 + 16 = 80 of 96.
template <size_t N>
void put(std::array<uint8_t, N>& block, size_t offset, const float* values, size_t count) {
    std::memcpy(block.data() + offset, values, count * sizeof(float));
}
}  // namespace

std::array<uint8_t, 96> VQGLLightingBlock(const VQGLDrawingInformation* information) {
    std::array<uint8_t, 96> block{};
    const _Point3D camera = information ? information->cameraPosition() : _Point3D{0, 0, 0};
    const float position[3] = {camera.x, camera.y, camera.z};
    // Three floats fill bytes 0 to 11; bytes 12 to 15 stay zero so that the next four-float field
    // starts at 16.
    put(block, 0, position, 3);
    const float ambient[4] = {0.2f, 0.2f, 0.2f, 1}, diffuse[4] = {0.8f, 0.8f, 0.8f, 1}, specular[4] = {1, 1, 1, 1};
    put(block, 16, ambient, 4);
    // The inverse of a zero matrix is all NaN, which is what a light without
    // a camera gives; zeros keep the block defined.
    QXVector4f direction{0, 0, 0, 0};
    if (information) {
        // With w = 0 the vector is a direction, so a camera translation does not shift it. An
        // identity camera gives length 1.732 and a light of about (0.577, 0.577, 0.577, 0).
        direction = matrix_inverse(information->cameraTransformation()) * QXVector4f{1, 1, 1, 0};
        const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y +
                                       direction.z * direction.z + direction.w * direction.w);
        // NaN fails the first test and infinity the second, so neither reaches the block.
        if (length > 0 && std::isfinite(length))
            direction = {direction.x / length, direction.y / length, direction.z / length, direction.w / length};
        else
            direction = {0, 0, 0, 0};
    }
    const float light[4] = {direction.x, direction.y, direction.z, direction.w};
    put(block, 32, light, 4);
    put(block, 48, diffuse, 4);
    put(block, 64, specular, 4);
    const int32_t zero = 0;
    std::memcpy(block.data() + 80, &zero, sizeof zero);
    return block;
}

std::array<uint8_t, 16> VQGLColorBlock(const std::optional<VQColor>& color) {
    std::array<uint8_t, 16> block{};
    const VQGLRGBA rgba = XRConvertToRGB(color);
    put(block, 0, rgba.data(), 4);
    return block;
}
