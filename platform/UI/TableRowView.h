#pragma once
// The view of one row of a view-based table: it paints its background
// (when it has a colour of its own) before the row's cells draw over it.
#include <optional>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/View.h"

namespace platform {

class TableRowView : public View {
public:
    const std::optional<GraphicsColor>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<GraphicsColor> color) { backgroundColor_ = color; }

    // Fills the dirty part with the background colour; without one the
    // table's own background shows through.
    virtual void drawBackgroundInRect(GraphicsContext& context, const GraphicsRect& dirty) {
        if (!backgroundColor_) return;
        context.setFillColor(*backgroundColor_);
        context.fillRect(dirty);
    }
    void drawRect(GraphicsContext& context, const GraphicsRect& dirty) override { drawBackgroundInRect(context, dirty); }

private:
    std::optional<GraphicsColor> backgroundColor_;
};

}  // namespace platform
