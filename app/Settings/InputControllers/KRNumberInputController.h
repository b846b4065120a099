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

#include "app/Settings/InputControllers/KRExpressionInputController.h"

class KRNumberInputController : public KRExpressionInputController {
public:
    static constexpr size_t kMaxCharacters = 10000;

    explicit KRNumberInputController(const std::string& text = {});
    std::string className() const override { return "KRNumberInputController"; }

    // The parses of texts set by the program, shared by all number inputs.
    static KRExpressionParseCache& parseCache();

    // Value.
    void setNumberStringDuringCreation(const std::string& text);
    std::optional<double> number();
    // Evaluates with the given values added to the others; never cached.
    std::optional<double> numberOverwriteParameters(const std::map<std::string, double>* values);
    bool isEmpty() const { return currentString().empty(); }
    // Answers the text after reporting the misuse (the number is what is meant).
    std::string stringValue() const;

    void setNumberStringRecordUndo(const std::string& text, bool recordUndo);
    void setNumberRecordUndo(double value, bool recordUndo);

    // Extra names.
    bool allowParameters(const std::set<std::string>& names);
    void setParameters(const std::map<std::string, double>& values);
    void setAdditionalParameterToValue(const std::string& name, double value);
    using KRExpressionInputController::setParameterUsingInput;
    void setIgnoreGlobalVariables(bool flag) { ignoreGlobalVariables_ = flag; }

    // Controls.
    void setField(const std::shared_ptr<platform::TextField>& field) { field_ = field; }
    void setField2(const std::shared_ptr<platform::TextField>& field) { field2_ = field; }
    void setHideThis(const std::shared_ptr<platform::View>& view) { hideThis_ = view; }
    void connectFieldBecauseMoveIsMissing();
    platform::TextField* view() const { return field_.get(); }
    void setHidden(bool hidden);
    bool isHidden() const { return isHidden_; }
    // Pop-up menus belong to other inputs: reported.
    void setPopUpMenu();

    // Editing: without a main field, the mini field's text is taken (and reported).
    bool commitEditing() override;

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

    // Tests only: forget the colour of valid text taken from the first field.
    static void resetColorForTesting();

protected:
    void valueOutOfDate() override {
        numberUpToDate_ = false;
        numberToReturn_.reset();
    }
    std::optional<std::string> messageForText(const VQExpressionErrorHandler& errors) override;
    bool readsDocumentVariables() const override { return !ignoreGlobalVariables_; }
    platform::TextColor validTextColor() const override;
    void typedTextTaken(platform::TextField& sender) override;
    std::optional<std::string> savedText(const platform::PropertyList& value) override;
    void showMovedField(platform::TextField& field) override;
    void moveExtrasFrom(KRTextFieldInputController& from) override;

private:
    std::weak_ptr<platform::View> hideThis_;
    bool ignoreGlobalVariables_ = false;
    bool numberUpToDate_ = false;
    bool isHidden_ = false;
    std::optional<double> numberToReturn_;
};
