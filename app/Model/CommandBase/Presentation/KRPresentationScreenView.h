#pragma once
// A view that shows one drawing group as it is (no fitting).
#include "platform/UI/View.h"
#include "shared/Quartz/VQDrawingGroup.h"

class KRPresentationScreenView : public platform::View {
public:
    void setDrawing(VQDrawingGroup::Ptr drawing) {
        drawing_ = std::move(drawing);
        setNeedsDisplay();
    }
    const VQDrawingGroup::Ptr& drawing() const { return drawing_; }
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;

private:
    VQDrawingGroup::Ptr drawing_;
};
