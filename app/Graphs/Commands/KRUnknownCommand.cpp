/*
 * Keeps the stored list whole on reading and lays the bases' current entries over a copy of it on
 * saving, so settings no base knows pass through unchanged.
 */
#include "app/Graphs/Commands/KRUnknownCommand.h"

#include "app/Settings/InputControllers/KRMenuInputController.h"

void KRUnknownCommand::createForCommandLine() {
    KRDrawingCommand::createForCommandLine();
    magnificationChoice_ = std::make_shared<KRMenuInputController>(1);
}

void KRUnknownCommand::fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) {
    propertyToReturn_ = list;
    const platform::PropertyList* type = list.get("Type");
    // A missing or non-text "Type" gives an empty kind, which the row words differently; the list
    // is kept either way.
    myType_ = type && type->isString() ? type->asString() : std::string();
    KRDrawingCommand::fillFromPropertyListDataFile(list, file);
}

platform::PropertyList KRUnknownCommand::propertyList(const platform::PropertyList& saveInformation) {
    platform::PropertyList base = KRDrawingCommand::propertyList(saveInformation);
    platform::PropertyList result = propertyToReturn_.isDictionary() ? propertyToReturn_ : platform::PropertyList::dictionary();
    // On equal keys the bases win, since their values may have changed after reading.
    for (const auto& [key, value] : base.entries()) result.set(key, value);
    return result;
}
