#pragma once
// The wrapper of a scalar field: its layout and value column, or a field
// given as flattened x, y and value columns.
#include "app/Services/MBSources/Commands/MBCommand.h"

class MBScalarFieldCommand : public MBCommand {
public:
    using MBCommand::MBCommand;
    void setLayout(int32_t tag) { selectTagForEntry(tag, "Layout"); }
    void setValueColumn(const std::shared_ptr<MBDataColumn>& c) { selectColumnForEntry(c, "Value"); }
    // The flattened layout (tag 1) is chosen first, whether or not the columns are taken.
    void setFlattenedXColumnYColumn(const std::shared_ptr<MBDataColumn>& x, const std::shared_ptr<MBDataColumn>& y) {
        selectTagForEntry(1, "Layout");
        selectColumnForEntry(x, "X");
        selectColumnForEntry(y, "Y");
    }
};
