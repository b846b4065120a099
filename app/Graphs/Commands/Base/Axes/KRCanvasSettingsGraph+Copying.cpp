// The canvas's gear menu: copying the canvas (or only its size) to the
// pasteboard or onto the canvas of every other Cartesian graph, and fixing
// the current window size.
#include "app/Graphs/Commands/Base/Axes/KRCanvasSettingsGraph.h"
#include "app/Graphs/Commands/Base/Axes/KRGraphSettingsCopying.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "platform/UI/Menu.h"

// Copying the size and setting it everywhere both use this one set, so a key added here affects
// both. It is built on the first call and lives until the program ends, which keeps the returned
// reference valid.
const std::set<std::string>& KRCanvasSettingsGraph::sizeKeys() {
    static const std::set<std::string> keys = {"Drawing Size", "Drawing Size Method", "Drawing Magnification"};
    return keys;
}

std::shared_ptr<platform::Menu> KRCanvasSettingsGraph::gearMenuFor() {
    auto menu = std::make_shared<platform::Menu>();
    menu->setAutoenablesItems(false);
    menu->addItem(KRGraphSettingsCopying::gearItem("Copy settings", "copyCanvas:", this));
    menu->addItem(KRGraphSettingsCopying::gearItem("Copy size only", "copySizeOnly:", this));
    // Fixing the size is offered only while the size option has tag 1; the menu is built anew on
    // each call, so it follows the current choice.
    if (drawingSizeOption()->whichTagSelected() == 1)
        menu->addItem(KRGraphSettingsCopying::gearItem("Fix current size", "setCurrentSize:", this));
    if (KRGraphSettingsCopying::documentHasSeveralGraphs(*this)) {
        menu->addItem(platform::MenuItem::separatorItem());
        menu->addItem(KRGraphSettingsCopying::gearItem("Set same canvas setting for every graph",
                                                       "setSameCanvasEverywhere:", this));
        menu->addItem(
            KRGraphSettingsCopying::gearItem("Set same size for every graph", "setSameSizeEverywhere:", this));
    }
    return menu;
}

// The strings must match those given to the items in gearMenuFor exactly, since a mistyped one
// falls through to the base class. The two axis actions are handled here too, although this menu
// has no items for them.
void KRCanvasSettingsGraph::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "copyCanvas:")
        copyCanvas();
    else if (action == "copySizeOnly:")
        copySizeOnly();
    else if (action == "setCurrentSize:")
        setCurrentSize();
    else if (action == "setSameCanvasEverywhere:")
        setSameCanvasEverywhere();
    else if (action == "setSameSizeEverywhere:")
        setSameSizeEverywhere();
    else if (action == "addXAxis:")
        addXAxis();
    else if (action == "addYAxis:")
        addYAxis();
    else
        KRCanvasSettings::performAction(action, sender);
}

// Works on the self-contained list, the same source a full copy uses, and narrows it to the keys.
platform::PropertyList KRCanvasSettingsGraph::propertyForKeys(const std::set<std::string>& keys) {
    return KRGraphSettingsCopying::pick(KRGraphSettingsCopying::selfContainedList(*this), keys);
}

// A partial list goes out under the same pasteboard type as a whole canvas, so whoever reads that
// type can meet a list with only the size keys.
void KRCanvasSettingsGraph::copyTypes(const std::set<std::string>& keys) {
    KRGraphSettingsCopying::putOnPasteboard(propertyForKeys(keys), kPasteboardType);
}

void KRCanvasSettingsGraph::copyCanvas() {
    KRGraphSettingsCopying::putOnPasteboard(KRGraphSettingsCopying::selfContainedList(*this), kPasteboardType);
}

void KRCanvasSettingsGraph::copySizeOnly() { copyTypes(sizeKeys()); }

// The function passed along names the command that receives the list in each graph, here its
// canvas settings.
void KRCanvasSettingsGraph::applyEverywhere(const platform::PropertyList& list) {
    KRGraphSettingsCopying::applyToOtherGraphs(
        *this, list, [](DataDocumentDrawing& graph) -> DataDrawingCommand* { return graph.canvasSettingsCommand(); });
}

void KRCanvasSettingsGraph::setSameCanvasEverywhere() {
    // Every graph keeps its own title and its own open or closed row.
    platform::PropertyList list = KRGraphSettingsCopying::selfContainedList(*this);
    // Both keys must go before the list is applied; copyCanvas leaves them in.
    list.remove("Title");
    list.remove("Open");
    applyEverywhere(list);
}

// Unlike setSameCanvasEverywhere, this strips nothing: a set containing "Title" or "Open" would
// carry them to the other graphs. The size keys contain neither.
void KRCanvasSettingsGraph::setSamePropertyEverwhereWithKeys(const std::set<std::string>& keys) {
    applyEverywhere(propertyForKeys(keys));
}

void KRCanvasSettingsGraph::setSameSizeEverywhere() { setSamePropertyEverwhereWithKeys(sizeKeys()); }
