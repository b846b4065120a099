#include "app/Windows/GraphFloaters/KRGraphAreaFloaters.h"

#include "app/Foundation/Views/KRCroppingAxisSource.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "app/Foundation/Views/KRFloatingCroppingWindow.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Application.h"
#include "platform/UI/Event.h"
#include "platform/UI/Menu.h"
#include "platform/UI/View.h"
#include "shared/Drawing/Support/VQMagnificationWindow.h"

void KRGraphAreaFloaters::placeOnScreen(const platform::View& area, KRDrawingView& drawing, bool loupeOn) {
    std::shared_ptr<platform::Window> window = area.window();
    if (!window) return;
    const platform::GraphicsPoint origin = window->convertPointToScreen(area.convertPointToView({0, 0}, nullptr));
    const platform::GraphicsRect frame = window->frame();
    const VQRect screen = loupeOn ? VQRect{origin.x, origin.y, area.width(), area.height()}
                                  : VQRect{frame.x, frame.y, frame.width, frame.height};
    drawing.setScreenPlacement(KRDrawingView::ScreenPlacement{{origin.x, origin.y}, screen});
}

KRFloatingCroppingWindow* KRGraphAreaFloaters::croppingWindowIn(const platform::View& area, VQRect* inArea) const {
    KRFloatingCroppingWindow* window = KRFloatingCroppingWindow::current();
    const auto* graph = dynamic_cast<const KRCroppingAxisSource*>(drawing_.drawingDelegate());
    const auto& placement = drawing_.screenPlacement();
    if (!window || window->isClosing() || !graph || window->graph() != graph || !placement) return nullptr;
    if (inArea) {
        const VQRect& f = window->frame();
        *inArea = {f.x - placement->viewOrigin.x, f.y - placement->viewOrigin.y, f.width, f.height};
    }
    return window;
}

bool KRGraphAreaFloaters::follow(DataDocument& shown, const platform::View& area) {
    LoupeState loupe;
    if (VQMagnificationWindow* glass = shown.loupe()) {
        loupe = {glass,
                 glass->focusPoint().x,
                 glass->focusPoint().y,
                 glass->centerOfMagnification().x,
                 glass->centerOfMagnification().y,
                 glass->magnificationSmallRadius(),
                 glass->magnificationLargeRadius()};
    }
    CropState crop;
    if (KRFloatingCroppingWindow* window = croppingWindowIn(area, nullptr)) {
        const auto [x, y] = platform::Application::mouseLocation();
        window->setPointerLocation({x, y});
        crop = {window, window->redrawRequests(), window->filledRect()};
    }
    const bool changed = !(loupe == seenLoupe_) || !(crop == seenCrop_);
    seenLoupe_ = loupe;
    seenCrop_ = crop;
    return changed;
}

void KRGraphAreaFloaters::draw(platform::GraphicsContext& context, DataDocument& shown, const platform::View& area) {
    VQRect frame;
    if (KRFloatingCroppingWindow* window = croppingWindowIn(area, &frame)) {
        context.saveGState();
        context.translateCTM(frame.x, frame.y);
        context.beginPath();
        context.addRect({0, 0, frame.width, frame.height});
        context.clip();
        window->drawIntoContentWindow(context);
        context.restoreGState();
    }
    // The loupe's screen is the area: its coordinates are the area's.
    if (VQMagnificationWindow* glass = shown.loupe()) {
        context.saveGState();
        glass->drawIntoContentWindow(context);
        context.restoreGState();
    }
}

bool KRGraphAreaFloaters::mouseDown(const platform::Event& event, const platform::View& area) {
    VQRect frame;
    KRFloatingCroppingWindow* window = croppingWindowIn(area, &frame);
    if (!window) return false;
    const platform::GraphicsPoint inArea = area.convertPointFromView(event.locationInWindow, nullptr);
    const _Point2D p{inArea.x - frame.x, inArea.y - frame.y};
    if (p.x < 0 || p.y < 0 || p.x > frame.width || p.y > frame.height) return false;
    if (event.type == platform::EventType::LeftMouseDown && !event.has(platform::ModifierFlags::kControl))
        if (std::optional<KRFloatingCroppingWindow::Button> button = window->buttonAt(p)) {
            window->pressButton(*button);
            return true;
        }
    // The window takes the document window's events from where it lies in it.
    const platform::GraphicsPoint origin = area.convertPointToView({frame.x, frame.y}, nullptr);
    window->setEventOrigin({origin.x, origin.y});
    if (std::shared_ptr<platform::Menu> menu = window->mouseDownEvent(event))
        platform::Menu::popUpContextMenu(menu, &area, 11, event.locationInWindow);
    return true;
}

bool KRGraphAreaFloaters::scrollWheel(const platform::Event& event, const platform::View& area) {
    VQRect frame;
    KRFloatingCroppingWindow* window = croppingWindowIn(area, &frame);
    if (!window) return false;
    const platform::GraphicsPoint inArea = area.convertPointFromView(event.locationInWindow, nullptr);
    const _Point2D p{inArea.x - frame.x, inArea.y - frame.y};
    if (p.x < 0 || p.y < 0 || p.x > frame.width || p.y > frame.height) return false;
    const platform::GraphicsPoint origin = area.convertPointToView({frame.x, frame.y}, nullptr);
    window->setEventOrigin({origin.x, origin.y});
    window->scrollWheelEvent(event);
    return true;
}
