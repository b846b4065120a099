/*
 * Draws and stores a cylinder wall whose colour runs from one end to the other. Drawing follows
 * the same path as the plain cylinder, from apparent size to division count to shared strip to
 * placement matrix, but sends two colour blocks to the vertex function in place of one draw
 * colour. The start radius alone decides the division count, the placement and the bounding box,
 * so these three have to stay in step; the end radius is only kept, reported and saved. A red
 * below 0 marks an end's colour as unset.
 */
#include "shared/VQGL/VQGLDrawGeneralCylinder.h"

#include <algorithm>
#include <cmath>

#include "platform/Gpu/GpuRenderPass.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/VQGL/VQGLCylinderGeometry.h"
#include "shared/VQGL/VQGLDrawingInformation.h"
#include "shared/VQGL/VQGLShaderLibrary.h"
#include "shared/VQGL/VQGLSolidFields.h"

using platform::PropertyList;

std::shared_ptr<VQGLDrawGeneralCylinder> VQGLDrawGeneralCylinder::create(_Point3D start,
                                                                         const std::optional<RGB>& startColor,
                                                                         float startRadius, _Point3D end,
                                                                         const std::optional<RGB>& endColor,
                                                                         float endRadius, bool roughWhenRotating) {
    // The eight numbers are gathered so that a single test covers both points and both radii.
    const float numbers[8] = {start.x, start.y, start.z, end.x, end.y, end.z, startRadius, endRadius};
    if (!std::all_of(numbers, numbers + 8, [](float v) { return std::isfinite(v); })) return nullptr;
    auto cylinder = std::make_shared<VQGLDrawGeneralCylinder>(start, end, startRadius, endRadius, roughWhenRotating);
    // The colours are taken as a pair: if either is absent, both ends keep their initial red of
    // -1.
    if (startColor && endColor) {
        cylinder->colorStart_ = *startColor;
        cylinder->colorEnd_ = *endColor;
    }
    return cylinder;
}

int32_t VQGLDrawGeneralCylinder::divisionCount(const VQGLDrawingInformation& information) const {
    // The start radius is used for both ends because the wall is drawn with it throughout. The end
    // that looks larger on screen decides, and 2 is the count when no usable size exists.
    return VQGLWallDivision(information, start_, end_, 2 * radiusStart_, 2);
}

void VQGLDrawGeneralCylinder::renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                                              const VQGLDrawingInformation& information) {
    const auto strip = VQGLCylinderWallBuffer(device, divisionCount(information));
    const auto pipeline =
        VQGLPipeline(device, "Cylinder pipeline", "vertexShaderGeneralCylinder", "fragmentShaderColoredSurface");
    // Tested before any state is set, so a wall that cannot be drawn leaves the encoder unchanged.
    if (!strip || !pipeline) return;
    encoder.setRenderPipelineState(*pipeline);
    encoder.setVertexBuffer(*strip, 0);
    encoder.setCullMode(platform::GpuCullMode::Front);
    const VQGLSolidPlacement placement = VQGLSolidPlacementBetween(start_, end_, radiusStart_);
    const auto startBlock = startColorBlock(), endBlock = endColorBlock();
    // The colour blocks take slots 1 and 2 here, which moves the model matrix to 3, the normal
    // matrix to 4 and the transform to 5. The plain cylinder has them at 1, 2 and 3, so the two
    // sets of calls are not interchangeable.
    encoder.setVertexBytes(placement.model.data(), sizeof placement.model, 3);
    encoder.setVertexBytes(startBlock.data(), sizeof startBlock, 1);
    encoder.setVertexBytes(endBlock.data(), sizeof endBlock, 2);
    encoder.setVertexBytes(placement.normal.data(), sizeof placement.normal, 4);
    encoder.setVertexBytes(&information.transform(), sizeof(QXMatrix4f), 5);
    setCameraInformation(encoder, information, 0);
    // The strip's length is in bytes and each vertex takes 16 of them, so 15 divisions give 512 /
    // 16 = 32 vertices.
    encoder.drawPrimitives(platform::GpuPrimitive::TriangleStrip, 0, static_cast<int>(strip->length() / 16));
    // Put back because the cull mode would otherwise carry over to the next draw on this encoder.
    encoder.setCullMode(platform::GpuCullMode::None);
}

