/*
 * Ties a graph command's settings to the graph, the document and the command's row.
 * finishConnections() attaches the settings, and a later change of one arrives in
 * entryChangedAlreadySentFor(), which refreshes the feedback icon, notifies clients and then
 * reports to the document. The flag whichAxisVisible_ is set from the graph's axis counts in
 * setAxisWithXCountYCount() and gates storing, reading and moving the axis choice, so a new
 * command needs its counts before it is filled. An axis command also gets a small picture above
 * its setting lines, and the height, the view and the update of that picture have to agree on when
 * it shows.
 */
#include "app/Graphs/Commands/KRDrawingCommand.h"

#include <cstdio>

#include "app/Graphs/Commands/KRAxisDisplay.h"
#include "app/Graphs/Commands/KRAxisSelectorController.h"
#include "app/Graphs/Commands/KRCartesianGraphLink.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "platform/UI/View.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQColor.h"

namespace {
// What the feedback icon of the command row shows for each magnify option.
struct MagnifyFeedbackEntry {
    int32_t tag;
    const char* image;
    const char* toolTip;
};
// Tag 1 has no entry because updateMagnificationView() handles it before searching here. The tags
// have to match the numbers in magnifyOptionMenu().
constexpr MagnifyFeedbackEntry kMagnifyFeedback[] = {
    {2, "MagnificationSource",
     "Content is not drawn by the Magnify command.  To change that open the command detail and change the "
     "magnification options (right below the Exclude check box)"},
    {3, "MagnificationDestination",
     "Content is only drawn by the Magnify command.  To change that open the command detail and change the "
     "magnification options (right below the Exclude check box)"},
    {4, "MagnifyOn", "Content is only drawn by the loupe tool"},
};
}  // namespace

KRDrawingCommand::KRDrawingCommand() = default;
KRDrawingCommand::~KRDrawingCommand() = default;

// Returns a reference, so an override must also hand out a list that outlives the call, as the
// static one does here.
const std::vector<std::string>& KRDrawingCommand::customLegendOptions() const {
    static const std::vector<std::string> none;
    return none;
}

namespace {
// Where a command is drawn: 1 everywhere, 2 not in Magnify boxes, 3 only in
// Magnify boxes, 4 only by the loupe.
KRMenuDescription magnifyOptionMenu() {
    // The numbers, not the titles, are what magnifyOption() returns and the drawing tests compare
    // with. A title can change freely, but a new number has to be carried to kMagnifyFeedback and
    // to those tests.
    static const KRMenuDescription m = KRMenuOf({
        // Shown as segments beside the line's title "Magnify": short enough for a row.
        {"All", 1}, {"Not In", 2}, {"Only In", 3}, {"Loupe", 4}});
    return m;
}
}  // namespace

void KRDrawingCommand::finishConnections() {
    // An axis selector that already exists is kept, so calling this again does not lose the
    // selected axes.
    if (!axisSelector_) axisSelector_ = std::make_shared<KRAxisSelectorController>();
    connectWithName(axisSelector_, "Axis");
    DataDrawingCommand::finishConnections();
    if (magnificationChoice_) {
        magnificationChoice_->setSharedMenuDescription(magnifyOptionMenu());
        connectWithName(magnificationChoice_, "Magnify Option");
    }
    if (cropWithCommand_) connectWithName(cropWithCommand_, "Crop With");
}

// ---- stored form ----

platform::PropertyList KRDrawingCommand::propertyList(const platform::PropertyList& saveInformation) {
    platform::PropertyList list = DataDrawingCommand::propertyList(saveInformation);
    // With the choice hidden neither key is written, and reading such a list back takes the plain
    // branch of fillFromPropertyListDataFile().
    if (whichAxisVisible_ && axisSelector_) {
        list.set("Which X Axis", platform::PropertyList::integer(axisSelector_->selectedX()));
        list.set("Which Y Axis", platform::PropertyList::integer(axisSelector_->selectedY()));
    }
    return list;
}

