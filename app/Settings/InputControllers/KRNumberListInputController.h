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

#include "app/Settings/InputControllers/KRExpressionInputController.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

class KRNumberListInputController : public KRExpressionInputController {
public:
    static constexpr size_t kMaxCharacters = 10000;

    explicit KRNumberListInputController(const std::string& text = {});
    std::string className() const override { return "KRNumberListInputController"; }
    static KRExpressionParseCache& parseCache();

    // The allowed number of entries; a maximum of 0 or less allows any count.
    void setMinNumberMaxNumber(int32_t minimum, int32_t maximum);
    std::optional<std::vector<double>> numbers();
    // An empty container when there are no numbers.
    std::shared_ptr<VQDoubleArrayContainer> asDoubleArray();
    void setStringValueRecordUndo(const std::string& text, bool recordUndo);
    void setNumberRecordUndo(double value, bool recordUndo);

    // Extra names; setParameters merges into the values set before.
    void setParameters(const std::map<std::string, double>& values);
    void setParametersOnCreation(const std::map<std::string, double>& values);
    using KRExpressionInputController::setParameterUsingInput;

    // Controls.
    void setField(const std::shared_ptr<platform::TextField>& field);
    void setViewIfNonEmpty(const std::shared_ptr<platform::View>& view);
    void disconnectUI() override;

    void setUnknowns(std::optional<std::set<std::string>> names) override;

protected:
    void valueOutOfDate() override;
    std::optional<std::string> messageForText(const VQExpressionErrorHandler& errors) override;
    void updateViewsForText() override;
    void showMovedField(platform::TextField& field) override;
    void moveExtrasFrom(KRTextFieldInputController& from) override;

private:
    void updateNumbers();
    std::string countMessage(int32_t entries) const;

    std::weak_ptr<platform::View> viewIfNonEmpty_;
    bool numbersUpToDate_ = false;
    std::optional<std::vector<double>> parsedNumbers_;
    std::shared_ptr<VQDoubleArrayContainer> doubleNumbers_;
    int32_t minNumber_ = 0;
    int32_t maxNumber_ = 0;
};

// The numbers of an evaluated list (a number, a list of numbers or an
// array); none for anything else.
std::optional<std::vector<double>> KRNumbersOfValue(const VQExprValue& value);
