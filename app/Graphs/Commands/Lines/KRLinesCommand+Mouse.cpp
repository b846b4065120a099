// The straight-lines command under the mouse: its entry in the graph's
// context menu, the table rows of the clicked lines, the double click that
// opens the mini panel, and the 32 x 32 list icon.
#include <algorithm>
#include <vector>

#include "app/Graphs/Commands/KRCartesianGraphLink.h"
#include "app/Graphs/Commands/Lines/KRLinesCommand.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMiniPanel.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Model/Schemes/KRColorRampVariable.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "platform/UI/EventQueue.h"
#include "platform/UI/Menu.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/Text/VQDrawingText.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Quartz/VQPolylinePath.h"

namespace {

using PL = platform::PropertyList;
constexpr VQRect kLinesIconFrame{0, 0, 32, 32};
// The menu item, validateMenuItem and performAction all use this one string, so the entry and its
// handler cannot drift apart.
constexpr const char* kSelectClickedLine = "selectedClickedLine:";

}  // namespace

// ---- the context menu ----

bool KRLinesCommand::addToContextMenuIfPointMatches(platform::Menu& menu, _Point2D point) {
    // Returning false leaves the menu as it was, so the checks for a drawing, for permission and
    // for a hit all come before the first item is added.
    if (!lastInfo() || positions_.empty()) return false;
    KRDocumentLink* doc = document();
    if (doc && !doc->allowInteractiveChangeFor(this, PL())) return false;
    const size_t hits = linesAround(point, true).size();
    if (hits == 0) return false;
    std::any image;
    // The legend sample serves as the menu image. An invisible line style yields an empty group,
    // and the entry then goes without an image.
    if (auto sample = drawLegendInto(VQRect{0, 0, 18, 14}, lastInfo().get(), 1, PL()); sample && sample->count() > 0)
        image = sample;
    // A separator is added only behind existing entries and never directly after another
    // separator.
    if (menu.numberOfItems() > 0 && !menu.items().back()->isSeparator())
        menu.addItem(platform::MenuItem::separatorItem());
    // The title is the legend text if there is one, then the name of the value column, and finally
    // the typed number list.
    std::string title = VQDrawingText::substituteSymbols(legendName());
    if (title.empty())
        title = values_->selectedColumn() ? values_->selectedColumn()->displayNameForToken() : numberList_->currentString();
    auto head = platform::MenuItem::createWithAction(title, this, "selectThisCommand:");
    if (image.has_value()) head->setRepresentedObject(image);
    auto submenu = std::make_shared<platform::Menu>(title);
    submenu->setAutoenablesItems(false);
    addColumnSelectedToContextMenu(*submenu);
    // An empty submenu is not attached, so the entry then stays a plain item that selects the
    // command.
    if (submenu->numberOfItems() > 0) head->setSubmenu(submenu);
    menu.addItem(head);
    // The singular or plural wording follows the number of lines under the pointer, which may be
    // several where lines lie close together.
    if (!(doc && doc->commandLine()))
        menu.addItem(platform::MenuItem::createWithAction(hits == 1 ? "Select Value in Table" : "Select Values in Table",
                                                          this, kSelectClickedLine));
    if (KRMenuInputController* type = lineStyle_->lineTypeController()) type->addToContextMenuWithTitle(menu, "Line Style");
    if (label_->somethingSelected())
        if (KRMenuInputController* font = fontStyle_->fontStyle()) font->addToContextMenuWithTitle(menu, "Font Style");
    return true;
}

// The table entry is enabled here without asking the base class, which decides about the remaining
// actions.
bool KRLinesCommand::validateMenuItem(const std::string& action) const {
    return action == kSelectClickedLine || KRDrawingCommand::validateMenuItem(action);
}

void KRLinesCommand::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == kSelectClickedLine) {
        // The shift key is read at the moment the action runs; holding it adds the rows to the
        // selection instead of replacing it.
        selectedClickedLine(platform::EventQueue::currentModifiers().shift);
    } else if (action == "selectThisCommand:") {
        if (DataDocumentDrawing* graph = insideDrawing()) graph->selectCommandWithEvent(this);
    } else {
        KRDrawingCommand::performAction(action, sender);
    }
}

// ---- the rows of the clicked lines ----

std::vector<int64_t> KRLinesCommand::rowsOfLinesAround(_Point2D point) const {
    std::vector<int64_t> rows;
    // The region test is left out here, as opposed to the hit tests for the menu and the double
    // click. Each cache index is translated to its original row: after a mask, the line at k = 0
    // may come from row 4.
    for (size_t k : linesAround(point, false))
        if (k < cachedIndex_.size() && cachedIndex_[k] >= 0) rows.push_back(cachedIndex_[k]);
    return rows;
}

// Menu actions carry no position, so the lines are looked up again at the graph's last mouse
// click. Without a graph, a table or a matching row nothing is changed.
void KRLinesCommand::selectedClickedLine(bool extend) {
    KRCartesianGraphLink* graph = KRCartesianGraphLink::of(insideDrawing());
    KRDocumentLink* doc = document();
    KRDataTableLink* table = doc ? doc->table() : nullptr;
    if (!graph || !table) return;
    const auto [x, y] = graph->lastMouseClick();
    const std::vector<int64_t> rows = rowsOfLinesAround({x, y});
    if (rows.empty()) return;
    table->selectRowNumbersExtendSelection(rows, extend);
    // The cache is filled in ascending row order, so the front entry is the topmost selected row.
    // The check for an empty list above is what makes front() valid.
    table->scrollDataRowToVisible(rows.front());
}

