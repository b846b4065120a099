// The pop-up of a variable setting: the none entry, the accepted variables
// (a variable that reads the setting greyed with " (Circular)"), the
// "Create %@" items; the user's choice, the creation of a variable and drops
// of variable rows, each one undo step named "Variable Change".
#include <cstdint>
#include <map>
#include <string>

#include "app/Settings/InputControllers/KRMenuPictures.h"
#include "app/Settings/InputControllers/KRVariableLink.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Settings/InputControllers/KRVariableSelectorMenu.h"
#include "app/Settings/InputControllers/KRVariableSelectorOwner.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Foundation/Utilities/Dependency/KRTrackedObject.h"
#include "app/Foundation/Views/KRFloatingArrow.h"
#include "platform/UI/Application.h"
#include "platform/UI/View.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
using platform::Menu;
using platform::MenuItem;

// The action names also serve as marks on the items: the menu code tells a "Create" item from a
// variable's item by comparing with kCreate, and performAction picks the method by them.
constexpr const char* kChoose = "menuEntryChanged:";
constexpr const char* kCreate = "createVariable:";
constexpr const char* kUndoName = "Variable Change";
constexpr const char* kCircularTip = "Can not be selected because it would cause a circular reference.";
constexpr double kArrowSeconds = 3;

// One table for all controllers, made on first use, so that drawers can be registered while other
// static objects are still being set up.
std::map<std::string, KRVariableSelectorController::VariablePreviewDrawer>& previewDrawers() {
    static std::map<std::string, KRVariableSelectorController::VariablePreviewDrawer> drawers;
    return drawers;
}

KRVariableSelectorController::IconNamer& iconNamer() {
    static KRVariableSelectorController::IconNamer namer;
    return namer;
}

// The picture of a variable whose type has a preview (a colour scheme, a
// colour ramp): the variable as it is when the menu shows, beside its name.
constexpr double kPictureWidth = 40, kPictureHeight = 12;
// Gives the name the picture is registered under, or an empty string when the type has no drawer
// or an empty one; iconFor then falls back to the icon.
std::string pictureFor(KRVariableLink& variable) {
    auto drawer = previewDrawers().find(variable.returnType());
    if (drawer == previewDrawers().end() || !drawer->second) return std::string();
    const std::string name = "KRVariablePicture-" + std::to_string(reinterpret_cast<uintptr_t>(&variable));
    // Named again each time: a variable made later at the same place is another one.
    std::weak_ptr<KRDependencyBase> weak = variable.weak_from_this();
    // The drawing function holds a weak pointer because it may run after the variable is gone, and
    // then gives no drawing. The drawer is copied into it, so a later setPreviewDrawerForType does
    // not alter a picture already added.
    KRAddLiveMenuPicture(name, kPictureWidth, kPictureHeight,
                         [weak, draw = drawer->second]() -> std::shared_ptr<const VQDrawingGroup> {
                             auto shown = std::dynamic_pointer_cast<KRVariableLink>(weak.lock());
                             return shown ? draw(*shown, VQRect{0, 0, kPictureWidth, kPictureHeight}) : nullptr;
                         });
    return name;
}

// The variable's picture, else its icon (its list row's), 12 points high.
std::string iconFor(KRVariableLink& variable) {
    if (std::string picture = pictureFor(variable); !picture.empty()) return picture;
    const std::string image = iconNamer() ? iconNamer()(variable) : std::string();
    // An empty name stays empty, so that " - 12" alone is not taken for an image. An icon "Ramp"
    // becomes "Ramp - 12".
    return image.empty() ? image : image + " - 12";
}
}  // namespace

// ---- the filter ----

KRVariableSelectorOwner* KRVariableSelectorController::selectorOwner() const {
    // Null when the setting has no owner, or an owner that takes no part in the choice. The
    // callers read null as no objection.
    return dynamic_cast<KRVariableSelectorOwner*>(usedInside());
}

std::vector<KRVariableLink*> KRVariableSelectorController::listOfAllVariables() {
    std::vector<KRVariableLink*> out;
    for (KRVariableLink* v : variablesInOrder())
        if (accepts(*v)) out.push_back(v);
    return out;
}

