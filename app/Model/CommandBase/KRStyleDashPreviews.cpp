/*
 * Supplies up to four line pictures, each made when it is first asked for and drawn through the
 * delegate call updateMBGraphicView. The graphic views are owned here, while the host views that
 * show them in a settings row are held only weakly. A change of the definitions or of the
 * appearance therefore has to reach both, which redraw does.
 */
#include "app/Model/CommandBase/KRStyleDashPreviews.h"

#include "app/Foundation/Views/MBGraphicHostView.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathCollections.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

MBGraphicView* KRStyleDashPreviews::preview(int n) {
    if (n < 1 || n > 4) return nullptr;
    std::shared_ptr<MBGraphicView>& view = previews_[n - 1];
    if (!view) {
        view = std::make_shared<MBGraphicView>(kWidth, kHeight);
        view->setDelegate(this);
        view->graphicChanged();
    }
    return view.get();
}

std::shared_ptr<platform::View> KRStyleDashPreviews::shownPreview(int n) {
    // This call checks the range and also makes the graphic view, so the slot read on the next
    // line is filled.
    if (!preview(n)) return nullptr;
    auto view = std::make_shared<MBGraphicHostView>(previews_[n - 1]);
    view->setFrameSize(kWidth, kHeight);
    view->setAccessibilityLabel("Line " + std::to_string(n) + " Preview");
    shown_[n - 1] = view;
    return view;
}

void KRStyleDashPreviews::redraw() {
    for (const auto& view : previews_)
        if (view) view->graphicChanged();
    // The graphic is renewed first, then the host views that still exist are asked to paint; one
    // already released is skipped.
    for (const auto& shown : shown_)
        if (std::shared_ptr<platform::View> view = shown.lock()) view->setNeedsDisplay();
}

// The line number is not passed in: it is found by comparing the view's address with the four
// slots.
void KRStyleDashPreviews::updateMBGraphicView(MBGraphicView& view) {
    int n = 0;
    for (int k = 0; k < 4; ++k)
        if (previews_[k].get() == &view) n = k + 1;
    if (n == 0) {
        VQMessageCenter::seriousErrorMessage("Not expected");
        return;
    }
    const KRSize size = view.frameSize();
    // One segment as a column x0, y0, x1, y1: at 60 by 10 it runs from (0, 5) to (60, 5).
    MutableDoubleArray segment(4, 1, 1);
    segment(0, 0) = 0;
    segment(1, 0) = size.height / 2;
    segment(2, 0) = size.width;
    segment(3, 0) = size.height / 2;
    auto line = VQDrawingPathLineCollection::createLines(VQDoubleArrayContainer::createArrayWithMutableObject(segment),
                                                         nullptr);
    if (!line) return;
    // The control text colour: black, as this program draws its controls.
    auto style = VQDrawingStyleCurve::createWithColor(VQColor::grey(0), 2);
    // Without a pattern, or with an empty one, the line keeps the style it was created with.
    if (auto dashes = style_.dashPatternForLine(n); dashes && !dashes->empty())
        style->setDashPattern(dashes->data(), static_cast<int>(dashes->size()), 0);
    line->setStyle(style);
    auto group = VQDrawingGroup::create();
    group->addObject(line);
    view.setGraphicRect(group, VQRect{0, 0, size.width, size.height});
}
