#pragma once
// The setting that points at one variable of the document's definitions
// list (a colour scheme, a number to overwrite, a text set): it accepts
// variables of some result types, holds the chosen one as its supplier and
// stores it by result type and position among the variables of that type,
// never by name: {"Type": result type, "Location": position from 0}, or
// {"Selected": "Nothing"}. The oldest form, a bare number, is a position in
// the list of accepted variables (or among those of the undefined type).
//
// A stored reference waits until establishDependencyConnections, when every
// variable of the document exists.
//
// With a pop-up (KRVariableSelectorMenu) the setting lists the accepted
// variables (the none entry, a separator, one item per variable tagged with
// its serial number, then "Create %@" items for the kinds it may create),
// takes variables dropped on it and follows the document's variable list.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Settings/InputControllers/KRInputController.h"
#include "app/Foundation/Views/MBGraphicView.h"
#include "app/Foundation/Utilities/Dependency/KRNoticeFollowing.h"
#include "shared/Classes/VQRect.h"
#include "shared/Quartz/VQDrawingGroup.h"

namespace platform {
class Menu;
class MenuItem;
class PopUpButton;
class View;
}  // namespace platform
class KRVariableLink;
class KRVariableSelectorMenu;
class KRVariableSelectorOwner;

class KRVariableSelectorController : public KRInputController, public MBGraphicViewDelegate {
public:
    using Ptr = std::shared_ptr<KRVariableSelectorController>;

    KRVariableSelectorController() = default;
    ~KRVariableSelectorController() override;
    std::string className() const override { return "KRVariableSelectorController"; }

    // ---- configuration (no undo, no broadcast) ----
    void setAcceptableTypes(std::set<std::string> types) { acceptableTypes_ = std::move(types); }
    void setAcceptableType(std::string type) { acceptableTypes_ = {std::move(type)}; }
    void setCanCreate(std::vector<std::string> types) { canCreate_ = std::move(types); }
    void setUndefinedType(std::string type) { undefinedType_ = std::move(type); }
    const std::set<std::string>& acceptableTypes() const { return acceptableTypes_; }
    const std::vector<std::string>& canCreate() const { return canCreate_; }

    // ---- the selection ----
    KRVariableLink* variable() const { return variable_; }
    bool somethingSelected() const { return variable_ != nullptr; }
    // A variable of an accepted type (or none); broadcast like a user's choice.
    void setVariableRecordUndo(KRVariableLink* variable, bool recordUndo);
    void setVariable(KRVariableLink* variable) { setVariableRecordUndo(variable, true); }
    // The accepted variables in list order (positions of the menu's items).
    std::vector<KRVariableLink*> listOfAllVariables();
    // Accepted, and not refused by the owner; the owner's reason when it gives one.
    bool allowVariable(KRVariableLink* variable, std::string* reason = nullptr);
    // The variable's serial number, the tag of its menu item.
    int64_t tagForVariable(const KRVariableLink& variable) const;
    // Whether choosing the variable would close a cycle (it reads this setting).
    bool wouldBeCircular(KRVariableLink* variable);

