#pragma once
// The questions an input asks the object it is used inside (a column, a
// variable, a drawing command or another input). An owner answers any subset
// of them: answers() says which, and the input takes the stated default for
// a question its owner does not answer.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/PropertyList/PropertyList.h"
#include "shared/Classes/VQBoundingRange.h"
#include "shared/Support/Misc/Container/VQColor.h"

namespace platform {
class ActionSender;
class Button;
class TextField;
class UndoManager;
}  // namespace platform
class KRColumnLink;
class KRDependencyBase;
class KRInputController;
class KRNumberInputController;
class KRRangeInputController;
class KRFunctionInputController;
class KRMenuInputController;
class KRDynamicMenuInputController;
class KRColorSelectorController;
class KRColumnSelectorController;
class KRDrawingCommandSelector;
class KRVariableLink;
class KRCommandLink;
class KRGraphLink;
class VQContainer;

enum class KROwnerQuestion {
    RecordUndo,
    UndoStream,  // hasStartedAnUndoStream, startingAnUndoStream, endingAnUndoStream
    IsUndoing,
    UndoManager,
    AllowInteractiveChange,
    InsideDrawingCommand,
    InsideVariable,
    InsideDrawing,
    ValueForParameter,
    StringForParameter,
    NameForObject,
    ValidateField,
    InputTextAllowString,
    ValidateButton,
    ButtonWillBeToggled,
    UserChangedStringInNumber,
    RangeOfSlider,
    ValueForNumberInput,
    ValueForSlider,
    FormatValue,
    SliderChange,  // startedSliderChange, endedSliderChange
    ShouldSnapTo15Angles,
    DefaultStringForRange,
    FunctionInputAllowVariable,
    FunctionInputValueFor,
    ValidateMenu,
    // Token texts: the owner's labels, the kind of each, and the columns by identity.
    LabelForTokenName,
    LabelsFor,
    PropertyIsANumber,
    PropertyIsADate,
    PropertyIsAText,
    ChangeParameterName,
    ColumnForSerialNumber,
    // Colour settings: the colour that "Same Color" stands for.
    PassthroughColorFor,
    // Column settings: the owner's filter, told of the chosen column.
    ColumnSelectorAllowColumn,
    ColumnSelectorAllowVariable,
    NewColumnSelected,
    UserSelectedANewColumn,
    UsedInsideCommand,
    // Scheme settings: the column matched against the chosen scheme.
    ColumnUsedWithScheme,
    // Drawing-command settings: the owner's filter, told of a new choice.
    CommandSelectorShouldAllow,
    NewCommandSelected,
    // ... and told of a choice made in the selector's menu.
    CommandSelectorChangedSelection,
    // Mapping tables: the owner's view grows with the table's lines.
    ChangeViewForMappingTable,
    // Dynamic menus: the names the owner offers now.
    NamesForDynamicMenu,
    // Colour-map settings: the values the ramp will colour.
    ContainerToDraw,
};

// The questions of undo (recording a step, the undo stream, whether an undo
// runs, the manager) and of whether the document allows a change now: an
// owner that records its inputs' steps answers them all.
inline bool KRIsUndoQuestion(KROwnerQuestion question) {
    switch (question) {
        case KROwnerQuestion::RecordUndo:
        case KROwnerQuestion::UndoStream:
        case KROwnerQuestion::IsUndoing:
        case KROwnerQuestion::UndoManager:
        case KROwnerQuestion::AllowInteractiveChange: return true;
        default: return false;
    }
}

class KRInputOwner {
public:
    virtual ~KRInputOwner() = default;
    virtual bool answers(KROwnerQuestion question) const { return false; }

    // Undo: registers a step that, when undone, finds the target again (by
    // its connection name) and performs the operation with the argument.
    virtual void recordUndoFor(KRDependencyBase& target, const std::string& operation, const platform::PropertyList& argument) {}
    virtual bool hasStartedAnUndoStream() { return false; }
    virtual void startingAnUndoStream() {}
    virtual void endingAnUndoStream() {}
    virtual bool isUndoing() { return false; }
    virtual platform::UndoManager* undoManager() { return nullptr; }
    virtual bool allowInteractiveChange() { return false; }

    // Where the input is.
    virtual KRCommandLink* insideDrawingCommand() { return nullptr; }
    virtual KRVariableLink* insideVariable() { return nullptr; }
    virtual KRGraphLink* insideDrawing() { return nullptr; }
    virtual std::optional<double> valueForParameter(const std::string& name) { return std::nullopt; }
    virtual std::optional<std::string> stringForParameter(const std::string& name) { return std::nullopt; }
    virtual std::string nameForObject(const KRDependencyBase& object) const { return "Not found"; }

