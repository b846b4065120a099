/*
 * Draws, measures, exports and stores a single cone. Drawing picks a division count from the
 * base's size on screen, fetches the unit strip for that count from a cache shared by all cones,
 * and stretches it between the two points with a placement matrix. The mesh therefore never
 * depends on a cone's own numbers. Reading from a dictionary goes through create, so stored cones
 * meet the same finiteness check as new ones.
 */
#include "shared/VQGL/VQGLCone.h"

#include <algorithm>
#include <cmath>

#include "platform/Gpu/GpuRenderPass.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQGL/VQGLCylinderGeometry.h"
#include "shared/VQGL/VQGLDrawingInformation.h"
#include "shared/VQGL/VQGLShaderLibrary.h"
#include "shared/VQGL/VQGLSolidFields.h"
#include "shared/VQGL/VQGLStripCache.h"

using platform::PropertyList;

// Each division adds an apex vertex and a rim vertex, and a last pair closes the ring. For n = 4
// that makes 10 vertices or 40 floats; k = 1 fills floats 8 to 15 with the apex (0,0,1) and the
// rim point (0,1,0), up to rounding.
VQGLConeStrip VQGLConeStripForDivision(int32_t n) {
    // Below three divisions the strip encloses no volume, and 0 would divide by zero in the step.
    n = std::max(n, 3);
    const size_t count = static_cast<size_t>(2 * n + 2) * 4;
    VQGLConeStrip strip{std::vector<float>(count, 0.0f), std::vector<float>(count, 0.0f)};
    const float step = static_cast<float>(2 * M_PI / n);
    for (int32_t k = 0; k < n; ++k) {
        const float theta = static_cast<float>(k) * step;
        const float c = std::cos(theta), s = std::sin(theta);
        // The apex is repeated per division because its normal differs with the angle. The normal
        // (c, s, 1) is that of a unit cone's 45 degree slope and is not of unit length.
        const float apex[8] = {0, 0, 1, 0, c, s, 0, 0}, normal[8] = {c, s, 1, 0, c, s, 1, 0};
        std::copy(apex, apex + 8, strip.vertices.begin() + 8 * k);
        std::copy(normal, normal + 8, strip.normals.begin() + 8 * k);
    }
    // Copying the first pair, rather than computing the angle 2 pi, makes the closing vertices
    // bit-identical, so rounding leaves no gap at the seam.
    for (auto* list : {&strip.vertices, &strip.normals}) std::copy(list->begin(), list->begin() + 8, list->end() - 8);
    return strip;
}

VQGLConeBuffers VQGLCone::coneBufferFor(int32_t n, platform::GpuDevice& device) {
    static VQGLStripCache<VQGLConeBuffers> cache;
    return cache.get(n, [&] {
        const VQGLConeStrip strip = VQGLConeStripForDivision(n);
        return VQGLConeBuffers{device.newBuffer(strip.vertices.data(), strip.vertices.size() * sizeof(float)),
                               device.newBuffer(strip.normals.data(), strip.normals.size() * sizeof(float))};
    });
}

// Returns null if one of the seven numbers is infinite or NaN, so callers must test the result. A
// zero or negative radius passes; the constructor itself checks nothing.
std::shared_ptr<VQGLCone> VQGLCone::create(_Point3D start, _Point3D end, double radius, bool roughWhenRotating) {
    const double numbers[7] = {start.x, start.y, start.z, end.x, end.y, end.z, radius};
    if (!std::all_of(numbers, numbers + 7, [](double v) { return std::isfinite(v); })) return nullptr;
    return std::make_shared<VQGLCone>(start, end, radius, roughWhenRotating);
}

// Only the base is measured, by its diameter at the start point, since the apex has no width.
int32_t VQGLCone::divisionCount(const VQGLDrawingInformation& information) const {
    // A camera on the base, an orthographic camera or a negative radius give
    // no usable count: the sphere's default division stands in.
    return VQGLDivisionForSize(VQGLApparentSize(information, start_, 2 * radius_), kVQGLDefaultDivision);
}

