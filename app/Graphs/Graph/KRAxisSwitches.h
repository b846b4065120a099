#pragma once
// What the frame, the grid and the axes of a Cartesian graph's drawing ask
// of one axis command (the main axis for index 0, a split axis otherwise),
// gathered once per drawing pass. An axis command that cannot be fetched
// answers with these defaults.
struct KRAxisSwitches {
    bool drawsLabels = false;      // its numbers are drawn
    bool drawsTickMarks = false;   // its tick marks are drawn
    bool onRight = false;          // y axes: drawn on the right side when stacked
    bool breakBefore = false;      // split axes: the gap before it is shown as an axis break
    double spaceBeforeAxis = 0;    // split axes: the gap before it when stacked
    double relativeToMain = 1;     // split axes: its length relative to the main axis
    bool usedByCommand = false;    // some command taking part in drawing is drawn against it
    bool rangeIsEmpty = false;     // the layout found no range for it
};
