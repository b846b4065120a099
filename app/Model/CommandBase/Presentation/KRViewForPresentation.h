#pragma once
// The view that presents one graph, full screen or in the presentation
// window: the graph's drawing fitted into the view and centred, live, with
// its presses, drags and context menu (with undo) as in the document window.
#include <memory>
#include <string>

#include "app/Model/CommandBase/Presentation/KRPresentedGraph.h"
#include "platform/UI/Control.h"
#include "platform/UI/View.h"

class KRViewForPresentation : public platform::View, public platform::ControlTarget {
public:
    // A band at the edges that is left to the window: 10 points, 30 at the top.
    static constexpr double kBorder = 10, kTopBorder = 30;

    KRPresentedGraph* delegate() const { return graph_; }
    void setDrawingDelegate(KRPresentedGraph* graph);
    bool currentlyDrawing(const KRPresentedGraph* graph) const { return graph && graph == graph_; }
    void redrawGraphFor(const KRPresentedGraph* graph);
    void drawingWasRemoved(const KRPresentedGraph* graph);
    void updateThumbnail();

    // Full-screen mode on the screen with that number, without taking over
    // the other screens: the view's window covers the screen and the view
    // fills it. False (nothing changes) for a screen that is not there.
    // Leaving puts the window and the view back where they were.
    bool enterFullScreenMode(int64_t screen);
    void exitFullScreenMode();
    bool isInFullScreenMode() const { return fullScreenOn_ != 0; }
    int64_t fullScreenScreen() const { return fullScreenOn_; }
    bool hasTrackingArea() const { return tracking_; }

    // View point → graph point, and the scale k the graph is drawn at.
    _Point2D graphPointFor(platform::GraphicsPoint p) const;
    double fitScale() const;

    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
    void mouseDown(const platform::Event& event) override;
    // Escape closes the view's window (which ends its presentation); the
    // arrow keys, Space and Delete go through the
    // graphs of the shown graph's document, one at a time.
    void keyDown(const platform::Event& event) override;
    // Shows the context menu itself (presentMenu) and answers none.
    std::shared_ptr<platform::Menu> menuForEvent(const platform::Event& event) override;
    // Pops up the graph's menu at the event's point with "Undo action",
    // "Redo action" and a separator above it (see lastContextMenu); nothing
    // without a graph.
    void presentMenu(const platform::Event& event);
    const std::shared_ptr<platform::Menu>& lastContextMenu() const { return lastMenu_; }
    // Pointer movement over the view: the title bar on demand.
    void mouseEntered(platform::GraphicsPoint p) { setBarForLocation(p); }
    void mouseMoved(platform::GraphicsPoint p) { setBarForLocation(p); }
    void mouseExited();
    void setBarForLocation(platform::GraphicsPoint p);
    void undoLastAction();
    void redoLastAction();
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    // Presses handed on to the window (the border band, outside the graph).
    int pressesForWindow() const { return pressesForWindow_; }

private:
    KRPresentedGraph* graph_ = nullptr;
    int64_t fullScreenOn_ = 0;
    platform::GraphicsRect frameBeforeFullScreen_{}, windowFrameBeforeFullScreen_{};
    bool tracking_ = false;
    int pressesForWindow_ = 0;
    std::shared_ptr<platform::Menu> lastMenu_;
};
