// The canvas's gear menu: copying the canvas (or only its size) to the
// pasteboard or onto the canvas of every other Cartesian graph, and fixing
// the current window size.
#include "app/Graphs/Commands/KRCanvasSettingsGraph.h"
#include "app/Graphs/Commands/KRGraphSettingsCopying.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "platform/UI/Menu.h"

namespace {
// The item carries its action only as a string, which performAction compares literally, so a new
// item needs the same spelling in both places.
std::shared_ptr<platform::MenuItem> itemFor(const std::string& title, const std::string& action,
                                            platform::ControlTarget* target) {
    auto item = platform::MenuItem::create(title);
    item->setAction(action);
    item->setTarget(target);
    return item;
}

// Copies to the pasteboard and to other graphs ask for this same form, so picking and removing
// entries by key work on one layout.
platform::PropertyList dictionaryForm() {
    platform::PropertyList options = platform::PropertyList::dictionary();
    options.set("For a Dictionary", platform::PropertyList::boolean(true));
    return options;
}
}  // namespace

// These keys define what counts as the size for both copySizeOnly and setSameSizeEverywhere, so a
// key added here changes both. The set is built once, on the first call.
const std::set<std::string>& KRCanvasSettingsGraph::sizeKeys() {
    static const std::set<std::string> keys = {"Drawing Size", "Drawing Size Method", "Drawing Magnification"};
    return keys;
}

std::shared_ptr<platform::Menu> KRCanvasSettingsGraph::gearMenuFor() {
    auto menu = std::make_shared<platform::Menu>();
    menu->setAutoenablesItems(false);
    menu->addItem(itemFor("Copy settings", "copyCanvas:", this));
    menu->addItem(itemFor("Copy size only", "copySizeOnly:", this));
    // The menu is built anew on each call, so this test reads the size option as it stands then;
    // with a tag other than 1 the item is absent, not greyed out.
    if (drawingSizeOption()->whichTagSelected() == 1)
        menu->addItem(itemFor("Fix current size", "setCurrentSize:", this));
    // The separator goes in together with the two items below it, so a document with a single
    // graph gets no dangling line at the end of the menu.
    if (KRGraphSettingsCopying::documentHasSeveralGraphs(*this)) {
        menu->addItem(platform::MenuItem::separatorItem());
        menu->addItem(itemFor("Set same canvas setting for every graph", "setSameCanvasEverywhere:", this));
        menu->addItem(itemFor("Set same size for every graph", "setSameSizeEverywhere:", this));
    }
    return menu;
}

// Besides the gear menu's five actions this takes the two that add an axis. An action that matches
// none of them goes on to the base class, so the final else must stay last.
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
        DataDrawingCommand::performAction(action, sender);
}

// The full dictionary is made first and then reduced to the keys, so a partial copy holds the same
// values as a full one.
platform::PropertyList KRCanvasSettingsGraph::propertyForKeys(const std::set<std::string>& keys) {
    return KRGraphSettingsCopying::pick(propertyList(dictionaryForm()), keys);
}

void KRCanvasSettingsGraph::copyTypes(const std::set<std::string>& keys) {
    KRGraphSettingsCopying::putOnPasteboard(propertyForKeys(keys), kPasteboardType);
}

// Unlike setSameCanvasEverywhere, this leaves the dictionary whole, without removing the title or
// the open state. It uses the same pasteboard type as the partial copy.
void KRCanvasSettingsGraph::copyCanvas() {
    KRGraphSettingsCopying::putOnPasteboard(propertyList(dictionaryForm()), kPasteboardType);
}

void KRCanvasSettingsGraph::copySizeOnly() { copyTypes(sizeKeys()); }

// The lambda tells the shared helper which command of each other graph receives the list: its
// canvas settings.
void KRCanvasSettingsGraph::applyEverywhere(const platform::PropertyList& list) {
    KRGraphSettingsCopying::applyToOtherGraphs(
        *this, list, [](DataDocumentDrawing& graph) -> DataDrawingCommand* { return graph.canvasSettingsCommand(); });
}

void KRCanvasSettingsGraph::setSameCanvasEverywhere() {
    // Every graph keeps its own title and its own open or closed row.
    platform::PropertyList list = propertyList(dictionaryForm());
    list.remove("Title");
    list.remove("Open");
    applyEverywhere(list);
}

// No title or open state has to be removed here, because only the named keys get into the list.
void KRCanvasSettingsGraph::setSamePropertyEverwhereWithKeys(const std::set<std::string>& keys) {
    applyEverywhere(propertyForKeys(keys));
}

void KRCanvasSettingsGraph::setSameSizeEverywhere() { setSamePropertyEverwhereWithKeys(sizeKeys()); }
