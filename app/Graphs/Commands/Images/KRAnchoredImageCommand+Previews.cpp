// The small previews of the anchored image's settings view: the computing
// preview (the graphic itself, drawn when the view asks), the plain preview
// (a picture fitted into the view, or the command's icon), and the crop
// editor's rebuilds, folded into one per turn of the main run loop.
#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Images/KRAnchoredImageCommand.h"
#include "app/Graphs/Commands/Images/KRAnchoredImageCommandQR.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/RunLoop/RunLoop.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Quartz/VQDrawingPathShapes.h"

namespace {

// The preview's QR code on the 32-point square at (2, 0): its background,
// then the dark modules in the square inset by 3 points.
std::shared_ptr<VQDrawingGroup> previewCode(const KRAnchoredImageCommandQR::Matrix& matrix, int32_t background,
                                            const std::optional<VQColor>& backgroundColor,
                                            const std::optional<VQColor>& dark) {
    auto group = VQDrawingGroup::create();
    const VQRect square{2, 0, 32, 32};
    VQDrawingPath::Ptr fill = background == 1 || background == 2
                                  ? VQDrawingPath::Ptr(VQDrawingPathRectangle::createWithRect(square))
                                  : VQDrawingPath::roundedRectangle(square, 3);
    if (fill) {
        // Background 1 is white whatever colour is set; the others take the chosen colour, which
        // may be absent.
        fill->setFillStyle(VQDrawingStyleCurve::fillWithColor(background == 1 ? std::optional<VQColor>(VQColor::rgb(1, 1, 1, 1))
                                                                               : backgroundColor));
        group->addObject(fill);
    }
    // 26 is what the 32-point square leaves after 3 points on each side.
    const VQBezierPath modules = KRAnchoredImageCommandQR::darkModulesPath(matrix, square.x + 3, square.y + 3, 26);
    if (auto cells = VQDrawingPathBezier::withPath(modules)) {
        cells->setFillStyle(VQDrawingStyleCurve::fillWithColor(dark));
        group->addObject(cells);
    }
    return group;
}

// A picture of natural size (w, h) scaled to fit (vw, vh), proportions kept, centred.
std::shared_ptr<VQDrawingGroup> fittedInto(VQDrawingBasic::Ptr picture, double w, double h, double vw, double vh) {
    // Null lets updateMBGraphicView show the icon instead. The size test also keeps the next line
    // from dividing by zero.
    if (!picture || w <= 0 || h <= 0) return nullptr;
    // The smaller ratio wins: 200 by 100 in a view of 32 by 32 gives 0.16, thus 32 by 16, shifted
    // vertically by 8. The factor may exceed 1, so small pictures grow to the view.
    const double f = std::min(vw / w, vh / h);
    auto group = VQDrawingGroup::createWithDrawingObject(std::move(picture));
    group->shiftByAndScale(_Point2D{(vw - w * f) / 2, (vh - h * f) / 2}, f);
    return group;
}

// The command's icon: a framed landscape on a 32-point square, made once.
const std::shared_ptr<VQDrawingGroup>& commandIcon() {
    // Built on first use and then shared by later calls, so a caller must not shift or scale it
    // directly.
    static const std::shared_ptr<VQDrawingGroup> icon = [] {
        auto group = VQDrawingGroup::create();
        if (auto frame = VQDrawingPathRectangle::createWithRect(VQRect{2, 4, 28, 24})) {
            frame->setFillStyle(VQDrawingStyleCurve::fillWithColor(VQColor::rgb(0.85, 0.92, 1, 1)));
            group->addObject(frame);
        }
        VQBezierPath hill;
        hill.path.moveTo(4, 6);
        hill.path.lineTo(13, 18);
        hill.path.lineTo(19, 11);
        hill.path.lineTo(23, 15);
        hill.path.lineTo(28, 6);
        hill.path.closeSubpath();
        if (auto land = VQDrawingPathBezier::withPath(hill)) {
            land->setFillStyle(VQDrawingStyleCurve::fillWithColor(VQColor::rgb(0.2, 0.55, 0.3, 1)));
            group->addObject(land);
        }
        // Fixes the frame at the full square, which is larger than the drawn landscape, so that
        // centring by 32 points holds.
        group->setGroupFrame(VQRect{0, 0, 32, 32});
        return group;
    }();
    return icon;
}

}  // namespace

