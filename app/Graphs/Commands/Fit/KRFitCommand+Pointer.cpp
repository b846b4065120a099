// The fit command under the pointer and around its settings: the hit test
// of the drawn curve, snapping a dragged point onto it, its entry in the
// graph's context menu, the double click into the mini panel, the floating
// sliders of its number settings, the gear menus with the function presets
// and the "Stored Functions" list of the preferences, and the compact view
// in the mini panel.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "app/Graphs/Commands/Fit/KRFitCommand.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Settings/InputControllers/KRGearButton.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuDescriptionPopUp.h"
#include "app/Settings/InputControllers/KRMiniPanel.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberSliderInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Foundation/Shell/KRPreferencesController.h"
#include "app/Foundation/Shell/KRPreferences_Functions.h"
#include "app/Foundation/Utilities/KRAmbrelScratch.h"
#include "platform/Settings/Settings.h"
#include "platform/UI/Button.h"
#include "platform/UI/Menu.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/Slider.h"
#include "platform/UI/TabView.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "platform/Workspace/Workspace.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/VQHelpSite.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Quartz/Text/VQDrawingText.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"

namespace {

// Connects the fitted curve and its settings to the pointer, the menus and the mini panel. The
// context menu and the double click share one hit test against the curve as last sampled, while
// snapping evaluates the fit anew. Menu items and buttons carry action names that come back
// through performAction, which passes them to the methods here. The mini panel holds second
// widgets for existing settings, attached and detached as a group. The list of stored functions
// belongs to the whole process and is reached under a lock.
constexpr double kHitDistance = 4;
// Compared after the axis transforms, so it is a distance on the drawing and does not depend on
// the axis scale.
constexpr double kSnapDistance = 6;
constexpr const char* kStoredFunctionsKey = "Stored Functions";

// The lock guards both members, and the list means something only once read is true; an empty list
// alone does not tell "nothing stored" from "not loaded yet".
struct StoredFunctions {
    std::mutex lock;
    bool read = false;
    std::vector<std::string> list;
};

// A function-local static is set up on first use, safely even from several threads, and is the
// same object for all fit commands.
StoredFunctions& storedFunctionState() {
    static StoredFunctions s;
    return s;
}


}  // namespace

// Needs a previous drawing and a sampled curve; before that nothing can be hit.
bool KRFitCommand::hitsALine(_Point2D p) const {
    const InfoPtr& I = lastInfo();
    if (!I || !functionSampled_) return false;
    return plotIsHitNear(*functionSampled_, p, *I, kHitDistance, lineStyle_->lineStyleSpecified());
}

// Snaps vertically onto the curve at the pointer's own x, not to the nearest point of the curve.
// Every early return leaves snapTo as it was.
void KRFitCommand::pointCloseBy(_Point2D point, const VQ1DAdezDrawingInfo& I, _Point2D& snapTo,
                                const platform::PropertyList&) const {
    const KRFitResult* fit = resultInForce();
    if (!fit) return;
    // The range the curve was sampled over is the one it is drawn over.
    const VQBoundingRange r = I.xLinear() ? sampledDomainRange_ : sampledDomainRangeLog_;
    if (!r.couldBeFound) return;
    double x = point.x;
    // A point just outside the range is moved to the end it passed. With a range of 0 to 10, x =
    // 10.2 becomes 10 if the two lie less than 6 apart on the drawing; further out there is no
    // snapping.
    for (const double end : {r.minR, r.maxR}) {
        if ((end == r.minR && x < end) || (end == r.maxR && x > end)) {
            // Written as a negated "less than" so that a NaN from the transform also leaves
            // without snapping.
            if (!(std::fabs(I.transformX(x) - I.transformX(end)) < kSnapDistance)) return;
            x = end;
        }
    }
    const std::optional<double> value = evaluateExpressionFromAtPoint(*fit, x);
    if (!value || !std::isfinite(*value)) return;
    if (std::fabs(I.transformY(point.y) - I.transformY(*value)) < kSnapDistance) snapTo = _Point2D{x, *value};
}