// The type test comes first, so the owner cannot let in a variable of a type the setting does not
// accept. Without an owner to ask, the type alone decides, and reason is left untouched.
bool KRVariableSelectorController::allowVariable(KRVariableLink* variable, std::string* reason) {
    if (!variable || !accepts(*variable)) return false;
    KRVariableSelectorOwner* owner = selectorOwner();
    if (!owner) return true;
    std::string why;
    const int32_t answer = owner->variableSelectorAllowVariableReason(*this, *variable, why);
    if (reason) *reason = why;
    // Both 1 and -1 allow the variable; 0 and every other answer refuse it.
    return answer == 1 || answer == -1;
}

// The menu code takes a negative tag for the none entry, so a variable can be chosen by its tag
// only while its serial number is 0 or more.
int64_t KRVariableSelectorController::tagForVariable(const KRVariableLink& variable) const {
    return variable.variableSerialNumber();
}

// The held variable is already a supplier of this setting, so it is exempt from the test.
// Otherwise choosing the current variable again would count as a circle.
bool KRVariableSelectorController::wouldBeCircular(KRVariableLink* variable) {
    if (!variable || variable == variable_) return false;
    // The owner reads the setting, so a variable that reads the owner reads the setting too.
    return static_cast<KRDependencyBase*>(variable) == usedInside() || !canAddSupplier(variable);
}

std::string KRVariableSelectorController::dragType() {
    KRDocumentLink* doc = document();
    // The document's number is part of the type, so a pop-up registered for "KRVariable-7" does
    // not match a drag typed for document 8. Without a document the number is 0.
    return "KRVariable-" + std::to_string(doc ? doc->documentSerialNumber() : 0);
}

// ---- attaching the pop-up ----

bool KRVariableSelectorController::connectSelectionMenu(const std::shared_ptr<KRVariableSelectorMenu>& popUp) {
    // A controller takes one pop-up at a time. A second one is refused and left untouched until
    // disconnectUI or moveUIFrom has let go of the first.
    if (!popUp || selectionMenu_) return false;
    selectionMenu_ = popUp;
    popUp->setTarget(this);
    popUp->setAction(kChoose);
    // decorate sets the enabled state of the items itself, and automatic enabling would overwrite
    // the greying of circular or disallowed variables.
    popUp->setAutoenablesItems(false);
    if (popUp->numberOfItems() == 0) popUp->addItemWithTitle("None", -2);
    for (const std::shared_ptr<MenuItem>& item : popUp->menu()->items()) {
        if (item->isSeparator()) continue;
        item->setTarget(this);
        // An item that came with its own action keeps it, and only its target becomes this
        // controller.
        if (item->action().empty()) item->setAction(kChoose);
    }
    // The dragged type needs the document's number. When the document comes later, setDocument
    // does the registration.
    if (document()) popUp->registerForDraggedTypes({dragType()});
    updateNotSelectedView();
    updateMenuContent();
    return true;
}

// Unlike connectSelectionMenu, this replaces a pop-up already held, and null lets go of it. Only
// the first item is set up, as the none entry with tag -1, and the content is not refreshed here.
void KRVariableSelectorController::setMenu(const std::shared_ptr<KRVariableSelectorMenu>& popUp) {
    selectionMenu_ = popUp;
    if (!popUp) return;
    popUp->setTarget(this);
    popUp->setAction(kChoose);
    popUp->setAutoenablesItems(false);
    if (popUp->numberOfItems() == 0) popUp->addItemWithTitle("None");
    std::shared_ptr<MenuItem> first = popUp->itemAtIndex(0);
    first->setTag(-1);
    first->setTarget(this);
    first->setAction(kChoose);
}