void KRDrawingCommand::fillFromPropertyListDataFile(const platform::PropertyList& stored, VQDataStorage* file) {
    const platform::PropertyList* x = stored.get("Which X Axis");
    const platform::PropertyList* y = stored.get("Which Y Axis");
    // A stored "Axis" wins over the two older keys, and both of those must be numbers for the
    // translation to happen. For example, "Which X Axis" 1 with "Which Y Axis" 0 becomes "Axis"
    // holding "Which X" 1 and "Which Y" 0. The work is done on a copy, which still contains the
    // older keys.
    if (!stored.contains("Axis") && whichAxisVisible_ && x && y && x->isNumber() && y->isNumber()) {
        platform::PropertyList list = stored;
        platform::PropertyList axis = platform::PropertyList::dictionary();
        axis.set("Which X", platform::PropertyList::integer(x->asInteger()));
        axis.set("Which Y", platform::PropertyList::integer(y->asInteger()));
        list.set("Axis", std::move(axis));
        DataDrawingCommand::fillFromPropertyListDataFile(list, file);
    } else {
        DataDrawingCommand::fillFromPropertyListDataFile(stored, file);
    }
    // Reading may have changed the magnify option, so the icon is brought in line afterwards.
    updateMagnificationView();
}

void KRDrawingCommand::setFromPropertyList(const platform::PropertyList&) {
    VQMessageCenter::seriousErrorMessage("Should be obsolete");
}

// ---- changes ----

void KRDrawingCommand::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // The test for a null supplier matters: a change without a supplier would otherwise equal a
    // button that does not exist and drop the content for no reason.
    if (supplier && (supplier == hideButton().get() || supplier == excludeButton().get()))
        cachedGraphicsContent_.reset();
    updateMagnificationView();
    // A command already visited in this round does not notify again, which ends the round when
    // settings and commands depend on each other in a circle. The icon update and the report to
    // the document happen in either case.
    if (!visited.contains(this)) {
        KRDependencyBase::entryChangedAlreadySentFor(supplier, visited);
        entryChanged(this);
    }
    reportChangeOf(supplier);
}

// Finds the name under which the changed setting is attached and passes it to the document, for
// example a dictionary with "Change" set to "Hide". The document is asked first whether it wants
// reports, so the search is skipped when it does not.
void KRDrawingCommand::reportChangeOf(KRDependencyBase* supplier) {
    KRDocumentLink* doc = document();
    if (!supplier || !doc || !doc->shouldReportChangeInDrawingCommand(this)) return;
    std::optional<std::string> found;
    int names = 0;
    for (const std::string& name : objectNames()) {
        if (objectWithName(name) != supplier) continue;
        ++names;
        found = name;
    }
    // A supplier found under no name is not a direct setting of this command, and one found under
    // several has no single name to report, so both stay silent.
    if (names != 1) return;
    platform::PropertyList info = platform::PropertyList::dictionary();
    info.set("Change", platform::PropertyList::string(*found));
    doc->reportChangeInInfo(this, info);
}

// ---- axis binding ----

void KRDrawingCommand::setAxisWithXCountYCount(int64_t xCount, int64_t yCount) {
    // Comes before the early return so that a kind that refuses the axis selector still has its
    // axis picture updated.
    updateAxisDisplay();
    if (!allowAxisSelector() || !axisSelector_) return;
    // The command row is widened for the choice by its view when one exists;
    // the model only tracks whether the choice shows.
    const bool was = whichAxisVisible_;
    // The counts are of additional axes, so 0 and 0 means just the main pair and hides the choice,
    // while 1 and 0 shows it.
    whichAxisVisible_ = xCount != 0 || yCount != 0;
    axisSelector_->setAxisWithXCountYCount(xCount, yCount);
    updateIfNeeded();
    // settingLineKeptOut() reads the flag, so the lines are announced as changed after it is set,
    // and just when it flips: going from one additional axis to two leaves the lines alone.
    if (was != whichAxisVisible_) settingLinesMayChange();
}

bool KRDrawingCommand::settingLineKeptOut(const std::string& name) const {
    // Compares the object rather than the name "Axis". Without the check for a selector, an
    // unknown name would give null on both sides and count as the axis line.
    return !whichAxisVisible_ && axisSelector_ && objectWithName(name) == axisSelector_.get();
}

