/*
 * Shows a crop area with OK and Cancel in a window of its own and passes user input on to an
 * owner, which does the drawing and cropping. The constructor builds the views once; begin puts
 * them into a new window and end closes it, so a sheet can be shown repeatedly. Neither a button
 * nor a key closes the sheet here: they report accepted or cancelled, and end has to be called
 * separately.
 */
#include "app/Settings/InputControllers/KRImageCropSheet.h"

#include <chrono>
#include <exception>
#include <optional>

#include "app/Foundation/Views/KRDrawingView.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Button.h"
#include "platform/UI/Event.h"
#include "platform/UI/PlacedSubview.h"
#include "platform/UI/View.h"
#include "shared/Support/Errors/VQMessageCenter.h"

using platform::Event;
using platform::EventType;

namespace {
constexpr auto kEventWait = std::chrono::milliseconds(50);
constexpr double kMargin = 12, kButtonWidth = 90, kButtonHeight = 30;
}  // namespace

// The crop view: draws the owner's drawing view at its own size and tracks
// a press to its release, handing each step to the owner.
class KRImageCropSheet::Canvas : public platform::View {
public:
    explicit Canvas(KRImageCropSheet& sheet) : sheet_(sheet) {}

    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override {
        context.saveGState();
        context.setFillColor({0.93, 0.93, 0.93, 1});
        context.fillRect(bounds());
        context.restoreGState();
        KRDrawingView* drawing = sheet_.owner_.cropSheetDrawing();
        if (!drawing) return;
        // The drawing follows the canvas size, and is resized just when it differs, before it
        // draws.
        if (drawing->frameSize().width != width() || drawing->frameSize().height != height())
            drawing->setFrameSize({width(), height()});
        drawing->drawRect(context, VQRect{dirty.x, dirty.y, dirty.width, dirty.height});
    }

    void mouseDown(const Event& down) override {
        platform::PropertyList extra = platform::PropertyList::dictionary();
        // If the owner declines the press, no tracking starts and no mouse-up is sent. Otherwise
        // the same dictionary goes through each drag and the mouse-up, so what the owner stores in
        // it at the press is there until the end.
        if (!sheet_.owner_.cropSheetMouseDown(pointOf(down), down, extra)) return;
        bool first = true;
        const _Point2D start = pointOf(down);
        try {
            for (;;) {
                const std::optional<Event> next = platform::EventTracking::nextEvent(kEventWait);
                // When the wait brings no event the loop simply asks again; it ends with the left
                // button's release or an exception.
                if (!next) continue;
                if (next->type == EventType::LeftMouseUp) break;
                if (next->type != EventType::LeftMouseDragged) continue;
                const _Point2D at = pointOf(*next);
                // A press that has not moved yet is still a click.
                if (first && at.x == start.x && at.y == start.y) continue;
                sheet_.owner_.cropSheetMouseDragged(at, first, extra);
                // Cleared after the first reported step, so a drag that later comes back to its
                // starting point is still passed on.
                first = false;
                setNeedsDisplay();
            }
        } catch (const std::exception& e) {
            VQMessageCenter::addMessageForException("Problem in cropping", e);
        }
        // Also reached after a caught exception, so the owner can finish a press it accepted.
        sheet_.owner_.cropSheetMouseUp(extra);
        setNeedsDisplay();
    }

    void keyDown(const Event& event) override {
        if (event.keyCode == platform::KeyCode::kReturn) sheet_.owner_.cropSheetAccepted();
        else if (event.keyCode == platform::KeyCode::kEscape) sheet_.owner_.cropSheetCancelled();
    }

private:
    _Point2D pointOf(const Event& event) const {
        const platform::GraphicsPoint p = convertPointFromView(event.locationInWindow, nullptr);
        return {p.x, p.y};
    }
    // A plain reference, so the sheet must exist for as long as the canvas receives events or
    // draws.
    KRImageCropSheet& sheet_;
};

