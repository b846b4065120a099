#include "platform/Screen/ScreenControls.h"

#include <algorithm>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/Screen/ScreenControlBinding.h"
#include "platform/UI/Control.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

namespace platform {

namespace {

bool meets(const GraphicsRect& box, const std::vector<GraphicsRect>& parts) {
    return std::any_of(parts.begin(), parts.end(),
                       [&](const GraphicsRect& part) { return !isEmptyRect(intersectionRect(box, part)); });
}

// The ring round the control the keys are at, in the colour the widgets' ring has.
void drawFocusRing(GraphicsContext& context, const GraphicsRect& box) {
    context.beginPath();
    context.addRect({box.x + 1, box.y + 1, box.width - 2, box.height - 2});
    context.setStrokeColor({53 / 255.0, 132 / 255.0, 228 / 255.0, 1});
    context.setLineWidth(2);
    context.strokePath();
}

// The face of the view's kind (ScreenControlBinding.h), with the focus ring
// while it has the keys; none for a view that is no control.
void drawFace(GraphicsContext& context, View& view, const GraphicsRect& box) {
    const ScreenControlBinding* binding = screenControlBinding(view);
    if (!binding) return;
    binding->drawFace(context, view, box);
    const std::shared_ptr<Window> window = view.window();
    if (window && window->firstResponder() == &view && !dynamic_cast<TextField*>(&view)) drawFocusRing(context, box);
}

void drawUnder(GraphicsContext& context, View& view, const View& root, const std::vector<GraphicsRect>& parts,
               const std::function<bool(const View&)>& shownElsewhere) {
    for (const std::shared_ptr<View>& sub : view.subviews()) {
        if (!sub || sub->isHidden()) continue;
        const GraphicsRect box = sub->convertRectToView(sub->bounds(), &root);
        // Only what its clip and scroll views let be seen.
        const GraphicsRect seen = sub->convertRectToView(sub->visibleRect(), &root);
        if (isEmptyRect(seen) || !meets(seen, parts)) continue;
        context.saveGState();
        context.beginPath();
        context.addRect(seen);
        context.clip();
        if (!shownElsewhere || !shownElsewhere(*sub)) drawFace(context, *sub, box);
        context.restoreGState();
        drawUnder(context, *sub, root, parts, shownElsewhere);
    }
}

}  // namespace

void drawControlFaces(GraphicsContext& context, View& root, const std::vector<GraphicsRect>& parts,
                      const std::function<bool(const View&)>& shownElsewhere) {
    context.saveGState();
    drawUnder(context, root, root, parts, shownElsewhere);
    context.restoreGState();
}

bool pressControl(View& root, GraphicsPoint inWindow, int clickCount, const ControlPress& press) {
    const GraphicsPoint inSuperview = root.superview() ? root.superview()->convertPointFromView(inWindow, nullptr)
                                                       : inWindow;
    const ScreenPressAt at{inWindow, clickCount, press};
    for (View* v = root.hitTest(inSuperview); v; v = v->superview()) {
        // The nearest control of a kind the display works decides (ScreenControlBinding.h).
        if (const ScreenControlBinding* binding = screenControlBinding(*v)) return binding->press(*v, at);
        // Fields and other views take the press themselves.
        if (dynamic_cast<Control*>(v)) return false;
    }
    return false;
}

}  // namespace platform
