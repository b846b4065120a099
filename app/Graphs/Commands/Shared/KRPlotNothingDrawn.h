#pragma once
// The warning the line plot and the polar plot float over their settings when
// the line, the marker or the fill menu leaves them drawing nothing at all.
class KRFillStyleInputController;
class KRLineStyleInputController;
class KRMenuInputController;

struct KRPlotNothingDrawn {
    static constexpr const char* kWarning =
        "Nothing will be drawn, since there is no line selected, no point type, no fill is used and no labels are "
        "drawn.";

    // After `changed` took a tag: the warning shown when it is the marker, the
    // line type or the fill menu and the plot draws nothing; taken away
    // otherwise.
    static void afterMenuChange(const KRMenuInputController& changed, const KRMenuInputController& marker,
                                KRLineStyleInputController& line, KRFillStyleInputController& fill, bool drawsNothing);
};
