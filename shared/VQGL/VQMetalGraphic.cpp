/*
 * Draws a 2D drawing as a textured rectangle that stands upright at an anchor in the scene and
 * turns toward the camera. A render first makes sure of the texture, then places the rectangle for
 * the current camera, then binds both and draws two triangles. The texture has to come first
 * because its pixel size sets the half-texel inset shared by corners and texture coordinates. A
 * nonzero direction selects automatic alignment, a zero one the fixed alignments. Saving turns the
 * alignments into words from the two tables, and loading looks for the same words.
 */
#include "shared/VQGL/VQMetalGraphic.h"

#include <cmath>

#include "platform/Gpu/GpuRenderPass.h"
#include "platform/ImageIO/BitmapImage.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQGL/VQGLDrawBox.h"
#include "shared/VQGL/VQGLDrawingInformation.h"
#include "shared/VQGL/VQGLShaderLibrary.h"
#include "shared/VQGL/VQGLSolidFields.h"
#include "shared/VQGL/VQGLStoredArrays.h"
#include "shared/VQGL/VQGLTextureImage.h"

using platform::PropertyList;

namespace {

// The index of a word is the alignment number it stands for, so a reordered table would save and
// load other alignments than the ones corners tests for. The limits 4 and 6 further down are
// literals and have to follow when a word is added.
constexpr const char* kHorizontalWords[] = {"Left", "Right", "Center", "Justified", "Natural"};
constexpr const char* kVerticalWords[] = {"Top",           "Center",     "Bottom",        "Top Letters",
                                          "Center Letters", "Top Number", "Center Numbers"};

// A null drawing is accepted: its rectangle is empty, and prepareTexture later returns false, so
// nothing is drawn.
VQRect rectOf(const std::shared_ptr<VQDrawingGroup>& drawing) {
    return drawing ? drawing->boundingRectangle() : VQRect{0, 0, 0, 0};
}

// When no triple can be read the result is all zeros: a position at the origin, or a direction
// that leaves the fixed alignments in force.
VQMetalGraphic::Float3 readFloats(const PropertyList& dict, const char* key) {
    const auto values = VQGLReadTriple(dict, key);
    if (!values) return {0, 0, 0};
    return {static_cast<float>((*values)[0]), static_cast<float>((*values)[1]), static_cast<float>((*values)[2])};
}

}  // namespace

// The rectangle is read from drawing_, not from the parameter, which has been moved from by then.
// This relies on drawing_ being declared before rectOfDrawing_ in the class, since members are
// initialised in that order.
VQMetalGraphic::VQMetalGraphic(Float3 position, std::shared_ptr<VQDrawingGroup> graphic,
                               std::shared_ptr<VQDrawingStyleCurve> background, _Point2D pointInGraphic, double scale)
    : position_(position), scale_(scale), background_(std::move(background)), drawing_(std::move(graphic)),
      pointInGraphic_(pointInGraphic), rectOfDrawing_(rectOf(drawing_)) {}

VQMetalGraphic::VQMetalGraphic(Float3 position, double scale, std::shared_ptr<VQDrawingGroup> graphic,
                               _Point2D pointInGraphic, Float3 directionAway, double offsetFromPoint,
                               int64_t horizontal, int32_t vertical)
    : position_(position), scale_(scale), drawing_(std::move(graphic)), pointInGraphic_(pointInGraphic),
      rectOfDrawing_(rectOf(drawing_)), directionAway_(directionAway), offsetFromPoint_(offsetFromPoint),
      horizontalAlign_(horizontal), verticalAlignment_(vertical) {}

// The drawing itself is shared with the source, but the texture is not: the copy rasterises its
// own at its first render. Its direction starts at zero, so the copied fixed alignments apply.
std::shared_ptr<VQMetalGraphic> VQMetalGraphic::initWithContent(const VQMetalGraphic* source) {
    if (!source) {
        VQMessageCenter::seriousErrorMessage("empty VQMetalGraphic");
        return nullptr;
    }
    auto copy = std::make_shared<VQMetalGraphic>(source->position_, source->drawing_, source->pointInGraphic_,
                                                 source->scale_);
    // Replaces the rectangle the constructor has just measured, so the copy keeps the source's
    // size even if the shared drawing has changed since.
    copy->rectOfDrawing_ = source->rectOfDrawing_;
    copy->verticalAlignment_ = source->verticalAlignment_;
    copy->horizontalAlign_ = source->horizontalAlign_;
    return copy;
}

