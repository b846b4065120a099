#pragma once
// A setting that is an interval: a text of two expressions, the start and
// the end ("0,1", "-∞,∞", two date literals), read as a VQBoundingRange:
// bounds, everything (-inf to +inf) or invalid (the empty range). The texts
// may use infinity, date literals and the document's numeric variables; the
// owner may allow further names and supply their values when it asks. An
// optional button resets the range to everything ("Remove Crop").
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/InputControllers/KRInputController.h"
#include "app/InputControllers/KRInputSupport.h"
#include "platform/UI/Button.h"
#include "platform/UI/TextField.h"
#include "shared/Classes/VQBoundingRange.h"

class KRRangeInputController : public KRInputController, public platform::TextFieldDelegate {
public:
    // Minus and the infinity sign.
    static constexpr const char* kEverything = "-\u221E,\u221E";

    explicit KRRangeInputController(const std::string& text = {}) { setCurrentString(text); }
    static std::shared_ptr<KRRangeInputController> initWithEverything() {
        return std::make_shared<KRRangeInputController>(kEverything);
    }
    ~KRRangeInputController() override;
    std::string className() const override { return "KRRangeInputController"; }
    static KRExpressionParseCache& parseCache();

    static VQBoundingRange everything();
    static VQBoundingRange invalid();

    // Value.
    VQBoundingRange range();
    // With the given values in place of document variables of those names; not cached.
    VQBoundingRange rangeOverwriteParameters(const std::map<std::string, double>& values);
    bool allValues();
    bool containsInfinity() const;
    bool rangeIsDates();
    bool dependsOnAVariable() const { return unknowns().has_value(); }
    std::string firstComponent();
    std::string secondComponent();
    std::optional<double> evaluateString(const std::string& text);
    const std::string& currentString() const { return currentString_; }
    bool fieldInvalid() const { return fieldInvalid_; }

    // Text.
    void setCurrentString(const std::string& text);
    void setStringValue(const std::string& text);
    void setRangeStringRecordUndo(const std::string& text, bool recordUndo);
    void recordUndoWithState();
    // The button's action: the range becomes everything, as one undo step "Remove Crop".
    void setEverything(platform::ActionSender* sender);
    void allowParameter(const std::string& name);
    PropertyList propertyList(const PropertyList& context) override { return PropertyList::string(currentString_); }
    void setFromPropertyList(const PropertyList& value) override;

    // Controls.
    void setField(const std::shared_ptr<platform::TextField>& field);
    void connectField(const std::shared_ptr<platform::TextField>& field);
    void setExpandButton(const std::shared_ptr<platform::Button>& button);
    void connectToMiniField(const std::shared_ptr<platform::TextField>& field);
    void disconnectAsTargetFor(platform::ActionSender& control) override;
    void disconnectUI() override;
    // "Not connected" without another input, "Wrong type - %@" for another kind.
    void moveUIFrom(KRDependencyBase* other) override;
    void setDocument(KRDocumentLink* document) override;
    bool hasConnectedUI() const override { return field_ != nullptr; }
    std::shared_ptr<platform::Window> window() const { return field_ ? field_->window() : nullptr; }
    const std::shared_ptr<platform::TextField>& field() const { return field_; }
    const std::shared_ptr<platform::Button>& expandButton() const { return expandButton_; }

    // Editing.
    void fieldChanged(platform::TextField& sender);
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    void controlTextDidBeginEditing(platform::TextField& field) override;
    void controlTextDidChange(platform::TextField& field) override;
    void controlTextDidEndEditing(platform::TextField& field) override;
    bool commitEditing() override;
    void abortAllEditing() override;

    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void parametersAddedOrRemoved() override;

    bool answers(KROwnerQuestion question) const override;
    std::string defaultStringForRange(KRRangeInputController&) override { return {}; }
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const PropertyList& argument) override;

private:
    void dropCache() { rangeUpToDate_ = false; }
    static VQBoundingRange rangeOfValue(const VQExprValue& value);
    void updateValidity();
    void updateExpandButtonVisibility();
    std::string component(bool first);
    std::string userMessage(const VQExpressionErrorHandler& errors);
    std::string everythingText();
    void takeControl(platform::TextField& field);
    void release(std::shared_ptr<platform::TextField>& field);
    platform::TextField* miniField() const { return miniField_.lock().get(); }

    std::shared_ptr<platform::TextField> field_;
    std::shared_ptr<platform::Button> expandButton_;
    std::weak_ptr<platform::TextField> miniField_;
    std::string currentString_;
    VQExpression::Ptr expression_;
    VQBoundingRange rangeToReturn_{0, 0, true, false};
    bool rangeUpToDate_ = false;
    bool fieldInvalid_ = false;
    std::optional<std::set<std::string>> additionalParameters_;
    std::optional<std::map<std::string, double>> addedParameters_;
};
