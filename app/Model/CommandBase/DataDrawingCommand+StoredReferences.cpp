// What the command's stored settings named and this document does not have:
// a column past the table, a name no column has, a command no graph has;
// and stored references that cannot be read at all.
// The batch mode fails a job for these, and the command's row shows them,
// so that a graph drawn without what it was saved with is never taken for
// the graph that was saved.
#include "app/Model/CommandBase/DataDrawingCommand.h"

#include "app/Model/CommandBase/KRCommandKindNames.h"
#include "app/Settings/InputControllers/KRStoredReferences.h"
#include "shared/Support/Errors/VQMessageCenter.h"

std::string DataDrawingCommand::describedForMessages() const {
    std::string which = "the " + KRNameOfCommandKind(type()) + " command";
    if (!name().empty()) which += " \"" + name() + "\"";
    return which;
}

std::vector<std::string> DataDrawingCommand::storedReferenceProblems() {
    std::vector<std::string> problems;
    for (const auto& input : allObjects_) {
        if (!input) continue;
        for (const std::string& problem : KRStoredReferenceProblemsOf(*input))
            problems.push_back("its setting \"" + nameForObject(*input) + "\" " + problem);
    }
    return problems;
}

void DataDrawingCommand::sayStoredReferencesRepointed() {
    for (const auto& input : allObjects_) {
        if (!input) continue;
        for (const std::string& note : KRTakeRepointedNotesOf(*input))
            VQMessageCenter::addMessage(describedForMessages() + ": its setting \"" + nameForObject(*input) + "\" " +
                                        note + ", by its name");
    }
}

void DataDrawingCommand::showStoredReferenceProblems() {
    const std::vector<std::string> problems = storedReferenceProblems();
    std::optional<std::string> text;
    if (!problems.empty()) {
        text = "Not drawn as saved: " + problems.front();
        for (size_t i = 1; i < problems.size(); ++i) *text += "; " + problems[i];
    }
    if (text == storedReferenceProblem_) return;
    storedReferenceProblem_ = text;
    // An explanation of the drawing itself keeps the dot.
    showExplanationInRow(explanationShown());
}