KRImageCropSheet::KRImageCropSheet(KRImageCropSheetOwner& owner, const std::string& title, double cropWidth,
                                   double cropHeight, std::shared_ptr<platform::View> utility)
    : owner_(owner), content_(std::make_shared<platform::View>()), title_(title) {
    const double utilityHeight = utility ? utility->height() : 0;
    const double width = cropWidth + 2 * kMargin;
    // From the bottom up: the button strip, the optional utility view, the crop area and a margin.
    // Without a utility view its height counts as 0 and the crop area sits directly on the strip.
    const double height = kButtonStrip + utilityHeight + cropHeight + kMargin;
    content_->setFrame({0, 0, width, height});
    canvas_ = std::make_shared<Canvas>(*this);
    canvas_->setFrame({kMargin, kButtonStrip + utilityHeight, cropWidth, cropHeight});
    canvas_->setAccessibilityLabel("Crop area");
    content_->addSubview(canvas_);
    if (utility) {
        utility->setFrameOrigin({kMargin, kButtonStrip});
        content_->addSubview(utility);
    }
    auto button = [&](const char* name, const char* action, double x) {
        auto made = platform::addPlacedSubview<platform::Button>(*content_, {x, 9, kButtonWidth, kButtonHeight});
        made->setTitle(name);
        made->setAccessibilityLabel(name);
        made->setBordered(true);
        made->setTarget(this);
        made->setAction(action);
        return made;
    };
    ok_ = button("OK", "acceptCrop:", width - kMargin - kButtonWidth);
    // Cancel stands left of OK with one margin between them. A crop width of 300 gives a total of
    // 324, so OK starts at 222 and Cancel at 120, ending at 210.
    cancel_ = button("Cancel", "cancelCrop:", width - 2 * (kMargin + kButtonWidth));
}

KRImageCropSheet::~KRImageCropSheet() {
    // The buttons are shared with the content view and may outlive the sheet, so their targets are
    // cleared.
    for (const auto& b : {ok_, cancel_}) b->setTarget(nullptr);
    if (window_ && window_->isVisible()) window_->close();
}

void KRImageCropSheet::begin(const std::shared_ptr<platform::Window>& parent) {
    // A second call while the sheet is shown must not replace the window in use.
    if (session_.isShown()) return;
    // A window closed at the sheet's last end is made again around the same views.
    window_ = std::make_shared<platform::Window>();
    window_->setTitle(title_);
    window_->setShowsMenuBar(false);
    const platform::GraphicsRect size = content_->frame();
    platform::GraphicsRect frame{0, 0, size.width, size.height};
    if (parent) {
        // Over the middle of the document's window, near its top.
        const platform::GraphicsRect over = parent->frame();
        frame.x = over.x + (over.width - size.width) / 2;
        // The y axis points up, so the sheet's top edge lies 40 below the parent's. A parent at y
        // 100 with height 800 and a sheet 400 high give 460, putting the sheet's top at 860 under
        // the parent's 900.
        frame.y = over.y + over.height - size.height - 40;
        window_->setParentWindow(parent);
    }
    window_->setFrame(frame);
    window_->setContentView(content_);
    session_.begin(parent, [] {});
    window_->orderFront();
    // The canvas handles Return and Escape in keyDown, so it needs the keyboard focus from the
    // start.
    window_->makeFirstResponder(canvas_.get());
    redraw();
}

void KRImageCropSheet::end() {
    // Makes a repeated call harmless, for instance when the sheet has already been ended.
    if (!session_.isShown()) return;
    session_.end();
    if (window_ && window_->isVisible()) window_->close();
}

void KRImageCropSheet::redraw() { canvas_->setNeedsDisplay(); }

void KRImageCropSheet::performAction(const std::string& action, platform::ActionSender&) {
    if (action == "acceptCrop:") owner_.cropSheetAccepted();
    else if (action == "cancelCrop:") owner_.cropSheetCancelled();
}

platform::View& KRImageCropSheet::cropView() const { return *canvas_; }
