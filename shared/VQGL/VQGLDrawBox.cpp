/*
 * Draws, exports and stores one axis-aligned box held as a centre and three sizes. Drawing relies
 * on a unit cube that is computed once and uploaded once, then stretched and shifted by eight
 * floats, so a box owns no vertex data. A box carries two separate colours: an optional one for
 * drawing and a float triple that only travels through the data file. The POV export uses neither
 * and takes its colour from the information passed in. writeToDataFile and createFromDict rely on
 * the same keys and have to change together.
 */
#include "shared/VQGL/VQGLDrawBox.h"

#include <cmath>
#include <mutex>

#include "platform/Gpu/GpuRenderPass.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/SaveAdditions/VQColor+QXG.h"
#include "shared/VQGL/VQGLDrawingInformation.h"
#include "shared/VQGL/VQGLShaderLibrary.h"

using platform::PropertyList;

namespace {

bool finite(_Point3D p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The shared cube buffers belong to the first device that asks.
std::shared_ptr<platform::GpuBuffer> sharedBuffer(platform::GpuDevice& device, const float* values, size_t count,
                                                  std::shared_ptr<platform::GpuBuffer>& slot) {
    // One mutex serves every slot, since the static belongs to this function and not to its
    // callers. It joins the test and the creation into one step, so two threads asking for the
    // cube at once cannot both upload it.
    static std::mutex lock;
    std::lock_guard guard(lock);
    // A slot that stays null because no buffer came back is tried again on the next call. Once
    // filled it is returned as it is, whatever device is passed.
    if (!slot) slot = device.newBuffer(values, count * sizeof(float));
    return slot;
}

}  // namespace

// Only finiteness is tested here: unlike createWithMinimum, this accepts a width of 0.
std::shared_ptr<VQGLDrawBox> VQGLDrawBox::createWithCenter(_Point3D center, double width) {
    if (!finite(center) || !std::isfinite(width)) return nullptr;
    return std::make_shared<VQGLDrawBox>(center, width, width, width);
}

std::shared_ptr<VQGLDrawBox> VQGLDrawBox::createWithMinimum(_Point3D minimum, _Point3D maximum,
                                                            const std::optional<VQColor>& color) {
    // The absolute differences make the order of the corners irrelevant on each axis separately.
    // Corners (3, 0, 0) and (1, 2, 4) give the sizes 2, 2 and 4 and, below, the centre (2, 1, 2).
    const float sx = std::fabs(maximum.x - minimum.x), sy = std::fabs(maximum.y - minimum.y);
    const float sz = std::fabs(maximum.z - minimum.z);
    // This also covers the corners themselves: a coordinate that is infinite or not a number makes
    // its difference infinite or not a number, so they need no test of their own.
    for (float s : {sx, sy, sz})
        if (!std::isfinite(s) || s == 0) return nullptr;
    const _Point3D center{(minimum.x + maximum.x) / 2, (minimum.y + maximum.y) / 2, (minimum.z + maximum.z) / 2};
    auto box = std::make_shared<VQGLDrawBox>(center, sx, sy, sz);
    box->setColor(color);
    return box;
}

const std::array<float, 144>& VQGLDrawBox::unitCubeVertices() {
    static const std::array<float, 144> vertices = [] {
        const float corners[36][3] = {
            {0, 1, 0}, {0, 0, 0}, {0, 1, 1}, {0, 0, 1}, {0, 1, 1}, {0, 0, 0},  // x = 0
            {1, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 1}, {0, 0, 1},  // y = 0
            {1, 1, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}, {1, 1, 0}, {1, 0, 0},  // z = 0
            {1, 1, 0}, {1, 1, 1}, {1, 0, 0}, {1, 0, 1}, {1, 0, 0}, {1, 1, 1},  // x = 1
            {0, 1, 0}, {1, 1, 1}, {1, 1, 0}, {1, 1, 1}, {0, 1, 0}, {0, 1, 1},  // y = 1
            {0, 0, 1}, {1, 1, 1}, {0, 1, 1}, {1, 1, 1}, {0, 0, 1}, {1, 0, 1},  // z = 1
        };
        // Starts as zeros, and the copy writes three of every four floats, so the fourth float of
        // each vertex stays 0.
        std::array<float, 144> v{};
        for (int k = 0; k < 36; ++k)
            for (int a = 0; a < 3; ++a) v[4 * k + a] = corners[k][a];
        return v;
    }();
    return vertices;
}

const std::array<float, 144>& VQGLDrawBox::unitCubeVerticesCentered() {
    static const std::array<float, 144> vertices = [] {
        // Derived from the [0,1] cube, so both keep the same vertex order and winding. Each
        // coordinate maps 0 to -1 and 1 to 1; every fourth float is skipped, or the padding would
        // turn from 0 into -1.
        std::array<float, 144> v = unitCubeVertices();
        for (size_t i = 0; i < v.size(); ++i)
            if (i % 4 != 3) v[i] = 2 * v[i] - 1;
        return v;
    }();
    return vertices;
}

// The normals follow the face order of unitCubeVertices, six vertices to a face, so vertex k
// belongs to normal k / 6: vertex 20 lies on the face x = 1 and has normal 3, (1, 0, 0).
// Reordering one table means reordering the other.
const std::array<float, 24>& VQGLDrawBox::unitCubeNormals() {
    static const std::array<float, 24> normals{-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0,
                                               1,  0, 0, 0, 0, 1,  0, 0, 0, 0, 1,  0};
    return normals;
}

std::shared_ptr<platform::GpuBuffer> VQGLDrawBox::sharedVertices(platform::GpuDevice& device) {
    static std::shared_ptr<platform::GpuBuffer> buffer;
    return sharedBuffer(device, unitCubeVertices().data(), unitCubeVertices().size(), buffer);
}

std::shared_ptr<platform::GpuBuffer> VQGLDrawBox::sharedVerticesCentered(platform::GpuDevice& device) {
    static std::shared_ptr<platform::GpuBuffer> buffer;
    return sharedBuffer(device, unitCubeVerticesCentered().data(), unitCubeVerticesCentered().size(), buffer);
}

std::shared_ptr<platform::GpuBuffer> VQGLDrawBox::sharedNormals(platform::GpuDevice& device) {
    static std::shared_ptr<platform::GpuBuffer> buffer;
    return sharedBuffer(device, unitCubeNormals().data(), unitCubeNormals().size(), buffer);
}

void VQGLDrawBox::renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                                  const VQGLDrawingInformation& information) {
    // Everything that can fail is fetched before the encoder is touched, so a box that cannot be
    // drawn leaves the encoder's state as it was.
    const auto pipeline =
        VQGLPipeline(device, "Constant surface color", "vertexShaderBox", "fragmentShaderConstantSurface");
    const auto vertices = sharedVertices(device), normals = sharedNormals(device);
    if (!pipeline || !vertices || !normals) return;
    encoder.setRenderPipelineState(*pipeline);
    encoder.setVertexBuffer(*vertices, 0);
    encoder.setVertexBuffer(*normals, 1);
    encoder.setCullMode(platform::GpuCullMode::Front);
    // Two groups of four floats: the minimum corner, then the sizes, each padded with 0. With the
    // centre (2, 1, 2) and the sizes (2, 2, 4) they are (1, 0, 0, 0) and (2, 2, 4, 0), which takes
    // the cube's corner (1, 1, 1) to (3, 2, 4).
    const float placement[8] = {static_cast<float>(center_.x - xSize_ / 2), static_cast<float>(center_.y - ySize_ / 2),
                                static_cast<float>(center_.z - zSize_ / 2), 0,
                                static_cast<float>(xSize_), static_cast<float>(ySize_), static_cast<float>(zSize_), 0};
    encoder.setVertexBytes(placement, sizeof placement, 2);
    encoder.setVertexBytes(&information.transform(), sizeof(QXMatrix4f), 3);
    setCameraInformation(encoder, information, 0);
    // A drawing collection's colour takes precedence over the box's own.
    const std::array<uint8_t, 16> color =
        VQGLColorBlock(information.defaultColor() ? information.defaultColor() : colorObj_);
    encoder.setFragmentBytes(color.data(), color.size(), 1);
    encoder.drawPrimitives(platform::GpuPrimitive::Triangle, 0, 36);
    // The encoder keeps its cull mode from one draw to the next, so it is put back for whatever is
    // drawn after the box.
    encoder.setCullMode(platform::GpuCullMode::None);
}

