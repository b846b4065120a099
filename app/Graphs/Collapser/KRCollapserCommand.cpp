/*
 * Implements the pair of commands that bracket a group in a drawing's command list: an opener with
 * the group's settings and an end marker with a bare row. Membership is not stored; it is found by
 * walking the list from the opener and counting nested openers and ends. The visibility tag, with
 * the logical condition for tags 10 and 11, decides what hide(), exclude() and excludeFromRange()
 * answer. Pasting a font, moving to another axis and dropping entries are passed on to the
 * commands found by such a walk.
 */
#include "app/Graphs/Collapser/KRCollapserCommand.h"

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/KRCartesianGraphLink.h"
#include "app/Graphs/Commands/Shared/KRSettingProblem.h"
#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "shared/Support/Errors/VQMessageCenter.h"

void KRCollapserCommandOpen::createForCommandLine() {
    name_ = std::make_shared<KRTextInputController>("");
    visibilityType_ = std::make_shared<KRMenuInputController>(1);
    // The choices as the group's row offers them.
    static const KRMenuDescription visibilities =
        KRMenuOf({{std::string("Drawn"), 1}, {std::string("Hidden"), 2}, {std::string("Excluded"), 3},
                  {std::string("Drawn, not in the axis ranges"), 4}, KRMenuEntry::separator(),
                  {std::string("Hidden while Logical is true"), 10},
                  {std::string("Excluded while Logical is true"), 11}});
    visibilityType_->setSharedMenuDescription(visibilities);
    // The condition is read only while the visibility is 10 or 11; with the other choices it has
    // no effect.
    logicalOperator_ = std::make_shared<KRNumberInputController>("t<0");
    mask_ = std::make_shared<KRMaskInputController>();
    cropWithCommand_ = std::make_shared<KRDrawingCommandSelector>();
}

void KRCollapserCommandOpen::finishConnections() {
    connectWithName(name_, "Name");
    // This name is also the key that fillFromPropertyListDataFile() looks for in a stored list.
    connectWithName(visibilityType_, "Visibility");
    connectWithName(logicalOperator_, "Logical");
    connectWithName(mask_, "Mask");
    KRDrawingCommand::finishConnections();
}

void KRCollapserCommandOpen::fillFromPropertyListDataFile(const platform::PropertyList& stored, VQDataStorage* file) {
    if (stored.contains("Visibility")) {
        KRDrawingCommand::fillFromPropertyListDataFile(stored, file);
        return updateConditionProblem();
    }
    // Only a number or a boolean can count as true; a missing key or a text is false.
    auto isTrue = [&stored](const char* key) {
        const platform::PropertyList* v = stored.get(key);
        return v && (v->isNumber() || v->isBoolean()) && v->asBool();
    };
    platform::PropertyList list = stored;
    // Without a "Visibility" entry the choice is derived from two flags, and "Exclude" wins over
    // "Hide": both set give 3, "Hide" alone gives 2, neither gives 1. The work is done on a copy
    // because the stored list is const.
    list.set("Visibility", platform::PropertyList::integer(isTrue("Exclude") ? 3 : isTrue("Hide") ? 2 : 1));
    KRDrawingCommand::fillFromPropertyListDataFile(list, file);
    updateConditionProblem();
}

void KRCollapserCommandOpen::updateConditionProblem() {
    const int32_t v = visibility();
    // Passing no problem for the other choices also removes an explanation left from when the
    // condition was in use.
    setErrorExplanation(logicalOperator_ && (v == 10 || v == 11)
                            ? KRSettingProblem(*logicalOperator_, "condition of the group's visibility")
                            : std::nullopt);
}

void KRCollapserCommandOpen::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // A command already in the visited set stops here, so a notice that comes round again is not
    // sent on twice.
    if (!visited.insert(this)) return;
    updateConditionProblem();
    const int32_t v = visibility();
    // An edit of the condition matters to others only while it is in use: under "Hidden" (2) it
    // ends here, under 10 it is passed on.
    if (supplier == logicalOperator_.get() && v != 10 && v != 11) return;
    entryChanged(this);
}

