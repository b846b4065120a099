#include "app/Settings/InputControllers/KRStoredReferences.h"

#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"

namespace {
template <typename Visit>
void eachSetting(KRInputController& input, const Visit& visit) {
    visit(input);
    for (const auto& inner : input.allObjects())
        if (inner) eachSetting(*inner, visit);
}
}  // namespace

std::vector<std::string> KRStoredReferenceProblemsOf(KRInputController& input) {
    std::vector<std::string> problems;
    eachSetting(input, [&](KRInputController& setting) {
        if (auto* columns = dynamic_cast<KRColumnSelectorController*>(&setting)) {
            if (std::optional<std::string> problem = columns->storedReferenceProblem()) problems.push_back(*problem);
        } else if (auto* commands = dynamic_cast<KRDrawingCommandSelector*>(&setting)) {
            if (const std::optional<std::string>& problem = commands->storedReferenceProblem())
                problems.push_back(*problem);
        }
    });
    return problems;
}

std::vector<std::string> KRTakeRepointedNotesOf(KRInputController& input) {
    std::vector<std::string> notes;
    eachSetting(input, [&](KRInputController& setting) {
        if (auto* columns = dynamic_cast<KRColumnSelectorController*>(&setting))
            if (std::optional<std::string> note = columns->takeRepointedNote()) notes.push_back(*note);
    });
    return notes;
}