// Takes the pop-up, the not-selected view and the preview from another controller, which is left
// without them. The selection does not move along: the closing updates make the views show what
// this controller holds.
void KRVariableSelectorController::moveUIFrom(KRDependencyBase* other) {
    auto* from = dynamic_cast<KRVariableSelectorController*>(other);
    if (!from) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    std::shared_ptr<KRVariableSelectorMenu> popUp = std::move(from->selectionMenu_);
    from->selectionMenu_.reset();
    if (from->notSelectedView_) notSelectedView_ = std::move(from->notSelectedView_);
    from->notSelectedView_.reset();
    if (from->preview_) {
        std::shared_ptr<MBGraphicView> view = std::move(from->preview_);
        from->preview_.reset();
        // setPreview makes this controller the delegate in place of the other one, so later
        // redraws ask for this controller's variable.
        setPreview(std::move(view));
    }
    if (popUp) {
        selectionMenu_ = popUp;
        popUp->setTarget(this);
        popUp->setAction(kChoose);
        popUp->setAutoenablesItems(false);
        if (std::shared_ptr<MenuItem> first = popUp->itemAtIndex(0); first && first->tag() == -2) {
            first->setTarget(this);
            first->setAction(kChoose);
        }
        // Only items that still call the other controller are redirected; an item with some other
        // target keeps it.
        for (const std::shared_ptr<MenuItem>& item : popUp->menu()->items())
            if (!item->isSeparator() && item->target() == from) item->setTarget(this);
        if (document()) popUp->registerForDraggedTypes({dragType()});
    }
    updateNotSelectedView();
    updateMenuContent();
}

void KRVariableSelectorController::disconnectUI() {
    if (selectionMenu_ && selectionMenu_->target() == this) selectionMenu_->setTarget(nullptr);
    selectionMenu_.reset();
    notSelectedView_.reset();
    // The view is shared and may live on after this controller lets go. Its delegate is cleared
    // only while it is this controller, since another one may have taken the view over.
    if (preview_ && preview_->delegate() == this) preview_->setDelegate(nullptr);
    preview_.reset();
}

void KRVariableSelectorController::setViewWhenVariableIsNotSelected(std::shared_ptr<platform::View> view) {
    notSelectedView_ = std::move(view);
    updateNotSelectedView();
}

// The view shows only while nothing is selected. setHidden is called just on a real change, so
// frequent updates cost no needless redraws.
void KRVariableSelectorController::updateNotSelectedView() {
    if (notSelectedView_ && notSelectedView_->isHidden() != somethingSelected())
        notSelectedView_->setHidden(somethingSelected());
}

// ---- the menu ----

void KRVariableSelectorController::decorate(MenuItem& item, KRVariableLink& variable, KRVisitedSet& known) {
    if (item.target() != this) item.setTarget(this);
    if (item.action() != kChoose) item.setAction(kChoose);
    const int tag = static_cast<int>(tagForVariable(variable));
    if (item.tag() != tag) item.setTag(tag);
    if (item.title() != variable.name()) item.setTitle(variable.name());
    // As in wouldBeCircular, the held variable is exempt, and the owner itself counts as circular
    // because it reads this setting.
    const bool circular = variable_ != &variable && (static_cast<KRDependencyBase*>(&variable) == usedInside() ||
                                                     variable.doesObjectExistAsSupplierKnownResponsesFrom(this, known));
    if (circular) {
        item.setAttributedTitle(platform::StyledTitle{variable.name() + " (Circular)", 11, 1, 0, 0, 1});
        item.setToolTip(kCircularTip);
        item.setEnabled(false);
    } else {
        // Items are reused, and this one may have stood for a circular variable in the last pass,
        // so the marked title and the tip have to be taken off again.
        if (item.attributedTitle()) item.setAttributedTitle(std::nullopt);
        if (!item.toolTip().empty()) item.setToolTip("");
        const bool allowed = allowVariable(&variable);
        if (item.isEnabled() != allowed) item.setEnabled(allowed);
    }
    const std::string icon = iconFor(variable);
    if (item.imageName() != icon) item.setImageName(icon);
}

