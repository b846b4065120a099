#pragma once
// What the wrappers of commands drawn from an x and a y column share: the
// two column selectors "X" and "Y".
#include "app/Services/MBSources/Commands/MBCommand.h"

class MBXYColumnsCommand : public MBCommand {
public:
    using MBCommand::MBCommand;
    void selectXColumnYColumn(const std::shared_ptr<MBDataColumn>& x, const std::shared_ptr<MBDataColumn>& y) {
        selectColumnForEntry(x, "X");
        selectColumnForEntry(y, "Y");
    }
    void setXColumn(const std::shared_ptr<MBDataColumn>& c) { selectColumnForEntry(c, "X"); }
    std::shared_ptr<MBDataColumn> xColumn() { return columnSelectedForEntry("X"); }
    void setYColumn(const std::shared_ptr<MBDataColumn>& c) { selectColumnForEntry(c, "Y"); }
    std::shared_ptr<MBDataColumn> yColumn() { return columnSelectedForEntry("Y"); }
};
