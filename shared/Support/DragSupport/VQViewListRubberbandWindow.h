#pragma once
// The borderless, translucent panel that shows a rubber band above the
// window of the list it selects in.
#include <memory>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/View.h"
#include "shared/Support/DragSupport/VQRubberBandContentView.h"

class VQViewListRubberbandWindow : public platform::Window {
public:
    // White 0.9 at half opacity: the band's fill.
    static constexpr platform::GraphicsColor kBackground{0.9, 0.9, 0.9, 0.5};

    explicit VQViewListRubberbandWindow(const platform::GraphicsRect& frame) { setFrame(frame); }
    // The content view, of the window's size at the origin.
    void prepare();
    const std::shared_ptr<VQRubberBandContentView>& myContent() const { return myContent_; }
    void setDrawXMIN(bool flag);
    void setDrawYMIN(bool flag);
    void setDrawXMAX(bool flag);
    void setDrawYMAX(bool flag);

    bool isOpaque() const { return false; }
    // Placed directly above that window (identity only), and floating with a floating panel.
    void orderAbove(const platform::Window* window) { orderedAbove_ = window; }
    const platform::Window* orderedAbove() const { return orderedAbove_; }
    // The window takes a new frame and shows it.
    void setFrameAndDisplay(const platform::GraphicsRect& frame);
    int displayCount() const { return displays_; }

private:
    std::shared_ptr<VQRubberBandContentView> myContent_;
    const platform::Window* orderedAbove_ = nullptr;
    int displays_ = 0;
};
