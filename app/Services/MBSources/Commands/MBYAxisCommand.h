#pragma once
// The wrapper of one y axis: y axis 0 is the y half of the main axis
// settings, y axis k the k-th split y axis. Made by the controller.
#include "app/Services/MBSources/Commands/MBDirectionalAxisCommand.h"

class MBYAxisCommand : public MBDirectionalAxisCommand {
public:
    MBYAxisCommand(std::weak_ptr<MBControllerLink> controller, std::weak_ptr<DataDrawingCommand> command)
        : MBDirectionalAxisCommand(std::move(controller), std::move(command), false) {}
    // The menu "Y Label Width".
    void setWidthForNumbers(int32_t tag) { setLabelRoom(tag, "Y Label Width", "setWidthForNumbers:"); }
};