    // ---- the pop-up ----
    // Takes a pop-up that an owner made (refused when one is connected).
    bool connectSelectionMenu(const std::shared_ptr<KRVariableSelectorMenu>& popUp);
    // The older form: the pop-up, its first item the none entry (tag -1).
    void setMenu(const std::shared_ptr<KRVariableSelectorMenu>& popUp);
    // Takes a template's pop-up and views; "Wrong type - %@" for another class.
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    const std::shared_ptr<KRVariableSelectorMenu>& selectionMenu() const { return selectionMenu_; }
    bool hasConnectedUI() const override { return selectionMenu_ != nullptr; }
    // Shown only while nothing is selected.
    void setViewWhenVariableIsNotSelected(std::shared_ptr<platform::View> view);
    const std::shared_ptr<platform::View>& viewWhenVariableIsNotSelected() const { return notSelectedView_; }
    // The full menu, built before the pop-up opens.
    void updatePopUpMenu();
    // The closed pop-up shows the choice without the full list.
    void updateMenuContent() override;
    // The chosen variable's preview at the frame's size, drawn by the drawer
    // installed at start-up for its result type; an empty group without one.
    using VariablePreviewDrawer = std::function<VQDrawingGroup::Ptr(KRVariableLink& variable, const VQRect& frame)>;
    static void setPreviewDrawerForType(const std::string& returnType, VariablePreviewDrawer drawer);
    // The name of a variable's icon (menus show it 12 points high), installed at start-up.
    using IconNamer = std::function<std::string(KRVariableLink& variable)>;
    static void setIconNamer(IconNamer namer);
    VQDrawingGroup::Ptr previewDrawing(const VQRect& frame);
    int previewChangeNumber() const { return previewChangeNumber_; }
    // The menu of ready-made choices for a chosen variable of the result
    // type (a colour scheme's palettes), installed at start-up as the drawers are.
    using PickerMaker = std::function<std::shared_ptr<platform::Menu>(KRVariableLink& variable)>;
    static void setPickerMakerForType(const std::string& returnType, PickerMaker maker);
    // That menu for the chosen variable; none without a choice or a maker for its type.
    std::shared_ptr<platform::Menu> pickerMenu();
    // The view that shows the preview, drawn at its origin; the setting is
    // its delegate and redraws it whenever the choice or the chosen
    // variable changes.
    void setPreview(std::shared_ptr<MBGraphicView> view);
    const std::shared_ptr<MBGraphicView>& preview() const { return preview_; }
    bool respondsToUpdate() const override { return true; }
    // The chosen variable's preview at the view's size, or nothing.
    void updateMBGraphicView(MBGraphicView& view) override;
    std::string delegateClassName() const override { return className(); }
    // Menu actions: "menuEntryChanged:" and "createVariable:".
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    void menuEntryChanged(const platform::MenuItem& item);
    void createVariable(const platform::MenuItem& item);
    // Drops of variable rows on the pop-up.
    bool acceptsDroppedVariable(KRVariableLink* variable);
    bool dropVariable(KRVariableLink* variable);
    // The drag type of the document's variable rows, "KRVariable-%@".
    std::string dragType();

    // ---- stored form ----
    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void setFromPropertyList(const platform::PropertyList& value) override;
    void establishDependencyConnections() override;
    // What the setting says of a stored form it could not read as a
    // reference ("is stored as "abc", which is not a reference to a
    // variable"), for its owner to say; none since a choice.
    std::optional<std::string> storedReferenceProblem() override { return unreadable_; }
    void setDocument(KRDocumentLink* document) override;
    void removeSupplier(KRDependencyBase* node) override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;
    void setUsedInside(KRDependencyBase* owner) override;
    void parameterVariablesMightHaveChanged() override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;

protected:
    bool accepts(const KRVariableLink& variable) const;
    // The document's variables in list order, group markers and text blocks left out.
    std::vector<KRVariableLink*> variablesInOrder();
    // Makes the variable (or none) the chosen one and its supplier; no undo, no broadcast.
    void hold(KRVariableLink* variable);
    // A choice replaces what the stored form could not name.
    void forgetStoredReferenceProblem() { unreadable_.reset(); }

private:
    void decorate(platform::MenuItem& item, KRVariableLink& variable, KRVisitedSet& known);
    void updateNotSelectedView();
    // The preview is out of date (the choice or the chosen variable changed).
    void refreshPreview();
    // The owner, when it takes part in the setting's choices.
    KRVariableSelectorOwner* selectorOwner() const;
    // Text being edited in the pop-up's window is taken before a choice.
    void endEditingInWindow();
    // Records the step that restores the current choice.
    void recordSelectionUndo();

    std::shared_ptr<KRVariableSelectorMenu> selectionMenu_;
    std::shared_ptr<platform::View> notSelectedView_;
    std::shared_ptr<MBGraphicView> preview_;
    KRNoticeFollowing variableNotices_{this, {KRDocumentNotice::ParameterVariablesMightHaveChanged}};
    int64_t variableLocationInList_ = -1;
    int previewChangeNumber_ = 0;
    std::set<std::string> acceptableTypes_;
    std::vector<std::string> canCreate_;
    std::string undefinedType_;
    KRVariableLink* variable_ = nullptr;
    std::optional<std::string> typeFromFile_;
    int64_t whichVariableFromFile_ = -1;
    std::optional<std::string> unreadable_;
};