void KRDrawingCommand::moveToXAxisYAxisRecordUndoSendChanges(int64_t x, int64_t y, bool recordUndo,
                                                             bool sendChanges) {
    if (!whichAxisVisible_ || !axisSelector_) return;
    axisSelector_->setSelectedXSelectedYRecordUndoSendChanges(x, y, recordUndo, sendChanges);
}

void KRDrawingCommand::newNumberOfXAxisControllers(int64_t count) {
    // The selector's numberOfY() includes the main axis while the setter takes additional axes,
    // hence the 1 taken off: with a main and two additional y axes it returns 3 and 2 is passed
    // on.
    if (whichAxisVisible_ && axisSelector_) axisSelector_->setAxisWithXCountYCount(count, axisSelector_->numberOfY() - 1);
}

void KRDrawingCommand::newNumberOfYAxisControllers(int64_t count) {
    if (whichAxisVisible_ && axisSelector_) axisSelector_->setAxisWithXCountYCount(axisSelector_->numberOfX() - 1, count);
}

void KRDrawingCommand::willRemoveXAxis(int64_t number) {
    if (whichAxisVisible_ && axisSelector_) axisSelector_->willRemoveXAxis(number);
}

void KRDrawingCommand::willRemoveYAxis(int64_t number) {
    if (whichAxisVisible_ && axisSelector_) axisSelector_->willRemoveYAxis(number);
}

void KRDrawingCommand::axisSelectionChanged() {
    // The cached drawing goes before the graph is told, so that a redraw set off by the notice
    // cannot pick up a drawing made against the previous axes.
    clearCachedDrawing();
    if (DataDocumentDrawing* graph = insideDrawing()) graph->entryChanged(this);
}

void KRDrawingCommand::setWhichAxis(int64_t) { VQMessageCenter::addMessage(std::string("Temporarily disabled")); }

int64_t KRDrawingCommand::whichXAxis() const {
    // Gives the main axis while the choice is hidden, even if the selector still holds another
    // number.
    return whichAxisVisible_ && axisSelector_ ? axisSelector_->selectedX() : 0;
}

int64_t KRDrawingCommand::whichYAxis() const {
    return whichAxisVisible_ && axisSelector_ ? axisSelector_->selectedY() : 0;
}

// ---- magnify option ----

int32_t KRDrawingCommand::magnifyOption() const {
    return magnificationChoice_ ? magnificationChoice_->whichTagSelected() : 1;
}

bool KRDrawingCommand::shouldDrawInStandardView() const {
    // Option 4 passes this test as far as the magnify option goes; a caller learns about the loupe
    // from onlyDrawInLoupeTool().
    return magnifyOption() != 3 && DataDrawingCommand::shouldDrawInStandardView();
}

// Options 1, 3 and 4 answer yes, as does a kind without the setting.
bool KRDrawingCommand::shouldDrawInMagnified() const { return !(magnificationChoice_ && magnifyOption() == 2); }

bool KRDrawingCommand::onlyDrawInLoupeTool() const { return magnificationChoice_ && magnifyOption() == 4; }

// Does nothing until a feedback view is attached, so it can be called after any change whether or
// not the row is shown. The icon is rewritten just when its image differs.
void KRDrawingCommand::updateMagnificationView() {
    if (!magnificationChoice_ || !magnifyFeedbackView_) return;
    const int32_t tag = magnifyOption();
    if (tag == 1) {
        if (!magnifyFeedbackView_->imageName.empty()) *magnifyFeedbackView_ = MagnifyFeedback{};
        return;
    }
    for (const auto& entry : kMagnifyFeedback) {
        if (entry.tag != tag) continue;
        if (magnifyFeedbackView_->imageName != entry.image) *magnifyFeedbackView_ = {entry.image, entry.toolTip};
        return;
    }
}

// ---- crop with ----

KRDrawingCommand* KRDrawingCommand::croppingCommand() const {
    if (!cropWithCommand_) return nullptr;
    // The result is also null when the selected command is not a KRDrawingCommand.
    return dynamic_cast<KRDrawingCommand*>(cropWithCommand_->selectedCommand());
}