// Returns false with the menu untouched when the curve is not under the point.
bool KRFitCommand::addToContextMenuIfPointMatches(platform::Menu& menu, _Point2D point) {
    if (!lastInfo()) return false;
    KRDocumentLink* doc = document();
    // Without a document the change counts as allowed. The flag governs the "Fit with" entry
    // alone; selecting the command and the scratch entries do not depend on it.
    const bool allowed = !doc || doc->allowInteractiveChangeFor(this, platform::PropertyList());
    if (!hitsALine(point)) return false;
    std::shared_ptr<VQDrawingGroup> sample = drawLegendInto(VQRect{0, 0, 18, 14}, lastInfo().get(), 1, {});
    // Sets this block apart from earlier entries without opening the menu on a separator or
    // doubling one.
    if (menu.numberOfItems() > 0 && !menu.items().back()->isSeparator())
        menu.addItem(platform::MenuItem::separatorItem());
    // The title falls back in steps: the legend name, then the text of the fit, then "No
    // function".
    std::string title = VQDrawingText::substituteSymbols(legendName());
    if (title.empty()) {
        const KRFitResult* fit = resultInForce();
        title = fit && !fit->display.empty() ? fit->display : "No function";
    }
    // performAction receives this action name and selects the command in its graph.
    auto item = platform::MenuItem::createWithAction(title, this, "selectThisCommand:");
    if (sample && sample->count() > 0) item->setRepresentedObject(sample);
    menu.addItem(std::move(item));
    // The line style adds nothing to a context menu.
    if (allowed) functionType_->addToContextMenuWithTitle(menu, "Fit with");
    // The scratch pad turns the values into its "Add to Scratch" submenu.
    if (std::vector<platform::PropertyList> entries = scratchPadEntries(); !entries.empty())
        KRAmbrelScratch::addListToScratch(platform::PropertyList::array(std::move(entries)),
                                          sample && sample->count() > 0 ? std::any(sample) : std::any());
    return true;
}

// The order follows the parameter table, and names without a value are skipped. An empty
// dictionary opens and closes the list. Without any values the list itself is empty, which makes
// the caller leave out the scratch entries.
std::vector<platform::PropertyList> KRFitCommand::scratchPadEntries() {
    using platform::PropertyList;
    const std::map<std::string, std::string> values = parameterDictionary();
    std::vector<PropertyList> entries;
    if (values.empty()) return entries;
    entries.push_back(PropertyList::dictionary());
    for (const std::string& name : parameterInfoForTable()) {
        auto it = values.find(name);
        if (it == values.end()) continue;
        PropertyList entry = PropertyList::dictionary();
        // "Line" holds the bare value and "Description" the name with it, such as "A - 2.5".
        entry.set("Line", PropertyList::string(it->second));
        entry.set("Description", PropertyList::string(name + " - " + it->second));
        entries.push_back(std::move(entry));
    }
    entries.push_back(PropertyList::dictionary());
    return entries;
}

bool KRFitCommand::handleDoubleClickAtScale(_Point2D point, double) {
    if (!hitsALine(point) || !miniPanelAllowed()) return false;
    KRMiniPanel::connectToInput(this, platform::PropertyList());
    return true;
}

// The numbers are positions in the tab list built by connectToMiniViewArgument: Plain 0, Sum 1,
// Arbitrary 2, Radius 3, Neighbours 4. A change to either must be made in both.
int KRFitCommand::miniTab() const {
    switch (model()) {
        case kArbitrary: return 2;
        case kLOESS: {
            const int32_t option = smoothingOptionLOESS_->whichTagSelected();
            // Options 1 and 3 lead to the Neighbours tab, the others to Radius.
            return option == 1 || option == 3 ? 4 : 3;
        }
        case kSum: return 1;
        default: return 0;
    }
}

// Does nothing while no mini view is connected, so it may be called at any time.
void KRFitCommand::updateMiniTab() {
    if (miniViews_ && miniViews_->tabs) miniViews_->tabs->selectTabAtIndex(miniTab());
}

void KRFitCommand::connectToMiniViewArgument(KRMiniPanel& panel, const platform::PropertyList&) {
    // Widgets from an earlier connection are let go first, so the settings are never left attached
    // to a view that is being replaced.
    disconnectFromMiniView();
    MiniViews v;
    v.view = std::make_shared<platform::View>();
    v.view->setFrameSize(300, 70);
    v.tabs = std::make_shared<platform::TabView>();
    for (const char* tab : {"Plain", "Sum", "Arbitrary", "Radius", "Neighbours"}) v.tabs->addTab(std::string(tab));
    v.view->addSubview(v.tabs);
    v.lineStyle = std::make_shared<platform::PopUpButton>();
    v.functionType = std::make_shared<platform::PopUpButton>();
    if (const KRMenuDescription types = functionType_->currentMenuDescription())
        KRMenuDescriptionFillPopUp(*v.functionType, *types);
    v.expression = std::make_shared<platform::TextField>();
    v.loessRadius = std::make_shared<platform::TextField>();
    v.sumOfEntries = std::make_shared<platform::TextField>();
    v.loessSlider = std::make_shared<platform::Slider>();
    // The line style may have no type controller, hence the check here and when disconnecting.
    if (KRMenuInputController* type = lineStyle_->lineTypeController()) type->connectToMini(v.lineStyle);
    functionType_->connectToMini(v.functionType);
    arbitraryExpression_->setField2(v.expression);
    smoothLOESSRadius_->setField2(v.loessRadius);
    smoothLOESSRadiusSlider_->connectToMiniSlider(v.loessSlider);
    sumOfEntries_->setField2(v.sumOfEntries);
    // Must come before updateMiniTab, which reads the stored views and would otherwise leave the
    // tab unselected. From here on v is moved from and no longer usable.
    miniViews_ = std::move(v);
    updateMiniTab();
    panel.showViewForController(miniViews_->view, this, "Function fit");
}

