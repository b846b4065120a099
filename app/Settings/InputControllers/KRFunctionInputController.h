#pragma once
// A setting that is a function of one variable written as an expression
// (the formula of a function command, or a mask condition such as v!=0).
// The variable is x unless the owner names another. Every other name must
// be a numeric variable of the document, a name the owner supplies, or a
// text variable whose text is itself such a formula (a template's "model",
// which "-v model=..." replaces); the owner reads the formula with all those
// names replaced by their values and formulas, so only the variable is left
// to evaluate. Edits are "Function Change".
#include <memory>
#include <optional>
#include <string>

#include "app/Settings/InputControllers/KRInputController.h"
#include "app/Settings/InputControllers/KRInputSupport.h"
#include "platform/UI/TextField.h"

class KRFunctionInputController : public KRInputController, public platform::TextFieldDelegate {
public:
    static constexpr size_t kMaxCharacters = 10000;

    explicit KRFunctionInputController(const std::string& text = {});
    ~KRFunctionInputController() override;
    std::string className() const override { return "KRFunctionInputController"; }

    // The formula with every name but the variable replaced; none when not valid.
    VQExpression::Ptr expression();
    void setUnknownVariable(const std::optional<std::string>& name);
    const std::string& variable() const { return unknown_ ? *unknown_ : kDefaultVariable; }
    const std::string& stringInField() const { return stringInField_; }
    bool fieldInvalid() const { return fieldInvalid_; }
    // Why a formula that was written gives nothing to evaluate (it does not
    // parse, or names a variable that has no value); none when it is usable
    // or empty.
    std::optional<std::string> whyNotUsable();

    void setStringValueRecordUndo(const std::string& text, bool recordUndo);
    void setStringValue(const std::string& text) { setStringValueRecordUndo(text, true); }
    void updateExpressions();
    platform::PropertyList propertyList(const platform::PropertyList& context) override { return platform::PropertyList::string(stringInField_); }
    // Stored and shown only: the parse follows establishDependencyConnections.
    void setFromPropertyList(const platform::PropertyList& value) override;

    // Controls.
    void setField(const std::shared_ptr<platform::TextField>& field);
    void connectField(const std::shared_ptr<platform::TextField>& field);
    void connectToMiniField(const std::shared_ptr<platform::TextField>& field);
    void selectText();
    void disconnectUI() override;
    void moveUIFrom(KRDependencyBase* other) override;
    void setDocument(KRDocumentLink* document) override;
    bool hasConnectedUI() const override { return field_ != nullptr; }
    std::shared_ptr<platform::Window> window() const { return field_ ? field_->window() : nullptr; }
    const std::shared_ptr<platform::TextField>& field() const { return field_; }

    // Editing.
    void fieldChanged(platform::TextField& sender);
    void presentErrorIfNeeded(const std::string& text, const platform::View* view);
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    void controlTextDidBeginEditing(platform::TextField& field) override;
    void controlTextDidChange(platform::TextField& field) override;
    void controlTextDidEndEditing(platform::TextField& field) override;
    bool commitEditing() override;
    void abortAllEditing() override;

    void establishDependencyConnections() override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void parametersAddedOrRemoved() override;
    void updateViewIfNeeded() override;

    // Answered for a function input that owns another: nothing is supplied.
    bool answers(KROwnerQuestion question) const override;
    bool functionInputAllowVariable(KRFunctionInputController&, const std::string&) override { return false; }
    std::optional<double> functionInputValueFor(KRFunctionInputController&, const std::string&) override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

private:
    static const std::string kDefaultVariable;
    void recomputeExpressionToReturn();
    // depth: how many text variables deep the text was reached.
    std::optional<std::string> problemWithText(const std::string& text, bool listFunctions, int depth = 0);
    void updateValidity();
    std::optional<double> valueOfName(const std::string& name, bool needValue);
    // The text of a text variable of the document named in the formula, when
    // it is no number; it stands in the formula for what it says.
    std::optional<std::string> textOfName(const std::string& name);
    // That text read as one formula; none when it is no text variable or does not read as one.
    VQExpression::Ptr formulaOfName(const std::string& name);
    void takeControl(platform::TextField& field);
    void release(std::shared_ptr<platform::TextField>& field);
    platform::TextField* miniField() const { return miniField_.lock().get(); }

    std::shared_ptr<platform::TextField> field_;
    std::weak_ptr<platform::TextField> miniField_;
    std::optional<std::string> unknown_;
    std::string stringInField_;
    VQExpression::Ptr expressionFromString_;
    VQExpression::Ptr expressionToReturn_;
    bool expressionUpToDate_ = false;
    bool fieldInvalid_ = false;
    KRDocumentLink* viewListener_ = nullptr;
};
