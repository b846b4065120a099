#pragma once
// One named constant of a function command: a free name of the command's
// function (neither x nor a numeric variable of the document) with a number
// setting, shown as one row of the command's list of constants. The row is
// an entry of that list and a supplier of the command, so a change of its
// number reaches the command and what reads it.
//
// Saved as {"Number": the number's text, "Name": the name}.
#include <memory>
#include <optional>
#include <string>

#include "app/Settings/InputControllers/KRInputController.h"
#include "shared/Support/DragSupport/VQDraggableEntry.h"

namespace platform {
class TextField;
class View;
}  // namespace platform
class KRFunctionCommand;
class KRNumberInputController;

class KRFunctionSingleConstant : public KRInputController, public VQDraggableEntry {
public:
    using Ptr = std::shared_ptr<KRFunctionSingleConstant>;

    // A row of the name with the number "1", used inside the command and
    // given its document.
    static Ptr initWithNameForCommand(const std::string& name, KRFunctionCommand* command);
    KRFunctionSingleConstant(std::string name, KRFunctionCommand* command);
    ~KRFunctionSingleConstant() override;
    std::string className() const override { return "KRFunctionSingleConstant"; }
    std::string entryClassName() const override { return className(); }

    const std::string& name() const { return theName_; }
    KRFunctionCommand* command() const { return fcnCommand_; }
    KRNumberInputController& numberField() const { return *numberField_; }
    // The number's value; NaN when its text does not evaluate.
    double number();

    // Connects the number input again (it is kept when already connected).
    void finishConnections() override;
    void setDocument(KRDocumentLink* document) override;
    // The inputs' form plus "Name".
    platform::PropertyList propertyList(const platform::PropertyList& context) override;

    // ---- as an entry of the command's list ----
    bool answersEntryOperation(VQEntryOperation operation) const override;
    VQEntryDescription propertyListForList(const platform::PropertyList& argument) override {
        return propertyList(argument);
    }
    void fillFromPropertyList(const VQEntryDescription& description) override {
        setFromPropertyList(description.plist);
    }
    void removeAllConnections() override { KRDependencyBase::removeAllConnections(); }

    // ---- the number's slider ----
    bool answers(KROwnerQuestion question) const override;
    // Around the current value v: from -0.3 v to 3 v (in increasing order);
    // [-2, 2] for 0 or a value that is not finite.
    VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) override;
    static VQBoundingRange sliderRangeAround(double value);

    // ---- the row (its model) ----
    // Made on first use: the number's field and the title "name:".
    void containingView();
    bool viewExists() override { return view_ != nullptr; }
    void clearView() override;
    void disconnectUI() override;
    const std::shared_ptr<platform::View>& view() const { return view_; }
    const std::shared_ptr<platform::TextField>& titleField() const { return titleField_; }

private:
    std::string theName_;
    KRFunctionCommand* fcnCommand_;
    std::shared_ptr<KRNumberInputController> numberField_;
    std::shared_ptr<platform::View> view_;
    std::shared_ptr<platform::TextField> titleField_;
};