VQBoundingBox3D VQGLDrawBox::boundingBox() {
    const float hx = static_cast<float>(xSize_ / 2), hy = static_cast<float>(ySize_ / 2);
    const float hz = static_cast<float>(zSize_ / 2);
    return VQBoundingBox3DCreate(center_.x - hx, center_.x + hx, center_.y - hy, center_.y + hy, center_.z - hz,
                                 center_.z + hz);
}

bool VQGLDrawBox::writePOVRepresentation(std::ostream& out, const VQGLPOVInformation& information) const {
    // Without a colour the box is left out and a message is recorded, but the result is still
    // true.
    if (!information.color) {
        VQMessageCenter::addMessage("Color not specified for a box.");
        return true;
    }
    const auto& c = *information.color;
    const float r = static_cast<float>(c[0]), g = static_cast<float>(c[1]), b = static_cast<float>(c[2]);
    const float a = static_cast<float>(c[3]);
    const double x0 = center_.x - xSize_ / 2, y0 = center_.y - ySize_ / 2, z0 = center_.z - zSize_ / 2;
    const double x1 = center_.x + xSize_ / 2, y1 = center_.y + ySize_ / 2, z1 = center_.z + zSize_ / 2;
    out << "box {\n  <" << VQGLPOVList({x0, y0, z0}) << ">\n  <" << VQGLPOVList({x1, y1, z1})
        << ">\n  texture {\n      pigment {color ";
    // POV counts transmission, not opacity, so the fourth number is the complement of alpha: 0.75
    // is written as 0.25. An opaque colour needs only the three-part form.
    if (a == 1)
        out << "rgb <" << VQGLPOVList({r, g, b}) << ">";
    else
        out << "rgbt <" << VQGLPOVList({r, g, b, 1 - double(a)}) << ">";
    out << "}\n   }\n}\n\n";
    return true;
}

