// Start-up of the interactive application: the message centre, the user's
// templates folder, and the main menu pruned by the kind of build with the
// command icons on its add-command items.
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "app/Windows/Application/VQAmbrelApp.h"
#include "app/Windows/Application/VQOnlineHelpWindow.h"
#include "app/Windows/Application/VQQuickLook.h"
#include "app/Model/DataTable/KRColumnMenus.h"
#include "app/Settings/TemplateMenus/MBExampleScriptsController.h"
#include "app/Settings/TemplateMenus/MBScriptTemplateController.h"
#include "app/Settings/Templates/KROpenTemplateController.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Settings/Settings.h"
#include "platform/UI/Menu.h"
#include "platform/UI/TextField.h"
#include "platform/Workspace/Workspace.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace fs = std::filesystem;

namespace {

// Prepares the application in two steps. awakeFromNib does its work once: it passes the kind of
// build to the column menus, the template gallery and the message centre, and then prepares the
// user's templates folder. applicationDidFinishLaunching removes menu items by tag, sets icons,
// and in beta builds runs the listener starter and the beta checks. A starter must therefore be
// set before launching finishes to have any effect. The timer of the checks belongs to the
// application object, whose destructor cancels it.
std::function<void()>& listenerStarter() {
    static std::function<void()> starter;
    return starter;
}

// The version shown in the about window and the message centre's reports
// (the project's version in CMakeLists.txt).
constexpr const char* kShortVersion = "0.1.0";

// The icons of the items that add a drawing command (menu 39) and of the
// help pages of the commands (menu 1000, submenu 1001).
const std::map<std::string, std::string>& addCommandIcons() {
    // The keys are whole action names with their final colon, since setIcons looks for an exact
    // match. Several actions may share a picture, as addCustomLegend: and addColorLegend: do.
    static const std::map<std::string, std::string> icons = {
        {"addPlot:", "Plot"}, {"addPlots:", "Plots"}, {"addZoom:", "Magnify"}, {"addHistogram:", "Histogram"},
        {"addFunction:", "Function"}, {"addRange:", "Range"}, {"addRegion:", "Region"}, {"addFit:", "Fit"},
        {"addNDFitBars:", "Multifit"}, {"addScalarField:", "FieldCommand"}, {"addFreehand:", "Freehand"},
        {"addAnalysis:", "Pivot"}, {"addScatter:", "Scatter"}, {"addLabel:", "Label"}, {"addBracket:", "Bracket"},
        {"addLegend:", "Legend"}, {"addColorRampLegend:", "RampLegend"}, {"addCustomLegend:", "Custom Legend"},
        {"addExtraAxis:", "Extra Axis"}, {"addColorLegend:", "Custom Legend"}, {"addTextBlock:", "Text Block"},
        {"addAnchoredImage:", "Anchored Image"}, {"addCollapser:", "Collapser Command Open Big"},
        {"addMultipleLines:", "Multiple Lines"}, {"addLines:", "Lines"}, {"addConnection:", "Connection"},
        {"addBars:", "Bars"}, {"addSimpleBars:", "Simple Bars"}, {"addStock:", "Stocks"}, {"addBox:", "Box"},
        {"addXAxis:", "X Axis"}, {"addPie:", "Pie"}, {"addYAxis:", "Y Axis"},
    };
    return icons;
}

const std::map<std::string, std::string>& helpPageIcons() {
    static const std::map<std::string, std::string> icons = {
        {"showHelpCommandExtraAxis:", "Extra Axis"}, {"showHelpCommandAnchoredImage:", "Anchored Image"},
        {"showHelpCommandAnchoredText:", "Multiple Lines"}, {"showHelpCommandLines:", "Lines"},
        {"showHelpCommandBars:", "Bars"}, {"showHelpCommandPie:", "Pie"}, {"showHelpCommandBox:", "Box"},
        {"showHelpCommandRange:", "Range"}, {"showHelpCommandFunction:", "Function"},
        {"showHelpCommandFunctionFit:", "Fit"}, {"showHelpCommandHistogram:", "Histogram"},
        {"showHelpCommandLabel:", "Label"}, {"showHelpCommandColorLegend:", "Custom Legend"},
        {"showHelpCommandLegend:", "Legend"}, {"showHelpCommandScatter:", "Scatter"},
        {"showHelpCommandXYPlot:", "Plot"}, {"showHelpAxis:", "Axis"}, {"showHelpCanvas:", "Canvas"},
    };
    return icons;
}

void setIcons(platform::Menu& menu, const std::map<std::string, std::string>& icons) {
    for (const auto& item : menu.items()) {
        auto it = icons.find(item->action());
        // An item whose action is not in the map keeps the image it has.
        if (it != icons.end()) item->setImageName(it->second);
    }
}

void removeTags(platform::Menu& menu, const std::set<int>& tags) {
    // Runs from the end because a removal moves the later items down. With tags 199, 5, 199 it
    // removes index 2 and then index 0; going forward, the item after a removed one would be
    // skipped.
    for (int i = menu.numberOfItems() - 1; i >= 0; --i)
        if (tags.count(menu.itemAtIndex(i)->tag())) menu.removeItemAtIndex(i);
}

// The data store is not part of this program.
constexpr bool kIncludeDataStoreSupport = false;

}  // namespace

