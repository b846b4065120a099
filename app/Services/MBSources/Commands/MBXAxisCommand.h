#pragma once
// The wrapper of one x axis: x axis 0 is the x half of the main axis
// settings, x axis k the k-th split x axis. Made by the controller.
#include "app/Services/MBSources/Commands/MBDirectionalAxisCommand.h"

class MBXAxisCommand : public MBDirectionalAxisCommand {
public:
    MBXAxisCommand(std::weak_ptr<MBControllerLink> controller, std::weak_ptr<DataDrawingCommand> command)
        : MBDirectionalAxisCommand(std::move(controller), std::move(command), true) {}
    // The menu "X Label Height".
    void setHeightForNumbers(int32_t tag) { setLabelRoom(tag, "X Label Height", "setHeightForNumbers:"); }
};
