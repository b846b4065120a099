/*
 * Draws, exports and stores one open cylinder wall between two points. For each draw the apparent
 * size picks a division count, the count picks a shared unit strip, and a placement matrix carries
 * that strip onto the segment, so the object itself holds only its end points, radius and colour.
 * The bounding box, the POV text and the data file entry come from those same fields. A red below
 * 0 marks the colour as unset, both in memory and in the file.
 */
#include "shared/VQGL/VQGLDrawCylinder.h"

#include <algorithm>
#include <cmath>

#include "platform/Gpu/GpuRenderPass.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQGL/VQGLCylinderGeometry.h"
#include "shared/VQGL/VQGLDrawingInformation.h"
#include "shared/VQGL/VQGLShaderLibrary.h"
#include "shared/VQGL/VQGLSolidFields.h"

using platform::PropertyList;

namespace {
bool finite(_Point3D p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace

std::shared_ptr<VQGLDrawCylinder> VQGLDrawCylinder::create(_Point3D start, _Point3D end, double radius,
                                                           bool roughWhenRotating) {
    // Finiteness is the only condition. Coinciding ends and a zero or negative radius are
    // accepted.
    if (!finite(start) || !finite(end) || !std::isfinite(radius)) return nullptr;
    return std::make_shared<VQGLDrawCylinder>(start, end, radius, roughWhenRotating);
}

VQFloatArrayContainer::Ptr VQGLDrawCylinder::triangleStripForDivision(int32_t a) {
    // A negative count is treated as 0 and gives an empty strip, as the loop then never runs.
    a = std::max(a, 0);
    auto strip = VQFloatArrayContainer::createArrayOfSizeMN(3, 2 * int64_t(a));
    float* out = strip->mutableFloatPointer();
    // The a pairs include the closing one, so the circle has a - 1 steps: a = 5 gives quarter
    // turns at 0, 90, 180 and 270 degrees, then 0 again. For a = 1 the step is infinite but never
    // used, since the only pair is also the last.
    const float step = static_cast<float>(2 * M_PI / (a - 1));
    for (int32_t b = 0; b < a; ++b) {
        // The last pair takes angle 0 itself and not the rounded full turn, so it equals the first
        // pair exactly and the seam closes without a gap.
        const float phi = b == a - 1 ? 0.0f : static_cast<float>(b) * step;
        const float c = std::cos(phi), s = std::sin(phi);
        const float pair[6] = {c, s, 1, c, s, 0};
        std::copy(pair, pair + 6, out + 6 * b);
    }
    return VQFloatArrayContainer::createArrayWithConstObject(strip->floatArray());
}

int32_t VQGLDrawCylinder::divisionCount(const VQGLDrawingInformation& information) const {
    // The size on screen is that of the diameter, hence the doubled radius. A size of 20 gives 0.4
    // * 20 + 6 = 14 divisions; when no usable size exists, as with an orthographic camera, the
    // count is 2.
    return VQGLWallDivision(information, start_, end_, 2 * radius_, 2);
}

void VQGLDrawCylinder::renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                                       const VQGLDrawingInformation& information) {
    const auto strip = VQGLCylinderWallBuffer(device, divisionCount(information));
    const auto pipeline = VQGLPipeline(device, "Cylinder pipeline", "vertexShaderCylinder", "fragmentShaderSingleSided");
    if (!strip || !pipeline) return;
    encoder.setRenderPipelineState(*pipeline);
    encoder.setVertexBuffer(*strip, 0);
    encoder.setCullMode(platform::GpuCullMode::Front);
    const VQGLSolidPlacement placement = VQGLSolidPlacementBetween(start_, end_, radius_);
    encoder.setVertexBytes(placement.model.data(), sizeof placement.model, 1);
    encoder.setVertexBytes(placement.normal.data(), sizeof placement.normal, 2);
    encoder.setVertexBytes(&information.transform(), sizeof(QXMatrix4f), 3);
    setCameraInformation(encoder, information, 0);
    VQGLSendDrawColor(encoder, color_, information);
    // A vertex is four floats, 16 bytes, so the count follows the strip that was picked: 14
    // divisions make 30 vertices in 480 bytes.
    encoder.drawPrimitives(platform::GpuPrimitive::TriangleStrip, 0, static_cast<int>(strip->length() / 16));
    encoder.setCullMode(platform::GpuCullMode::None);
}

VQBoundingBox3D VQGLDrawCylinder::computeBoundingBox() {
    // A negative radius draws the same wall turned inside out.
    const double r = std::abs(radius_);
    // The radius is added on every axis whatever the direction, so the box encloses the wall but
    // may be larger. From (0, 0, 0) to (10, 0, 0) with radius 1, x runs from -1 to 11 although the
    // wall stops at 0 and 10.
    return VQBoundingBox3DCreate(std::min(start_.x, end_.x) - r, std::max(start_.x, end_.x) + r,
                                 std::min(start_.y, end_.y) - r, std::max(start_.y, end_.y) + r,
                                 std::min(start_.z, end_.z) - r, std::max(start_.z, end_.z) + r);
}

bool VQGLDrawCylinder::writePOVRepresentation(std::ostream& out, const VQGLPOVInformation& information) const {
    if (!information.color) {
        VQMessageCenter::addMessage("Color not specified for a cylinder.");
        return true;
    }
    const auto& c = *information.color;
    const float r = static_cast<float>(c[0]), g = static_cast<float>(c[1]), b = static_cast<float>(c[2]),
                alpha = static_cast<float>(c[3]);
    // The keyword "open" leaves out the end caps, matching the wall drawn on screen.
    out << "cylinder {\n  <" << VQGLPOVList({start_.x, start_.y, start_.z}) << ">\n  <"
        << VQGLPOVList({end_.x, end_.y, end_.z}) << ">\n  " << VQGLPOVNumber(radius_)
        << "\n  open\n  texture {\n      pigment {color ";
    if (alpha == 1)
        out << "rgb <" << VQGLPOVList({r, g, b}) << ">}\n   }\n";
    else
        out << "rgbt <" << VQGLPOVList({r, g, b, 1 - alpha}) << ">}\n   }\n";
    float s = shininess();
    // The cylinder's own shininess wins when it is positive; otherwise the export's value applies,
    // or 0 if there is none. The negated test also sends a value that is not a number to the
    // fallback.
    if (!(s > 0)) s = information.shininess.value_or(0);
    VQGLWritePOVFinish(out, s);
    out << "}\n\n";
    return true;
}

std::optional<PropertyList> VQGLDrawCylinder::writeToDataFile(VQDataFile&, const std::string&, int32_t&,
                                                              VQDataFileSavingCache*) {
    PropertyList dict = PropertyList::dictionary({{"Type", PropertyList::string("Cylinder")},
                                                  {"r", PropertyList::real(radius_)},
                                                  {"S", VQGLTriple(start_.x, start_.y, start_.z)},
                                                  {"E", VQGLTriple(end_.x, end_.y, end_.z)}});
    if (color_[0] >= 0) dict.set("C", VQGLTriple(color_[0], color_[1], color_[2]));
    return dict;
}

std::shared_ptr<VQGLDrawObject> VQGLDrawCylinder::createFromDict(const PropertyList& dict, VQDataFile&) {
    const auto s = VQGLReadTriple(dict, "S"), e = VQGLReadTriple(dict, "E");
    // Both end points are required. The radius and the narrowed coordinates then pass through
    // create, so an entry with non-finite values gives null as well.
    if (!s || !e) return nullptr;
    auto point = [](const std::array<double, 3>& v) {
        return _Point3D{static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
    };
    auto cylinder = create(point(*s), point(*e), VQGLReadNumber(dict, "r"));
    if (!cylinder) return nullptr;
    // With no "C" entry the colour keeps its red of -1, so saving the cylinder again leaves the
    // key out again.
    if (const auto c = VQGLReadTriple(dict, "C"))
        cylinder->setRed(static_cast<float>((*c)[0]), static_cast<float>((*c)[1]), static_cast<float>((*c)[2]));
    return cylinder;
}
