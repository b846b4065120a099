#pragma once
// The wrapper of a curve fit: its columns, model, expression, fitting
// range, line styles, mask and the fit's parameter description.
#include <optional>
#include <string>
#include <vector>

#include "app/Services/MBSources/Commands/MBXYColumnsCommand.h"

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

    // The parameters of the arbitrary expression: a starting value as text
    // and whether it is optimised, without undo steps, recorded off the main
    // thread; a name that is no parameter changes nothing.
    void setInitialGuessForParameter(const std::string& text, const std::string& name);
    void setOptimizeForParameter(bool flag, const std::string& name);
    // The switch first, then the value's text.
    void setArbitraryParameterInitialValueOptimize(const std::string& name, const platform::PropertyList& value,
                                                   bool optimize);
    // Refused off the main thread (none).
    std::optional<std::vector<std::string>> arbitraryParameterNames();
    // The fitted value of a parameter, the fit brought up to date; none
    // without a fit, for a text value, and off the main thread.
    std::optional<double> valueForParameter(const std::string& name);

private:
    template <class F>
    void directly(F work);
};
