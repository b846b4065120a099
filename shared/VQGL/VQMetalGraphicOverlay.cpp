/*
 * Draws a 2D drawing flat on the view, held to an edge or the centre in each direction, whatever
 * the camera does. Alignment, offset and the drawing's frame are turned into edges in normalised
 * coordinates, which go to the shader with no scene transform. The overlay grows with the view
 * relative to a reference size, while its bitmap is made once and kept. The same alignment rules
 * can instead shift the drawing inside a given 2D frame, so the two placements have to be changed
 * together.
 */
#include "shared/VQGL/VQMetalGraphicOverlay.h"

#include <algorithm>
#include <cstdint>

#include "platform/Gpu/GpuRenderPass.h"
#include "platform/ImageIO/BitmapImage.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQGL/VQGLDrawBox.h"
#include "shared/VQGL/VQGLDrawingInformation.h"
#include "shared/VQGL/VQGLShaderLibrary.h"
#include "shared/VQGL/VQGLStoredArrays.h"
#include "shared/VQGL/VQGLTextureImage.h"

using platform::PropertyList;

namespace {

// The near and far edge along one direction of the view: from the low edge,
// from the centre, or from the high edge, in normalised coordinates.
std::pair<double, double> span(int32_t alignment, double offset, double extent, double size, double m) {
    // Normalised coordinates run from -1 to 1, so a length covers 2 / size per unit. The size must
    // not be 0; renderForDevice returns early for such views.
    const double across = 2 * m * extent / size;
    if (alignment == 1) {
        // For offset 10, extent 50, size 200 and m = 1, across is 0.5 and the span is -0.9 to
        // -0.4.
        const double low = 2 * m * offset / size - 1;
        return {low, low + across};
    }
    if (alignment == 2) {
        // The offset moves the middle away from the centre: the same numbers give -0.15 to 0.35,
        // with its middle at 0.1.
        const double low = 2 * m * offset / size - m * extent / size;
        return {low, low + across};
    }
    // Every alignment but 1 and 2 ends here. The offset counts inward from the high edge, so the
    // same numbers give 0.4 to 0.9.
    const double high = 1 - 2 * m * offset / size;
    return {high - across, high};
}

// The counterpart of span in the units of the drawing, without magnification. For a frame from 0
// to 200, offset 10 and a group from 5 to 55, alignment 1 gives 5 and the group starts at 10;
// alignment 2 gives 80 and centres it on 110; any other gives 135 and it ends at 190.
double shiftFor(int32_t alignment, double frameStart, double frameSize, double offset, double groupStart,
                double groupSize) {
    if (alignment == 2) return (frameStart + frameSize / 2 + offset) - (groupStart + groupSize / 2);
    if (alignment == 1) return frameStart + offset - groupStart;
    return frameStart + frameSize - offset - (groupStart + groupSize);
}

}  // namespace

VQMetalGraphicOverlay::VQMetalGraphicOverlay(int32_t xAlignment, int32_t yAlignment, _Point2D offset,
                                             std::shared_ptr<VQDrawingGroup> graphic)
    : xAlignment_(xAlignment), yAlignment_(yAlignment), offset_(offset), drawing_(std::move(graphic)) {}

// The copy shares the drawing and takes both alignments, but starts at offset (0, 0) and makes its
// own texture.
std::shared_ptr<VQMetalGraphicOverlay> VQMetalGraphicOverlay::initWithContent(const VQMetalGraphicOverlay* source) {
    if (!source) {
        VQMessageCenter::seriousErrorMessage("empty VQMetalGraphicOverlay");
        return nullptr;
    }
    return std::make_shared<VQMetalGraphicOverlay>(source->xAlignment_, source->yAlignment_, _Point2D{0, 0},
                                                   source->drawing_);
}

VQMetalGraphicOverlay::Edges VQMetalGraphicOverlay::edgesFor(const VQGLDrawingInformation& information) const {
    const VQRect frame = drawing_ ? drawing_->groupFrame() : VQRect{0, 0, 0, 0};
    const double w = information.width(), h = information.height();
    // The smaller ratio is used for both directions, so the drawing keeps its proportions. With a
    // reference of 800 x 600 and a view of 1600 x 900 the ratios are 2 and 1.5, so m is 1.5 and
    // offsets grow by it as well.
    const _Point2D reference = information.referenceSize();
    // Without a reference size the size being drawn is the reference.
    const double m = reference.x > 0 && reference.y > 0 ? std::min(h / reference.y, w / reference.x) : 1;
    const auto [left, right] = span(xAlignment_, offset_.x, frame.width, w, m);
    const auto [bottom, top] = span(yAlignment_, offset_.y, frame.height, h, m);
    return {left, right, bottom, top};
}

std::shared_ptr<VQDrawingGroup> VQMetalGraphicOverlay::positionInFrame(const VQRect& frame) const {
    if (!drawing_) return nullptr;
    const VQRect g = drawing_->groupFrame();
    // The shift is set on a new group around the drawing, not on drawing_ itself, which copies of
    // this overlay may share.
    auto group = VQDrawingGroup::createWithDrawingObject(drawing_);
    group->setShiftBy({shiftFor(xAlignment_, frame.x, frame.width, offset_.x, g.x, g.width),
                       shiftFor(yAlignment_, frame.y, frame.height, offset_.y, g.y, g.height)});
    return group;
}

