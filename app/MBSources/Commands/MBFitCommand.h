#pragma once
// The wrapper of a curve fit: its columns, model, expression, fitting
// range, line styles, mask and the fit's parameter description.
#include <vector>

#include "app/MBSources/Commands/MBCommand.h"

class MBFitCommand : public MBCommand {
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
    void setFunctionType(int32_t tag) { selectTagForEntry(tag, "Function Type"); }
    int32_t functionType() { return selectedTagForEntry("Function Type"); }
    void setArbitraryExpression(const std::string& text) { setStringForEntry(text, "Expression"); }
    void setFittingRange(const std::string& text) { setStringForEntry(text, "Fit Range Interval"); }
    std::shared_ptr<MBLineStyleSettings> line() { return lineSettingsForEntry("Line Style"); }
    std::shared_ptr<MBLineStyleSettings> guessLine();
    std::shared_ptr<MBMaskSettings> mask() { return maskSettingsForEntry("Mask"); }
    // The fit command's description of its parameters; refused off the main thread.
    std::optional<std::vector<std::string>> parameterList();
};
