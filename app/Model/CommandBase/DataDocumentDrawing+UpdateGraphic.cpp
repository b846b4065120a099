// A graph's drawing fitted into a view of another shape: scaled by the
// smaller of the two ratios, so that all of it shows, and centred along the
// other direction on whole points.
#include <cmath>

#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Foundation/Views/KRDrawingViewDelegate.h"
#include "platform/UI/View.h"
#include "shared/Quartz/VQDrawingGroup.h"

// All four sizes must be positive, which presentationGraphic checks before calling. An 800 by 400
// view and a 200 by 200 drawing give ratios 4 and 2, so the scale is 2 and offsetX is (800 - 400)
// / 2 = 200, while offsetY stays 0.
DataDocumentDrawing::PresentationFit DataDocumentDrawing::presentationFit(double W, double H, double w, double h) {
    PresentationFit fit{};
    const double sx = W / w, sy = H / h;
    if (sy > sx) {
        fit.scale = sx;
        fit.offsetY = std::round((H - fit.scale * h) * 0.5);
    } else {
        fit.scale = sy;
        fit.offsetX = std::round((W - fit.scale * w) * 0.5);
    }
    // The view's own rectangle in the drawing's coordinates, the inverse of the fit: in the
    // example it starts at x = -100 and is 400 by 200.
    fit.frameX = -fit.offsetX / fit.scale;
    fit.frameY = -fit.offsetY / fit.scale;
    fit.frameWidth = W / fit.scale;
    fit.frameHeight = H / fit.scale;
    return fit;
}

std::shared_ptr<VQDrawingGroup> DataDocumentDrawing::presentationGraphicFor(const platform::View& view) {
    auto* drawer = dynamic_cast<KRDrawingViewDelegate*>(this);
    if (!drawer) return nullptr;
    const auto [w, h] = drawingViewSize();
    return presentationGraphic(*drawer, w, h, view.width(), view.height());
}

std::shared_ptr<VQDrawingGroup> DataDocumentDrawing::presentationGraphic(KRDrawingViewDelegate& drawer, double w,
                                                                         double h, double W, double H) {
    // Written as negated comparisons so that NaN is refused along with zero and negative sizes,
    // before presentationFit divides by them.
    if (!(w > 0) || !(h > 0) || !(W > 0) || !(H > 0)) return nullptr;
    const std::optional<VQDrawingGroup::Ptr> drawing = drawer.createGraphic(KRSize{w, h}, 1, false, nullptr, nullptr, nullptr);
    if (!drawing || !*drawing) return nullptr;
    const PresentationFit fit = presentationFit(W, H, w, h);
    auto placed = VQDrawingGroup::createWithDrawingObject(*drawing);
    placed->shiftByAndScale({fit.offsetX, fit.offsetY}, fit.scale);
    return placed;
}