std::optional<PropertyList> VQGLDrawBox::writeToDataFile(VQDataFile&, const std::string&, int32_t&,
                                                         VQDataFileSavingCache*) {
    PropertyList dict = PropertyList::dictionary({
        {"Type", PropertyList::string("Box")},
        {"xS", PropertyList::real(xSize_)},
        {"yS", PropertyList::real(ySize_)},
        {"zS", PropertyList::real(zSize_)},
        {"Cn", PropertyList::array({PropertyList::real(center_.x), PropertyList::real(center_.y),
                                    PropertyList::real(center_.z)})},
    });
    // Red doubles as the flag: its initial -1 means no triple was set, and the key is then left
    // out. Black, with red 0, is still written.
    if (storedColor_[0] >= 0)
        dict.set("Cl", PropertyList::array({PropertyList::real(storedColor_[0]), PropertyList::real(storedColor_[1]),
                                            PropertyList::real(storedColor_[2])}));
    // The colour the box is drawn in, beside the triple readers have always
    // known, so that a box read back keeps the colour the user gave it.
    if (colorObj_) dict.set("Color", VQColorQXGDescription(*colorObj_));
    return dict;
}

std::shared_ptr<VQGLDrawObject> VQGLDrawBox::createFromDict(const PropertyList& dict, VQDataFile&) {
    // Reading is lenient: a missing key or list element counts as 0. The box comes from the
    // constructor and not from a factory that can refuse, so the result is never null.
    auto number = [&](const char* key) { return dict.get(key) ? dict.get(key)->asReal() : 0.0; };
    auto element = [&](const char* key, size_t i) {
        const PropertyList* list = dict.get(key);
        const PropertyList* item = list ? list->at(i) : nullptr;
        return item ? static_cast<float>(item->asReal()) : 0.0f;
    };
    auto box = std::make_shared<VQGLDrawBox>(_Point3D{element("Cn", 0), element("Cn", 1), element("Cn", 2)},
                                             number("xS"), number("yS"), number("zS"));
    // Tested by key, because the lenient reader would turn a missing triple into black and a later
    // save would then write it out.
    if (dict.get("Cl")) box->setRed(element("Cl", 0), element("Cl", 1), element("Cl", 2));
    if (const PropertyList* color = dict.get("Color")) box->setColor(VQColorCreateFromQXG(*color));
    return box;
}