std::string KRCollapserCommandOpen::nameOfCollapser() const { return name_ ? name_->stringValue() : std::string(); }

int32_t KRCollapserCommandOpen::visibility() const {
    // Until the controllers are made the group counts as drawn.
    return visibilityType_ ? visibilityType_->whichTagSelected() : 1;
}

bool KRCollapserCommandOpen::logicalIsTrue() const {
    if (!logicalOperator_) return false;
    auto value = logicalOperator_->number();
    // A condition without a value is false; a nonzero number, negative ones included, is true.
    return value && *value != 0;
}

bool KRCollapserCommandOpen::hide() const {
    const int32_t v = visibility();
    return v == 2 || (v == 10 && logicalIsTrue());
}

bool KRCollapserCommandOpen::exclude() const {
    const int32_t v = visibility();
    return v == 3 || (v == 11 && logicalIsTrue());
}

bool KRCollapserCommandOpen::excludeFromRange() const {
    const int32_t v = visibility();
    // Wider than exclude(): tag 4 is still drawn but left out of the axis ranges. Hidden groups,
    // tags 2 and 10, are not left out of them.
    return v == 3 || v == 4 || (v == 11 && logicalIsTrue());
}

namespace {
// A closed group's opener is this much narrower than the rows in the list.
constexpr double kClosedNarrower = 20;
}  // namespace

double KRCollapserCommandOpen::rowWidth() const {
    // The 0 means that there is no row yet; resizeRowTo() ignores it.
    if (!viewExists()) return 0;
    return isOpen() ? kRowWidth : kRowWidth - kClosedNarrower;
}

// ---- the rows ("Open Command", "Close Command") ----

namespace {
void resizeRowTo(KRCommandView* view, double width) {
    if (view && width > 0 && view->width() != width) view->setFrameSize(width, view->height());
}
}  // namespace

void KRCollapserCommandOpen::loadRowTemplate(Row& row) {
    layOutRow(row, rowWidth(), false);
    row.view->setToggleViewHasSameWidth(true);
}

void KRCollapserCommandOpen::setOpen(bool flag) {
    // The base class takes the flag first, because the width worked out next depends on isOpen().
    KRDrawingCommand::setOpen(flag);
    updateWidth();
}

void KRCollapserCommandOpen::updateWidth() { resizeRowTo(rowView(), rowWidth()); }

void KRCollapserCommandClose::loadRowTemplate(Row& row) {
    // The full row is built first and then taken apart: its inlined part moves into a plain band
    // that replaces the row's view, and the disclosure control is dropped.
    layOutRow(row, rowWidth(), false);
    // Only the row band: the end of a group shows no settings and does not open.
    auto band = std::make_shared<KRCommandView>(platform::GraphicsRect{0, 0, rowWidth(), kRowHeight});
    row.inlined->removeFromSuperview();
    row.inlined->setFrameOrigin({0, 0});
    band->addSubview(row.inlined);
    row.view = std::move(band);
    row.disclosure->removeFromSuperview();
    row.disclosure.reset();
    row.nameField->setStringValue("End of group");
}

void KRCollapserCommandClose::updateWidth() { resizeRowTo(rowView(), rowWidth()); }

void KRCollapserCommandOpen::setHidden(bool flag) {
    // Hiding overwrites whatever was chosen, even 3. Showing acts only if the group is hidden
    // right now, so 3 and 4 stay as they are; a 10 whose condition is true becomes a plain 1,
    // while a 10 whose condition is false is kept.
    if (flag)
        visibilityType_->setTagRecordUndo(2, true);
    else if (hide())
        visibilityType_->setTagRecordUndo(1, true);
}

void KRCollapserCommandOpen::setExclude(bool flag) {
    // Works like setHidden(), with 3 in place of 2: clearing turns 3, or 11 with a true condition,
    // into 1 and leaves the other choices alone.
    if (flag)
        visibilityType_->setTagRecordUndo(3, true);
    else if (exclude())
        visibilityType_->setTagRecordUndo(1, true);
}

