#pragma once
// What the rubber band's window shows: the edges of the band that are not
// cut off by the edge of the visible area, as light grey lines half a point
// inside its bounds. The window's translucent background is the fill.
#include "platform/UI/View.h"

class VQRubberBandContentView : public platform::View {
public:
    bool drawXmin() const { return drawXmin_; }
    bool drawYmin() const { return drawYmin_; }
    bool drawXmax() const { return drawXmax_; }
    bool drawYmax() const { return drawYmax_; }
    // Each redraws the view when the value changes.
    void setDrawXmin(bool flag) { set(drawXmin_, flag); }
    void setDrawYmin(bool flag) { set(drawYmin_, flag); }
    void setDrawXmax(bool flag) { set(drawXmax_, flag); }
    void setDrawYmax(bool flag) { set(drawYmax_, flag); }
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;

private:
    void set(bool& field, bool flag);

    bool drawXmin_ = false, drawYmin_ = false, drawXmax_ = false, drawYmax_ = false;
};
