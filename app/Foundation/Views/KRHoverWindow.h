#pragma once
// The transparent full-screen panel that shows a graph's hover bubble next
// to the pointer, as a model: its frame on the screen, the bubble it shows
// (a drawing in coordinates relative to the screen's lower left corner) and
// the redraws it asks for. It asks its view for a new bubble on every
// pointer move and redraws only when the item ("Serial") changed.
#include <memory>
#include <optional>
#include <string>

#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQRect.h"
#include "shared/Quartz/VQDrawingGroup.h"

class KRDrawingView;
class KRHoverView;
namespace platform {
class GraphicsContext;
}

class KRHoverWindow {
public:
    // A window over the whole screen of the view, showing the bubble at the
    // pointer's screen location; none while the view is on no screen.
    static std::unique_ptr<KRHoverWindow> createWindowFor(KRDrawingView& view, _Point2D pointer);
    ~KRHoverWindow();
    KRHoverWindow(const KRHoverWindow&) = delete;
    KRHoverWindow& operator=(const KRHoverWindow&) = delete;

    const VQRect& frame() const { return frame_; }
    bool isOpen() const { return open_; }
    // The panel floats above normal windows and lets every click through.
    bool isFloatingPanel() const { return true; }
    bool ignoresMouseEvents() const { return true; }

    // Asks the view again for the pointer's screen location; YES when the
    // bubble shown changed (a new item, or an answer without "Serial").
    bool recreateGraphic(_Point2D pointer);
    void mouseMoved(_Point2D pointer);
    void forceRedraw();
    // A press (left or right) closes the floating alert first.
    void mouseDown();
    void disconnect();
    // The content view, of the window's size at (0, 0); it draws the bubble
    // through drawIntoContentWindow.
    const std::shared_ptr<KRHoverView>& contentView() const { return content_; }
    // Draws the cached bubble; its coordinates are relative to the screen's
    // lower left corner, which is the window's, so it lands by the item.
    void drawIntoContentWindow(platform::GraphicsContext& context) const;

    const VQDrawingGroup::Ptr& cachedDrawContent() const { return cachedDrawContent_; }
    const std::optional<std::string>& cachedSerial() const { return cachedSerial_; }
    _Point2D pointInView() const { return pointInView_; }
    int displayRequests() const { return displayRequests_; }

private:
    KRHoverWindow(KRDrawingView& view, const VQRect& frame);

    KRDrawingView* forView_;  // not owned; the document drops the window before the view
    VQRect frame_;
    std::shared_ptr<KRHoverView> content_;
    bool open_ = true;
    VQDrawingGroup::Ptr cachedDrawContent_;
    std::optional<std::string> cachedSerial_;
    _Point2D pointInView_{0, 0};
    int displayRequests_ = 0;
};
