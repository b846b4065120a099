#pragma once
// The base of the settings typed as an expression: a number, a list of
// numbers, a point, a range. The text is parsed (texts set by the program
// through the kind's shared parse cache, typed ones with their errors, so
// the floating alert can explain them); its names take values from the
// values handed in, from number inputs bound to a name and from the
// document's numeric variables. A text that names something with no value,
// or that has the wrong number of entries for the kind, is invalid and
// painted red. Each subclass computes and caches its own value from the
// parse, and drops that cache when told the value is out of date.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Settings/InputControllers/KRInputSupport.h"
#include "app/Settings/InputControllers/KRTextFieldInputController.h"

class KRNumberInputController;

class KRExpressionInputController : public KRTextFieldInputController {
public:
    KRExpressionInputController(const Kind& kind, KRExpressionParseCache& cache)
        : KRTextFieldInputController(kind), cache_(cache) {}

    const VQExpression::Ptr& expression() const { return expression_; }
    bool fieldInvalid() const { return fieldInvalid_; }
    // Sets and parses the text; not shown, not broadcast.
    void setCurrentString(const std::string& text);

    // A name the owner supplies: valid in the text, worth 1 until the owner
    // gives its value.
    void allowParameter(const std::string& name);

    void controlTextDidEndEditing(platform::TextField& field) override;

    // Graph.
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void removeSupplier(KRDependencyBase* node) override;
    void parametersAddedOrRemoved() override;
    void setUnknowns(std::optional<std::set<std::string>> names) override;

protected:
    // The cached value is out of date.
    virtual void valueOutOfDate() = 0;
    // Whether the number of entries suits the kind (a point has two).
    virtual bool entriesAreValid(const VQExpression& expression) const { return true; }
    // What the floating alert says after a typed text; empty: no alert;
    // none: the alert is left as it is.
    virtual std::optional<std::string> messageForText(const VQExpressionErrorHandler& errors) = 0;
    // Views that follow the text (shown only for a text, hidden for everything).
    virtual void updateViewsForText() {}
    // Whether document variables give values to names (not when the setting ignores them).
    virtual bool readsDocumentVariables() const { return true; }
    // Whether names the owner allows stay linked to document variables of
    // the same name (for a kind that reads those in place of the allowed ones).
    virtual bool linksAllowedNames() const { return false; }
    // The colour of valid text.
    virtual platform::TextColor validTextColor() const { return platform::TextColor::controlText(); }

    void setTextQuietly(const std::string& text) override;
    void textTyped(platform::TextField& sender) override;
    void paintEditedField(platform::TextField& field) override;
    void showMovedField(platform::TextField& field) override;

    // The name takes its value from the number input; changes of the input
    // pass on only while the text uses the name.
    void setParameterUsingInput(const std::string& name, KRNumberInputController* input);
    bool suppliedLocally(const std::string& name) const;
    // Supplied locally, or a valid document variable that may be read.
    bool isDefined(const std::string& name);
    // The values handed in, then the given ones, then the bound inputs' numbers.
    VQArgumentMap localArguments(const std::map<std::string, double>* values = nullptr) const;
    // Adds the document's values of the parse's names over the local ones
    // (only valid variables' when asked); false when a name has no value.
    bool addDocumentArguments(VQArgumentMap& arguments, bool onlyValidVariables);
    // The message about the parse's names that have no value, listing the
    // names that could be used; empty when every name has one.
    std::string undefinedNamesMessage();
    void updateValidity();

    // Names the owner allows, and the values handed in for names.
    std::optional<std::set<std::string>> additionalParameters_;
    std::optional<std::map<std::string, double>> addedParameters_;
    // Bound inputs are suppliers: one that goes is removed (removeSupplier).
    std::map<std::string, KRNumberInputController*> parameterInputsByName_;

private:
    bool isUnusedBoundInput(const KRDependencyBase* supplier) const;

    KRExpressionParseCache& cache_;
    VQExpression::Ptr expression_;
    bool fieldInvalid_ = false;
};
