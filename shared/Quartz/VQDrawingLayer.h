#pragma once
// A node that draws a group once into an offscreen layer of a fixed size
// and from then on only draws the layer. Later groups may be added before
// the next draw; they are drawn into the same layer.
#include <memory>
#include <mutex>

#include "shared/Quartz/VQDrawingBasic.h"

namespace platform {
class GraphicsContext;
}  // namespace platform

class VQDrawingLayer : public VQDrawingBasic {
public:
    using Ptr = std::shared_ptr<VQDrawingLayer>;
    static constexpr const char* kReplacedGroup = "Should add to drawing group";

    // A size that is not whole is rounded up (after an internal checkpoint).
    static Ptr createFromDrawing(std::shared_ptr<VQDrawingGroup> group, _Point2D size);
    VQDrawingLayer(std::shared_ptr<VQDrawingGroup> group, _Point2D size);
    ~VQDrawingLayer() override;
    std::string className() const override { return "VQDrawingLayer"; }

    _Point2D layerSize() const { return size_; }
    // The group to draw next; a group still waiting is dropped with the message kReplacedGroup.
    void addToLayer(std::shared_ptr<VQDrawingGroup> group);

    void drawToCurrentContext(VQDrawingContext& context) const override;
    VQRect computeBoundingRectangle() const override;
    bool hitTestForPoint(_Point2D p) const override;
    bool hitTestForPointScale(_Point2D, double) const override { return false; }

private:
    mutable std::mutex lock_;
    mutable std::shared_ptr<VQDrawingGroup> group_;
    VQRect groupBox_;
    _Point2D size_;
    mutable std::unique_ptr<platform::GraphicsContext> layer_;
};