// Clearing the direction is what sends corners into its fixed branch; the stored offset stays but
// has no effect there.
void VQMetalGraphic::setHorizontalAlignment(int64_t value) {
    horizontalAlign_ = value;
    directionAway_ = {0, 0, 0};
}

void VQMetalGraphic::setVerticalAlignment(int32_t value) {
    verticalAlignment_ = value;
    directionAway_ = {0, 0, 0};
}

// A zero direction leaves the fixed alignments in effect whatever the offset, because corners
// tests the direction alone.
void VQMetalGraphic::setAutomaticAlignment(Float3 direction, double offset) {
    directionAway_ = direction;
    offsetFromPoint_ = offset;
}

// The lock keeps two threads from rasterising at once. A failure leaves texture_ empty, which is
// what makes a later call start over.
bool VQMetalGraphic::prepareTexture() {
    std::lock_guard guard(accessLock_);
    if (texture_) return true;
    if (!drawing_) return false;
    auto magnified = drawing_->magnifyBy(background_ ? 10 : 20);
    // Measured after magnifying and before the box goes in, so the background covers exactly the
    // drawing's extent. A drawing of 30 x 10 units measures 600 x 200 here without a background
    // and 300 x 100 with one.
    const VQRect rect = magnified->boundingRectangle();
    if (background_) {
        // The background goes under everything the drawing holds.
        if (auto box = VQDrawingPathRectangle::createWithRect(rect)) {
            box->setStyle(background_);
            magnified->insertObjectAtIndex(box, 0);
        }
    }
    auto bitmap = magnified->bitmapImageVersionForRect(rect, background_ != nullptr);
    if (!bitmap) return false;
    // The pixel size has to be read before the bitmap is moved into the texture.
    textureM_ = bitmap->pixelsWide();
    textureN_ = bitmap->pixelsHigh();
    texture_ = VQGLTextureImage::createWithBitmap(std::move(bitmap));
    return texture_ != nullptr;
}

// Gives the vertices in the same order as corners. The low corners get the larger v, since v runs
// down the image. With 200 pixels across, du is 0.0025 and u runs from 0.0025 to 0.9975, the
// centres of the outermost texels. Before a texture exists the inset is 0.
VQMetalGraphic::TextureCoordinates VQMetalGraphic::textureCoordinates() const {
    const double du = textureM_ > 0 ? 0.5 / textureM_ : 0, dv = textureN_ > 0 ? 0.5 / textureN_ : 0;
    const float u0 = static_cast<float>(du), u1 = static_cast<float>(1 - du);
    const float v0 = static_cast<float>(dv), v1 = static_cast<float>(1 - dv);
    return {{{u0, v1}, {u1, v1}, {u1, v0}, {u1, v0}, {u0, v0}, {u0, v1}}};
}

