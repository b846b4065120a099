// The drawing sizes a user keeps for every graph: the gear at the right end
// of the drawing size's line lists them, keeps the size typed or lets it go.
#include <algorithm>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Model/CommandBase/KRSettingControls.h"
#include "app/Settings/InputControllers/KRGearButton.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "platform/Settings/Settings.h"
#include "platform/UI/Menu.h"
#include "platform/Workspace/Workspace.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/VQHelpSite.h"

namespace {
constexpr double kGearWidth = 20;
}  // namespace

// Passes the gear's request for a menu on to the canvas. It holds a plain reference, so it must
// not be used once the canvas is gone; the canvas keeps it in storedSizesGear_.
class KRCanvasSettings::StoredSizesGear : public KRGearButtonDelegate {
public:
    explicit StoredSizesGear(KRCanvasSettings& canvas) : canvas_(canvas) {}
    // The menu is built anew at each request, so it shows the size typed and the list kept at that
    // moment.
    std::shared_ptr<platform::Menu> gearMenuFor(KRGearButton&) override { return canvas_.storedSizesMenu(); }

private:
    KRCanvasSettings& canvas_;
};

// One list serves every canvas in the process. Callers get the list itself, so whoever changes it
// must also write it with setStrings, or the change is lost when the process ends.
std::vector<std::string>& KRCanvasSettings::storedSizes() {
    static std::vector<std::string> sizes = platform::Settings::strings(kStoredSizesKey);
    return sizes;
}

std::shared_ptr<platform::Menu> KRCanvasSettings::storedSizesMenu() {
    const std::string size = drawingSize_->currentString();
    const std::vector<std::string>& sizes = storedSizes();
    auto menu = std::make_shared<platform::Menu>();
    menu->setAutoenablesItems(false);
    // Sizes are compared as text, not as lengths: "5in,3in" and "360,216" are the same size in
    // points but count as two entries.
    const bool kept = std::find(sizes.begin(), sizes.end(), size) != sizes.end();
    // The action names here must match the strings tested in performAction; one that matches
    // nothing there goes to the base class.
    menu->addItem(platform::MenuItem::createWithAction(kept ? "Remove size from menu" : "Add size to menu", this,
                                                       kept ? "removeSizeFromMenu:" : "addSizeToMenu:"));
    if (!sizes.empty()) {
        menu->addItem(platform::MenuItem::separatorItem());
        // The title is the size text itself, and performAction reads it back from the item, so a
        // decorated title would end up in the drawing size.
        for (const std::string& text : sizes)
            menu->addItem(platform::MenuItem::createWithAction(text, this, "setSizeFromMenu:"));
    }
    menu->addItem(platform::MenuItem::separatorItem());
    menu->addItem(platform::MenuItem::createWithAction("Help", this, "showSizeHelp:"));
    return menu;
}

// Does not look for a duplicate; the menu offers this action only while the text is not yet in the
// list.
void KRCanvasSettings::addSizeToMenu() {
    const std::string size = drawingSize_->currentString();
    if (size.empty()) return;
    storedSizes().push_back(size);
    platform::Settings::setStrings(kStoredSizesKey, storedSizes());
}

void KRCanvasSettings::removeSizeFromMenu() {
    std::vector<std::string>& sizes = storedSizes();
    // Drops every entry equal to the current text. If there is none, the list stays as it was and
    // is simply written again.
    sizes.erase(std::remove(sizes.begin(), sizes.end(), drawingSize_->currentString()), sizes.end());
    platform::Settings::setStrings(kStoredSizesKey, sizes);
}

void KRCanvasSettings::setSizeFromMenu(const std::string& size) {
    KRDocumentLink* doc = document();
    // A read-only document keeps its size; a canvas without a document may still be changed.
    if (doc && doc->isReadOnly()) return;
    // The change must stay between the start and end calls, and a return added between them would
    // leave the undo stream open.
    startingAnUndoStream();
    drawingSize_->setPointStringRecordUndo(size, true);
    endingAnUndoStream();
}

std::shared_ptr<platform::View> KRCanvasSettings::settingControl(const std::string& name) {
    std::shared_ptr<platform::View> control = DataDrawingCommand::settingControl(name);
    if (name != "Drawing Size" || !control) return control;
    // The delegate is made on first need and reused, while each control that is built gets a gear
    // button of its own.
    if (!storedSizesGear_) storedSizesGear_ = std::make_shared<StoredSizesGear>(*this);
    auto gear = std::make_shared<KRGearButton>();
    gear->setImageName("Gear");
    gear->setBordered(false);
    gear->setAccessibilityLabel("Stored Sizes");
    gear->setDelegate(storedSizesGear_);
    return KRSettingControls::withViewAtRight(control, gear, kGearWidth);
}

void KRCanvasSettings::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "addSizeToMenu:") {
        addSizeToMenu();
    } else if (action == "removeSizeFromMenu:") {
        removeSizeFromMenu();
    } else if (action == "setSizeFromMenu:") {
        // The size text comes from the sender, so a sender that is not a menu item changes
        // nothing.
        if (auto* item = dynamic_cast<platform::MenuItem*>(&sender)) setSizeFromMenu(item->title());
    } else if (action == "showSizeHelp:") {
        const std::string address = VQHelpSite::knowledgeBaseAddress("canvas-sizes");
        if (!platform::Workspace::openURL(address)) VQMessageCenter::addMessage("Could not open " + address);
    } else {
        DataDrawingCommand::performAction(action, sender);
    }
}
