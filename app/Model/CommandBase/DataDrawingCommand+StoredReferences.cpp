// What the command's stored settings named and this document does not have:
// a column past the table, a name no column has, a command no graph has. The batch mode fails a job for these, and the
// command's row shows them, so that a graph drawn without what it was
// saved with is never taken for the graph that was saved.
#include "app/Model/CommandBase/DataDrawingCommand.h"

#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// Every column setting of the input and of the settings inside it, with the
// name of the command's setting it belongs to.
template <typename Visit>
void eachColumnSetting(KRInputController& input, const std::string& setting, const Visit& visit) {
    if (auto* selector = dynamic_cast<KRColumnSelectorController*>(&input)) visit(*selector, setting);
    for (const auto& inner : input.allObjects())
        if (inner) eachColumnSetting(*inner, setting, visit);
}
}  // namespace

std::string DataDrawingCommand::describedForMessages() const {
    std::string which = "the " + type() + " command";
    if (!name().empty()) which += " \"" + name() + "\"";
    return which;
}

std::vector<std::string> DataDrawingCommand::storedReferenceProblems() {
    std::vector<std::string> problems;
    for (const auto& input : allObjects_) {
        if (!input) continue;
        const std::string setting = nameForObject(*input);
        eachColumnSetting(*input, setting, [&](KRColumnSelectorController& selector, const std::string& name) {
            if (std::optional<std::string> problem = selector.storedReferenceProblem())
                problems.push_back("its setting \"" + name + "\" " + *problem);
        });
        if (auto* commands = dynamic_cast<KRDrawingCommandSelector*>(input.get()))
            if (const std::optional<std::string>& problem = commands->storedReferenceProblem())
                problems.push_back("its setting \"" + setting + "\" " + *problem);
    }
    return problems;
}

void DataDrawingCommand::sayStoredReferencesRepointed() {
    for (const auto& input : allObjects_) {
        if (!input) continue;
        eachColumnSetting(*input, nameForObject(*input), [&](KRColumnSelectorController& selector,
                                                             const std::string& setting) {
            if (std::optional<std::string> note = selector.takeRepointedNote())
                VQMessageCenter::addMessage(describedForMessages() + ": its setting \"" + setting + "\" " + *note +
                                            ", by its name");
        });
    }
}

void DataDrawingCommand::showStoredReferenceProblems() {
    const std::vector<std::string> problems = storedReferenceProblems();
    std::optional<std::string> text;
    if (!problems.empty()) {
        text = "The stored settings name what the document does not have: " + problems.front();
        for (size_t i = 1; i < problems.size(); ++i) *text += "; " + problems[i];
    }
    if (text == storedReferenceProblem_) return;
    storedReferenceProblem_ = text;
    // An explanation of the drawing itself keeps the dot.
    if (!errorExplanation_) showExplanationInRow(storedReferenceProblem_);
}
