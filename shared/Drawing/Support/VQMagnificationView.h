#pragma once
// The loupe's content view, as large as its panel: it draws by asking the
// panel to draw.
#include "platform/UI/View.h"

class VQMagnificationWindow;

class VQMagnificationView : public platform::View {
public:
    explicit VQMagnificationView(VQMagnificationWindow* panel) : panel_(panel) {}
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
    platform::GraphicsPoint convertWindowPoint(platform::GraphicsPoint point) const { return point; }
    double viewScale() const { return 1; }
    // The panel goes before its content view when it is released.
    void panelGone() { panel_ = nullptr; }

private:
    VQMagnificationWindow* panel_;
};