void VQAmbrelApp::setListenerStarter(std::function<void()> starter) { listenerStarter() = std::move(starter); }

std::string VQAmbrelApp::builtInTemplatesFolder() const {
    const std::string library = libraryFolder();
    // Without a library folder the result stays empty, rather than becoming a relative "Templates"
    // that would depend on the working directory.
    return library.empty() ? std::string() : (fs::path(library) / "Templates").string();
}

void VQAmbrelApp::awakeFromNib() {
    if (awoken_) return;
    // Set before the work, so a call made while it is still running returns at once.
    // userTemplateMenu calls this method too, so repeated calls are normal.
    awoken_ = true;
    const bool beta = thisIsABetaVersion();
    KRColumnMenus::setPreReleaseBuild(beta);
    // The gallery shows the curator's menu in pre-release builds and its
    // getting-started button opens the help page.
    KROpenTemplateController::Hooks gallery = KROpenTemplateController::hooks();
    // Only these two hooks are replaced in the copy; the others go back as they were.
    gallery.preRelease = [beta] { return beta; };
    // The hook holds this object, which must therefore outlive any use of it.
    gallery.gettingStarted = [this] { showPage(Page::GettingStarted); };
    KROpenTemplateController::setHooks(std::move(gallery));
    nameLabel_ = std::string("Ambrel ") + kShortVersion + (beta ? "\xCE\xB2" : "");
    aboutWindow().setText(nameLabel_);
    auto center = VQMessageCenter::sharedMessageCenter();
    // The setting is left alone only for a beta without the "GoldenMaster" mark that runs as
    // developer; the other combinations turn it on.
    if (center && (thisIsTheReleaseVersion() || !runningAsDeveloper())) center->setShouldEmailMessages(true);
    // The beta test decides here, so a build with both marks is described by its creation date and
    // not by its version.
    VQMessageCenter::setDescriptionForApp(beta ? "Creation = " + creationDate().value_or(std::string())
                                               : std::string("Version = ") + kShortVersion);
    prepareTemplatesFolder();
}

