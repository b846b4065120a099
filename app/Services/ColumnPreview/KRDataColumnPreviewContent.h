#pragma once
// The quick look window's content ("QuickLookColumn"): the preview's graph
// drawn over the window above an Open button. A graph bound to the drawing
// view is laid out for the view's size when it has no drawing yet or asked
// to be drawn again; the space bar goes to the window (which closes the
// preview).
#include <functional>
#include <memory>

#include "platform/UI/Button.h"
#include "platform/UI/View.h"

class KRDrawingView;

class KRDataColumnPreviewContent : public platform::View {
public:
    static constexpr double kButtonRoom = 44;

    KRDataColumnPreviewContent(KRDrawingView& drawing, std::shared_ptr<platform::Button> openButton,
                               std::function<void(const platform::Event&)> keys);

    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
    void keyDown(const platform::Event& event) override { keys_(event); }

private:
    KRDrawingView& drawing_;
    std::function<void(const platform::Event&)> keys_;
    int drawnRequests_ = -1;
};
