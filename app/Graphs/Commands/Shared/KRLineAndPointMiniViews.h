#pragma once
// The mini panel "Line and Point style" of the line plot and the polar
// plot: the line type, the marker, its size and its fill colour, each a
// view of the command's own setting; and what the marker decides about the
// other controls.
#include <cstdint>
#include <memory>

class KRColorSelectorController;
class KRColorSelectorView;
class KRLineStyleInputController;
class KRMenuInputController;
class KRNumberInputController;
namespace platform {
class PopUpButton;
class TextField;
class View;
}  // namespace platform

struct KRLineAndPointMiniViews {
    std::shared_ptr<platform::View> view, inlinedPointStyle;
    std::shared_ptr<platform::PopUpButton> lineType, pointType;
    std::shared_ptr<platform::TextField> pointSize;
    std::shared_ptr<KRColorSelectorView> pointColor;

    // Fresh views, each connected to its setting (the marker menu with its pictures).
    static KRLineAndPointMiniViews connectedTo(KRLineStyleInputController& line, KRMenuInputController& marker,
                                               KRNumberInputController& size, KRColorSelectorController& color);
    // The settings let go of their mini views.
    static void disconnect(KRLineStyleInputController& line, KRMenuInputController& marker,
                           KRNumberInputController& size, KRColorSelectorController& color);
    // No marker hides the marker controls, and a marker drawn filled or as
    // lines hides its fill colour.
    void followMarker(int64_t marker) const;
};

// Which of the line and marker settings a line plot (or polar plot) shows,
// for its marker and whether its line is drawn: the row's panel lines, the
// mini panel and the line style's own controls all follow this.
struct KRLineAndPointShown {
    // The marker's size, fill colour and thinning: a marker is drawn.
    bool markerSettings = false;
    // The marker takes a fill colour of its own (not solid, not made of lines).
    bool pointFillColor = false;
    // The line style's colour: for the line, or for the markers drawn in it.
    bool lineColor = true;
    // Its width: for the line, or for the markers' borders.
    bool lineWidth = true;
    bool operator==(const KRLineAndPointShown&) const = default;

    static KRLineAndPointShown forMarker(int64_t marker, bool lineDrawn);
};

// The line style needs a colour unless there is no marker, and a width when
// a line is drawn or the marker is made of strokes.
void KRLineStyleFollowsMarker(KRLineStyleInputController& line, int64_t marker);
