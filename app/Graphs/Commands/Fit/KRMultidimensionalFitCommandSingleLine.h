#pragma once
// One input of the multidimensional fit: a name (the variable of an
// arbitrary expression and the name shown in the parameter table), a column
// and an include box, kept as an entry of the command's list of inputs.
// Stored as {"Name", "Column", "Include"}.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Settings/InputControllers/KRInputController.h"
#include "shared/Support/DragSupport/VQDraggableEntry.h"

namespace platform {
class BitmapImage;
class Button;
class View;
}  // namespace platform
class KRButtonInputController;
class KRColumnLink;
class KRColumnSelectorController;
class KRMultidimensionalFitCommand;
class KRTextInputController;

class KRMultidimensionalFitCommandSingleLine : public KRInputController, public VQDraggableEntry {
public:
    using Ptr = std::shared_ptr<KRMultidimensionalFitCommandSingleLine>;

    // A row with the defaults (no name, no column, included) inside the command.
    static Ptr createNewFor(KRMultidimensionalFitCommand* command);
    static Ptr createNewCommandLineFor(KRMultidimensionalFitCommand* command) { return createNewFor(command); }
    explicit KRMultidimensionalFitCommandSingleLine(KRMultidimensionalFitCommand* command);
    ~KRMultidimensionalFitCommandSingleLine() override;
    std::string className() const override { return "KRMultidimensionalFitCommandSingleLine"; }
    std::string entryClassName() const override { return className(); }

    KRTextInputController& text() const { return *text_; }
    KRColumnSelectorController& columnSelector() const { return *column_; }
    KRButtonInputController& include() const { return *include_; }
    const std::string& name() const;
    KRColumnLink* selectedColumn() const;
    bool useInFit() const;
    bool isSelected() const { return isSelected_; }
    KRMultidimensionalFitCommand* parent() const { return parent_; }
    void setParent(KRMultidimensionalFitCommand* command);
    // Sets the name without a change report (a name the command suggests).
    void setNameQuietly(const std::string& name);

    // Button actions; nothing while the document is read-only.
    void addLine();
    void removeLine();
    void radioButtonPressed();
    // The row's buttons: "radioButtonPressed:", "addLine:" and "removeLine:".
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    // The drawn flag; the remove button is enabled exactly when not drawn.
    void setRadioSelection(bool flag);
    bool removeEnabled() const { return !isSelected_; }
    void makeThisSelected();

    void finishConnections() override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;

    // ---- as an entry of the command's list ----
    bool answersEntryOperation(VQEntryOperation operation) const override;
    VQEntryDescription propertyListForList(const platform::PropertyList& argument) override {
        return propertyList(argument);
    }
    void fillFromPropertyList(const VQEntryDescription& description) override { setFromPropertyList(description.plist); }
    void removeAllConnections() override { KRDependencyBase::removeAllConnections(); }
    std::optional<std::string> nameToDrag() override { return name(); }
    std::vector<std::string> draggingTypes() override;
    std::shared_ptr<platform::BitmapImage> entryImage() override;

    // ---- the row's view (a model) ----
    // A card as tall as a line of its controls.
    static constexpr double kHeight = 26;
    // Where the row's controls begin: the drawn-row radio, the name, the
    // column, the include box; the list's titles stand over them.
    static constexpr double kDrawnX = 4, kNameX = 24, kColumnX = 86, kIncludeX = 186;
    // Made on first use: the remove, add and radio buttons and the inputs'
    // controls; the radio shows the drawn flag, remove is off on the drawn row.
    void containingView();
    // The row's view in the command's list of inputs (made when asked).
    std::shared_ptr<platform::View> containingListView() override;
    bool viewExists() override { return view_ != nullptr; }
    void clearView() override;
    void disconnectUI() override;
    const std::shared_ptr<platform::Button>& minusButton() const { return minusButton_; }
    const std::shared_ptr<platform::Button>& plusButton() const { return plusButton_; }
    const std::shared_ptr<platform::Button>& radioButton() const { return radioButton_; }

private:
    bool readOnly() const;
    template <class Change>
    void inUndoStream(Change change);
    void showSelection();

    std::shared_ptr<KRTextInputController> text_;
    std::shared_ptr<KRColumnSelectorController> column_;
    std::shared_ptr<KRButtonInputController> include_;
    std::shared_ptr<platform::View> view_;
    std::shared_ptr<platform::Button> minusButton_, plusButton_, radioButton_;
    bool isSelected_ = false;
    KRMultidimensionalFitCommand* parent_ = nullptr;
};