// Rebuilds the menu in place: the none entry at 0, a separator at 1, the variables from 2, then a
// separator and the "Create" items. Two variables and one kind to create give variables at 2 and
// 3, a separator at 4 and "Create" at 5; at ends as 6, and whatever is left from there on is
// removed.
void KRVariableSelectorController::updatePopUpMenu() {
    if (!selectionMenu_) return;
    const std::vector<KRVariableLink*> list = listOfAllVariables();
    // A held variable that is no longer in the accepted list is let go. The undo record comes
    // before hold because it is made from the variable still held.
    if (variable_ && std::find(list.begin(), list.end(), variable_) == list.end()) {
        recordSelectionUndo();
        hold(nullptr);
        updateNotSelectedView();
    }
    Menu& menu = *selectionMenu_->menu();
    if (menu.numberOfItems() == 0) menu.addItem(MenuItem::create("None", -2));
    std::shared_ptr<MenuItem> none = menu.itemAtIndex(0);
    // Negative tags mean none to menuEntryChanged, so a tag of 0 or more would be looked up as a
    // variable's number. An existing -1 or -2 is kept.
    if (none->tag() >= 0) none->setTag(-1);
    none->setTarget(this);
    none->setAction(kChoose);
    // With nothing to choose or create, only the none entry stays, and the separator goes too.
    if (list.empty() && canCreate_.empty()) {
        while (menu.numberOfItems() > 1) menu.removeItemAtIndex(1);
        selectionMenu_->selectItemAtIndex(0);
        return;
    }
    if (menu.numberOfItems() < 2 || !menu.itemAtIndex(1)->isSeparator())
        menu.insertItemAtIndex(MenuItem::separatorItem(), 1);
    KRVisitedSet known;
    int at = 2;
    int chosen = 0;
    for (KRVariableLink* v : list) {
        std::shared_ptr<MenuItem> item = menu.itemAtIndex(at);
        // An item in this place is reused if it belonged to a variable. At the end of the menu, or
        // before a separator or a "Create" item, a new one is inserted, which pushes the rest
        // down.
        if (!item || item->isSeparator() || item->action() == kCreate) {
            item = MenuItem::create(v->name());
            menu.insertItemAtIndex(item, at);
        }
        decorate(*item, *v, known);
        if (v == variable_) chosen = at;
        ++at;
    }
    if (!canCreate_.empty()) {
        // Without variables the separator at 1 already stands before the "Create" items, and a
        // second one would sit right beside it.
        if (!list.empty()) {
            std::shared_ptr<MenuItem> item = menu.itemAtIndex(at);
            if (!item || !item->isSeparator()) menu.insertItemAtIndex(MenuItem::separatorItem(), at);
            ++at;
        }
        // These items are made anew in each pass; older ones are pushed behind at and trimmed
        // below. The tag is the index into canCreate_ that createVariable reads back, not a serial
        // number.
        for (size_t k = 0; k < canCreate_.size(); ++k) {
            auto item = MenuItem::createWithAction("Create " + canCreate_[k], this, kCreate, static_cast<int>(k));
            item->setRepresentedObject(canCreate_[k]);
            menu.insertItemAtIndex(item, at++);
        }
    }
    while (menu.numberOfItems() > at) menu.removeItemAtIndex(at);
    selectionMenu_->selectItemAtIndex(chosen);
}

// Does just enough for the closed pop-up to show the current choice, without going through all
// variables. The complete list is the work of updatePopUpMenu.
void KRVariableSelectorController::updateMenuContent() {
    if (!selectionMenu_) return;
    platform::PopUpButton& popUp = *selectionMenu_;
    Menu& menu = *popUp.menu();
    if (!variable_) {
        popUp.selectItemAtIndex(0);
        return;
    }
    // A variable is held but the none entry, or nothing, is selected. Position 2 is the first
    // place for a variable, so an item is put there if a separator, a "Create" item or the menu's
    // end is found instead.
    if (popUp.indexOfSelectedItem() < 1) {
        if (menu.numberOfItems() < 2 || !menu.itemAtIndex(1)->isSeparator())
            menu.insertItemAtIndex(MenuItem::separatorItem(), 1);
        if (menu.numberOfItems() < 3 || menu.itemAtIndex(2)->isSeparator() || menu.itemAtIndex(2)->action() == kCreate)
            menu.insertItemAtIndex(MenuItem::create(variable_->name()), 2);
        popUp.selectItemAtIndex(2);
    }
    std::shared_ptr<MenuItem> item = popUp.selectedItem();
    // decorate skips the circularity search for the held variable, so this set stays empty and
    // only fills the parameter.
    KRVisitedSet known;
    if (item) decorate(*item, *variable_, known);
}

// ---- the user's choices ----

void KRVariableSelectorController::endEditingInWindow() {
    if (selectionMenu_)
        if (auto window = selectionMenu_->window()) window->makeFirstResponder(nullptr);
}