// Undoes each attachment made when connecting, and does so before the widgets are dropped. A
// setting newly attached there needs its null call here. A second call finds nothing stored and
// returns.
void KRFitCommand::disconnectFromMiniView() {
    if (!miniViews_) return;
    if (KRMenuInputController* type = lineStyle_->lineTypeController()) type->connectToMini(nullptr);
    functionType_->connectToMini(nullptr);
    arbitraryExpression_->setField2(nullptr);
    smoothLOESSRadius_->setField2(nullptr);
    smoothLOESSRadiusSlider_->connectToMiniSlider(nullptr);
    sumOfEntries_->setField2(nullptr);
    miniViews_.reset();
}

// The settings are opened before the text is selected; the panel may still be absent, in which
// case just the scrolling is skipped.
void KRFitCommand::editArbitraryExpression() {
    setOpen(true);
    if (panel_) panel_->expressionArea->scrollRectToVisible({0, 0, 1, 1});
    arbitraryExpression_->selectText();
}

std::string KRFitCommand::presetsHelpAddress() { return VQHelpSite::knowledgeBaseAddress("fit-presets"); }

void KRFitCommand::showPresetsHelp() {
    const std::string address = presetsHelpAddress();
    if (!platform::Workspace::openURL(address)) VQMessageCenter::addMessage("Could not open " + address);
}

std::shared_ptr<platform::Menu> KRFitCommand::menuForEvent() {
    VQMessageCenter::addMessage(std::string("menuForEvent: is not used by the fit command"));
    return nullptr;
}


// ---- floating sliders ----

VQBoundingRange KRFitCommand::rangeOfSliderFor(KRNumberInputController& input) {
    // Inputs are told apart by address, not by name or value.
    if (&input == confidencePercentage_.get()) return VQBoundingRangeCreate(0.2, 0.99);
    // The slider stops at 10, although numberOfPeaksForFit accepts up to 100 from the number
    // itself.
    if (&input == numberOfPeaks_.get()) return VQBoundingRangeCreate(1, 10);
    const std::optional<double> value = input.number();
    const double v = value && std::isfinite(*value) ? *value : 0;
    // The upper end is three times the value, held between 21 and 180: 5 gives 21, 20 gives 60 and
    // 90 gives 180. The steps meet without a jump, as 3·7 = 21 and 3·60 = 180. An empty or
    // non-finite input counts as 0.
    if (v <= 7) return VQBoundingRangeCreate(1, 21);
    if (v < 60) return VQBoundingRangeCreate(1, 3 * v);
    return VQBoundingRangeCreate(1, 180);
}

double KRFitCommand::valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange&,
                                                         double proposed) {
    // Confidence moves in whole percents, so 0.9537 becomes 0.95; the other inputs take whole
    // numbers, so 4.6 becomes 5.
    if (&input == confidencePercentage_.get()) return std::round(proposed * 100) / 100;
    return std::round(proposed);
}

// Gives a percent text for the confidence input when the value is a whole percent. In other cases,
// such as 0.955, it returns no text of its own.
std::optional<std::string> KRFitCommand::formatValueForInput(double value, KRNumberInputController& input) {
    if (&input != confidencePercentage_.get()) return std::nullopt;
    const double percent = value * 100, nearest = std::round(percent);
    // The tolerance absorbs binary rounding: 0.29·100 comes out slightly below 29. Casting the
    // rounded number rather than the product keeps that from showing as 28%. NaN fails the
    // comparison and gives no text.
    if (!(std::fabs(percent - nearest) < 0.0001)) return std::nullopt;
    char text[32];
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(nearest));
    return std::string(text);
}

// ---- gear menus and presets ----

std::shared_ptr<platform::Menu> KRFitCommand::gearMenuForButton(const KRGearButton* button) {
    if (!button) return nullptr;
    // Just the presets gear of an existing panel gets the function list; any other button gets the
    // general gear menu.
    if (panel_ && button == panel_->presetsGear.get()) return expressionGearMenu();
    return gearMenuFor();
}

