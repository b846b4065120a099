#pragma once
// A line of a line list that is itself a setting: the line is its own node
// of the dependency graph, its entry form is its settings' property list,
// and the list letting go of it takes it out of its document. Lines with a
// stored form of their own override fillFromPropertyList.
#include <string>

#include "app/Settings/InputControllers/KRInputController.h"
#include "app/Settings/InputControllers/KRListLine.h"

class KRInputListLine : public KRInputController, public KRListLine {
public:
    std::string entryClassName() const override { return className(); }
    KRDependencyBase& lineNode() override { return *this; }
    void establishDependencyConnections() override { KRInputController::establishDependencyConnections(); }
    VQEntryDescription propertyListForList(const platform::PropertyList& argument) override {
        return propertyList(argument);
    }
    void fillFromPropertyList(const VQEntryDescription& description) override {
        setFromPropertyList(description.plist);
    }
    void removeAllConnections() override { setDocument(nullptr); }
};
