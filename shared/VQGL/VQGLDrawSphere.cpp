/*
 * Draws, exports and stores a sphere of one colour. For drawing, the apparent size picks a
 * division count, the count picks a shared unit-sphere buffer, and centre and radius go to the
 * vertex function, so spheres of different size and place reuse the same vertices. A red of -1
 * marks a missing colour throughout: drawing starts from black, the POV-Ray export looks to the
 * surrounding information, and the stored form leaves the colour out.
 */
#include "shared/VQGL/VQGLDrawSphere.h"

#include <cmath>
#include <mutex>

#include "platform/Gpu/GpuRenderPass.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQGL/VQGLDrawingInformation.h"
#include "shared/VQGL/VQGLShaderLibrary.h"

using platform::PropertyList;

std::shared_ptr<VQGLDrawSphere> VQGLDrawSphere::create(_Point3D center, double radius, bool roughWhenRotating) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z) || !std::isfinite(radius))
        return nullptr;
    return std::make_shared<VQGLDrawSphere>(center, radius, roughWhenRotating);
}

void VQGLDrawSphere::setColor(const VQColor& color) {
    double r = 0, g = 0, b = 0, a = 1;
    color.getColorComponents(r, g, b, a);
    color_ = {r, g, b};
}

void VQGLDrawSphere::setRed(double red, double green, double blue) {
    if (red < 0) return;
    color_ = {red, green, blue};
}

VQFloatArrayContainer::Ptr VQGLDrawSphere::triangleStripForDivisionMetal(int32_t division) {
    const int32_t n = division >= 3 ? division : 15;
    const int32_t m = n / 2 >= 3 ? n / 2 : 3;
    // Each band has two pole points, two repeats and 2(m - 1) ring points, 2m + 2 in all; the
    // first band lacks the leading repeat and the last the trailing one. Division 15 gives m = 7
    // and 16 * 15 - 2 = 238 vertices.
    const int64_t k = int64_t(2 * m + 2) * n - 2;
    auto strip = VQFloatArrayContainer::createArrayOfSizeMN(4, k);
    float* out = strip->mutableFloatPointer();
    // put writes three floats of each four, so this is what sets the fourth to 0.
    std::fill(out, out + 4 * k, 0.0f);
    auto put = [&out](double x, double y, double z) {
        out[0] = static_cast<float>(x), out[1] = static_cast<float>(y), out[2] = static_cast<float>(z);
        out += 4;
    };
    const double dTheta = 2 * M_PI / n, dPhi = M_PI / m;
    for (int32_t i = 0; i < n; ++i) {
        const double theta0 = i * dTheta, theta1 = (i + 1) * dTheta;
        // Repeated poles join the bands with triangles of no area.
        put(0, 0, -1);
        // The two repeats between bands also keep each band's first ring point at an odd index, so
        // all bands wind the same way.
        if (i > 0) put(0, 0, -1);
        for (int32_t j = 1; j < m; ++j) {
            const double phi = j * dPhi - M_PI / 2, c = std::cos(phi);
            // The order theta1, theta0 fixes the winding, and renderForDevice culls by winding:
            // swapping the two would show the other side of the surface.
            put(c * std::cos(theta1), c * std::sin(theta1), std::sin(phi));
            put(c * std::cos(theta0), c * std::sin(theta0), std::sin(phi));
        }
        put(0, 0, 1);
        if (i < n - 1) put(0, 0, 1);
    }
    return VQFloatArrayContainer::createArrayWithConstObject(strip->floatArray());
}

int32_t VQGLDrawSphere::divisionCount(const VQGLDrawingInformation& information) const {
    const _Point3D c = information.cameraPosition();
    const float dx = c.x - center_.x, dy = c.y - center_.y, dz = c.z - center_.z;
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Diameter over the circumference at that distance, in degrees. Radius 1 at distance 10 gives
    // about 11.46; with a field of view of 45 and a larger side of 500 that is 500 * 0.2546 * 0.4
    // + 6, rounded up to 57.
    const double angle = (2 * radius_) / (distance == 0 ? 2 * M_PI : 2 * M_PI * distance) * 360;
    const double fraction = angle / information.fieldOfView();
    const double size = std::max(information.width(), information.height());
    const double n = std::ceil(size * fraction * 0.4 + 6);
    // A negative radius, or a count that is not a number or infinite (the
    // orthographic camera's field of view is 0), takes the default strip.
    if (!std::isfinite(n) || n < 2) return 1;
    // The cap also keeps the count a valid index into the 100 entries of stripBuffer's cache.
    return n > 99 ? 99 : static_cast<int32_t>(n);
}

namespace {
// One buffer a division count, shared by every sphere of the process and
// tied to the first device that asks.
std::shared_ptr<platform::GpuBuffer> stripBuffer(platform::GpuDevice& device, int32_t division) {
    static std::mutex lock;
    static std::array<std::shared_ptr<platform::GpuBuffer>, 100> cache;
    std::lock_guard guard(lock);
    auto& entry = cache[static_cast<size_t>(division)];
    // If the device gives no buffer the entry stays null, and the next call tries again.
    if (!entry) {
        const auto strip = VQGLDrawSphere::triangleStripForDivisionMetal(division);
        entry = device.newBuffer(strip->constFloatPointer(), static_cast<size_t>(strip->length()) * sizeof(float));
    }
    return entry;
}
}  // namespace