// Returns the ordinary commands up to the matching end, those of nested groups included but
// without openers and ends. The pointers belong to the drawing's list. An opener that is not in a
// drawing gives an empty result and a message.
std::vector<DataDrawingCommand*> KRCollapserCommandOpen::commandsInThisGroup() const {
    std::vector<DataDrawingCommand*> result;
    DataDocumentDrawing* graph = insideDrawing();
    auto at = graph ? graph->numberOfCommand(this) : std::nullopt;
    if (!at) {
        VQMessageCenter::addMessage(std::nullopt);
        return result;
    }
    const auto& list = graph->commandList();
    // The walk starts inside the group, hence 1. For the list open, a, open, b, close, c, close, d
    // the depth goes 1, 2, 1, 0 and the result is a, b, c. Without a matching end it runs to the
    // end of the list.
    int depth = 1;
    for (size_t i = static_cast<size_t>(*at) + 1; i < list.size() && depth > 0; ++i) {
        const int kind = list[i]->collapserType();
        if (kind == 1) ++depth;
        if (kind == 2) --depth;
        if (kind == 0) result.push_back(list[i].get());
    }
    return result;
}

// ---- the opener's row ----

namespace {
// The axis's title, or "Axis <number + 1>" without one.
std::string axisTitle(const DataDrawingCommand* axis, int64_t number, bool x) {
    std::string title;
    // Both casts give null for a null axis or one of another type, which leaves the title empty
    // and leads to the numbered name.
    if (auto* main = dynamic_cast<const KRAxisSettings*>(axis)) title = x ? main->xLabel() : main->yLabel();
    else if (auto* split = dynamic_cast<const KRSingleAxisCommand*>(axis)) title = x ? split->xLabel() : split->yLabel();
    return title.empty() ? "Axis " + std::to_string(number + 1) : title;
}
}  // namespace

bool KRCollapserCommandOpen::groupHasFontSetting() const {
    for (DataDrawingCommand* c : commandsInThisGroup())
        if (c->fontController()) return true;
    return false;
}

void KRCollapserCommandOpen::commonEndToContextMenu(platform::Menu& menu) {
    auto pasteboard = platform::Pasteboard::generalPasteboard();
    if (maskController()) {
        menu.addItem(platform::MenuItem::createWithAction("Copy Mask", this, "copyMaskSettings:"));
        auto paste = platform::MenuItem::createWithAction("Paste Mask", this, "pasteMaskSettings:");
        paste->setEnabled(pasteboard->hasPayloadForType(kMaskPasteboardType));
        menu.addItem(paste);
    }
    auto font = platform::MenuItem::createWithAction("Paste Font", this, "pasteFontSettings:");
    // The item needs both a font on the pasteboard and at least one command in the group that can
    // take it.
    font->setEnabled(pasteboard->hasPayloadForType(kFontPasteboardType) && groupHasFontSetting());
    menu.addItem(font);
    if (KRCartesianGraphLink* graph = KRCartesianGraphLink::of(insideDrawing())) {
        if (const int64_t n = graph->numberOfXAxisControllers(); n > 0) {
            auto axes = std::make_shared<platform::Menu>();
            axes->setAutoenablesItems(false);
            // The loop includes n, so a count of 2 offers three axes, 0 to 2; with a count of 0
            // there is no choice and no submenu. The index becomes the item's tag, which
            // performAction() reads back as the axis.
            for (int64_t i = 0; i <= n; ++i)
                axes->addItem(platform::MenuItem::createWithAction(axisTitle(graph->xAxisController(i), i, true), this, "moveContentToXAxis:", int(i)));
            auto move = platform::MenuItem::create("Move commands to X Axis");
            move->setSubmenu(axes);
            menu.addItem(move);
        }
        if (const int64_t n = graph->numberOfYAxisControllers(); n > 0) {
            auto axes = std::make_shared<platform::Menu>();
            axes->setAutoenablesItems(false);
            // The Y axes are listed from the highest number down; the tags are still the axis
            // numbers.
            for (int64_t i = n; i >= 0; --i)
                axes->addItem(platform::MenuItem::createWithAction(axisTitle(graph->yAxisController(i), i, false), this, "moveContentToYAxis:", int(i)));
            auto move = platform::MenuItem::create("Move commands to Y Axis");
            move->setSubmenu(axes);
            menu.addItem(move);
        }
    }
    menu.addItem(platform::MenuItem::separatorItem());
    addCommentToGearMenu(menu);
    auto help = platform::MenuItem::createWithAction("Help", this, "showHelp:");
    help->setRepresentedObject(helpAddress());
    menu.addItem(help);
}

