// The application-wide menu items: their validation and titles, the row
// selection by a typed expression, and the switches kept in the settings.
#include <algorithm>
#include <set>

#include "app/Windows/Application/KRRowSelection.h"
#include "app/Windows/Application/VQAmbrelApp.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Windows/DocumentController/MBDocumentController.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/Settings/Settings.h"
#include "platform/UI/Menu.h"
#include "shared/Drawing/Support/VQMagnificationWindowDefaults.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

std::string joinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    return text;
}

// The parts of a change text split at "\n", as a count of changes.
int changeCount(const std::string& text) {
    // Counts the line ends, so "a\nb\n" is two changes.
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

// Good and bad entries in one text both take effect: the messages of the failed ones appear in an
// alert next to the field, and the rows of the others are selected. When no row results, the table
// isn't asked to select anything and the answer is false. That can happen without an alert, as for
// a row past the end.
bool VQAmbrelApp::selectRowNumber(DataDocumentTable& table, const std::string& text, const platform::View* field) {
    const KRRowSelection selection = KRRowSelection::fromText(text, table.maximumRowNumberDisplayed());
    if (!selection.messages.empty())
        KRFloatingAlert::createAlertWithStringForView(joinedLines(selection.messages), field);
    if (selection.rows.empty()) return false;
    table.selectRowIndexes(selection.rows);
    return true;
}

// The member drives the check mark in validateMenuItem and the setting stores the choice, so both
// change together here.
void VQAmbrelApp::toggleSnapToGrid() {
    snapToGridOn_ = !snapToGridOn_;
    platform::Settings::setBool("Snap To Grid", snapToGridOn_);
}

void VQAmbrelApp::toggleHoverTool() {
    hoverInformationOn_ = !hoverInformationOn_;
    // Stored first: the listeners (the loupe's bubbles, the document's hover
    // window) read the switch from the settings when they hear of it.
    platform::Settings::setBool("Hover On", hoverInformationOn_);
    platform::NotificationCenter::defaultCenter().post("KRToggledHover", nullptr);
}

// The state of the loupe lives in the shared defaults. This method and the loupe and radius
// methods below only pass calls on, so the application holds no copy that could fall out of step.
void VQAmbrelApp::toggleLoupeTool() { VQMagnificationWindowDefaults::sharedDefaults().toggleLoupeTool(); }
void VQAmbrelApp::loupeIncreaseDestination() { VQMagnificationWindowDefaults::sharedDefaults().loupeIncreaseDestination(); }
void VQAmbrelApp::loupeDecreaseDestination() { VQMagnificationWindowDefaults::sharedDefaults().loupeDecreaseDestination(); }
void VQAmbrelApp::loupeIncreaseSource() { VQMagnificationWindowDefaults::sharedDefaults().loupeIncreaseSource(); }
void VQAmbrelApp::loupeDecreaseSource() { VQMagnificationWindowDefaults::sharedDefaults().loupeDecreaseSource(); }
bool VQAmbrelApp::magnificationOn() const { return VQMagnificationWindowDefaults::sharedDefaults().magnificationOn(); }
double VQAmbrelApp::magnificationSmallRadius() const {
    return VQMagnificationWindowDefaults::sharedDefaults().magnificationSmallRadius();
}
double VQAmbrelApp::magnificationLargeRadius() const {
    return VQMagnificationWindowDefaults::sharedDefaults().magnificationLargeRadius();
}
void VQAmbrelApp::setMagnificationSmallRadius(double radius) {
    VQMagnificationWindowDefaults::sharedDefaults().setMagnificationSmallRadius(radius);
}
void VQAmbrelApp::setMagnificationLargeRadius(double radius) {
    VQMagnificationWindowDefaults::sharedDefaults().setMagnificationLargeRadius(radius);
}

// The setting itself is the switch, with no member beside it, and the answer is its new value.
// Turning the notes off opens no document.
bool VQAmbrelApp::showHelpPostIts() {
    const bool nowOn = !platform::Settings::boolean("Show Help PostIts");
    // Stored before the document is opened, so that code reading the setting during the opening
    // finds the new value.
    platform::Settings::setBool("Show Help PostIts", nowOn);
    // A new document shows the notes at once.
    if (nowOn) {
        std::string error;
        // A document that fails to open doesn't undo the switch; the error text, if there is one,
        // goes to the message centre.
        if (!MBDocumentController::sharedDocumentController().openUntitledDocumentAndDisplay(true, &error) &&
            !error.empty())
            VQMessageCenter::addMessage(error);
    }
    return nowOn;
}

// Compares the whole action name, final colon included. The set is built on the first call and
// kept for later ones.
bool VQAmbrelApp::isDocumentWindowAction(const std::string& action) {
    static const std::set<std::string> actions{
        "printDocument:",    "saveMovieFrames:",  "createQTMovie:", "addNewCompositionGraph:", "selectSharingServiceImage:",
        "importFile:",       "importFilePortion:", "importSpecial:", "importExcelSheet:",      "exportData:"};
    return actions.count(action) > 0;
}

// Replaces both functions at once. An empty router turns the routing off, and an empty alsoRoutes
// leaves just the fixed list of isDocumentWindowAction.
void VQAmbrelApp::setDocumentActionRouter(DocumentActionRouter router,
                                          std::function<bool(const std::string& action)> alsoRoutes) {
    documentActions_ = std::move(router);
    alsoRoutes_ = std::move(alsoRoutes);
}

bool VQAmbrelApp::sendToFrontDocument(platform::MenuItem& item) {
    // An item with a target of its own is left to that target.
    if (item.target() || !documentActions_) return false;
    // The function is tested before it is called because calling an empty std::function throws. It
    // can add actions to the fixed list but can't take any away.
    if (!isDocumentWindowAction(item.action()) && !(alsoRoutes_ && alsoRoutes_(item.action()))) return false;
    return documentActions_(item);
}

// Answers whether the item can be used and, for some actions, sets its title or check mark on the
// way. No value means that the action isn't one of those known here, which differs from false, so
// a caller must tell the two apart.
std::optional<bool> VQAmbrelApp::validateMenuItem(platform::MenuItem& item) const {
    const std::string& action = item.action();
    if (action == "bringUpdateWindowToFront:") {
        item.setTitle(versions_.newerReleaseAvailable ? "New Version Available..." : "Ambrel is Up to Date");
        return versions_.newerReleaseAvailable;
    }
    if (action == "newVersionAvailable:") {
        // Outside a beta version the title stays as it was.
        if (!thisIsABetaVersion()) return false;
        // value_or returns a temporary here; binding it to a const reference keeps it alive to the
        // end of the block.
        const std::string& changes = versions_.betaChanges.value_or(std::string());
        const int count = changeCount(changes);
        if (changes.empty()) {
            item.setTitle("Beta Up To Date");
            return false;
        }
        // One line end gives "(one change)" and three give "(3 changes)".
        item.setTitle(count == 1 ? std::string("New Beta Available (one change)")
                                 : "New Beta Available (" + std::to_string(count) + " changes)");
        return true;
    }
    if (action == "toggleHoverTool:") {
        // The title names what choosing the item will do, so it is the opposite of the present
        // state. The loupe item below works the same way, while the grid and help items keep their
        // title and show a check mark.
        item.setTitle(hoverInformationOn_ ? "Hide Hover Information" : "Show Hover Information");
        return true;
    }
    if (action == "toggleLoupeTool:") {
        item.setTitle(magnificationOn() ? "Hide Loupe Tool" : "Show Loupe Tool");
        return true;
    }
    if (action == "toggleSnapToGrid:") {
        item.setState(snapToGridOn_ ? platform::MenuItem::kOn : platform::MenuItem::kOff);
        return true;
    }
    // The radii change only while the loupe is shown.
    if (action == "loupeIncreaseDestination:" || action == "loupeDecreaseDestination:" ||
        action == "loupeIncreaseSource:" || action == "loupeDecreaseSource:")
        return magnificationOn();
    // The row selection needs a table to select in.
    if (action == "selectRowNumber:") return currentDocument() != nullptr;
    // Read from the settings at each validation, since showHelpPostIts keeps the switch nowhere
    // else.
    if (action == "showHelpPostIts:") {
        item.setState(platform::Settings::boolean("Show Help PostIts") ? platform::MenuItem::kOn
                                                                       : platform::MenuItem::kOff);
        return true;
    }
    return std::nullopt;
}