void VQGLDrawSphere::renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                                     const VQGLDrawingInformation& information) {
    const auto strip = stripBuffer(device, divisionCount(information));
    const auto pipeline = VQGLPipeline(device, "Sphere pipeline", "vertexShaderSingleSphere", "fragmentShaderSingleSided");
    // Tested before any encoder call, so a failure leaves the encoder's state as it was.
    if (!strip || !pipeline) return;
    encoder.setRenderPipelineState(*pipeline);
    encoder.setVertexBuffer(*strip, 0);
    encoder.setCullMode(platform::GpuCullMode::Front);
    const float placement[8] = {center_.x, center_.y, center_.z, 0, static_cast<float>(radius_), 0, 0, 0};
    encoder.setVertexBytes(placement, sizeof placement, 1);
    encoder.setVertexBytes(&information.transform(), sizeof(QXMatrix4f), 2);
    setCameraInformation(encoder, information, 0);
    // A drawing collection's colour wins for this draw; the sphere's own
    // colour is not changed by being drawn.
    std::array<double, 3> rgb = color_[0] < 0 ? std::array<double, 3>{0, 0, 0} : color_;
    if (information.defaultColor()) {
        double a = 1;
        information.defaultColor()->getColorComponents(rgb[0], rgb[1], rgb[2], a);
    }
    const float color[4] = {static_cast<float>(rgb[0]), static_cast<float>(rgb[1]), static_cast<float>(rgb[2]), 1};
    encoder.setFragmentBytes(color, sizeof color, 1);
    // A vertex is four floats, 16 bytes: a strip of 3808 bytes draws 238 vertices.
    encoder.drawPrimitives(platform::GpuPrimitive::TriangleStrip, 0, static_cast<int>(strip->length() / 16));
    // Later objects can use the same encoder, so culling must not stay on for them.
    encoder.setCullMode(platform::GpuCullMode::None);
}

// Computed afresh each time. computeBoundingBox calls this, while the base version calls
// computeBoundingBox, so without this override the two would call each other without end.
VQBoundingBox3D VQGLDrawSphere::boundingBox() {
    const double x = center_.x, y = center_.y, z = center_.z, r = radius_;
    return VQBoundingBox3DCreate(x - r, x + r, y - r, y + r, z - r, z + r);
}

bool VQGLDrawSphere::writePOVRepresentation(std::ostream& out, const VQGLPOVInformation& information) const {
    std::array<double, 3> rgb = color_;
    if (rgb[0] < 0) {
        // No colour from the sphere or its surroundings: a message is posted, nothing is written,
        // and the result is still true.
        if (!information.color) {
            VQMessageCenter::addMessage("Color not specified for a sphere.");
            return true;
        }
        rgb = {(*information.color)[0], (*information.color)[1], (*information.color)[2]};
    }
    out << "sphere {\n  <" << VQGLPOVList({center_.x, center_.y, center_.z}) << "> " << VQGLPOVNumber(radius_)
        << "\n  texture {\n    pigment {color rgb <"
        << VQGLPOVList({static_cast<float>(rgb[0]), static_cast<float>(rgb[1]), static_cast<float>(rgb[2])})
        << ">}\n  }\n";
    float s = shininess();
    if (!(s > 0) && information.shininess) s = *information.shininess;
    VQGLWritePOVFinish(out, s);
    out << "}\n\n";
    return true;
}

std::optional<PropertyList> VQGLDrawSphere::writeToDataFile(VQDataFile&, const std::string&, int32_t&,
                                                            VQDataFileSavingCache*) {
    PropertyList dict = PropertyList::dictionary(
        {{"Type", PropertyList::string("Sphere")},
         {"r", PropertyList::real(radius_)},
         {"Cn", PropertyList::array({PropertyList::real(center_.x), PropertyList::real(center_.y),
                                     PropertyList::real(center_.z)})}});
    if (color_[0] >= 0)
        dict.set("Cl", PropertyList::array({PropertyList::real(color_[0]), PropertyList::real(color_[1]),
                                            PropertyList::real(color_[2])}));
    return dict;
}

// A missing key or element reads as 0, so a dictionary without "Cn" and "r" gives a sphere of
// radius 0 at the origin. Without "Cl" the colour stays unset.
std::shared_ptr<VQGLDrawObject> VQGLDrawSphere::createFromDict(const PropertyList& dict, VQDataFile&) {
    auto element = [&](const char* key, size_t i) {
        const PropertyList* list = dict.get(key);
        const PropertyList* item = list ? list->at(i) : nullptr;
        return item ? item->asReal() : 0.0;
    };
    auto sphere = create({static_cast<float>(element("Cn", 0)), static_cast<float>(element("Cn", 1)),
                          static_cast<float>(element("Cn", 2))},
                         dict.get("r") ? dict.get("r")->asReal() : 0.0);
    if (!sphere) return nullptr;
    if (dict.get("Cl")) sphere->setRed(element("Cl", 0), element("Cl", 1), element("Cl", 2));
    return sphere;
}
