/*
 * Looks up which inputs a kind of command needs and names the first one that a given command still
 * lacks. The table maps a type to its needs: every need must be met, while the settings inside one
 * need are alternatives. KRMissingInputOf goes through them in table order and lets given() read
 * the command's current input controllers. A kind with no needs and a kind not in the table both
 * come out as lacking nothing; KRInputNeedsListKind tells the two apart.
 */
#include "app/Graphs/Commands/KRCommandInputNeeds.h"

#include <algorithm>
#include <map>

#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFunctionInputController.h"
#include "app/Settings/InputControllers/KRTextFieldInputController.h"

namespace {

// The setting's name serves both as the lookup key and as message text: column("X") gives the
// setting "X" and "a column for X".
KRInputNeed column(const std::string& setting) { return {{setting}, "a column for " + setting}; }

const std::map<std::string, std::vector<KRInputNeed>>& needs() {
    static const std::map<std::string, std::vector<KRInputNeed>> table = {
        {"Plot", {column("X"), column("Y")}},
        {"Scatter", {column("X"), column("Y")}},
        {"Plots", {{{kRowColumns}, "a column for Values"}}},
        {"Fit", {column("X"), column("Y")}},
        {"ND Fit", {column("Y Column")}},
        {"Histogram", {column("Data")}},
        {"Pie", {column("Values")}},
        {"Function", {{{"Function"}, "a formula for Function"}}},
        {"Lines", {{{"Values", "Number List"}, "a column for Values or numbers for Number List"}}},
        {"Bars", {column("Values")}},
        {"Simple Bars", {{{kRowColumns}, "a column for Values"}}},
        {"Box", {column("Values")}},
        {"Stock", {column("Date"), column("Low Value"), column("High Value")}},
        // The field's values; its grid comes from the layout chosen.
        {"Scalar Field", {column("Value")}},
        // Each point of a connection is a column or a typed value; a ramp
        // legend draws its ramp before it is given a field.
        {"Connection", {}},
        {"Color Ramp Legend", {}},
        // A pivot counts, groups and sums in many ways: what it lacks it says itself.
        {"Analysis", {}},
        {"Zoom", {}},
        {"Freehand", {}},
        {"Label", {}},
        {"Bracket", {}},
        {"Range", {}},
        {"Region", {}},
        {"Multiple Lines", {}},
        {"Anchored Image", {}},
        {"Open", {}},
        {"Legend", {}},
        {"Custom Legend", {}},
        {"Extra Axis", {}},
        {"Text Block", {}},
    };
    return table;
}

// Empty text counts as blank too, since the search then finds no character at all.
bool blank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

bool given(const DataDrawingCommand& command, const std::string& setting) {
    if (setting == kRowColumns) {
        const std::vector<KRColumnSelectorController*> rows = command.rowColumnSelectors();
        // One row with a chosen column is enough. A command without rows gives false here, so its
        // need is reported as missing.
        return std::any_of(rows.begin(), rows.end(), [](KRColumnSelectorController* c) {
            return c->selectedColumn() != nullptr;
        });
    }
    // A null result fails all three casts below and so ends at the final return, as does a
    // controller of another type.
    KRInputController* input = command.objectWithName(setting);
    if (auto* selector = dynamic_cast<KRColumnSelectorController*>(input)) return selector->selectedColumn() != nullptr;
    if (auto* formula = dynamic_cast<KRFunctionInputController*>(input)) return !blank(formula->stringInField());
    if (auto* text = dynamic_cast<KRTextFieldInputController*>(input)) return !blank(text->currentString());
    // A setting the kind does not have cannot be asked for.
    return true;
}

}  // namespace

const std::vector<KRInputNeed>& KRInputNeedsOfKind(const std::string& type) {
    // The result is a reference, so the empty list must outlive the call just as the table does.
    static const std::vector<KRInputNeed> none;
    auto it = needs().find(type);
    return it == needs().end() ? none : it->second;
}

bool KRInputNeedsListKind(const std::string& type) { return needs().count(type) != 0; }

// For "Lines", text in Number List is enough even when Values has no column. For "Scatter" with
// neither column chosen, only "Choose a column for X" is returned, and Y is named once X is set.
std::optional<std::string> KRMissingInputOf(const DataDrawingCommand& command) {
    for (const KRInputNeed& need : KRInputNeedsOfKind(command.type()))
        if (std::none_of(need.settings.begin(), need.settings.end(),
                         [&](const std::string& s) { return given(command, s); }))
            return "Choose " + need.what;
    return std::nullopt;
}
