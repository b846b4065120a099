#pragma once
// A popover: a small transient panel that points at a view and holds one
// content view. Headless: it records what would be shown (content, the
// view and rectangle it points at, the preferred edge) and tells its owner
// when it closes, however that happens.
#include <functional>
#include <memory>
#include <utility>

#include "platform/UI/View.h"

namespace platform {

class Popover {
public:
    enum class Behavior { ApplicationDefined, Transient, SemiTransient };
    enum class Edge { MinX, MinY, MaxX, MaxY };

    const std::shared_ptr<View>& contentView() const { return content_; }
    void setContentView(std::shared_ptr<View> view) { content_ = std::move(view); }
    Behavior behavior() const { return behavior_; }
    void setBehavior(Behavior behavior) { behavior_ = behavior; }
    bool animates() const { return animates_; }
    void setAnimates(bool flag) { animates_ = flag; }
    // Called once each time a shown popover closes.
    void setDidClose(std::function<void(Popover&)> didClose) { didClose_ = std::move(didClose); }

    void showRelativeToRect(const GraphicsRect& rect, View* view, Edge edge) {
        rect_ = rect;
        positioningView_ = view;
        edge_ = edge;
        shown_ = true;
    }
    bool isShown() const { return shown_; }
    View* positioningView() const { return positioningView_; }
    const GraphicsRect& positioningRect() const { return rect_; }
    Edge preferredEdge() const { return edge_; }

    void close() {
        if (!shown_) return;
        shown_ = false;
        positioningView_ = nullptr;
        if (auto didClose = didClose_) didClose(*this);
    }

private:
    std::shared_ptr<View> content_;
    Behavior behavior_ = Behavior::ApplicationDefined;
    bool animates_ = false;
    bool shown_ = false;
    View* positioningView_ = nullptr;
    GraphicsRect rect_{};
    Edge edge_ = Edge::MinX;
    std::function<void(Popover&)> didClose_;
};

}  // namespace platform
