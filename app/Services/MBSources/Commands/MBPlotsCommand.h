#pragma once
// The wrapper of a plots command (one location column against several value
// columns): line, markers, offsets, connections and the column list.
#include "app/Services/MBSources/Commands/MBCommand.h"

class MBPlotsCommand : public MBCommand {
public:
    using MBCommand::MBCommand;
    // The command keeps its line colour, width and pattern in one line style
    // input ("Line Style"), and its marker shape under "Point Type".
    void setLineColor(const VQColor& color) { setColorForEntry(color, "Line Style"); }
    void setLineWidth(double width);
    void setLineStyle(int32_t style) { selectLineStyleForEntry(style, "Line Style"); }
    void setPointStyle(int32_t tag) { selectTagForEntry(tag, "Point Type"); }
    void setMarkerType(int32_t tag) { selectTagForEntry(tag, "Point Type"); }
    void setXOffset(double value) { setNumberForEntry(value, "X Offset"); }
    void setYOffset(double value) { setNumberForEntry(value, "Y Offset"); }
    void setMarkerFillType(int32_t type) { setColorTypeForEntry(type, "Point Fill Color"); }
    void setMarkerFill(const VQColor& color) { setColorForEntry(color, "Point Fill Color"); }
    void setMarkerSize(double size) { setNumberForEntry(size, "Point Size"); }
    void setConnections(int32_t tag) { selectTagForEntry(tag, "Connections"); }
    void setSmoothType(int32_t tag) { selectTagForEntry(tag, "Spline Type"); }
    void setStepType(int32_t tag) { selectTagForEntry(tag, "Step Type"); }
    std::shared_ptr<MBMaskSettings> mask() { return maskSettingsForEntry("Mask"); }

    // The location's column, then each value wrapper's of this controller
    // (others left out); a location of another controller is refused.
    // Recorded off the main thread.
    void setLocationColumnValueColumns(const std::shared_ptr<MBDataColumn>& location,
                                       const std::vector<std::shared_ptr<MBDataColumn>>& values);
};