// The sender may be a menu item or the pop-up itself. For the pop-up, the selected item stands in
// and its own action decides, because the pop-up's action is menuEntryChanged: even when a
// "Create" item was picked. Other senders are ignored.
void KRVariableSelectorController::performAction(const std::string& action, platform::ActionSender& sender) {
    auto* item = dynamic_cast<MenuItem*>(&sender);
    std::shared_ptr<MenuItem> chosen;
    if (!item && selectionMenu_ && &sender == static_cast<platform::ActionSender*>(selectionMenu_.get())) {
        chosen = selectionMenu_->selectedItem();
        item = chosen.get();
    }
    if (!item) return;
    // The pop-up sends for the item the user chose: that item's action counts.
    const std::string& chosenAction = chosen ? item->action() : action;
    if (chosenAction == kCreate)
        createVariable(*item);
    else if (chosenAction == kChoose || chosen)
        menuEntryChanged(*item);
}

// Applies the user's pick as one undo step. When the pick is refused or changes nothing,
// updateMenuContent puts the pop-up back on the variable that is still held, since the pop-up has
// already moved to the clicked item.
void KRVariableSelectorController::menuEntryChanged(const MenuItem& item) {
    KRDocumentLink* doc = document();
    if (!doc || doc->isReadOnly()) {
        updateMenuContent();
        return;
    }
    KRVariableLink* wanted = nullptr;
    if (item.tag() >= 0) {
        for (KRVariableLink* v : listOfAllVariables())
            if (tagForVariable(*v) == item.tag()) wanted = v;
        if (wanted == variable_ || (wanted && !allowVariable(wanted))) {
            updateMenuContent();
            return;
        }
    } else if (!variable_) {
        return;
    }
    // An edit in progress in the window ends before the undo step opens, so that it does not fall
    // inside the step.
    endEditingInWindow();
    doc->startingAnUndoStream();
    // The record is made from the current selection, so it has to come before hold.
    recordSelectionUndo();
    hold(wanted);
    // The owner is told after hold, so it finds the new variable in place, and before the undo
    // stream closes, so changes it records join the same step.
    if (wanted)
        if (KRVariableSelectorOwner* owner = selectorOwner()) owner->userSelectedANewVariable(*this);
    thisControllerChanged();
    if (platform::UndoManager* undo = undoManager()) undo->setActionName(kUndoName);
    doc->endingAnUndoStream();
    updateMenuContent();
    updateNotSelectedView();
}

// Adds a variable of the chosen kind to the document and selects it, both in one undo step. The
// item's tag must be a valid index into canCreate_; otherwise only the menu is refreshed.
void KRVariableSelectorController::createVariable(const MenuItem& item) {
    KRDocumentLink* doc = document();
    if (!doc || doc->isReadOnly() || item.tag() < 0 || size_t(item.tag()) >= canCreate_.size()) {
        updateMenuContent();
        return;
    }
    const std::string kind = canCreate_[size_t(item.tag())];
    doc->openParameterDrawer();
    if (std::shared_ptr<platform::Window> window = doc->window()) window->makeFirstResponder(nullptr);
    doc->startingAnUndoStream();
    KRVariableLink* made = doc->addNewSchemeOfTypeToEnd(kind);
    if (made) {
        if (KRVariableSelectorOwner* owner = selectorOwner()) owner->variableSelectorCreated(*this, made);
        // The owner may already have selected the new variable in the call above, and then no
        // second record or change is sent.
        if (made != variable_) {
            recordSelectionUndo();
            // A new variable whose type the setting does not accept is not selected, and the
            // setting is left with nothing chosen.
            hold(accepts(*made) ? made : nullptr);
            thisControllerChanged();
        }
        if (platform::UndoManager* undo = undoManager()) undo->setActionName(kUndoName);
    }
    doc->endingAnUndoStream();
    // The chosen "Create" item stays one: the menu is made again with the
    // new variable in its place among the others.
    updatePopUpMenu();
    updateMenuContent();
    updateNotSelectedView();
    // The new variable's row scrolls into sight, an arrow pointing at its name for a while.
    auto* tracked = dynamic_cast<KRTrackedObject*>(made);
    // made may be null, or a variable without a tracked row; tracked or row is then null and
    // nothing is scrolled or pointed at.
    if (platform::View* row = tracked ? tracked->trackedRowView() : nullptr) {
        row->scrollRectToVisible(row->bounds());
        if (KRFloatingArrowWindow* arrow = KRFloatingArrow::createArrowForView(tracked->trackedPointView()))
            arrow->closeAfter(kArrowSeconds);
    }
}

