#pragma once
// The wrapper of an x–y plot: its columns, line, markers, fill and legend by
// their entries, direct setters of the line style's parts, and clicks on
// its points told to the delegate.
#include "app/Services/MBSources/Commands/MBXYColumnsCommand.h"

class MBPlotCommand : public MBXYColumnsCommand {
public:
    using MBXYColumnsCommand::MBXYColumnsCommand;

    void setLabelColumn(const std::shared_ptr<MBDataColumn>& c) { selectColumnForEntry(c, "Labels"); }
    std::shared_ptr<MBDataColumn> labelColumn() { return columnSelectedForEntry("Labels"); }
    void selectXFillColumn(const std::shared_ptr<MBDataColumn>& c) { selectColumnForEntry(c, "Between X"); }
    void selectYFillColumn(const std::shared_ptr<MBDataColumn>& c) { selectColumnForEntry(c, "Between"); }
    void setLineColorType(int32_t type) { setColorTypeForEntry(type, "Line Style"); }
    void setMarkerFillType(int32_t type) { setColorTypeForEntry(type, "Point Fill Color"); }
    void setConnections(int32_t tag) { selectTagForEntry(tag, "Connections"); }
    void setSmoothType(int32_t tag) { selectTagForEntry(tag, "Spline Type"); }
    void setStepType(int32_t tag) { selectTagForEntry(tag, "Step Type"); }
    void setFillStyle(int32_t tag) { selectTagForEntry(tag, "Fill Method"); }
    void setLegendLocation(int32_t tag) { selectTagForEntry(tag, "Legend Position"); }
    void setCropXValues(const std::string& text) { setStringForEntry(text, "Crop"); }
    void setLegend(const std::string& text) { setStringForEntry(text, "Legend"); }
    std::shared_ptr<MBLineStyleSettings> line() { return lineSettingsForEntry("Line Style"); }
    std::shared_ptr<MBFillSettings> fill() { return fillSettingsForEntry("Fill"); }

    // Straight on the inputs (no kind test, silent when missing); recorded off the main thread.
    void setLineColor(const VQColor& color);
    void setLineWidth(double width);
    void setLinePattern(int32_t pattern);
    void setMarkerFill(const VQColor& color);
    void setMarkerSize(double size);
    void setMarkerType(int32_t type);

    // Wanted when the delegate answers one of the plot click callbacks.
    bool checkForHitInThisCommand() override;
    // A hit point ("Hits a Point", "Row Index") tells clickedInPlot:rowIndicies:; always taken.
    bool handleMouseClickAtHitInfo(_Point2D point, const platform::PropertyList& hitInfo) override;

private:
    template <class F>
    void directly(F work);
};
