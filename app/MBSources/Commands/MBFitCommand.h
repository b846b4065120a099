#pragma once
// The wrapper of a curve fit: its columns, model, expression, fitting
// range, line styles, mask and the fit's parameter description.
#include <vector>

#include "app/MBSources/Commands/MBXYColumnsCommand.h"

class MBFitCommand : public MBXYColumnsCommand {
public:
    using MBXYColumnsCommand::MBXYColumnsCommand;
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