// A QR code without text or modules gives null, whereas a graph, an image or another type with
// nothing to show gives an empty group.
std::shared_ptr<VQDrawingGroup> KRAnchoredImageCommand::computeGraphicForView(double vw, double vh) const {
    switch (graphicType()) {
    case kGraph: {
        const _Point2D g = selectedGraphSize();
        if (g.x <= 0 || g.y <= 0) return VQDrawingGroup::create();
        // Drawn into a box four times the view, for sharpness; never enlarged.
        const double boxW = 4 * vw, boxH = 4 * vh;
        // A graph of 1000 by 500 in a view of 100 by 100 has a box of 400 by 400: the factor is
        // 0.4 and the picture 400 by 200, placed at (0, 100).
        const double f = std::min({1.0, boxW / g.x, boxH / g.y});
        const VQRect at{(boxW - g.x * f) / 2, (boxH - g.y * f) / 2, g.x * f, g.y * f};
        auto group = VQDrawingGroup::create();
        if (auto picture = imageInsideUncropped(at, nullptr)) group->addObject(picture);
        return group;
    }
    case kQRCode: {
        const std::string& qrText = text("QR Text").stringValue();
        if (qrText.empty()) return nullptr;
        const KRAnchoredImageCommandQR::Matrix matrix = KRAnchoredImageCommandQR::ComputeQR(qrText, tag("QR Quality"));
        if (matrix.empty()) return nullptr;
        return previewCode(matrix, tag("QR Background"), color("QR Background Color").color(), color("QR Color").color());
    }
    case kImage: {
        auto group = VQDrawingGroup::create();
        if (graphicSizeFromFile_.x == 0 || graphicSizeFromFile_.y == 0) return group;
        const _Point2D g = graphicSizeAfterRotation();
        if (auto picture = imageInsideUncropped(VQRect{0, 0, g.x, g.y}, nullptr)) group->addObject(picture);
        // The frame spans the uncropped, rotated image even when no picture could be drawn.
        group->setGroupFrame(VQRect{0, 0, g.x, g.y});
        return group;
    }
    default: return VQDrawingGroup::create();
    }
}

// Graphs and images are tried first; any other type, a QR code included, an empty size or a failed
// drawing leaves `picture` null and ends with the icon.
std::shared_ptr<VQDrawingGroup> KRAnchoredImageCommand::updateMBGraphicView(double vw, double vh) const {
    std::shared_ptr<VQDrawingGroup> picture;
    if (graphicType() == kGraph) {
        const _Point2D g = selectedGraphSize();
        if (g.x > 0 && g.y > 0)
            picture = fittedInto(imageInsideUncropped(VQRect{0, 0, g.x, g.y}, nullptr), g.x, g.y, vw, vh);
    } else if (graphicType() == kImage && graphicSizeFromFile_.x != 0 && graphicSizeFromFile_.y != 0) {
        const _Point2D g = graphicSizeAfterRotation();
        auto content = VQDrawingGroup::create();
        // Lies beneath the image, so transparent parts show as white.
        if (auto white = VQDrawingPathRectangle::createWithRect(VQRect{0, 0, g.x, g.y})) {
            white->setFillStyle(VQDrawingStyleCurve::fillWithColor(VQColor::rgb(1, 1, 1, 1)));
            content->addObject(white);
        }
        if (auto image = imageInsideUncropped(VQRect{0, 0, g.x, g.y}, nullptr)) content->addObject(image);
        content->setGroupFrame(VQRect{0, 0, g.x, g.y});
        // Large pictures become a smaller bitmap first; small ones are never enlarged.
        const double factor = g.y > 200 || g.x > 2 * vw ? std::min({1.0, 2 * vw / g.x, 400 / g.y}) : 1.0;
        // An image of 1000 by 800 in a 32-point view has the factor 0.064, the smallest of 1,
        // 64/1000 and 400/800, so a pixel covers 15.625 points. The fit below still uses the size
        // in points.
        if (std::shared_ptr<VQDrawingBitmap> bitmap = content->bitmapVersionPixelSize(1 / factor)) {
            bitmap->setInterpolation(3);
            picture = fittedInto(bitmap, g.x, g.y, vw, vh);
        }
    }
    if (picture) return picture;
    // The shared icon is wrapped in a new group, and that group is the one moved.
    auto icon = VQDrawingGroup::createWithDrawingObject(commandIcon());
    icon->shiftByAndScale(_Point2D{(vw - 32) / 2, (vh - 32) / 2}, 1);
    return icon;
}

std::shared_ptr<VQDrawingGroup> KRAnchoredImageCommand::previewImage() const { return updateMBGraphicView(32, 32); }

void KRAnchoredImageCommand::needToUpdateDrawingView() {
    if (!cropEditor_) return;
    // Marked on each call while an editor exists, also when a rebuild is already waiting and
    // nothing more is scheduled.
    cropEditor_->outOfDate = true;
    if (editorRebuildPending_) return;
    editorRebuildPending_ = true;
    // The command may be gone before the run loop gets to the block. The weak pointer reveals
    // this, and it has to be tested before anything is reached through `this`.
    std::weak_ptr<bool> alive = alive_;
    platform::RunLoop::main().perform([this, alive] {
        if (alive.expired()) return;
        // Cleared before the rebuild, so a request made during it schedules another turn and is
        // not lost.
        editorRebuildPending_ = false;
        updateDrawingView();
    });
}