void VQAmbrelApp::prepareTemplatesFolder() {
    auto support = platform::Workspace::applicationSupportFolder();
    if (!support) return;
    const fs::path ambrel = fs::path(*support) / "Ambrel";
    const fs::path templates = ambrel / "Templates";
    // Stored before anything is created: the path is known even if making the folder fails.
    // Without a support folder it is left unchanged.
    userTemplates_ = templates.string();
    std::error_code ec;
    // An existing "Ambrel" folder means that this is not a first start. Only a missing "Templates"
    // is added, and older folders are not looked at.
    if (fs::is_directory(ambrel, ec)) {
        if (!fs::exists(templates, ec)) fs::create_directory(templates, ec);
        return;
    }
    // The parent has to exist before the rename below can move a folder into it.
    fs::create_directories(ambrel, ec);
    if (ec) return;
    // Where earlier versions kept the templates, newest first.
    std::vector<fs::path> older;
    // A relative HOME is ignored, as its meaning would change with the working directory.
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        older.push_back(fs::path(home) / "Library" / "Ambrel" / "Templates");
    const std::string maker = platform::Settings::string("Maker Support Folder");
    // The setting must be a single folder name: "a/b", "." and ".." are refused, so the path stays
    // one level below the support folder.
    if (!maker.empty() && maker.find('/') == std::string::npos && maker != "." && maker != "..")
        older.push_back(fs::path(*support) / maker / "Ambrel" / "Templates");
    for (const fs::path& from : older) {
        if (!fs::is_directory(from, ec)) continue;
        // A rename moves the whole folder and can fail, for example across file systems; the next
        // candidate is then tried. The first success ends the search and leaves the others in
        // place.
        fs::rename(from, templates, ec);
        if (!ec) return;
    }
    // Reached when nothing could be moved: the user starts with an empty folder.
    fs::create_directory(templates, ec);
}

void VQAmbrelApp::applicationDidFinishLaunching(platform::Menu& mainMenu) {
    if (openingFileWindow().isVisible()) openingFileWindow().close();
    const bool release = thisIsTheReleaseVersion();
    // Can be true together with release: a dated build with the "GoldenMaster" mark, run as
    // developer, keeps the items tagged 299 and loses those tagged 199.
    const bool developerItems = thisIsABetaVersion() && runningAsDeveloper();
    for (const auto& top : mainMenu.items()) {
        platform::Menu* menu = top->submenu().get();
        // A top item without a submenu has nothing to prune.
        if (!menu) continue;
        std::set<int> remove;
        switch (top->tag()) {
            // Unlike the menus in the next group, this one keeps its items tagged 200 in a
            // release.
            case 28:
                if (!developerItems) remove.insert(299);
                if (release) remove.insert(199);
                break;
            case 35:
            case 36:
            case 39:
                if (!developerItems) remove.insert(299);
                if (release) remove.insert({199, 200});
                if (top->tag() == 39) setIcons(*menu, addCommandIcons());
                break;
            case 38:
            case 1000:
                // The constant is false, so both tags go in every kind of build.
                if (!kIncludeDataStoreSupport) remove.insert({199, 200});
                if (top->tag() == 1000)
                    if (int help = menu->indexOfItemWithTag(1001); help >= 0 && menu->itemAtIndex(help)->submenu())
                        setIcons(*menu->itemAtIndex(help)->submenu(), helpPageIcons());
                break;
            default:
                break;
        }
        // Looks only at the menu's own items; those in nested submenus stay.
        removeTags(*menu, remove);
    }
    if (thisIsABetaVersion() && listenerStarter()) listenerStarter()();
    if (thisIsABetaVersion()) startBetaChecks();
}

void VQAmbrelApp::startBetaChecks() {
    // Zero means that no timer is scheduled, so a second call adds none.
    if (betaTimer_ != 0) return;
    const std::string date = creationDate().value_or(std::string());
    // The first check is made at once instead of one interval later.
    periodicallyCheckForBetaVersion(date);
    // The timer holds its own copy of the date and not this object.
    betaTimer_ = platform::RunLoop::main().scheduleTimer(std::chrono::seconds(kBetaCheckIntervalSeconds),
                                                         [date] { periodicallyCheckForBetaVersion(date); }, true);
}

VQAmbrelApp::~VQAmbrelApp() {
    // Without this the run loop could go on checking after the application object is gone.
    if (betaTimer_ != 0) platform::RunLoop::main().cancel(betaTimer_);
}
