// The scene's render pass.
#include <exception>
#include <mutex>

#include "platform/Gpu/GpuRenderPass.h"
#include "platform/ImageIO/BitmapImage.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQGL/VQGLGraphic.h"
#include "shared/VQGL/VQGLShaderLibrary.h"

namespace {

// Each object draws under its own lock, so that one object shown in two
// views draws for one at a time; one that fails is reported and does not
// stop the frame.
void drawLocked(VQGLDrawObject& object, platform::GpuDevice& device, platform::GpuRenderEncoder& encoder,
                const VQGLDrawingInformation& information) {
    // The guard lies outside the try block, so the object stays locked while a failure is reported
    // and is unlocked on every way out.
    std::lock_guard<VQGLDrawObject> guard(object);
    try {
        object.renderForDevice(device, encoder, information);
    } catch (const std::exception& e) {
        VQMessageCenter::addMessageForException("Problem at top of drawing", e);
    }
}

}  // namespace

// Draws in up to two passes. Opaque objects, transparent triangles and overlays go into the first;
// blending objects wait for the second, which needs the finished first one. Overlays are drawn
// only if no object was put off to the second pass. The caller's pass descriptor is changed in
// place.
void VQGLGraphic::renderForDevice(platform::GpuDevice& device, const platform::GpuDepthStencilState& depthState,
                                  platform::GpuRenderPassDescriptor& pass, const VQGLDrawingInformation& information) {
    ObjectList overlays, blending;
    bool anyBlending = false;
    for (const auto& object : drawingObjects_) {
        if (object->blendingMode()) {
            // Stopping here may leave the overlay list incomplete, which does no harm, as the list
            // is used only when the blending list stays empty.
            anyBlending = true;
            break;
        }
        if (object->isOverlay()) overlays.push_back(object);
    }
    // This must be settled before the encoder is made. A plain resolve does not keep the
    // multisampled colour, which a second pass has to load again.
    pass.colorStoreAction = anyBlending ? platform::GpuStoreAction::StoreAndMultisampleResolve
                                        : platform::GpuStoreAction::MultisampleResolve;
    {
        platform::GpuRenderEncoder encoder(device, pass);
        encoder.setLabel("MyRenderEncoder");
        encoder.setDepthStencilState(depthState);
        const _Vector3D d = information.viewingDirection();
        const _Point3D c = cameraPosition_;
        // Blending depends on drawing order, so the transparent triangles are sorted for this
        // viewing direction before they are drawn further down.
        transparentSupport_->sortTransparentObjects({d.x, d.y, d.z}, {c.x, c.y, c.z}, sortingModeFor(d));
        for (const auto& object : drawingObjects_) {
            if (object->isOverlay()) continue;
            if (object->blendingMode()) {
                blending.push_back(object);
                continue;
            }
            drawLocked(*object, device, encoder, information);
        }
        // The transparent triangles are still hidden by nearer opaque objects but leave the depth
        // untouched, so the blending objects later read the depth of the opaque ones alone.
        if (!blending.empty()) encoder.setDepthStencilState({platform::GpuCompare::Less, false});
        transparentSupport_->renderForDevice(device, encoder, information);
        if (blending.empty() && !overlays.empty()) {
            // Overlays come last and pass the depth test everywhere, which puts them in front of
            // the whole scene.
            encoder.setDepthStencilState({platform::GpuCompare::Always, false});
            for (const auto& overlay : overlays) drawLocked(*overlay, device, encoder, information);
        }
        encoder.endEncoding();
    }
    if (blending.empty()) return;
    // The blending objects read the first pass's depth and its colour: load,
    // don't clear.
    if (pass.target) pass.target->resolveDepth();
    pass.colorLoadAction = platform::GpuLoadAction::Load;
    {
        platform::GpuRenderEncoder encoder(device, pass);
        for (const auto& object : blending) drawLocked(*object, device, encoder, information);
        encoder.endEncoding();
    }
    // Leaves the descriptor ready for another frame, which would otherwise be drawn over this
    // picture.
    pass.colorLoadAction = platform::GpuLoadAction::Clear;
}

// Null if there is no device or no target can be made; only the second case is reported. Overlays
// are part of this picture, since nothing strips them here.
std::shared_ptr<platform::BitmapImage> VQGLGraphic::renderBitmap(int width, int height) {
    const auto device = VQGLDefaultDevice();
    if (!device) return nullptr;
    std::string error;
    auto target = device->newRenderTarget(width, height, &error);
    if (!target) {
        VQMessageCenter::seriousErrorMessage(error);
        return nullptr;
    }
    platform::GpuRenderPassDescriptor pass;
    // A plain pointer, so target has to outlive the pass.
    pass.target = target.get();
    // Opaque white where the scene has no background colour.
    const VQGLRGBA clear = backgroundColor_ ? XRConvertToRGB(backgroundColor_) : VQGLRGBA{1, 1, 1, 1};
    pass.clearColor = {clear[0], clear[1], clear[2], clear[3]};
    // Passing the scene itself fits the clipping distances to its current bounding box.
    const VQGLDrawingInformation information =
        VQGLDrawingInformation::cameraAt(cameraPosition_, drawingCenter_, fov_, this, {double(width), double(height)});
    renderForDevice(*device, {platform::GpuCompare::Less, true}, pass, information);
    // Read only after renderForDevice has ended its encoders.
    return target->readBitmap();
}
