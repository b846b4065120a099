#pragma once
// A setting whose value is a list of numbers, written as one text of
// comma-separated numbers or expressions ("8,2,4,2", "2.5%,10%,90%,97.5%").
// The list form of the number input: the text is stored and shown, names
// are resolved from extra values, bound number inputs and the document's
// variables, invalid text is red, and edits are undone as "List Change". The
// owner may restrict the number of entries; a list outside the allowed count
// gives no numbers.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/InputControllers/KRInputController.h"
#include "app/InputControllers/KRInputSupport.h"
#include "platform/UI/TextField.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

class KRNumberInputController;

class KRNumberListInputController : public KRInputController, public platform::TextFieldDelegate {
public:
    static constexpr size_t kMaxCharacters = 10000;

    explicit KRNumberListInputController(const std::string& text = {});
    ~KRNumberListInputController() override;
    std::string className() const override { return "KRNumberListInputController"; }
    static KRExpressionParseCache& parseCache();

    // The allowed number of entries; a maximum of 0 or less allows any count.
    void setMinNumberMaxNumber(int32_t minimum, int32_t maximum);
    std::optional<std::vector<double>> numbers();
    // An empty container when there are no numbers.
    std::shared_ptr<VQDoubleArrayContainer> asDoubleArray();
    const std::string& currentString() const { return currentString_; }
    const VQExpression::Ptr& expression() const { return expression_; }
    bool fieldInvalid() const { return fieldInvalid_; }
    void setCurrentString(const std::string& text);
    void setStringValueRecordUndo(const std::string& text, bool recordUndo);
    void setNumberRecordUndo(double value, bool recordUndo);
    void setStringValue(const std::string& text);
    PropertyList propertyList(const PropertyList& context) override { return PropertyList::string(currentString_); }
    void setFromPropertyList(const PropertyList& value) override;

    // Extra names; setParameters merges into the values set before.
    void setParameters(const std::map<std::string, double>& values);
    void setParametersOnCreation(const std::map<std::string, double>& values);
    void allowParameter(const std::string& name);
    void setParameterUsingInput(const std::string& name, KRNumberInputController* input);

    // Controls.
    void setField(const std::shared_ptr<platform::TextField>& field);
    void connectField(const std::shared_ptr<platform::TextField>& field);
    void connectToMiniField(const std::shared_ptr<platform::TextField>& field);
    void setViewIfNonEmpty(const std::shared_ptr<platform::View>& view);
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    bool hasConnectedUI() const override { return field_ != nullptr; }
    std::shared_ptr<platform::Window> window() const { return field_ ? field_->window() : nullptr; }
    const std::shared_ptr<platform::TextField>& field() const { return field_; }

    // Editing.
    void fieldChanged(platform::TextField& sender);
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    void controlTextDidBeginEditing(platform::TextField& field) override;
    void controlTextDidChange(platform::TextField& field) override;
    void controlTextDidEndEditing(platform::TextField& field) override;
    bool commitEditing() override;
    void abortAllEditing() override;

    // Graph.
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void removeSupplier(KRDependencyBase* node) override;
    void parametersAddedOrRemoved() override;
    void setUnknowns(std::optional<std::set<std::string>> names) override;

    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const PropertyList& argument) override;

private:
    void outOfDate();
    void updateNumbers();
    void updateValidity();
    void updateViewIfNonEmpty();
    bool suppliedLocally(const std::string& name) const;
    std::optional<VQArgumentMap> arguments();
    std::string countMessage(int32_t entries) const;
    std::string userMessage(const VQExpressionErrorHandler& errors);
    void takeControl(platform::TextField& field);
    void release(std::shared_ptr<platform::TextField>& field);
    platform::TextField* miniField() const { return miniField_.lock().get(); }

    std::shared_ptr<platform::TextField> field_;
    std::weak_ptr<platform::View> viewIfNonEmpty_;
    std::weak_ptr<platform::TextField> miniField_;
    bool fieldInvalid_ = false;
    std::string currentString_;
    VQExpression::Ptr expression_;
    std::optional<std::set<std::string>> additionalParameters_;
    std::optional<std::map<std::string, double>> addedParameters_;
    std::map<std::string, KRNumberInputController*> parameterInputsByName_;
    bool numbersUpToDate_ = false;
    std::optional<std::vector<double>> parsedNumbers_;
    std::shared_ptr<VQDoubleArrayContainer> doubleNumbers_;
    int32_t minNumber_ = 0;
    int32_t maxNumber_ = 0;
};

// The numbers of an evaluated list (a number, a list of numbers or an
// array); none for anything else.
std::optional<std::vector<double>> KRNumbersOfValue(const VQExprValue& value);
