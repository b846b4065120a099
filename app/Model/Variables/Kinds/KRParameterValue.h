/*
 * Holds a number parameter as text, with an optional number beside it that is empty when the text
 * gives none. Readers take the text, the number or the validity straight from these members.
 * Changes come in through the setters, the field's action and the slider callbacks. The slider's
 * questions about range and current value are forwarded to plain methods that take no slider, so
 * other code can ask the same things without one.
 */
#pragma once
// A typed number ("Value"): the text as the user typed it, evaluated as a
// constant expression, so arithmetic of constants ("2*pi", "1e3") and date
// literals are values. The number always follows the text. The pop-up slider
// of number fields drags it.
#include <memory>
#include <optional>
#include <string>

#include "app/Settings/InputControllers/KRSliderPopUp.h"
#include "app/Model/Variables/KRVariable.h"
#include "shared/Classes/VQBoundingRange.h"

// The forward declaration is enough because this class holds the expression only through a
// shared_ptr; code that looks inside it needs the full header.
class VQExpression;

class KRParameterValue : public KRParameterController, public KRSliderPopUpDelegate {
public:
    static std::shared_ptr<KRParameterValue> createValueFor(KRDocumentLink* document);

    std::string className() const override { return "KRParameterValue"; }
    std::string description() const override;
    std::string type() const override { return "Value"; }
    std::string returnType() const override { return "Number"; }
    bool isNumber() const override { return true; }
    bool isDate() const override;
    double valueOfVariable() const override;
    // Use this where "no number" must be told apart from a real number: valueOfVariable() returns
    // a plain double and has no separate way to say so.
    const std::optional<double>& number() const { return valueOfVariable_; }
    // The text is returned even while localValidity() is false, so getting a text here does not
    // mean that there is a number.
    std::string valueOfString() const override { return contentOfValue_; }
    std::optional<std::string> valueDescription() const override { return contentOfValue_; }
    const std::string& valueContent() const { return contentOfValue_; }
    const std::string& currentString() const { return contentOfValue_; }
    // Validity rests on the number alone and does not look at the stored parse error. Code that
    // changes the text must therefore also renew the number, or this answers for the old text.
    bool localValidity() const override { return valueOfVariable_.has_value(); }
    std::optional<std::string> whyIsThisInvalid() const override;
    const std::optional<std::string>& errorWhenParsingExpression() const { return errorWhenParsingExpression_; }

    // ---- setters (see each for undo and notification) ----
    void setValue(const std::optional<std::string>& text) override;
    void setValueStringRecordUndo(const std::string& text, bool recordUndo);
    void setStringRecordUndo(const std::string& text, bool recordUndo) { setValueStringRecordUndo(text, recordUndo); }
    void setNumberStringRecordUndo(const std::string& text, bool recordUndo);
    void setNumber(double number);
    void setNumberRecordUndo(double number, bool recordUndo);
    void setDoubleValue(double value) override;
    void setDateRecordUndo(double seconds, bool recordUndo);
    platform::PropertyList currentValueState() const;
    void setValueState(const platform::PropertyList& state);
    void changeValueState(const platform::PropertyList& state);
    // The value field's action.
    void valueChanged(platform::TextField& field);
    bool commitEditing() override;

    // ---- the pop-up slider ----
    VQBoundingRange floatingSliderRange() const;
    double floatingSliderValue() const { return valueOfVariable(); }
    // The proposed value is accepted as it is, neither clamped to the range nor rounded: 12.34
    // proposed stays 12.34.
    double valueForSliderRangeProposedValue(const VQBoundingRange& range, double proposed) const { return proposed; }
    void endedSliderChange() override;
    bool answersSliderQuestion(Question question) const override;
    // The base is named explicitly so that the slider gets the parameter's own answer; an
    // unqualified call would call this override again without end. The same holds for document()
    // below.
    bool allowChangeToUI() override { return KRParameterController::allowChangeToUI(); }
    VQBoundingRange rangeForPopUpSlider(KRSliderPopUp&) override { return floatingSliderRange(); }
    double currentValueForSlider(KRSliderPopUp&) override { return floatingSliderValue(); }
    // This repeats the rule of the two-argument version instead of calling it, so a change to how
    // proposed values are treated has to be made in both.
    double valueForSliderRangeProposedValue(KRSliderPopUp&, const VQBoundingRange& range, double proposed) override {
        return proposed;
    }
    void sliderNewValueFirstTime(KRSliderPopUp& slider, double value, bool firstTime) override;
    KRDocumentLink* document() override { return KRParameterController::document(); }
    bool allowPopUpSlider(KRSliderPopUp&) override { return true; }

    // ---- set-up, row and saving ----
    void finishConnections() override;
    void containingView() override;
    // Until a field is connected the line carries a null control, which is also what
    // hasConnectedUI() tests.
    std::vector<RowLine> rowLines() override { return {{"Value", valueField_}}; }
    void disconnectUI() override;
    bool hasConnectedUI() const override { return valueField_ != nullptr; }
    const std::shared_ptr<platform::TextField>& valueField() const { return valueField_; }
    void connectValueField(const std::shared_ptr<platform::TextField>& field);
    void disconnectAsTargetFor(platform::ActionSender& control) override;
    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void fillFromPropertyList(const platform::PropertyList& dictionary) override;
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

private:
    void storeText(const std::string& text);
    void updateExpressionAndValue();
    void showText();
    void recordState(bool recordUndo);

    std::shared_ptr<platform::TextField> valueField_;
    std::string contentOfValue_;
    bool contentWasSet_ = false;
    std::optional<double> valueOfVariable_;
    std::shared_ptr<const VQExpression> valueExpression_;
    std::optional<std::string> errorWhenParsingExpression_;
};