std::shared_ptr<VQDrawingPath> KRDrawingCommand::groupCroppingPath(const InfoPtr& info) {
    // No choice is a normal state and returns quietly. A choice that yields no path is reported
    // below, and that includes a selected command of another class. The caller gets null in both
    // cases and cannot tell them apart.
    if (!cropWithCommand_ || !cropWithCommand_->selectedCommand()) return nullptr;
    KRDrawingCommand* cropper = croppingCommand();
    std::shared_ptr<VQDrawingPath> path = cropper ? cropper->croppingPathForScale(info) : nullptr;
    if (!path) VQMessageCenter::addMessage(std::nullopt);
    return path;
}

// ---- other operations ----

std::shared_ptr<VQDrawingPathFromObj> KRDrawingCommand::mappedPathNode(const std::shared_ptr<VQContainerPath2D>& path,
                                                                       const VQ1DAdezDrawingInfo& info) {
    auto node = VQDrawingPathFromObj::createFromPath(path);
    if (node)
        node->setMapping(info.xLinear(), info.shiftX(), info.scaleX(), info.yLinear(), info.shiftY(), info.scaleY());
    return node;
}

std::shared_ptr<VQDrawingGroup> KRDrawingCommand::addSelectionShadow(const std::shared_ptr<VQDrawingBasic>& drawing) {
    if (!drawing) return nullptr;
    auto group = VQDrawingGroup::createWithCapacity(1);
    group->addObject(drawing);
    // The shadow is set on the new group, not on the drawing passed in. Colour parts run from 0 to
    // 1, and writing 122.0 avoids an integer division that would turn the green part from about
    // 0.478 into 0.
    group->setShadowWithOffset(_Point2D{2, -2}, 5, VQColor::rgb(0, 122.0 / 255, 1));
    return group;
}

void KRDrawingCommand::addLegendDoubleClickTarget(platform::PropertyList* information, const VQRect& r,
                                                  int64_t controller, std::optional<int64_t> line) {
    if (!information || !information->isDictionary()) return;
    char rect[160];
    // Gives text such as {{10, 20}, {30.5, 8}}. %g keeps six significant digits, so larger or
    // finer coordinates are rounded.
    std::snprintf(rect, sizeof rect, "{{%g, %g}, {%g, %g}}", r.x, r.y, r.width, r.height);
    platform::PropertyList target = platform::PropertyList::dictionary();
    target.set("Rect", platform::PropertyList::string(rect));
    target.set("Controller", platform::PropertyList::integer(controller));
    if (line) target.set("Line", platform::PropertyList::integer(*line));
    if (!information->get("Double Click")) information->set("Double Click", platform::PropertyList::array());
    information->get("Double Click")->push(std::move(target));
}

std::shared_ptr<DataDrawingCommand> KRDrawingCommand::insertCommandAfterThisOne(const std::string& type) {
    auto* graph = KRCartesianGraphLink::of(insideDrawing());
    return graph ? graph->insertCommandAfterDrawingCommand(type, this) : nullptr;
}

std::shared_ptr<DataDrawingCommand> KRDrawingCommand::insertCommandBeforeThisOne(const std::string& type) {
    auto* graph = KRCartesianGraphLink::of(insideDrawing());
    return graph ? graph->insertCommandBeforeDrawingCommand(type, this) : nullptr;
}

// ---- dragging in the graph ----

std::shared_ptr<VQDrawingGroup> KRDrawingCommand::addSelectionShadowWhileDragged(
    const std::shared_ptr<VQDrawingGroup>& drawing) const {
    return addSelectionShadow(drawing);
}

// The flag is set before the notice so that a client asking currentlyDragging() during it gets the
// new state. The notice names no supplier because no setting changed. Without a document the flag
// and the notice still take effect.
void KRDrawingCommand::startingADrag() {
    KRDocumentLink* doc = document();
    if (doc) doc->startingAChangeEvent();
    currentlyDragging_ = true;
    entryChanged(nullptr);
    if (doc) doc->endingAChangeEvent();
}

void KRDrawingCommand::mouseUpWithData(platform::PropertyList&) {
    // A mouse-up that ends no drag must not open a change event or send a notice.
    if (!currentlyDragging_) return;
    KRDocumentLink* doc = document();
    if (doc) doc->startingAChangeEvent();
    currentlyDragging_ = false;
    entryChanged(nullptr);
    if (doc) doc->endingAChangeEvent();
}

