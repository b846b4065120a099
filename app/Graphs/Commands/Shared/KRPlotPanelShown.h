#pragma once
// What the panel of a line plot or a polar plot shows, as its model says:
// the line and marker settings its marker and line use, and the error
// bars' settings unless "Error Style" is "None" (tag 1). The commands' models
// and the plot layout's governors read it from the settings by their names.
#include <cstdint>

#include "app/Graphs/Commands/Shared/KRLineAndPointMiniViews.h"

class DataDrawingCommand;

struct KRPlotPanelShown {
    KRLineAndPointShown shown;
    bool errorSettings = false;
    bool operator==(const KRPlotPanelShown&) const = default;

    static KRPlotPanelShown of(int64_t marker, bool lineDrawn, int64_t errorStyle);
    // From the command's "Point Style", "Line Style" and "Error Style"; a
    // setting it lacks counts as none (no marker, no line, no error bars).
    static KRPlotPanelShown of(const DataDrawingCommand& command);
};