std::optional<VQMetalGraphic::Corners> VQMetalGraphic::corners(const VQGLDrawingInformation& information) const {
    using V = std::array<double, 3>;
    const _Point3D c = information.cameraPosition();
    V n{position_[0] - c.x, position_[1] - c.y, position_[2] - c.z};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    const double across = std::sqrt(n[0] * n[0] + n[1] * n[1]);
    // Written as negated comparisons so that NaN is refused too. With the anchor straight above or
    // below the camera, across is 0 and the division for R would fail.
    if (!(length > 0) || !(across / length > 0) || !std::isfinite(across)) return std::nullopt;
    // R is the horizontal direction to the viewer's right, at right angles to the line of sight.
    // For n = (3, 4, 12), across is 5 and R is (0.8, -0.6, 0).
    const V R{n[1] / across, -n[0] / across, 0}, U{0, 0, 1};
    const double s = scale_;
    const V A{rectOfDrawing_.width * s * R[0], rectOfDrawing_.width * s * R[1], 0};
    const V B{0, 0, rectOfDrawing_.height * s};
    // Q becomes the lower left corner, moved back so that the chosen point of the drawing lands on
    // the anchor. At scale 0.1 a point of (20, 10) moves Q by 2 against R and by 1 down.
    V Q{position_[0], position_[1], position_[2]};
    for (int k = 0; k < 3; ++k) {
        if (pointInGraphic_.x != 0) Q[k] -= s * pointInGraphic_.x * R[k];
        if (pointInGraphic_.y != 0) Q[k] -= s * pointInGraphic_.y * U[k];
    }
    // The same inset as in textureCoordinates, taken as a fraction of each side. Both must change
    // together, or the image would be stretched slightly on its rectangle.
    const double du = textureM_ > 0 ? 0.5 / textureM_ : 0, dv = textureN_ > 0 ? 0.5 / textureN_ : 0;
    auto at = [&](double a, double b) { return V{Q[0] + a * A[0] + b * B[0], Q[1] + a * A[1] + b * B[1], Q[2] + a * A[2] + b * B[2]}; };
    std::array<V, 4> corner{at(du, dv), at(1 - du, dv), at(1 - du, 1 - dv), at(du, 1 - dv)};  // LL LR UR UL
    auto shift = [&corner](const V& by, double sign) {
        for (V& p : corner)
            for (int k = 0; k < 3; ++k) p[k] += sign * by[k];
    };
    const bool automatic = directionAway_[0] != 0 || directionAway_[1] != 0 || directionAway_[2] != 0;
    if (!automatic) {
        // Without a shift the rectangle extends right and up from the anchor. Vertical 0 hangs it
        // below instead, and horizontal 1 puts it on the left.
        if (verticalAlignment_ == 0) shift(B, -1);
        if (horizontalAlign_ == 1) shift(A, -1);
    } else {
        const _Vector3D view = information.viewingDirection();
        const double dx = directionAway_[0], dy = directionAway_[1], dz = directionAway_[2];
        // The sign tells on which side of the view the direction points, seen from above. For view
        // (0, 1, 0) and direction (1, 0, 0) it is 1, so the rectangle moves left by its full
        // width; the dot product below is 0, so it then rises by the offset.
        if (dx * view.y - dy * view.x > 0) shift(A, -1);
        if (dx * view.x + dy * view.y + dz * view.z > 0) {
            shift(B, -1);
            // The offset is a distance in scene units along the vertical axis and is not
            // multiplied by the scale.
            shift({0, 0, offsetFromPoint_}, -1);
        } else {
            shift({0, 0, offsetFromPoint_}, 1);
        }
    }
    Corners out{};
    // Two triangles that share the diagonal from lower left to upper right. The fourth float of
    // each vertex stays 0 from the initialisation of out.
    const int order[6] = {0, 1, 2, 2, 3, 0};
    for (int i = 0; i < 6; ++i)
        for (int k = 0; k < 3; ++k) out[i][k] = static_cast<float>(corner[order[i]][k]);
    return out;
}

std::shared_ptr<platform::GpuPipeline> VQMetalGraphic::pipelineStateForConstantColor(platform::GpuDevice& device) {
    return VQGLPipeline(device, "Constant surface color", "vertexShaderGraphic", "fragmentShaderGraphic");
}

std::shared_ptr<platform::GpuPipeline> VQMetalGraphic::pipelineStateForConstantColorSmooth(
    platform::GpuDevice& device) {
    return VQGLPipeline(device, "Constant surface color", "vertexShaderGraphic", "fragmentShaderGraphicSmooth");
}

std::shared_ptr<platform::GpuBuffer> VQMetalGraphic::sharedNormals(platform::GpuDevice& device) {
    return VQGLDrawBox::sharedNormals(device);
}