VQBoundingBox3D VQGLDrawGeneralCylinder::computeBoundingBox() {
    // The absolute value keeps each minimum below its maximum when the radius is negative.
    const double r = std::abs(radiusStart_);
    return VQBoundingBox3DCreate(std::min(start_.x, end_.x) - r, std::max(start_.x, end_.x) + r,
                                 std::min(start_.y, end_.y) - r, std::max(start_.y, end_.y) + r,
                                 std::min(start_.z, end_.z) - r, std::max(start_.z, end_.z) + r);
}

std::optional<PropertyList> VQGLDrawGeneralCylinder::writeToDataFile(VQDataFile&, const std::string&, int32_t&,
                                                                     VQDataFileSavingCache*) {
    PropertyList dict = PropertyList::dictionary({{"Type", PropertyList::string("GenCylinder")},
                                                  {"rS", PropertyList::real(radiusStart_)},
                                                  {"rE", PropertyList::real(radiusEnd_)},
                                                  {"S", VQGLTriple(start_.x, start_.y, start_.z)},
                                                  {"E", VQGLTriple(end_.x, end_.y, end_.z)}});
    // Each end is tested by itself, so an entry can hold one colour key without the other.
    if (colorStart_[0] >= 0) dict.set("CS", VQGLTriple(colorStart_[0], colorStart_[1], colorStart_[2]));
    if (colorEnd_[0] >= 0) dict.set("CE", VQGLTriple(colorEnd_[0], colorEnd_[1], colorEnd_[2]));
    return dict;
}

std::shared_ptr<VQGLDrawObject> VQGLDrawGeneralCylinder::createFromDict(const PropertyList& dict, VQDataFile&) {
    const auto s = VQGLReadTriple(dict, "S"), e = VQGLReadTriple(dict, "E");
    if (!s || !e) return nullptr;
    auto narrow = [](const std::array<double, 3>& v) {
        return std::array<float, 3>{static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
    };
    // A missing colour becomes a triple with red -1 and not an empty optional. create therefore
    // always receives two colours and stores both, which lets an entry with only "CS" keep its
    // start colour; an empty optional for "CE" would have made create drop both.
    auto color = [&](const char* key) { return narrow(VQGLReadTriple(dict, key).value_or(std::array<double, 3>{-1, -1, -1})); };
    const RGB a = narrow(*s), b = narrow(*e);
    // Goes through create, so values that are not finite once narrowed to float give null.
    return create({a[0], a[1], a[2]}, color("CS"), static_cast<float>(VQGLReadNumber(dict, "rS")), {b[0], b[1], b[2]},
                  color("CE"), static_cast<float>(VQGLReadNumber(dict, "rE")));
}

std::vector<std::shared_ptr<VQArrayContainer>> VQGLDrawGeneralCylinder::triangleStripForDivision(int32_t a) {
    a = std::max(a, 0);
    const int64_t vertices = 2 * int64_t(a);
    auto points = VQFloatArrayContainer::createArrayOfSizeMN(3, vertices);
    float* out = points->mutableFloatPointer();
    // The full turn is split into a - 1 steps because the last pair closes the ring: a = 4 gives
    // 0, 120, 240 and 360 degrees and 8 points.
    const float step = static_cast<float>(2 * M_PI / (a - 1));
    for (int32_t b = 0; b < a; ++b) {
        // The last angle is computed like the others, so the closing pair matches the first only
        // to within float rounding, unlike the plain cylinder's strip, which sets it to 0.
        const float phi = static_cast<float>(b) * step;
        const float c = std::cos(phi), s = std::sin(phi);
        const float pair[6] = {c, s, 1, c, s, 0};
        std::copy(pair, pair + 6, out + 6 * b);
    }
    auto indices = VQIntArrayContainer::createArrayOfLength(vertices);
    // The points already lie in strip order, so the indices simply count up: 0 to 7 for a = 4.
    for (int64_t i = 0; i < vertices; ++i) indices->mutableIntPointer()[i] = static_cast<int32_t>(i);
    // Callers find the containers by position: points first, indices second, then the three arrays
    // that can still be changed. All but the indices hold three floats for each vertex.
    std::vector<std::shared_ptr<VQArrayContainer>> containers{
        VQFloatArrayContainer::createArrayWithConstObject(points->floatArray()),
        VQIntArrayContainer::createArrayWithConstObject(indices->intArray())};
    for (int k = 0; k < 3; ++k) containers.push_back(VQFloatArrayContainer::createArrayOfSizeMN(3, vertices));
    return containers;
}
