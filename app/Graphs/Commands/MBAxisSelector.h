#pragma once
// The grid of a graph's x and y axes on a command's settings line, one cell
// per pair (columns the x axes, rows the y axes, the main axes at the lower
// left): the chosen pair dark, the cells the command spans besides (a whole
// column or row) lighter. A press on a cell shows it chosen while the
// pointer stays on it; the release there hands the pair to the selector,
// elsewhere it puts the chosen pair back.
#include <cstdint>
#include <string>

#include "platform/UI/View.h"

class KRAxisSelectorController;

class MBAxisSelector : public platform::View {
public:
    static constexpr const char* kToolTip = "Controls in which axis the drawing command belongs to.";
    static constexpr double kWidth = 60, kHeight = 40;

    MBAxisSelector();
    void setUsedInController(KRAxisSelectorController* selector) { selector_ = selector; }
    KRAxisSelectorController* usedInController() const { return selector_; }
    // The pair shown: the selector's, or the cell under a press.
    int64_t selectedX() const { return selectedX_; }
    int64_t selectedY() const { return selectedY_; }
    void setSelectedX(int64_t x);
    void setSelectedY(int64_t y);
    // The grid is drawn only while this is off.
    void setDontRedraw(bool flag) { dontRedraw_ = flag; }

    // The cell (column, row) under a point of the view, each held to the
    // axes there are, by the geometry of the last drawing.
    std::pair<int64_t, int64_t> cellAt(platform::GraphicsPoint point) const;

    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
    void mouseDown(const platform::Event& event) override;

private:
    // Column widths, row heights and their pitches for the view's size.
    void measure();
    KRAxisSelectorController* selector_ = nullptr;
    int64_t selectedX_ = 0, selectedY_ = 0;
    double xStart_ = 1, xStride_ = 1, yStart_ = 1, yStride_ = 1;
    double columnWidth_ = 0, rowHeight_ = 0;
    bool mergedColumns_ = false, mergedRows_ = false;
    bool dontRedraw_ = false;
};
