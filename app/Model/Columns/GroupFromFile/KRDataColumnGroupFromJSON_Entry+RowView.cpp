// A path entry's row in the JSON path editor, as a model: name, path, type
// image, the gear (remove the path, move it up or down) and the red dot that
// explains a name that is not imported or a path that finds nothing.
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromJSON_Entry.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroup_ParsePropertyList.h"
#include "app/Model/Columns/KRColumnSheetIcon.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/UI/Button.h"
#include "platform/UI/Menu.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "shared/Support/DragSupport/VQDragView.h"

namespace {
constexpr double kRowWidth = 300, kRowHeight = 44, kDot = 7;
}  // namespace

std::shared_ptr<platform::BitmapImage> KRDataColumnGroupFromJSON_Entry::entryImage() {
    // The colours of the table's number, text and date columns.
    static const std::shared_ptr<platform::BitmapImage> icons[] = {KRColumnSheetIcon({0.25, 0.45, 0.85, 1}),
                                                                    KRColumnSheetIcon({0.25, 0.65, 0.3, 1}),
                                                                    KRColumnSheetIcon({0.9, 0.55, 0.15, 1})};
    // Types other than text and date take the number icon, the same fallback as in
    // imageForEntryType; a new type has to be added in both.
    return icons[entryType_ == kText ? 1 : entryType_ == kDate ? 2 : 0];
}

std::string KRDataColumnGroupFromJSON_Entry::imageForEntryType(int32_t type) {
    switch (type) {
        case kText: return "Column String";
        case kDate: return "Column Date";
        default: return "Column Number";
    }
}

// The row is built at the first call and handed out again until clearView drops it, so changes in
// between have to be made to the existing row.
const KRDataColumnGroupFromJSON_Entry::RowView& KRDataColumnGroupFromJSON_Entry::containingView() {
    if (rowView_) return *rowView_;
    auto r = std::make_unique<RowView>();
    // A drag view, so that the row can be dragged to another place in the list.
    r->view = std::make_shared<VQDragView>();
    r->view->setFrameSize(kRowWidth, kRowHeight);
    r->nameField = std::make_shared<platform::TextField>();
    // y runs upwards, so the name is placed down from the top edge: it covers 22 to 40 of the 44,
    // and the path below it covers 2 to 20. Both start at x 14, which leaves the left edge to the
    // red dot.
    r->nameField->setFrame({14, kRowHeight - 22, 120, 18});
    r->pathField = std::make_shared<platform::TextField>();
    // The path is only shown here; the name is the part of the row that can be typed into.
    r->pathField->setEditable(false);
    r->pathField->setFrame({14, 2, kRowWidth - 40, 18});
    r->gear = std::make_shared<platform::Button>();
    r->gear->setImageName("Gear");
    r->gear->setFrame({kRowWidth - 22, kRowHeight - 22, 18, 18});
    r->gear->setAccessibilityLabel("Path Actions");
    r->gear->setTarget(this);
    r->gear->setAction("gearMenu:");
    for (const auto& v : std::vector<std::shared_ptr<platform::View>>{r->nameField, r->pathField, r->gear})
        r->view->addSubview(v);
    // Stored before the calls below, because updateRowImage and addRedDot return at once without a
    // row.
    rowView_ = std::move(r);
    name_->connectField(rowView_->nameField);
    rowView_->pathField->setStringValue(description());
    updateRowImage();
    // An error found before the row existed left no dot, as addRedDot had nothing to put it on; it
    // is made up for here.
    if (errorString_) addRedDot();
    return *rowView_;
}

// Operations not listed are answered with false, so one that the entry newly supports has to be
// added here as well.
bool KRDataColumnGroupFromJSON_Entry::answersEntryOperation(VQEntryOperation operation) const {
    switch (operation) {
        case VQEntryOperation::ContainingView:
        case VQEntryOperation::ViewExists:
        case VQEntryOperation::ClearView:
        case VQEntryOperation::PropertyList:
        case VQEntryOperation::FillFromPropertyList:
        case VQEntryOperation::RemoveAllConnections:
        case VQEntryOperation::NameField:
        case VQEntryOperation::NameToDrag:
        case VQEntryOperation::Image:
        case VQEntryOperation::DraggingTypes: return true;
        default: return false;
    }
}

// Undoes the links made by containingView and addRedDot. The views are shared and can outlive the
// row, so the name's field and the buttons' targets are cleared before it is let go. The dot may
// be missing, since it is made only at the first error; a second call does nothing.
void KRDataColumnGroupFromJSON_Entry::clearView() {
    if (!rowView_) return;
    name_->setField(nullptr);
    if (rowView_->dot) rowView_->dot->setTarget(nullptr);
    rowView_->gear->setTarget(nullptr);
    rowView_.reset();
}

