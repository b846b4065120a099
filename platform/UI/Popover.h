#pragma once
// A popover: a small transient panel that points at a view and holds one
// content view. It keeps what is shown (content, the view and rectangle it
// points at, the preferred edge), tells the presenter (Presenter.h) when it
// is shown, moved or closed, and tells its owner when it closes, however
// that happens: by close(), or by the user on a screen, as its behaviour
// allows.
#include <functional>
#include <memory>
#include <utility>

#include "platform/UI/View.h"

namespace platform {

class Popover {
public:
    // Transient: a press anywhere outside it or Escape closes it.
    // Semi-transient: a press elsewhere in the positioning view's window, or
    // Escape, closes it. Application-defined: only its owner closes it.
    enum class Behavior { ApplicationDefined, Transient, SemiTransient };
    enum class Edge { MinX, MinY, MaxX, MaxY };

    Popover() = default;
    // Still shown, it is taken off the screen without telling its owner.
    ~Popover();
    Popover(const Popover&) = delete;
    Popover& operator=(const Popover&) = delete;

    const std::shared_ptr<View>& contentView() const { return content_; }
    void setContentView(std::shared_ptr<View> view) { content_ = std::move(view); }
    Behavior behavior() const { return behavior_; }
    void setBehavior(Behavior behavior) { behavior_ = behavior; }
    bool animates() const { return animates_; }
    void setAnimates(bool flag) { animates_ = flag; }
    // Called once each time a shown popover closes.
    void setDidClose(std::function<void(Popover&)> didClose) { didClose_ = std::move(didClose); }

    // Shows it pointing at the rectangle (the view's coordinates) on the
    // preferred edge; shown already, it moves there.
    void showRelativeToRect(const GraphicsRect& rect, const View* view, Edge edge);
    bool isShown() const { return shown_; }
    const View* positioningView() const { return positioningView_; }
    const GraphicsRect& positioningRect() const { return rect_; }
    Edge preferredEdge() const { return edge_; }

    // Where a popover of that size lies beside the rectangle it points at
    // (both on the screen, y upward) on the edge (the positioning view's:
    // a flipped view's minimum y is its top), a few points off it and
    // centred along it: on the opposite edge when the preferred one leaves
    // no room on the screen, then moved inside the screen.
    static GraphicsRect placeBeside(const GraphicsRect& anchor, GraphicsSize size, Edge edge, bool flipped,
                                    const GraphicsRect& screen);

    // Takes it off the screen, then the owner hears of it; nothing when it
    // is not shown. The owner may let the popover go while it is told.
    void close();

private:
    std::shared_ptr<View> content_;
    Behavior behavior_ = Behavior::ApplicationDefined;
    bool animates_ = false;
    bool shown_ = false;
    const View* positioningView_ = nullptr;
    GraphicsRect rect_{};
    Edge edge_ = Edge::MinX;
    std::function<void(Popover&)> didClose_;
};

}  // namespace platform