void VQGLCone::renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                               const VQGLDrawingInformation& information) {
    const VQGLConeBuffers strip = coneBufferFor(divisionCount(information), device);
    const auto pipeline = VQGLPipeline(device, "Sphere pipeline", "vertexShaderCone", "fragmentShaderSingleSided");
    // Leaving before the first encoder call keeps the encoder's state untouched when a buffer or
    // the pipeline is unavailable.
    if (!strip || !pipeline) return;
    encoder.setRenderPipelineState(*pipeline);
    encoder.setVertexBuffer(*strip.vertices, 0);
    encoder.setVertexBuffer(*strip.normals, 1);
    encoder.setCullMode(platform::GpuCullMode::Front);
    const VQGLSolidPlacement placement = VQGLSolidPlacementBetween(start_, end_, radius_);
    encoder.setVertexBytes(placement.model.data(), sizeof placement.model, 2);
    encoder.setVertexBytes(placement.normal.data(), sizeof placement.normal, 3);
    encoder.setVertexBytes(&information.transform(), sizeof(QXMatrix4f), 4);
    setCameraInformation(encoder, information, 0);
    VQGLSendDrawColor(encoder, color_, information);
    // A vertex is four floats, 16 bytes. Taking the count from the buffer keeps it right even
    // where the strip builder raised n: 15 divisions give 512 bytes and 32 vertices.
    encoder.drawPrimitives(platform::GpuPrimitive::TriangleStrip, 0, static_cast<int>(strip.vertices->length() / 16));
    // The cull mode outlasts the draw call, so it is put back for whatever is encoded next.
    encoder.setCullMode(platform::GpuCullMode::None);
}

// A loose box that holds the base disk at whatever tilt, plus a margin of one radius. With start
// 0, end 10 and radius 2 on an axis it runs from -4 to 12. The absolute value keeps a negative
// radius from shrinking it.
VQBoundingBox3D VQGLCone::computeBoundingBox() {
    const double r = std::abs(radius_);
    auto low = [r](double s, double e) { return std::min({s, e, s - r}) - r; };
    auto high = [r](double s, double e) { return std::max({s, e, s + r}) + r; };
    return VQBoundingBox3DCreate(low(start_.x, end_.x), high(start_.x, end_.x), low(start_.y, end_.y),
                                 high(start_.y, end_.y), low(start_.z, end_.z), high(start_.z, end_.z));
}

bool VQGLCone::writePOVRepresentation(std::ostream& out, const VQGLPOVInformation& information) const {
    // A missing colour adds a message and writes nothing, yet still returns true, so the result
    // does not tell whether a cone was written.
    if (!information.color) {
        VQMessageCenter::addMessage("Color not specified for a cone.");
        return true;
    }
    const auto& c = *information.color;
    out << "cone {\n  <" << VQGLPOVList({start_.x, start_.y, start_.z}) << "> " << VQGLPOVNumber(radius_) << "\n  <"
        << VQGLPOVList({end_.x, end_.y, end_.z}) << "> 0.0\n  texture {\n      pigment {color ";
    // The fourth component is opacity, while POV-Ray's rgbt expects transmission: 0.25 is written
    // as 0.75.
    if (c[3] == 1)
        out << "rgb <" << VQGLPOVList({c[0], c[1], c[2]}) << ">}\n   }\n}\n\n";
    else
        out << "rgbt <" << VQGLPOVList({c[0], c[1], c[2], 1 - c[3]}) << ">}\n   }\n}\n\n";
    return true;
}

std::optional<PropertyList> VQGLCone::writeToDataFile(VQDataFile&, const std::string&, int32_t&,
                                                      VQDataFileSavingCache*) {
    PropertyList dict = PropertyList::dictionary({{"Type", PropertyList::string("Cone")},
                                                  {"r", PropertyList::real(radius_)},
                                                  {"Start", VQGLTriple(start_.x, start_.y, start_.z)},
                                                  {"End", VQGLTriple(end_.x, end_.y, end_.z)},
                                                  {"Bottom", PropertyList::boolean(drawBottom_)}});
    // Red below 0 marks a cone without its own colour. Leaving the key out preserves that, since
    // the reader sets a colour only when "Cl" is present.
    if (color_[0] >= 0) dict.set("Cl", VQGLTriple(color_[0], color_[1], color_[2]));
    return dict;
}

std::shared_ptr<VQGLDrawObject> VQGLCone::createFromDict(const PropertyList& dict, VQDataFile&) {
    // A missing list or element reads as 0, so a dictionary without "Start" puts the base at the
    // origin instead of failing.
    auto element = [&](const char* key, size_t i) {
        const PropertyList* list = dict.get(key);
        const PropertyList* item = list ? list->at(i) : nullptr;
        return item ? static_cast<float>(item->asReal()) : 0.0f;
    };
    auto cone = create({element("Start", 0), element("Start", 1), element("Start", 2)},
                       {element("End", 0), element("End", 1), element("End", 2)}, VQGLReadNumber(dict, "r"));
    if (!cone) return nullptr;
    if (dict.get("Cl")) cone->setRed(element("Cl", 0), element("Cl", 1), element("Cl", 2));
    return cone;
}
