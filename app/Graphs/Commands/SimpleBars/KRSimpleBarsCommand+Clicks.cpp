// A click on a bar: with the click action on, the bar's value, its row
// number (from 1) and its category text go into the chosen variables and its
// category text is toggled in a text set; the click-option view that sets
// them (tags 100 to 401); and the items a bar adds to the graph's context menu.
#include <cmath>

#include "app/Graphs/Commands/Shared/KRClickOptionRows.h"
#include "app/Graphs/Commands/Shared/KRClickOverwrite.h"
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsCommand.h"
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsSingleController.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRVariableLink.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Settings/InputControllers/KRVariableSelectorMenu.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "platform/UI/Button.h"
#include "platform/UI/Menu.h"
#include "platform/UI/View.h"

namespace {

using PL = platform::PropertyList;


}  // namespace

bool KRSimpleBarsCommand::hitTest(_Point2D point) { return performHitTest(point).has_value(); }

// Writes to variables as well as reporting the hit. Each click action has its own switch, so one
// click can change several variables. Returns false, with hitInfo untouched, when no bar lies
// under the point.
bool KRSimpleBarsCommand::hitTestWithEvent(_Point2D point, const platform::Event&, PL&, PL& hitInfo) {
    const std::optional<PL> hit = performHitTest(point);
    if (!hit) return false;
    const int64_t row = hit->get("Simple Bars Row")->asInteger();
    const int64_t bar = hit->get("Simple Bars Column")->asInteger();
    if (!hitInfo.isDictionary()) hitInfo = PL::dictionary();
    KRDocumentLink* doc = document();
    const std::vector<RowPtr> bars = rows();
    // Marks the click as handled only if the variable was really written, as reported by
    // KRClickOverwrite.
    const auto handled = [&hitInfo](bool wrote) {
        if (wrote) hitInfo.set("Handled click", PL::string("YES"));
    };
    // The bar index is checked against the current rows before it is used. A bar without a column,
    // or a row without a value, leaves the variable as it is.
    if (includeClickAction() && overwriteWithValue_->selected() && bar >= 0 && bar < static_cast<int64_t>(bars.size()))
        if (KRColumnLink* column = bars[static_cast<size_t>(bar)]->column().selectedColumn())
            if (const std::optional<double> value = column->valueAtRow(row))
                handled(KRClickOverwrite(doc, overwriteValueVariable_->variable(), "setNumber:recordUndo:", PL::real(*value)));
    if (includeClickAction() && overwriteWithRowNumber_->selected())
        handled(KRClickOverwrite(doc, overwriteRowNumberVariable_->variable(), "setNumber:recordUndo:",
                                 PL::real(static_cast<double>(row + 1))));
    KRColumnLink* categories = categoryColumn_->selectedColumn();
    // Without a category column, or without a text in this row, the label is an empty string, and
    // the actions below still run with it.
    const std::string label = categories ? categories->stringVersionForRow(row).value_or(std::string()) : std::string();
    if (includeClickAction() && overwriteWithBarLabel_->selected())
        handled(KRClickOverwrite(doc, overwriteBarLabelVariable_->variable(), "setString:recordUndo:", PL::string(label)));
    if (includeClickAction() && overwriteSetWithBarLabel_->selected())
        if (KRVariableLink* set = overwriteSetVariable_->variable()) {
            // The toggle is enclosed in an undo stream of the document; the start and the end must
            // stay paired. Unlike the overwriting actions, this one marks the click as handled
            // without asking for a result.
            if (doc) doc->startingAnUndoStream();
            set->performOperation("toggleCheck:", PL::string(label));
            if (doc) doc->endingAnUndoStream();
            hitInfo.set("Handled click", PL::string("YES"));
        }
    // Entries of the hit replace entries of the same name that hitInfo already held.
    for (const std::string& key : hit->keys()) hitInfo.set(key, *hit->get(key));
    addCommonHitTestForPoint(point, PL(), hitInfo);
    return true;
}

// ---- the click-option view ----

void KRSimpleBarsCommand::loadViewForClickOptions() {
    // Loading twice first disconnects the controls of the earlier view, since the same controllers
    // are about to be given new rows.
    if (clickOptionsView_) disconnectViewForClickOptions();
    clickOptionsView_ = KRClickOptionRowsView({
        {"Overwrite Bar Label", overwriteWithBarLabel_.get(), overwriteBarLabelVariable_.get()},
        {"Overwrite Row Number", overwriteWithRowNumber_.get(), overwriteRowNumberVariable_.get()},
        {"Overwrite Value", overwriteWithValue_.get(), overwriteValueVariable_.get()},
        {"Toggle Set", overwriteSetWithBarLabel_.get(), overwriteSetVariable_.get()}});
    if (KRDocumentLink* doc = document()) doc->updateAllOutOfDateMenus();
}

void KRSimpleBarsCommand::disconnectViewForClickOptions() {
    // Does nothing without a view, so it may be called repeatedly. The list here must match the
    // rows built in loadViewForClickOptions: a box or variable added there has to be disconnected
    // here too.
    if (!clickOptionsView_) return;
    for (const auto& box : {overwriteWithBarLabel_, overwriteWithRowNumber_, overwriteWithValue_, overwriteSetWithBarLabel_})
        box->disconnectUI();
    for (const auto& variable :
         {overwriteBarLabelVariable_, overwriteRowNumberVariable_, overwriteValueVariable_, overwriteSetVariable_})
        variable->disconnectUI();
    clickOptionsView_.reset();
}

// ---- the context menu ----

bool KRSimpleBarsCommand::addToContextMenuIfPointMatches(platform::Menu& menu, _Point2D point) {
    // The point is tested only once lastInfo() has something to give; before that the menu is left
    // unchanged.
    if (!lastInfo()) return false;
    const std::optional<PL> hit = performHitTest(point);
    if (!hit || !hit->get("Simple Bars Row")) return false;
    KRDocumentLink* doc = document();
    // A document with a command line gets neither the separator nor the heading that selects the
    // command, only the setting submenus.
    if (!(doc && doc->commandLine())) {
        // Avoids a separator at the top of an empty menu and two in succession.
        if (menu.numberOfItems() > 0 && !menu.items().back()->isSeparator())
            menu.addItem(platform::MenuItem::separatorItem());
        // The command has no legend text of its own.
        auto head = platform::MenuItem::createWithAction("Bars Command", this, "selectThisCommand");
        head->setImageName("Simple Bars");
        menu.addItem(head);
    }
    barType_->addToContextMenuWithTitle(menu, "Bar Type");
    styleType_->addToContextMenuWithTitle(menu, "Style");
    bool labels = false;
    // One bar with a label column is enough to offer the label font.
    for (const RowPtr& row : rows()) labels = labels || row->label().somethingSelected();
    if (labels)
        if (KRMenuInputController* font = labelFont_->fontStyle()) font->addToContextMenuWithTitle(menu, "Label Font");
    return true;
}

// Handles selecting the command and adding or removing bar rows; other actions go on to
// KRDrawingCommand.
void KRSimpleBarsCommand::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "selectThisCommand") {
        if (DataDocumentDrawing* graph = insideDrawing()) graph->selectCommandWithEvent(this);
        return;
    }
    KRDocumentLink* doc = document();
    if (action == kAddBarRowAction || action == kRemoveLastBarRowAction) {
        // A read-only document keeps its bars: the action ends here and is not passed on either.
        if (doc && doc->isReadOnly()) return;
        if (action == kAddBarRowAction) addNewBar();
        else removeBarNumber(numberOfLines() - 1);
        return;
    }
    KRDrawingCommand::performAction(action, sender);
}
