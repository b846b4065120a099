#pragma once
// The base of every drawing command, as far as the settings need it so far:
// its identity number, type and name, its place in a graph, its lock, and
// the labels that token texts may name (a legend title, a column name) with
// the kind of value each label holds. The command kinds answer their own
// labels; the base has none. The command is a node of the dependency graph.
#include <cstdint>
#include <string>
#include <vector>

#include "app/Utilities/KRDependencyBase.h"
#include "platform/PropertyList/PropertyList.h"

class DataDocumentDrawing;

class DataDrawingCommand : public KRDependencyBase {
public:
    std::string className() const override { return "DataDrawingCommand"; }

    int64_t serialNumber() const { return serialNumber_; }
    void setSerialNumber(int64_t serial) { serialNumber_ = serial; }
    // The type name that selects the command's class when it is read.
    virtual std::string type() const { return type_; }
    void setType(std::string type) { type_ = std::move(type); }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // The name as lists show it: "No name" when it has none.
    std::string commandName() const { return name_.empty() ? std::string("No name") : name_; }
    // 0 a command, 1 a group start, 2 a group end.
    virtual int collapserType() const { return 0; }

    // The graph the command belongs to (not owned), or none.
    virtual DataDocumentDrawing* insideDrawing() { return insideDrawing_; }
    void setInsideDrawing(DataDocumentDrawing* graph) { insideDrawing_ = graph; }

    // A locked command refuses changes from its user interface without asking further.
    bool isLocked() const { return locked_; }
    void setLocked(bool locked) { locked_ = locked; }
    bool allowChangeToUI() override { return !locked_; }
    bool allowChangeToUIAlreadySentFor(KRDependencyBase*, KRVisitedSet&) override { return !locked_; }

    // Labels: the current value of a label (a text, a number or none), the
    // label names offered to the asking setting, and the kind of a label's value.
    virtual PropertyList labelForTokenName(const std::string& label) { return {}; }
    virtual std::vector<std::string> labelsFor(const KRDependencyBase& asker) { return {}; }
    virtual bool propertyIsANumber(const std::string& label) { return false; }
    virtual bool propertyIsADate(const std::string& label) { return false; }
    virtual bool propertyIsAText(const std::string& label) { return false; }
    // The current name of a label that older documents called otherwise.
    virtual std::string changeParameterName(const std::string& label) { return label; }

    // The name of the command's list icon, shown at the given height.
    virtual std::string imageWithHeight(double height) const;

private:
    int64_t serialNumber_ = 0;
    std::string type_;
    std::string name_;
    DataDocumentDrawing* insideDrawing_ = nullptr;
    bool locked_ = false;
};