void KRDrawingCommand::contextToggleHide() {
    // Repeats the test that validateMenuItem() uses to enable the item, so a direct call cannot
    // hide a command that does not allow it.
    if (canHide()) setHidden(!hide());
}

bool KRDrawingCommand::validateMenuItem(const std::string& action) const {
    // Action names include the trailing colon and must match exactly; a name not listed here is
    // disabled.
    if (action == "contextToggleHide:") return canHide();
    return action == "selectThisCommand:" || action == "selectColumnFromContextMenu:" ||
           action == "selectAllColumnsFromContextMenu:";
}

// ---- an axis command's display ----

bool KRDrawingCommand::showsAxisDisplay() const {
    const auto shown = axisDisplayed();
    auto* graph = KRCartesianGraphLink::of(insideDrawing());
    if (!shown || !graph) return false;
    // The picture it would draw now: none, no room for it.
    KRAxisDisplay display;
    // A temporary display is filled and asked, so the answer does not depend on axisDisplay_
    // existing and creates nothing that lasts. The steps mirror updateAxisDisplay(), and the two
    // have to stay alike for the answer to fit the picture shown.
    display.setAxisWithXCountYCount(graph->numberOfXAxisControllers(), graph->numberOfYAxisControllers());
    if (shown->first == KRAxisDisplay::kXAxis) display.setXNumber(shown->second);
    if (shown->first == KRAxisDisplay::kYAxis) display.setYNumber(shown->second);
    return display.showsAnything();
}

void KRDrawingCommand::updateAxisDisplay() {
    // Only a display in sight follows: a graph being read has not listed every axis yet.
    if (!axisDisplay_) return;
    const auto shown = axisDisplayed();
    auto* graph = KRCartesianGraphLink::of(insideDrawing());
    if (!shown || !graph) return;
    axisDisplay_->setAxisWithXCountYCount(graph->numberOfXAxisControllers(), graph->numberOfYAxisControllers());
    if (shown->first == KRAxisDisplay::kXAxis) axisDisplay_->setXNumber(shown->second);
    if (shown->first == KRAxisDisplay::kYAxis) axisDisplay_->setYNumber(shown->second);
}

double KRDrawingCommand::settingsAreaHeight() {
    // Adds the extra line under the same condition as insideToggleView(), so the room reserved
    // matches the view built: lines of 100 give 146 when the picture shows.
    return DataDrawingCommand::settingsAreaHeight() + (showsAxisDisplay() ? kAxisDisplayLineHeight : 0);
}

std::shared_ptr<platform::View> KRDrawingCommand::insideToggleView() {
    std::shared_ptr<platform::View> lines = DataDrawingCommand::insideToggleView();
    // Without a picture the base's view is returned as it is, with no container around it.
    if (!lines || !showsAxisDisplay()) return lines;
    if (!axisDisplay_) axisDisplay_ = std::make_shared<KRAxisDisplay>();
    updateAxisDisplay();
    auto inside = std::make_shared<platform::View>();
    inside->setFrame({0, 0, lines->width(), lines->height() + kAxisDisplayLineHeight});
    // The display above the lines, both keeping to the top while the lines'
    // tabs show pages of other heights.
    lines->setFrameOrigin({0, 0});
    lines->setAutoresizingMask(platform::AutoresizingMask::kMinYMargin | platform::AutoresizingMask::kWidthSizable);
    inside->addSubview(lines);
    // The same display object is reused each time the row opens and may still sit in the container
    // of an earlier call, so it is taken out before being placed in the new one.
    axisDisplay_->removeFromSuperview();
    axisDisplay_->setFrameOrigin({30, lines->height() + 3});
    axisDisplay_->setAutoresizingMask(platform::AutoresizingMask::kMinYMargin);
    axisDisplay_->setAccessibilityLabel("Axis Display");
    inside->addSubview(axisDisplay_);
    return inside;
}

void KRDrawingCommand::disconnectInsideView() {
    // The display leaves its container but is kept, so the next opening reuses it and
    // updateAxisDisplay() goes on keeping it current meanwhile.
    if (axisDisplay_) axisDisplay_->removeFromSuperview();
    DataDrawingCommand::disconnectInsideView();
}
