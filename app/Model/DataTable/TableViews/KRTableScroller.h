#pragma once
// The vertical scroller of a cell-based data table's scroll view: a narrow
// strip along its right edge, over the cells, whose knob shows the part of
// the rows in sight. Pressing it (on the knob, or beside it to bring the
// knob under the pointer) and dragging scrolls the table as one scroll of
// the scroller kind, which ends at the release. A table whose rows all fit
// shows no knob and its presses go to the table.
#include <optional>

#include "platform/UI/View.h"

class KRScrollForTableView;

class KRTableScroller : public platform::View {
public:
    static constexpr double kWidth = 12;
    static constexpr double kMinimumKnob = 20;

    explicit KRTableScroller(KRScrollForTableView& scroll) : scroll_(scroll) {}

    // The knob's place in the strip (its own coordinates); none while the rows fit.
    std::optional<platform::GraphicsRect> knob() const;
    // The document's y (its own coordinates) shown at the top with the knob's top this far below the strip's top.
    double documentYForKnobTop(double fromTop) const;

    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
    void mouseDown(const platform::Event& event) override;

private:
    // How far the rows reach past the clip view; 0 when they fit.
    double overflow() const;
    double knobHeight() const;
    // How far below the document's top the clip view shows.
    double shownFromTop() const;

    KRScrollForTableView& scroll_;
};
