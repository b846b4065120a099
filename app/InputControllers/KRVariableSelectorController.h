#pragma once
// The setting that points at one variable of the document's definitions
// list (a colour scheme, a number to overwrite, a text set): it accepts
// variables of some result types, holds the chosen one as its supplier and
// stores it by result type and position among the variables of that type,
// never by name: {"Type": result type, "Location": position from 0}, or
// {"Selected": "Nothing"}. The oldest form, a bare number, is a position in
// the list of accepted variables (or among those of the undefined type).
//
// A stored reference waits until establishDependencyConnections, when every
// variable of the document exists.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/InputControllers/KRInputController.h"

class KRVariableLink;

class KRVariableSelectorController : public KRInputController {
public:
    using Ptr = std::shared_ptr<KRVariableSelectorController>;

    KRVariableSelectorController() = default;
    ~KRVariableSelectorController() override;
    std::string className() const override { return "KRVariableSelectorController"; }

    // ---- configuration (no undo, no broadcast) ----
    void setAcceptableTypes(std::set<std::string> types) { acceptableTypes_ = std::move(types); }
    void setCanCreate(std::vector<std::string> types) { canCreate_ = std::move(types); }
    void setUndefinedType(std::string type) { undefinedType_ = std::move(type); }
    const std::set<std::string>& acceptableTypes() const { return acceptableTypes_; }
    const std::vector<std::string>& canCreate() const { return canCreate_; }

    // ---- the selection ----
    KRVariableLink* variable() const { return variable_; }
    bool somethingSelected() const { return variable_ != nullptr; }
    // A variable of an accepted type (or none); broadcast like a user's choice.
    void setVariableRecordUndo(KRVariableLink* variable, bool recordUndo);

    // ---- stored form ----
    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void setFromPropertyList(const platform::PropertyList& value) override;
    void establishDependencyConnections() override;
    void setDocument(KRDocumentLink* document) override;
    void removeSupplier(KRDependencyBase* node) override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

protected:
    bool accepts(const KRVariableLink& variable) const;
    // The document's variables in list order, group markers and text blocks left out.
    std::vector<KRVariableLink*> variablesInOrder();
    // Makes the variable (or none) the chosen one and its supplier; no undo, no broadcast.
    void hold(KRVariableLink* variable);

private:

    std::set<std::string> acceptableTypes_;
    std::vector<std::string> canCreate_;
    std::string undefinedType_;
    KRVariableLink* variable_ = nullptr;
    std::optional<std::string> typeFromFile_;
    int64_t whichVariableFromFile_ = -1;
};
