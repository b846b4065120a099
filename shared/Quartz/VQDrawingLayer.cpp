/*
 * Renders a waiting group into an offscreen layer at the next draw and then releases the group, so
 * later draws just place the finished layer. One mutex guards the group, its box and the layer,
 * because the const draw method changes this state too.
 */
#include "shared/Quartz/VQDrawingLayer.h"

#include <cmath>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Support/Errors/VQMessageCenter.h"

VQDrawingLayer::Ptr VQDrawingLayer::createFromDrawing(std::shared_ptr<VQDrawingGroup> group, _Point2D size) {
    return std::make_shared<VQDrawingLayer>(std::move(group), size);
}

// The box is taken from the member group_, since the parameter of that name is already moved from
// by then.
VQDrawingLayer::VQDrawingLayer(std::shared_ptr<VQDrawingGroup> group, _Point2D size)
    : group_(std::move(group)), groupBox_(group_ ? group_->boundingRectangle() : VQRect{0, 0, 0, 0}), size_(size) {
    // A size of 10.2 by 5 becomes 11 by 5.
    if (size_.x != std::floor(size_.x) || size_.y != std::floor(size_.y)) {
        VQMessageCenter::addMessage(std::nullopt);
        size_ = {std::ceil(size_.x), std::ceil(size_.y)};
    }
}

VQDrawingLayer::~VQDrawingLayer() = default;

void VQDrawingLayer::addToLayer(std::shared_ptr<VQDrawingGroup> group) {
    std::lock_guard<std::mutex> lock(lock_);
    if (group_) VQMessageCenter::addMessage(kReplacedGroup);
    // The box grows rather than being replaced, because what earlier groups drew stays in the
    // layer.
    if (group) groupBox_ = VQDrawingRectUnion(groupBox_, group->boundingRectangle());
    group_ = std::move(group);
    clearCachedEntries();
}

VQRect VQDrawingLayer::computeBoundingRectangle() const {
    std::lock_guard<std::mutex> lock(lock_);
    return groupBox_;
}

bool VQDrawingLayer::hitTestForPoint(_Point2D) const {
    VQMessageCenter::seriousErrorMessage("should not be called");
    return false;
}

void VQDrawingLayer::drawToCurrentContext(VQDrawingContext& context) const {
    platform::GraphicsContext* port = context.graphicsPort();
    if (!port) return;
    // Held while the group draws, and not recursive: the group must not draw or measure this same
    // node.
    std::lock_guard<std::mutex> lock(lock_);
    if (!layer_ && !group_) return;
    if (!layer_) layer_ = port->createLayer(size_.x, size_.y);
    // The group is kept here, so the next draw tries again.
    if (!layer_) return;
    if (group_) {
        auto inner = VQDrawingContext::createWithGraphicsPort(layer_.get());
        inner->setMinimumLineWidth(context.theMinimumLineWidth());
        inner->setCreatedForLayer(true);
        inner->setDrawingToScreen(context.drawingToScreen());
        group_->drawToCurrentContext(*inner);
        // Without this, the next draw would render the group into the layer a second time.
        group_.reset();
    }
    port->drawLayer(*layer_, {0, 0, size_.x, size_.y});
}