// ---- drops of variable rows ----

bool KRVariableSelectorController::acceptsDroppedVariable(KRVariableLink* variable) {
    return variable && document() && variable->document() == document() && allowVariable(variable) &&
           !wouldBeCircular(variable);
}

// A read-only document turns the drop away silently, while an unsuitable variable also gives a
// beep. The result tells the caller whether the drop was taken.
bool KRVariableSelectorController::dropVariable(KRVariableLink* variable) {
    KRDocumentLink* doc = document();
    if (!variable || !doc || doc->isReadOnly()) return false;
    if (!acceptsDroppedVariable(variable)) {
        platform::Application::beep();
        return false;
    }
    // Dropping the variable already held counts as taken, but leaves no empty undo step behind.
    if (variable == variable_) return true;
    doc->startingAnUndoStream();
    // This call records the undo, swaps the variable and sends the change, so only the step's name
    // and its bounds are added here.
    setVariableRecordUndo(variable, true);
    if (platform::UndoManager* undo = undoManager()) undo->setActionName(kUndoName);
    doc->endingAnUndoStream();
    updateMenuContent();
    updateNotSelectedView();
    return true;
}

// ---- the preview ----

void KRVariableSelectorController::setIconNamer(IconNamer namer) { iconNamer() = std::move(namer); }

// A second drawer for the same type replaces the first, and an empty one turns the picture off.
// Controllers look the drawer up at each drawing, so open previews use the new one from their next
// redraw.
void KRVariableSelectorController::setPreviewDrawerForType(const std::string& returnType,
                                                           VariablePreviewDrawer drawer) {
    previewDrawers()[returnType] = std::move(drawer);
}

namespace {
std::map<std::string, KRVariableSelectorController::PickerMaker>& pickerMakers() {
    static std::map<std::string, KRVariableSelectorController::PickerMaker> makers;
    return makers;
}
}  // namespace

void KRVariableSelectorController::setPickerMakerForType(const std::string& returnType, PickerMaker maker) {
    pickerMakers()[returnType] = std::move(maker);
}

// Null when nothing is held, or when the type has no maker or an empty one, so callers must test
// the result.
std::shared_ptr<platform::Menu> KRVariableSelectorController::pickerMenu() {
    if (!variable_) return nullptr;
    auto it = pickerMakers().find(variable_->returnType());
    return it != pickerMakers().end() && it->second ? it->second(*variable_) : nullptr;
}

// The old view is released as delegate only if it differs from the new one and still answers to
// this controller. Null takes the preview away.
void KRVariableSelectorController::setPreview(std::shared_ptr<MBGraphicView> view) {
    if (preview_ && preview_ != view && preview_->delegate() == this) preview_->setDelegate(nullptr);
    preview_ = std::move(view);
    if (!preview_) return;
    preview_->setDrawAtOrigin(true);
    preview_->setDelegate(this);
}

// The number goes up even without a view, so that it counts each refresh and not only the ones
// drawn.
void KRVariableSelectorController::refreshPreview() {
    ++previewChangeNumber_;
    if (preview_ && preview_->delegate() == this) preview_->graphicChanged();
}

// Called back by the preview view, for which this controller is the delegate. The drawing is made
// for the view's present size with its origin at 0, 0.
void KRVariableSelectorController::updateMBGraphicView(MBGraphicView& view) {
    if (!variable_) {
        view.setGraphic(nullptr);
        return;
    }
    const KRSize size = view.frameSize();
    const VQRect frame{0, 0, size.width, size.height};
    view.setGraphicRect(previewDrawing(frame), frame);
}

// Never gives null: without a variable, a drawer or a result from the drawer, the caller gets an
// empty group.
VQDrawingGroup::Ptr KRVariableSelectorController::previewDrawing(const VQRect& frame) {
    VQDrawingGroup::Ptr drawing;
    if (variable_) {
        auto it = previewDrawers().find(variable_->returnType());
        if (it != previewDrawers().end() && it->second) drawing = it->second(*variable_, frame);
    }
    return drawing ? drawing : VQDrawingGroup::create();
}