void KRCollapserCommandOpen::performAction(const std::string& action, platform::ActionSender& sender) {
    // These names must match the ones given to the menu items above; other actions go to the base
    // class.
    if (action == "moveContentToXAxis:" || action == "moveContentToYAxis:")
        moveContentToAxis(action == "moveContentToXAxis:", sender.tag());
    else
        KRDrawingCommand::performAction(action, sender);
}

void KRCollapserCommandOpen::pasteFontSettings() {
    pasteSettingsInto(groupHasFontSetting(), kFontPasteboardType, "Paste Font Settings", [this](const platform::PropertyList& list) {
        for (DataDrawingCommand* c : commandsInThisGroup())
            if (KRFontInputController* font = c->fontController()) font->setFromPropertyListWithUndo(list);
    });
}

void KRCollapserCommandOpen::moveContentToAxis(bool x, int64_t axis) {
    KRDocumentLink* doc = document();
    // Checked before the undo stream is opened, so that this return cannot leave one open.
    if (doc && doc->isReadOnly()) return;
    startingAnUndoStream();
    // Commands without an axis selector are passed over. The other axis is handed back unchanged:
    // moving a command on X 0 and Y 1 to X axis 2 asks for X 2 and Y 1.
    for (DataDrawingCommand* c : commandsInThisGroup())
        if (auto* command = dynamic_cast<KRDrawingCommand*>(c); command && command->axisSelector())
            command->moveToXAxisYAxisRecordUndo(x ? axis : command->whichXAxis(), x ? command->whichYAxis() : axis, true);
    endingAnUndoStream();
}

void KRCollapserCommandOpen::bringUpDragExplanation(const KRRowDrop&) {
    KRFloatingAlert::createAlertWithStringForView(
        "Dropping a column group here is the same as dragging the column group onto every command in this group.",
        nullptr);
}

bool KRCollapserCommandOpen::dragReleased(const KRRowDrop& drop) {
    // Done before the checks, so the explanation goes away even when the drop is refused.
    KRFloatingAlert::removeAlert();
    if (!drop.list || !drop.entry) {
        VQMessageCenter::addMessage(std::nullopt);
        return false;
    }
    std::optional<std::vector<VQEntryPtr>> entries = drop.list->entriesThatAreDraggedWith(drop.entry, true);
    DataDocumentDrawing* graph = insideDrawing();
    auto at = graph ? graph->numberOfCommand(this) : std::nullopt;
    if (!entries || !at) return false;
    // The opener itself, the group's commands and the nested openers.
    const auto& list = graph->commandList();
    // Unlike in commandsInThisGroup() the walk begins at the opener itself, which raises the depth
    // to 1, so the count starts at 0. The end that brings it back to 0 is the group's own.
    int depth = 0;
    for (size_t i = size_t(*at); i < list.size(); ++i) {
        DataDrawingCommand* c = list[i].get();
        const int kind = c->collapserType();
        if (kind == 2) {
            if (--depth == 0) break;
            continue;
        }
        if (kind == 1) ++depth;
        // Reached by openers and ordinary commands; an end marker receives nothing.
        c->dropListOfCommands(*entries);
    }
    return true;
}
