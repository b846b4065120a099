#pragma once
// The wrapper of a legend: where it sits, its columns and width, its border
// and its background.
#include "app/Services/MBSources/Commands/MBCommand.h"

class MBLegendCommand : public MBCommand {
public:
    using MBCommand::MBCommand;
    void setLocation(int32_t tag) { selectTagForEntry(tag, "Graph Position"); }
    void setNumberOfLegendColumns(int32_t tag) { selectTagForEntry(tag, "Layout"); }
    void setLegendWidth(double width) { setNumberForEntry(width, "Width"); }
    void setBorder(int32_t style) { selectLineStyleForEntry(style, "Border Style"); }
    std::shared_ptr<MBFillSettings> background() { return fillSettingsForEntry("Background"); }
};