void VQMetalGraphic::renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                                     const VQGLDrawingInformation& information) {
    const auto pipeline =
        background_ ? pipelineStateForConstantColorSmooth(device) : pipelineStateForConstantColor(device);
    // Must run before corners and textureCoordinates, which would otherwise use an inset of 0 on
    // the first render.
    if (!pipeline || !prepareTexture()) return;
    const auto where = corners(information);
    const auto gpuTexture = texture_->textureBuffer(device);
    if (!where || !gpuTexture) return;
    encoder.setRenderPipelineState(*pipeline);
    const TextureCoordinates uv = textureCoordinates();
    encoder.setVertexBytes(where->data(), sizeof(Corners), 0);
    encoder.setVertexBytes(uv.data(), sizeof(TextureCoordinates), 1);
    encoder.setVertexBytes(&information.transform(), sizeof(QXMatrix4f), 2);
    encoder.setFragmentTexture(*gpuTexture, 0);
    encoder.drawPrimitives(platform::GpuPrimitive::Triangle, 0, 6);
    encoder.setCullMode(platform::GpuCullMode::None);
}

VQBoundingBox3D VQMetalGraphic::computeBoundingBox() {
    return VQBoundingBox3DCreate(position_[0], position_[0], position_[1], position_[1], position_[2], position_[2]);
}

// A number outside the table gives null, and writeToDataFile then leaves the key out.
const char* VQMetalGraphic::horizontalWord(int64_t value) {
    return value >= 0 && value <= 4 ? kHorizontalWords[value] : nullptr;
}

const char* VQMetalGraphic::verticalWord(int32_t value) {
    return value >= 0 && value <= 6 ? kVerticalWords[value] : nullptr;
}

std::optional<PropertyList> VQMetalGraphic::writeToDataFile(VQDataFile& file, const std::string& baseName,
                                                            int32_t& counter, VQDataFileSavingCache*) {
    std::optional<PropertyList> description = VQGLStoreDrawing(drawing_.get(), file, baseName, counter);
    if (!description) return std::nullopt;
    PropertyList dict = PropertyList::dictionary({
        {"Type", PropertyList::string("Graphic")},
        {"Position", VQGLTriple(position_[0], position_[1], position_[2])},
        {"Direction", VQGLTriple(directionAway_[0], directionAway_[1], directionAway_[2])},
        {"Offset", PropertyList::real(offsetFromPoint_)},
        {"Scale", PropertyList::real(scale_)},
        {"Point", PropertyList::string(VQDrawingPointText(pointInGraphic_))},
    });
    if (const char* word = horizontalWord(horizontalAlign_)) dict.set("Horizontal", PropertyList::string(word));
    if (const char* word = verticalWord(verticalAlignment_)) dict.set("Vertical", PropertyList::string(word));
    dict.set("Drawing", std::move(*description));
    return dict;
}

// The point text and a readable drawing are required; text that does not parse as a point counts
// as (0, 0).
std::shared_ptr<VQGLDrawObject> VQMetalGraphic::createFromDict(const PropertyList& dict, VQDataFile& file) {
    const PropertyList* pointText = dict.get("Point");
    if (!pointText || !pointText->isString()) return nullptr;
    const _Point2D point = VQDrawingPointFromText(pointText->asString()).value_or(_Point2D{0, 0});
    const PropertyList* drawingEntry = dict.get("Drawing");
    auto drawing = drawingEntry ? VQDrawingGroup::createFromQXG(*drawingEntry, &file) : nullptr;
    if (!drawing) return nullptr;
    auto word = [&dict](const char* key) {
        const PropertyList* value = dict.get(key);
        return value && value->isString() ? value->asString() : std::string();
    };
    const std::string horizontal = word("Horizontal");
    // Other words, or none, give 0. That places the rectangle as before, because corners tests the
    // horizontal alignment only for 1.
    const int64_t h = horizontal == "Right" ? 1 : horizontal == "Center" ? 2 : 0;
    // Stays 1 when the word is missing or unknown, which corners places like any value but 0.
    int32_t v = 1;
    const std::string vertical = word("Vertical");
    for (int32_t i = 0; i <= 6; ++i)
        if (vertical == kVerticalWords[i]) v = i;
    return std::make_shared<VQMetalGraphic>(readFloats(dict, "Position"), VQGLReadNumber(dict, "Scale"),
                                            std::move(drawing), point, readFloats(dict, "Direction"),
                                            VQGLReadNumber(dict, "Offset"), h, v);
}
