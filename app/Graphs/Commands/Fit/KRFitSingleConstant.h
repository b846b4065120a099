#pragma once
// One constant that a fit determines: a free name of a fit's expression
// (neither x nor a numeric variable of the document), shown as one row of
// the command's list of constants with its value (the initial guess when it
// is optimised, the fixed value when not), an optimise check box, an allowed
// range (not in the multidimensional fit command) and the optimised result.
// The row is an entry of the command's list and a supplier of the command.
//
// Saved as {"Number", "Optimize", "Range" (when the row has a range),
// "Name"}; older rows kept the value in "Field" or, with "Number Type" 2,
// in the "Value" of their "Slider".
#include <memory>
#include <optional>
#include <string>

#include "app/Settings/InputControllers/KRInputController.h"
#include "shared/Support/DragSupport/VQDraggableEntry.h"

namespace platform {
class TextField;
class View;
}  // namespace platform
class KRButtonInputController;
class KRDrawingCommand;
class KRNumberInputController;
class KRRangeInputController;
class VQNumberFormatter;

class KRFitSingleConstant : public KRInputController, public VQDraggableEntry {
public:
    using Ptr = std::shared_ptr<KRFitSingleConstant>;

    // A row of the name for the command: value "1", optimised, range
    // everything (none for a command of type "ND Fit"), used inside the
    // command and given its document.
    static Ptr createWithNameForCommand(const std::string& name, KRDrawingCommand* command);
    static Ptr createCommandLineWithNameForCommand(const std::string& name, KRDrawingCommand* command) {
        return createWithNameForCommand(name, command);
    }
    KRFitSingleConstant(std::string name, KRDrawingCommand* command);
    ~KRFitSingleConstant() override;
    std::string className() const override { return "KRFitSingleConstant"; }
    std::string entryClassName() const override { return className(); }

    const std::string& name() const { return theName_; }
    KRDrawingCommand* command() const { return fitCommand_; }
    KRNumberInputController& numberField() const { return *numberField_; }
    KRButtonInputController& optimizeButton() const { return *optimize_; }
    KRRangeInputController* validRange() const { return validRange_.get(); }
    // The value; none when its text does not evaluate.
    std::optional<double> number();
    bool optimized() const;
    // The range input's range; without one a serious error and an invalid range.
    VQBoundingRange rangeForOptimization();
    void setInitialGuessRecordUndo(const std::string& text, bool recordUndo);
    void setOptimizedRecordUndo(bool flag, bool recordUndo);
    // Shown in the result field (rewritten only when it differs) and kept.
    void setOptimizedResultString(const std::string& text);
    void setOptimizedResultFromCurrentValue();
    const std::string& optimizedResultString() const { return optimizedResultString_; }
    // The formatter of 8 significant digits that every row's result shares.
    static const VQNumberFormatter& resultFormatter();

    void finishConnections() override;
    void setDocument(KRDocumentLink* document) override;
    // The inputs' form plus "Name".
    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    // Older rows converted; a value that is not a dictionary is ignored.
    void setFromPropertyList(const platform::PropertyList& value) override;

    // ---- as an entry of the command's list ----
    bool answersEntryOperation(VQEntryOperation operation) const override;
    VQEntryDescription propertyListForList(const platform::PropertyList& argument) override {
        return propertyList(argument);
    }
    void fillFromPropertyList(const VQEntryDescription& description) override {
        setFromPropertyList(description.plist);
    }
    void removeAllConnections() override { KRDependencyBase::removeAllConnections(); }

    // ---- the value's slider ----
    bool answers(KROwnerQuestion question) const override;
    // Around the current value v (0 when not finite): [-3, 3] for 0, [-v, 3v]
    // for v > 0, [3v, -v] for v < 0.
    VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) override;
    static VQBoundingRange sliderRangeAround(double value);
    // The proposed value rounded to 3 significant digits.
    double valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                               double proposed) override;

    // ---- the row (its model) ----
    // Made on first use: the title "name:", the value, check box, range and result fields.
    void containingView();
    // The row in the command's list: "name:", the value (the starting value
    // of the next fit when optimised), the optimise box, the range and the
    // result, one line of kRowHeight.
    std::shared_ptr<platform::View> containingListView() override;
    static constexpr double kRowHeight = 24;
    bool viewExists() override { return view_ != nullptr; }
    void clearView() override;
    void disconnectUI() override;
    const std::shared_ptr<platform::TextField>& titleField() const { return titleField_; }
    const std::shared_ptr<platform::TextField>& optimizedResult() const { return optimizedResult_; }

private:
    std::shared_ptr<KRButtonInputController> optimize_;
    std::shared_ptr<platform::TextField> titleField_;
    std::shared_ptr<platform::TextField> optimizedResult_;
    std::string optimizedResultString_;
    std::shared_ptr<KRNumberInputController> numberField_;
    std::shared_ptr<KRRangeInputController> validRange_;
    std::shared_ptr<platform::View> view_;
    std::string theName_;
    KRDrawingCommand* fitCommand_;
};