std::shared_ptr<platform::Menu> KRFitCommand::expressionGearMenu() {
    auto menu = std::make_shared<platform::Menu>("");
    menu->setAutoenablesItems(false);
    // The chosen entry comes back through performAction under this action name, which reads the
    // preset from the item's attached object rather than its title.
    KRPreferencesController::functionController().populateMenu(*menu, this, "addFunctionCallback:",
                                                                arbitraryExpression_->stringValue());
    return menu;
}

void KRFitCommand::setExpressionFromMenuItem(const platform::MenuItem& item, bool useTitle) {
    // The pointer form of any_cast yields null for an object of another type instead of throwing.
    // Unless the title is wanted, such an item then changes nothing.
    const std::string* preset = std::any_cast<std::string>(&item.representedObject());
    const std::string text = useTitle ? item.title() : (preset ? *preset : std::string());
    if (!useTitle && !preset) return;
    // The change is recorded between these two calls, so they must stay paired around it.
    startingAnUndoStream();
    arbitraryExpression_->setStringValueRecordUndo(text, true);
    endingAnUndoStream();
}

// ---- stored functions ----

std::vector<std::string> KRFitCommand::storedFunctions() {
    StoredFunctions& s = storedFunctionState();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.read) s.list = platform::Settings::strings(kStoredFunctionsKey), s.read = true;
    return s.list;
}

void KRFitCommand::changeStoredFunctions(const std::function<void(std::vector<std::string>&)>& change) {
    // Has to run before the lock is taken: it locks the same mutex, which is not recursive. For
    // the same reason the change function must not call back into the stored-function methods.
    storedFunctions();  // read on first use
    StoredFunctions& s = storedFunctionState();
    std::lock_guard<std::mutex> guard(s.lock);
    change(s.list);
    // Written while the lock is still held, so that two changes reach the settings in the order
    // they were made.
    platform::Settings::setStrings(kStoredFunctionsKey, s.list);
}

void KRFitCommand::addFunctionToLibrary() {
    const std::string text = arbitraryExpression_->stringValue();
    if (text.empty()) return;
    // Duplicates are kept: adding the same text twice gives two entries.
    changeStoredFunctions([&](std::vector<std::string>& list) { list.push_back(text); });
}

void KRFitCommand::removeFunctionFromLibrary() {
    const std::string text = arbitraryExpression_->stringValue();
    // Removes every entry equal to the text, duplicates included; a text that is not in the list
    // leaves it as it was.
    changeStoredFunctions([&](std::vector<std::string>& list) { std::erase(list, text); });
}

// Forgets the list in memory but leaves the settings alone, so the next access reads them again.
void KRFitCommand::resetStoredFunctionsForTesting() {
    StoredFunctions& s = storedFunctionState();
    std::lock_guard<std::mutex> guard(s.lock);
    s.read = false;
    s.list.clear();
}

// A known action whose sender is of the wrong type is ignored rather than passed on. Names not
// matched here are offered to the export actions first and then to the base class.
void KRFitCommand::performAction(const std::string& action, platform::ActionSender& sender) {
    auto* item = dynamic_cast<platform::MenuItem*>(&sender);
    if (action == "selectThisCommand:") {
        if (DataDocumentDrawing* graph = insideDrawing()) graph->selectCommandWithEvent(this);
    } else if (action == "addFunctionCallback:" || action == "setArbitraryStringExpression:") {
        // Both actions share one path and differ in the source of the text: the item's title for
        // "setArbitraryStringExpression:", its attached string for the other.
        if (item) setExpressionFromMenuItem(*item, action == "setArbitraryStringExpression:");
    } else if (action == "addFunctionToLibrary:") {
        addFunctionToLibrary();
    } else if (action == "removeFunctionFromLibrary:") {
        removeFunctionFromLibrary();
    } else if (action == "editArbitraryExpression:") {
        editArbitraryExpression();
    } else if (action == "showPresetsHelp:") {
        showPresetsHelp();
    } else if (action == "toggleResidual:") {
        if (auto* toggle = dynamic_cast<platform::Button*>(&sender)) toggleResidual(toggle->state() == platform::Button::kOn);
    } else if (action == "takeDigitsFromSlider:") {
        if (auto* slider = dynamic_cast<platform::Slider*>(&sender)) takeDigitsFromSlider(*slider);
    } else if (action == "copyParameterTable:") {
        copyParameterTable();
    } else if (action == "selectOutliers:") {
        // The alert sits beside the sender; the action carries no Shift state.
        selectOutliers(dynamic_cast<const platform::View*>(&sender), false);
    } else if (!performExportAction(action)) {
        KRDrawingCommand::performAction(action, sender);
    }
}