void KRDataColumnGroupFromJSON_Entry::updateRowImage() {
    // Without a row nothing is lost: containingView sets the image from the current type when it
    // builds one.
    if (rowView_) rowView_->typeImage = imageForEntryType(entryType_);
}

void KRDataColumnGroupFromJSON_Entry::addRedDot() {
    if (!rowView_) return;
    // The button is made once and then kept; later errors only set its image again, so repeated
    // calls do not pile up dots.
    if (!rowView_->dot) {
        // Kept at its distance from the top when the row grows.
        auto dot = std::make_shared<platform::Button>();
        dot->setBordered(false);
        // Measured from the view's present height and not from kRowHeight, since the row may have
        // grown: at 44 the dot's y is 44 - 2 - 7 = 35.
        dot->setFrame({2, rowView_->view->frame().height - 2 - kDot, kDot, kDot});
        dot->setAutoresizingMask(platform::AutoresizingMask::kMinYMargin);
        dot->setTarget(this);
        dot->setAction("mouseDownInImageView:");
        rowView_->view->addSubview(dot);
        rowView_->dot = std::move(dot);
    }
    rowView_->dot->setImageName("RedDot");
}

void KRDataColumnGroupFromJSON_Entry::removeRedDot() {
    // Only the image goes; the button keeps its place and target, and a click on it is ignored by
    // mouseDownInDot once there is no error text.
    if (rowView_ && rowView_->dot) rowView_->dot->setImageName("");
}

void KRDataColumnGroupFromJSON_Entry::mouseDownInDot() {
    if (!errorString_ || !rowView_ || !rowView_->dot) return;
    KRFloatingAlert::createAlertWithStringForView(*errorString_, rowView_->dot.get());
}

std::shared_ptr<platform::Menu> KRDataColumnGroupFromJSON_Entry::gearMenu() {
    auto menu = std::make_shared<platform::Menu>();
    auto* editor = dynamic_cast<KRDataColumnGroup_ParsePropertyList*>(parent_);
    const int64_t at = editor ? editor->indexOfEntry(this) : -1;
    // The position is -1 when the parent is not a path editor or does not list this entry; the
    // menu then stays empty, as there is nothing to move or remove.
    if (at < 0) return menu;
    const int64_t count = int64_t(editor->entries().size());
    menu->addItem(platform::MenuItem::createWithAction("Remove Path", this, "removePath:"));
    menu->addItem(platform::MenuItem::separatorItem());
    auto up = platform::MenuItem::createWithAction("Move Up", this, "movePathUp:");
    // Of three entries, the first has Move Up disabled and the last, at 2, has Move Down disabled,
    // since 2 + 1 is not below 3. A single entry can only be removed.
    up->setEnabled(at > 0);
    menu->addItem(up);
    auto down = platform::MenuItem::createWithAction("Move Down", this, "movePathDown:");
    down->setEnabled(at + 1 < count);
    menu->addItem(down);
    // Switched off so that the states set above stand and are not worked out anew by the menu.
    menu->setAutoenablesItems(false);
    return menu;
}

void KRDataColumnGroupFromJSON_Entry::performAction(const std::string& action, platform::ActionSender& sender) {
    auto* editor = dynamic_cast<KRDataColumnGroup_ParsePropertyList*>(parent_);
    // Looked up again for each action and not carried over from the menu, because the entry may
    // have moved or gone since that was built.
    const int64_t at = editor ? editor->indexOfEntry(this) : -1;
    if (action == "mouseDownInImageView:") {
        mouseDownInDot();
    } else if (action == "gearMenu:") {
        if (rowView_) platform::Menu::popUpContextMenu(gearMenu(), rowView_->gear.get(), 11);
    } else if (at >= 0 && (action == "removePath:" || action == "movePathUp:" || action == "movePathDown:")) {
        // The list's hold on this entry may go with the removal: one is kept until the action returns.
        const std::vector<Ptr> keep = editor->entries();
        // Move Up on the first entry does nothing: the test for a position above 0 keeps at - 1
        // from turning into a huge unsigned index. From position 2 the entry goes to 1.
        if (action == "removePath:") editor->removeEntryAt(size_t(at));
        else if (action == "movePathUp:" && at > 0) editor->moveEntry(size_t(at), size_t(at - 1));
        else if (action == "movePathDown:") editor->moveEntry(size_t(at), size_t(at + 1));
    } else {
        // Path actions of an entry that is in no editor's list end up here too, together with
        // actions this class does not know.
        KRInputController::performAction(action, sender);
    }
}