// ---- double click and the mini panel ----

bool KRLinesCommand::handleDoubleClickAtScale(_Point2D point, double) {
    // A double click away from the lines is reported as not handled, before the panel permission
    // is even asked.
    if (linesAround(point, true).empty()) return false;
    if (!miniPanelAllowed()) return false;
    KRMiniPanel::connectToInput(this, PL());
    return true;
}

// Builds new views, hands them to the line style and number list controllers, and keeps them in
// miniViews_ so that disconnectFromMiniView can undo the connection.
void KRLinesCommand::connectToMiniViewArgument(KRMiniPanel& panel, const PL&) {
    // Views from an earlier connection are released first, so the controllers are not left with
    // fields that nobody closes.
    disconnectFromMiniView();
    MiniViews views;
    views.view = std::make_shared<platform::View>();
    views.lineStyle = std::make_shared<platform::PopUpButton>();
    views.list = std::make_shared<platform::TextField>();
    if (KRMenuInputController* type = lineStyle_->lineTypeController()) type->connectToMini(views.lineStyle);
    numberList_->setField(views.list);
    // The typed list is not used while a column gives the positions.
    views.list->setHidden(values_->selectedColumn() != nullptr);
    // After this move the local struct no longer holds the views, which is why the panel is given
    // the member.
    miniViews_ = std::move(views);
    panel.showViewForController(miniViews_->view, this, "Lines");
}

// Detaches the controllers before the views are dropped. A second call finds miniViews_ empty and
// does nothing, so connectToMiniViewArgument can call this without checking.
void KRLinesCommand::disconnectFromMiniView() {
    if (!miniViews_) return;
    if (KRMenuInputController* type = lineStyle_->lineTypeController()) type->connectToMini(nullptr);
    numberList_->setField(nullptr);
    miniViews_.reset();
}

// ---- the list icon ----

std::shared_ptr<VQDrawingGroup> KRLinesCommand::updateIcon() {
    // The icon is drawn again only after a change was marked or when there is none yet; otherwise
    // the stored group is returned.
    if (iconMarkedChanged_ || !icon_) {
        iconMarkedChanged_ = false;
        icon_ = drawIcon();
    }
    return icon_;
}

std::shared_ptr<VQDrawingGroup> KRLinesCommand::drawIcon() {
    auto icon = VQDrawingGroup::create();
    icon->setGroupFrame(kLinesIconFrame);
    if (VQDrawingBasic::Ptr background = KRDrawingCommand::iconBackground()) icon->addObject(background);
    VQDrawingStyleCurve::Ptr style = lineStyle_->lineStyle();
    // With an invisible line style the icon consists of the background alone.
    if (!style || !style->color() || style->color()->alpha() <= 0) return icon;
    style = style->changeLineJoin(2);
    const bool v = vertical();
    auto lineAt = [v](double position, double start, double end) {
        return v ? VQPolylinePath({{position, start}, {position, end}}, false)
                 : VQPolylinePath({{start, position}, {end, position}}, false);
    };
    const bool dashed = !style->dashPattern().empty();
    // A typed list or a dashed style is shown as one line through the middle, with a width of at
    // most 10. The five narrow lines are kept for solid lines placed by a column.
    if (!values_->selectedColumn() || dashed) {
        auto line = lineAt(16, 0, 32);
        line->setCurveStyle(style->changeLineWidth(std::min(style->lineWidth(), 10.0)));
        icon->addObject(line);
        return icon;
    }
    // The five lines lie 6 units apart, so a width of at most 5 keeps a gap between them.
    style = style->changeLineWidth(std::min(style->lineWidth(), 5.0));
    const double positions[5] = {4, 10, 16, 22, 28};
    // Ends from columns vary from line to line.
    const double fromColumn[5] = {0, 1, 5, 3, 10}, toColumn[5] = {9, 15, 23, 32, 27};
    const bool fromVaries = betweenEnds() && from_->selectedColumn(), toVaries = betweenEnds() && to_->selectedColumn();
    // Stays empty when there is no colour column or the variable is neither a scheme nor a ramp;
    // the lines then keep the colour of the style.
    std::vector<VQColor> colours;
    if (lineColor_->selectedColumn()) {
        if (auto* scheme = dynamic_cast<KRColorScheme*>(lineColorMethod_->variable())) colours = scheme->colors();
        else if (auto* ramp = dynamic_cast<KRColorRampVariable*>(lineColorMethod_->variable()))
            colours = ramp->representativeColors(5);
    }
    for (size_t k = 0; k < 5; ++k) {
        auto line = lineAt(positions[k], fromVaries ? fromColumn[k] : 0, toVaries ? toColumn[k] : 32);
        // The colours repeat when there are fewer than five: a scheme of two paints the lines with
        // colours 0, 1, 0, 1, 0.
        line->setCurveStyle(colours.empty() ? style : style->overwriteColor(colours[k % colours.size()]));
        icon->addObject(line);
    }
    return icon;
}
