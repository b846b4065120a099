#pragma once
// A graphic view on the screen: a view that shows an MBGraphicView's
// picture at its own size (a preview in a panel, a legend entry's icon).
// The graphic view takes the view's size when it draws, and is asked for
// its picture again when that size changed. The graphic view is shared:
// its owner keeps it, the host only draws it.
#include <memory>

#include "platform/UI/View.h"

class MBGraphicView;

class MBGraphicHostView : public platform::View {
public:
    explicit MBGraphicHostView(std::shared_ptr<MBGraphicView> graphic) : graphic_(std::move(graphic)) {}
    const std::shared_ptr<MBGraphicView>& graphic() const { return graphic_; }
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;

private:
    std::shared_ptr<MBGraphicView> graphic_;
};
