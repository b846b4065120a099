// The style sheet's menus: its settings in the graph's context menu, and the
// gear menu that copies the style (or only its fonts) to the pasteboard or
// onto the style sheet of every other Cartesian graph.
#include "app/Graphs/Commands/Base/Axes/KRGraphSettingsCopying.h"
#include "app/Graphs/Commands/Base/Axes/KRStyleSettingsGraph.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "platform/UI/Menu.h"

// Turns the style of this graph into one property list and sends it either to the pasteboard or to
// the other graphs, so both kinds of action work from the same data. A gear menu item carries an
// action string that performAction maps to a method. The whole-style actions use the
// self-contained list as it is, while the font actions first cut it down to the keys returned
// here. The key set is built on first use and shared by reference afterwards.
const std::set<std::string>& KRStyleSettingsGraph::fontKeys() {
    static const std::set<std::string> keys = {"Label Font Style", "Axis Font Style", "Title Font Style",
                                               "User Font Style", "Main Font Style"};
    return keys;
}

void KRStyleSettingsGraph::addToContextMenu(platform::Menu& menu) {
    drawBoxStyle_->addToContextMenuWithTitle(menu, "Box Style");
    gridXOrY_->addToContextMenuWithTitle(menu, "Grid Lines");
    minorGridXOrY_->addToContextMenuWithTitle(menu, "Minor Grid");
    tickPlacementSelector()->addToContextMenuWithTitle(menu, "Tick Marks");
    decimalSeparatorSelector()->addToContextMenuWithTitle(menu, "Decimal Separator");
}

std::shared_ptr<platform::Menu> KRStyleSettingsGraph::gearMenuFor() {
    auto menu = std::make_shared<platform::Menu>();
    menu->setAutoenablesItems(false);
    // The action strings must match those compared in performAction to the letter, colon included;
    // a string unknown there goes to the base class instead.
    menu->addItem(KRGraphSettingsCopying::gearItem("Copy style", "copyStyle:", this));
    menu->addItem(KRGraphSettingsCopying::gearItem("Copy fonts only", "copyFontsOnly:", this));
    // The next two items write to other graphs, so with a single graph the menu ends after the
    // copy items, without a separator.
    if (KRGraphSettingsCopying::documentHasSeveralGraphs(*this)) {
        menu->addItem(platform::MenuItem::separatorItem());
        menu->addItem(
            KRGraphSettingsCopying::gearItem("Set same style for every graph", "setSameStyleEverywhere:", this));
        menu->addItem(
            KRGraphSettingsCopying::gearItem("Set same font style for every graph", "setSameFontEverywhere:", this));
    }
    return menu;
}

void KRStyleSettingsGraph::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "copyStyle:")
        copyStyle();
    else if (action == "copyFontsOnly:")
        copyFontsOnly();
    else if (action == "setSameStyleEverywhere:")
        setSameStyleEverywhere();
    else if (action == "setSameFontEverywhere:")
        setSameFontEverywhere();
    else
        DataDrawingCommand::performAction(action, sender);
}

// The list is made self-contained first and cut down to the keys afterwards.
platform::PropertyList KRStyleSettingsGraph::propertyForKeys(const std::set<std::string>& keys) {
    return KRGraphSettingsCopying::pick(KRGraphSettingsCopying::selfContainedList(*this), keys);
}

// Puts a partial list under the same pasteboard type as copyStyle, so whoever reads that type must
// cope with missing keys.
void KRStyleSettingsGraph::copyTypes(const std::set<std::string>& keys) {
    KRGraphSettingsCopying::putOnPasteboard(propertyForKeys(keys), kPasteboardType);
}

void KRStyleSettingsGraph::copyStyle() {
    KRGraphSettingsCopying::putOnPasteboard(KRGraphSettingsCopying::selfContainedList(*this), kPasteboardType);
}

void KRStyleSettingsGraph::copyFontsOnly() { copyTypes(fontKeys()); }

void KRStyleSettingsGraph::applyEverywhere(const platform::PropertyList& list) {
    // The callback picks the command that receives the list in each graph: its style settings, the
    // counterpart of this object.
    KRGraphSettingsCopying::applyToOtherGraphs(
        *this, list, [](DataDocumentDrawing& graph) -> DataDrawingCommand* { return graph.styleSettingsCommand(); });
}

void KRStyleSettingsGraph::setSameStyleEverywhere() {
    applyEverywhere(KRGraphSettingsCopying::selfContainedList(*this));
}

void KRStyleSettingsGraph::setSamePropertyEverwhereWithKeys(const std::set<std::string>& keys) {
    applyEverywhere(propertyForKeys(keys));
}

void KRStyleSettingsGraph::setSameFontEverywhere() { setSamePropertyEverwhereWithKeys(fontKeys()); }
