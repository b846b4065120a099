// Reading a stored bracket. Documents from before the vertical placements
// kept one pair of points and one range for every placement: without
// "Starting Point Vertical" the vertical keys are copied from those. Stored
// values of the wrong kind are left out (their defaults stay), with one
// message naming them.
#include "app/Graphs/Commands/Labels/KRBracketCommand.h"
#include "app/Graphs/Commands/Shared/KRStoredValueCheck.h"
#include "shared/Support/Errors/VQMessageCenter.h"

void KRBracketCommand::fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) {
    if (!list.isDictionary()) {
        VQMessageCenter::addMessage(std::string("A stored bracket is not a dictionary; the bracket keeps its defaults."));
        return;
    }
    platform::PropertyList converted = list;
    if (!list.contains("Starting Point Vertical")) {
        const std::pair<const char*, const char*> copies[] = {{"Starting Point", "Starting Point Vertical"},
                                                              {"Ending Point", "Ending Point Vertical"},
                                                              {"Axis Range", "Axis Range Vertical"}};
        for (const auto& [from, to] : copies)
            if (const platform::PropertyList* value = list.get(from)) converted.set(to, *value);
    }
    const std::vector<std::string> damaged = KRRemoveValuesOfTheWrongKind(*this, converted);
    if (!damaged.empty())
        VQMessageCenter::addMessage("A stored bracket has settings of the wrong kind (" + KRQuotedNames(damaged) +
                                    "); their defaults are used.");
    KRDrawingCommand::fillFromPropertyListDataFile(converted, file);
    iconChangedFlag_ = true;
}