    // Text and check-box inputs.
    virtual void validateFieldForInput(platform::TextField& field, KRInputController& input) {}
    virtual bool inputTextAllowStringReason(KRInputController& input, const std::string& text, std::string& reason) {
        return true;
    }
    virtual void validateButtonForInput(platform::ActionSender& button, KRInputController& input) {}
    virtual void buttonWillBeToggled(KRInputController& input) {}

    // Number inputs and the sliders that drag them.
    virtual void userChangedStringInNumber(KRNumberInputController& input) {}
    virtual VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) { return VQBoundingRange{0, 0, false, true}; }
    virtual double valueForNumberInput(KRNumberInputController& input) { return 0; }
    virtual double valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                                      double proposed) {
        return proposed;
    }
    virtual std::optional<std::string> formatValueForInput(double value, KRNumberInputController& input) {
        return std::nullopt;
    }
    virtual void startedSliderChange() {}
    virtual void endedSliderChange() {}
    // An angle dragged with the pop-up dial snaps to multiples of 15 degrees.
    virtual bool shouldSnapTo15Angles(KRNumberInputController& input) { return false; }

    // Range inputs: the text that means "everything" for this range.
    virtual std::string defaultStringForRange(KRRangeInputController& input) { return {}; }

    // Function inputs: whether the owner supplies a name, and its value.
    virtual bool functionInputAllowVariable(KRFunctionInputController& input, const std::string& name) { return false; }
    virtual std::optional<double> functionInputValueFor(KRFunctionInputController& input, const std::string& name) {
        return std::nullopt;
    }

    // Menu inputs: told of every user choice (sender none for a copied context item).
    virtual void validateMenuForInputTagWasSelected(platform::ActionSender* sender, KRMenuInputController& input,
                                                    int32_t previousTag) {}

    // Token texts. A label's current value (a text, a number or none), the
    // label names offered to the asking input, the kind of a label's value,
    // the current name of an older label name, and a column by identity
    // (asked of the object a text is rendered for).
    virtual platform::PropertyList labelForTokenName(const std::string& label) { return {}; }
    virtual std::vector<std::string> labelsFor(const KRDependencyBase& asker) { return {}; }
    virtual bool propertyIsANumber(const std::string& label) { return false; }
    virtual bool propertyIsADate(const std::string& label) { return false; }
    virtual bool propertyIsAText(const std::string& label) { return false; }
    virtual std::string changeParameterName(const std::string& label) { return label; }
    virtual KRColumnLink* columnForSerialNumber(int64_t serial) { return nullptr; }

    // Colour settings that allow "Same Color": the colour it stands for.
    virtual std::optional<VQColor> passthroughColorFor(KRColorSelectorController& input) { return std::nullopt; }

    // Column settings. The filter: 1 allow, -1 no opinion (the setting's own
    // flags decide), anything else refuse (with a reason when one is set).
    virtual int32_t columnSelectorAllowColumnReason(KRColumnSelectorController& selector, KRColumnLink& column,
                                                    std::string& reason) {
        return -1;
    }
    // A column that holds a variable of a data file.
    virtual bool columnSelectorAllowVariableReason(KRColumnSelectorController& selector, KRColumnLink& column,
                                                   std::string& reason) {
        return false;
    }
    virtual void newColumnSelected(KRColumnSelectorController& selector) {}
    virtual void userSelectedANewColumn(KRColumnSelectorController& selector) {}
    // The drawing command an owner that is not itself a command belongs to.
    virtual KRCommandLink* usedInsideCommand() { return nullptr; }
    // Scheme settings: the column the owner matches against the input's scheme.
    virtual KRColumnLink* columnUsedWithScheme(KRInputController& input) { return nullptr; }

    // Drawing-command settings: whether the command may be chosen (an owner
    // that does not answer allows none), and the choice changed from the
    // previous one (none when nothing was chosen).
    virtual bool commandSelectorShouldAllow(KRDrawingCommandSelector& selector, KRCommandLink& command) {
        return false;
    }
    virtual void newCommandSelectedPreviousSelection(KRDrawingCommandSelector& selector,
                                                     KRCommandLink* previous) {}
    virtual void commandSelectorChangedSelection(KRDrawingCommandSelector& selector) {}
    // A mapping table's lines changed in number: its view grows by the height (points).
    virtual void changeViewForMappingTableBy(KRInputController& table, double height) {}

    // Dynamic menus: the names to choose from, in order; an empty text is a
    // separator; none when the owner has no list now.
    virtual std::optional<std::vector<std::string>> namesForDynamicMenu(KRDynamicMenuInputController& input) {
        return std::nullopt;
    }

    // Colour-map settings: the values the chosen ramp will colour (a discrete
    // map suggests its split points from them); none when the owner cannot say.
    virtual std::shared_ptr<VQContainer> containerToDraw() { return nullptr; }
};
