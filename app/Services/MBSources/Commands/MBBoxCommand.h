#pragma once
// The wrapper of a box or violin plot: fill, mask and its outline. The box
// command keeps its outline as a colour and a width ("Line Color", "Line
// Width"), not as a line style, so line() wraps no input and the two
// setters reach those entries.
#include "app/Services/MBSources/Commands/MBCommand.h"

class MBBoxCommand : public MBCommand {
public:
    using MBCommand::MBCommand;
    std::shared_ptr<MBFillSettings> fill() { return fillSettingsForEntry("Fill"); }
    std::shared_ptr<MBLineStyleSettings> line() { return lineSettingsForEntry("Line Style"); }
    std::shared_ptr<MBMaskSettings> mask() { return maskSettingsForEntry("Mask"); }
    void setLineColor(const VQColor& color) { setColorForEntry(color, "Line Color"); }
    void setLineWidth(double width) { setNumberForEntry(width, "Line Width"); }
};