// Made under the lock and then kept: a change of the view's size only stretches the rectangle.
// After a failure texture_ stays empty and the next render tries again.
bool VQMetalGraphicOverlay::prepareTexture() {
    std::lock_guard guard(accessLock_);
    if (texture_) return true;
    if (!drawing_) return false;
    texture_ = VQGLTextureImage::createWithBitmap(drawing_->bitmapImageVersion());
    return texture_ != nullptr;
}

// Blending by source alpha lets the scene show through wherever the fragment's alpha is below 1.
std::shared_ptr<platform::GpuPipeline> VQMetalGraphicOverlay::pipelineState(platform::GpuDevice& device) {
    return VQGLPipeline(device, "Ovelay graphic", "vertexShaderGraphicOverlay", "fragmentShaderGraphicOverlay",
                        platform::GpuBlending::SourceAlpha);
}

std::shared_ptr<platform::GpuBuffer> VQMetalGraphicOverlay::sharedNormals(platform::GpuDevice& device) {
    return VQGLDrawBox::sharedNormals(device);
}

void VQMetalGraphicOverlay::renderForDevice(platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                                            const VQGLDrawingInformation& information) {
    // Nothing is placed on a view without a size.
    if (!(information.width() > 0 && information.height() > 0)) return;
    const Edges e = edgesFor(information);
    const auto pipeline = pipelineState(device);
    if (!pipeline) return;
    encoder.setRenderPipelineState(*pipeline);
    const float L = static_cast<float>(e.left), R = static_cast<float>(e.right);
    const float B = static_cast<float>(e.bottom), T = static_cast<float>(e.top);
    // Six vertices of four floats, in the order lower left, lower right, upper right, upper right,
    // upper left, lower left. The texture coordinates below follow the same order, with v = 1 at
    // the bottom because v runs down the image.
    const float corners[24] = {L, B, 0, 0, R, B, 0, 0, R, T, 0, 0, R, T, 0, 0, L, T, 0, 0, L, B, 0, 0};
    const float uv[12] = {0, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 1};
    encoder.setVertexBytes(corners, sizeof corners, 0);
    encoder.setVertexBytes(uv, sizeof uv, 1);
    // This can come after the corners are bound, since the edges depend on the drawing's frame and
    // not on the bitmap's size. Without a texture the call ends before the draw.
    if (!prepareTexture()) return;
    const auto gpuTexture = texture_->textureBuffer(device);
    if (!gpuTexture) return;
    encoder.setFragmentTexture(*gpuTexture, 0);
    encoder.drawPrimitives(platform::GpuPrimitive::Triangle, 0, 6);
    encoder.setCullMode(platform::GpuCullMode::None);
}

// The overlay has a place on the view but none in the scene, so there is no extent to report.
VQBoundingBox3D VQMetalGraphicOverlay::computeBoundingBox() { return VQBoundingBox3DCreateInvalid(); }

// The alignments are stored as plain numbers, and createFromDict reads these exact keys. A drawing
// that cannot be stored gives no entry at all.
std::optional<PropertyList> VQMetalGraphicOverlay::writeToDataFile(VQDataFile& file, const std::string& baseName,
                                                                   int32_t& counter, VQDataFileSavingCache*) {
    std::optional<PropertyList> description = VQGLStoreDrawing(drawing_.get(), file, baseName, counter);
    if (!description) return std::nullopt;
    return PropertyList::dictionary({
        {"Type", PropertyList::string("Graphic Overlay")},
        {"xAlignment", PropertyList::integer(xAlignment_)},
        {"yAlignment", PropertyList::integer(yAlignment_)},
        {"offset", PropertyList::string(VQDrawingPointText(offset_))},
        {"Drawing", std::move(*description)},
    });
}

// An offset string and a readable drawing are required, but an offset that does not parse counts
// as (0, 0).
std::shared_ptr<VQGLDrawObject> VQMetalGraphicOverlay::createFromDict(const PropertyList& dict, VQDataFile& file) {
    const PropertyList* offsetText = dict.get("offset");
    if (!offsetText || !offsetText->isString()) return nullptr;
    const PropertyList* drawingEntry = dict.get("Drawing");
    auto drawing = drawingEntry ? VQDrawingGroup::createFromQXG(*drawingEntry, &file) : nullptr;
    if (!drawing) return nullptr;
    // A missing or non-numeric alignment becomes 0, which span treats as the high edge. Clamping
    // matters before the cast: 4294967297 would wrap to 1 and move the overlay to the low edge,
    // while the clamped 2147483647 stays at the high one.
    auto alignment = [&dict](const char* key) {
        const PropertyList* value = dict.get(key);
        if (!value || !value->isNumber()) return int32_t{0};
        // Any value past 32 bits means the same as the far end: "from the right" ("from the top").
        return static_cast<int32_t>(std::clamp<int64_t>(value->asInteger(), INT32_MIN, INT32_MAX));
    };
    return std::make_shared<VQMetalGraphicOverlay>(alignment("xAlignment"), alignment("yAlignment"),
                                                   VQDrawingPointFromText(offsetText->asString()).value_or(_Point2D{0, 0}),
                                                   std::move(drawing));
}
