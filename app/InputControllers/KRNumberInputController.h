#pragma once
// One numeric setting, held as the text the user typed: an expression such
// as 2, 2*pi or 0.3width. The text is what is saved and shown; the number is
// computed from it on demand and cached. Names in the text take their values
// from the document's variables, then from other number inputs bound to a
// name, then from values the owner handed in. Text that names something
// that cannot be resolved is painted red; problems are explained in the
// floating alert next to the field; every user edit is one undo step
// "Value Change".
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/InputControllers/KRInputController.h"
#include "app/InputControllers/KRInputSupport.h"
#include "platform/UI/TextField.h"

class KRNumberInputController : public KRInputController, public platform::TextFieldDelegate {
public:
    static constexpr size_t kMaxCharacters = 10000;

    explicit KRNumberInputController(const std::string& text = {});
    ~KRNumberInputController() override;
    std::string className() const override { return "KRNumberInputController"; }

    // The parses of texts set by the program, shared by all number inputs.
    static KRExpressionParseCache& parseCache();

    // Value.
    void setNumberStringDuringCreation(const std::string& text);
    std::optional<double> number();
    // Evaluates with the given values added to the others; never cached.
    std::optional<double> numberOverwriteParameters(const std::map<std::string, double>* values);
    const VQExpression::Ptr& expression() const { return expression_; }
    const std::string& currentString() const { return currentString_; }
    bool isEmpty() const { return currentString_.empty(); }
    // Answers the text after reporting the misuse (the number is what is meant).
    std::string stringValue() const;
    bool fieldInvalid() const { return fieldInvalid_; }

    void setNumberStringRecordUndo(const std::string& text, bool recordUndo);
    void setNumberRecordUndo(double value, bool recordUndo);
    // The undo and redo step.
    void setStringValue(const std::string& text);
    void setCurrentString(const std::string& text);
    PropertyList propertyList(const PropertyList& context) override { return PropertyList::string(currentString_); }
    // A text, or a number written as its standard text; no broadcast.
    void setFromPropertyList(const PropertyList& value) override;

    // Extra names.
    void allowParameter(const std::string& name);
    bool allowParameters(const std::set<std::string>& names);
    void setParameters(const std::map<std::string, double>& values);
    void setAdditionalParameterToValue(const std::string& name, double value);
    void setParameterUsingInput(const std::string& name, KRNumberInputController* input);
    void setIgnoreGlobalVariables(bool flag) { ignoreGlobalVariables_ = flag; }

    // Controls.
    void setField(const std::shared_ptr<platform::TextField>& field) { field_ = field; }
    void setField2(const std::shared_ptr<platform::TextField>& field) { field2_ = field; }
    void setHideThis(const std::shared_ptr<platform::View>& view) { hideThis_ = view; }
    void connectFieldBecauseMoveIsMissing();
    void connectField(const std::shared_ptr<platform::TextField>& field);
    void disconnectAsTargetFor(platform::ActionSender& control) override;
    void connectToMiniField(const std::shared_ptr<platform::TextField>& field);
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    void setDocument(KRDocumentLink* document) override;
    bool hasConnectedUI() const override { return field_ != nullptr; }
    std::shared_ptr<platform::Window> window() const { return field_ ? field_->window() : nullptr; }
    platform::TextField* view() const { return field_.get(); }
    const std::shared_ptr<platform::TextField>& field() const { return field_; }
    void setHidden(bool hidden);
    bool isHidden() const { return isHidden_; }
    // Pop-up menus belong to other inputs: reported.
    void setPopUpMenu();

    // Editing.
    void fieldChanged(platform::TextField& sender);
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    void controlTextDidBeginEditing(platform::TextField& field) override;
    void controlTextDidChange(platform::TextField& field) override;
    void controlTextDidEndEditing(platform::TextField& field) override;
    bool commitEditing() override;
    void discardEditing() override;
    void abortAllEditing() override;

    // Graph.
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void removeSupplier(KRDependencyBase* node) override;
    void parametersAddedOrRemoved() override;
    void setUnknowns(std::optional<std::set<std::string>> names) override;

    // What the pop-up slider and dial ask while they drag the number.
    VQBoundingRange floatingSliderRange();
    double floatingSliderValue();
    double valueForSliderRangeProposedValue(const VQBoundingRange& range, double proposed);
    std::string formatValue(double value);
    void startedSliderChange() override;
    void endedSliderChange() override;

    // Answered for a number input that owns another.
    bool answers(KROwnerQuestion question) const override;
    VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) override { return VQBoundingRange{0, 0, false, true}; }
    double valueForNumberInput(KRNumberInputController& input) override;
    double valueForSliderForRangeProposedValue(KRNumberInputController&, const VQBoundingRange&, double proposed) override {
        return proposed;
    }
    std::optional<std::string> formatValueForInput(double value, KRNumberInputController&) override;
    void userChangedStringInNumber(KRNumberInputController&) override {}

    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const PropertyList& argument) override;

    // Tests only: forget the colour of valid text taken from the first field.
    static void resetColorForTesting();

private:
    void reset() {
        numberUpToDate_ = false;
        numberToReturn_.reset();
    }
    void updateValidity();
    void showInFields(const std::string& text, const platform::TextField* except = nullptr);
    void takeControl(platform::TextField& field);
    void release(std::shared_ptr<platform::TextField>& field);
    void paintFields(bool invalid);
    platform::TextField* miniField() const { return miniField_.lock().get(); }
    std::string userMessage(const VQExpressionErrorHandler& errors);
    bool suppliedLocally(const std::string& name) const;

    std::shared_ptr<platform::TextField> field_;
    std::shared_ptr<platform::TextField> field2_;
    std::weak_ptr<platform::View> hideThis_;
    std::weak_ptr<platform::TextField> miniField_;
    bool fieldInvalid_ = false;
    std::string currentString_;
    std::optional<std::set<std::string>> additionalParameters_;
    std::optional<std::map<std::string, double>> addedParameters_;
    bool ignoreGlobalVariables_ = false;
    VQExpression::Ptr expression_;
    bool numberUpToDate_ = false;
    bool isHidden_ = false;
    std::optional<double> numberToReturn_;
    // Bound inputs are suppliers: one that goes is removed (removeSupplier).
    std::map<std::string, KRNumberInputController*> parameterInputsByName_;
};
