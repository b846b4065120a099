/*
 * Adds to the shared canvas settings what a Cartesian graph needs: the stacking of its split axes,
 * the buttons that add such axes, and the reading of older fill entries. The stacking control
 * shows only while the graph's command list holds a split axis, so resetViewsAndValidity counts
 * the axes again after a list is read or controls are taken over. The two split buttons live in
 * the open row's view and carry a plain pointer to this object as target, which is set when they
 * are made or moved and cleared when that view is disconnected. Most overrides call the base as
 * well, and its place before or after the added work matters.
 */
#include "app/Graphs/Commands/Base/Axes/KRCanvasSettingsGraph.h"

#include <algorithm>
#include <cstdio>

#include "app/Graphs/Commands/KRCartesianGraphLink.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Button.h"
#include "platform/UI/MenuPictures.h"
#include "platform/UI/Menu.h"
#include "platform/UI/View.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// The tags are the contract here: stackX, stackY and stackingImageName all test these numbers, so
// a changed or reordered tag must be changed there too. The description is built on the first call
// and handed out by value.
KRMenuDescription stackingMenu() {
    static const KRMenuDescription menu =
        KRMenuOf({{std::string("Stack x, stack y"), 1},
                                                                                  {std::string("Join x, stack y"), 2},
                                                                                  {std::string("Stack x, join y"), 3},
                                                                                  {std::string("Join x, join y"), 4}});
    return menu;
}
}  // namespace

KRCanvasSettingsGraph::KRCanvasSettingsGraph() = default;
KRCanvasSettingsGraph::~KRCanvasSettingsGraph() = default;

void KRCanvasSettingsGraph::finishConnections() {
    // The control may be absent, and then only the base is finished. Otherwise it gets its entries
    // before it is connected under its name.
    if (stackChoice()) {
        stackChoice()->setSharedMenuDescription(stackingMenu());
        connectWithName(stackChoice(), "Stacking Choice");
    }
    KRCanvasSettings::finishConnections();
}

platform::PropertyList KRCanvasSettingsGraph::propertyList(const platform::PropertyList& saveInformation) {
    platform::PropertyList list = KRCanvasSettings::propertyList(saveInformation);
    list.set("Graph Type", platform::PropertyList::string("XY"));
    return list;
}

// ---- stacking ----

bool KRCanvasSettingsGraph::stackX() const {
    // Without a control the answer is that of tag 1, both stacked. Tag 3 gives true here and false
    // in stackY; tag 2 gives the reverse.
    const int32_t tag = stackChoice() ? stackChoice()->whichTagSelected() : 1;
    return tag == 1 || tag == 3;
}

bool KRCanvasSettingsGraph::stackY() const {
    const int32_t tag = stackChoice() ? stackChoice()->whichTagSelected() : 1;
    return tag == 1 || tag == 2;
}

void KRCanvasSettingsGraph::setAxisWithXCountYCount(int64_t xCount, int64_t yCount) {
    // Only (0, 0) hides the choice; (0, 1) already shows it. The flag is kept even without a
    // control, so stackingChoiceHidden can still answer.
    stackingHidden_ = xCount == 0 && yCount == 0;
    if (stackChoice()) stackChoice()->setHidden(stackingHidden_);
}

int64_t KRCanvasSettingsGraph::splitAxisCount(const DataDocumentDrawing& graph, const std::string& type) {
    // Null entries in the list are passed over, and the type must match the whole string, case
    // included.
    return std::count_if(graph.listOfAllCommands().begin(), graph.listOfAllCommands().end(),
                         [&](const auto& command) { return command && command->type() == type; });
}

bool KRCanvasSettingsGraph::hasSplitAxis() const {
    const DataDocumentDrawing* graph = insideDrawing();
    return graph && splitAxisCount(*graph, "X Axis") + splitAxisCount(*graph, "Y Axis") > 0;
}

void KRCanvasSettingsGraph::resetViewsAndValidity() {
    // The base goes first, and the stacking choice is then set from the graph's present axes.
    // Outside a drawing there is nothing to count, so the last hidden state stays.
    KRCanvasSettings::resetViewsAndValidity();
    if (DataDocumentDrawing* graph = insideDrawing())
        setAxisWithXCountYCount(splitAxisCount(*graph, "X Axis"), splitAxisCount(*graph, "Y Axis"));
}

namespace {

// The pictures of the four stackings, made once for every canvas: the plots
// of two x and two y axes as four frames, apart where the axes are stacked
// and sharing their edges where they are joined.
void addStackingPictures() {
    static bool added = false;
    if (added) return;
    // Set before the loop because stackingImageName, called in it, calls this function again;
    // setting it afterwards would recurse without end.
    added = true;
    constexpr double kWidth = 26, kHeight = 18, kGap = 4;
    for (int32_t tag = 1; tag <= 4; ++tag) {
        const bool joinX = tag == 2 || tag == 4, joinY = tag == 3 || tag == 4;
        // The drawing function takes copies of the two flags, so it does not depend on loop
        // variables that are gone once the pass ends.
        platform::MenuPictures::add(KRCanvasSettingsGraph::stackingImageName(tag), {kWidth, kHeight},
                                    [joinX, joinY](platform::GraphicsContext& context, const platform::GraphicsRect& box) {
            const double gapX = joinX ? 0 : kGap, gapY = joinY ? 0 : kGap;
            // The 2 taken off leaves one unit free at each side, so the strokes on the outer edges
            // stay inside the box. In a 26 by 18 box, stacked frames are (26 - 2 - 4) / 2 = 10
            // wide and (18 - 2 - 4) / 2 = 6 high; joined ones are 12 and 8, with the second frame
            // starting exactly where the first ends.
            const double w = (box.width - 2 - gapX) / 2, h = (box.height - 2 - gapY) / 2;
            context.saveGState();
            context.setStrokeColor(platform::Appearance::color(platform::InterfaceColor::Text));
            context.setLineWidth(1);
            context.beginPath();
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 2; ++j)
                    context.addRect({box.x + 1 + i * (w + gapX), box.y + 1 + j * (h + gapY), w, h});
            context.strokePath();
            context.restoreGState();
        });
    }
}

}  // namespace

std::string KRCanvasSettingsGraph::stackingImageName(int32_t tag) {
    // Asking for a name makes sure the pictures exist, so no caller has to add them first. A tag
    // outside 1 to 4 gives an empty name.
    addStackingPictures();
    switch (tag) {
        case 1:
            return "Axis Stack Stack";
        case 2:
            return "Axis Join Stack";
        case 3:
            return "Axis Stack Join";
        case 4:
            return "Axis Join Join";
        default:
            return {};
    }
}

void KRCanvasSettingsGraph::updateStackMenu() {
    // The pop-up may not have been made yet; settingControl and moveUIFrom call this again once
    // there may be one.
    if (!stackChoice() || !stackChoice()->popUpMenu()) return;
    const auto& menu = stackChoice()->popUpMenu()->menu();
    for (int32_t tag = 1; tag <= 4; ++tag)
        if (auto item = menu->itemAtIndex(menu->indexOfItemWithTag(tag))) item->setImageName(stackingImageName(tag));
}

std::shared_ptr<platform::View> KRCanvasSettingsGraph::settingControl(const std::string& name) {
    // The base runs first, since it may be what makes the pop-up that updateStackMenu then fills
    // with pictures. Other names pass straight through.
    std::shared_ptr<platform::View> control = KRCanvasSettings::settingControl(name);
    if (name == "Stacking Choice") updateStackMenu();
    return control;
}

// ---- user interface ----

void KRCanvasSettingsGraph::setSplitButtons(std::shared_ptr<platform::Button> xButton,
                                            std::shared_ptr<platform::Button> yButton) {
    // Either button may be null, which just clears that side. A button that comes from a twin
    // still points at the twin, so setting the target here is what makes its presses reach this
    // object.
    splitXButton_ = std::move(xButton);
    splitYButton_ = std::move(yButton);
    if (splitXButton_) {
        splitXButton_->setTarget(this);
        splitXButton_->setAction("addXAxis:");
    }
    if (splitYButton_) {
        splitYButton_->setTarget(this);
        splitYButton_->setAction("addYAxis:");
    }
}

double KRCanvasSettingsGraph::settingsAreaHeight() {
    // Must grow by the same amount as the view from insideToggleView, or the row's reserved height
    // and its content would disagree.
    return KRCanvasSettings::settingsAreaHeight() + kButtonLineHeight;
}

std::shared_ptr<platform::View> KRCanvasSettingsGraph::insideToggleView() {
    std::shared_ptr<platform::View> lines = KRCanvasSettings::insideToggleView();
    // When the base has no inside view, null is handed on and no buttons are made.
    if (!lines) return lines;
    auto inside = std::make_shared<platform::View>();
    inside->setFrame({0, 0, lines->width(), lines->height() + kButtonLineHeight});
    // The buttons above the lines, both keeping to the top: the lines' tabs
    // show pages of other heights, which grow and shrink the lines downward.
    lines->setFrameOrigin({0, 0});
    lines->setAutoresizingMask(platform::AutoresizingMask::kMinYMargin | platform::AutoresizingMask::kWidthSizable);
    inside->addSubview(lines);
    auto button = [&](const char* title, double x) {
        auto shown = std::make_shared<platform::Button>();
        shown->setTitle(title);
        shown->setAccessibilityLabel(title);
        shown->setBordered(true);
        shown->setFrame({x, lines->height() + 4, 110, 24});
        shown->setAutoresizingMask(platform::AutoresizingMask::kMinYMargin);
        inside->addSubview(shown);
        return shown;
    };
    // C++ leaves the order in which the two arguments are evaluated open, so nothing may rely on
    // which button becomes a subview first.
    setSplitButtons(button("Add X Axis", 30), button("Add Y Axis", 150));
    return inside;
}

void KRCanvasSettingsGraph::disconnectInsideView() {
    // The enclosing view may still hold the buttons after the references here are dropped, so
    // their targets are cleared first; a later press then cannot reach this object through them.
    for (const auto& button : {splitXButton_, splitYButton_})
        if (button) button->setTarget(nullptr);
    splitXButton_.reset();
    splitYButton_.reset();
    KRCanvasSettings::disconnectInsideView();
}

void KRCanvasSettingsGraph::moveUIFrom(KRDependencyBase* other) {
    auto* twin = dynamic_cast<KRCanvasSettingsGraph*>(other);
    // A null argument ends here too, with nothing moved.
    if (!twin) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    movePanelSettingsFrom(*twin);
    auto x = std::move(twin->splitXButton_);
    auto y = std::move(twin->splitYButton_);
    twin->splitXButton_.reset();
    twin->splitYButton_.reset();
    // Points the buttons at this object instead of the twin. The two calls after it then refresh
    // the pictures and work out the visibility from this object's own graph, not from the twin's.
    setSplitButtons(std::move(x), std::move(y));
    updateStackMenu();
    resetViewsAndValidity();
}

void KRCanvasSettingsGraph::disconnectUI() {
    splitXButton_.reset();
    splitYButton_.reset();
    disconnectPanelSettings();
    KRCanvasSettings::disconnectUI();
}

void KRCanvasSettingsGraph::addXAxis() {
    KRDocumentLink* doc = document();
    // Only a document that is read-only stops the change; with no document at all the graph is
    // still asked. A drawing without a Cartesian link is left alone.
    if (doc && doc->isReadOnly()) return;
    if (auto* graph = KRCartesianGraphLink::of(insideDrawing())) graph->addSplitXAxis();
}

void KRCanvasSettingsGraph::addYAxis() {
    KRDocumentLink* doc = document();
    if (doc && doc->isReadOnly()) return;
    if (auto* graph = KRCartesianGraphLink::of(insideDrawing())) graph->addSplitYAxis();
}

void KRCanvasSettingsGraph::addToContextMenu(platform::Menu& menu) {
    KRDocumentLink* doc = document();
    if (doc && !doc->allowInteractiveChangeFor(this, platform::PropertyList::dictionary())) return;
    // Nothing is offered while the size option has tag 1. After setCurrentSize it has tag 2, so
    // the entry can appear.
    if (drawingSizeOption()->whichTagSelected() == 1) return;
    if (auto* magnification = dynamic_cast<KRMenuInputController*>(objectWithName("Drawing Magnification")))
        magnification->addToContextMenuWithTitle(menu, "Magnification");
}

// ---- restoring older documents ----

platform::PropertyList KRCanvasSettingsGraph::convertOldFills(const platform::PropertyList& stored) {
    // One old fill: the key that held its number, the key its record goes under, and the old
    // companion keys paired with their names inside the record.
    struct OldFill {
        const char* numberKey;
        const char* recordKey;
        std::vector<std::pair<const char*, const char*>> companions;
    };
    static const std::vector<OldFill> fills = {
        {"Foreground", "FG", {{"Foreground Color", "Color"}, {"Foreground Gradient", "Gradient"}}},
        {"Axis Background",
         "Axis Background",
         {{"Axis Background Color", "Color"},
          {"Axis Background Gradient", "Gradient"},
          {"Axis Background Image", "Graphic"},
          {"Axis Background Image Position", "Position"}}},
        {"Background",
         "Background",
         {{"Background Color", "Color"},
          {"Background Gradient", "Gradient"},
          {"Background Image", "Graphic"},
          {"Background Image Position", "Position"}}},
    };
    // Values are read from the stored list and written to this copy, so a record replacing its own
    // number, as for "Background", cannot disturb the reading. The old companion keys stay in the
    // result.
    platform::PropertyList list = stored;
    for (const auto& fill : fills) {
        const platform::PropertyList* number = stored.get(fill.numberKey);
        // A fill already stored as a record is not a number and passes unchanged.
        if (!number || !number->isNumber()) continue;
        platform::PropertyList record = platform::PropertyList::dictionary();
        record.set("Type", *number);
        // Companions that are absent are left out. A "Foreground" of 1 with a "Foreground Color"
        // becomes "FG" with "Type" 1 and "Color", and no "Gradient".
        for (const auto& [oldKey, newKey] : fill.companions)
            if (const platform::PropertyList* value = stored.get(oldKey)) record.set(newKey, *value);
        list.set(fill.recordKey, std::move(record));
    }
    return list;
}

void KRCanvasSettingsGraph::fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) {
    // A list that is not a dictionary has no keys to convert and goes to the base as it is.
    KRCanvasSettings::fillFromPropertyListDataFile(list.isDictionary() ? convertOldFills(list) : list, file);
    resetViewsAndValidity();
}

// ---- fixing the current size ----

void KRCanvasSettingsGraph::setCurrentSize() {
    DataDocumentDrawing* graph = insideDrawing();
    // A missing graph counts as size 0 by 0 and so ends at the test below, before any undo stream
    // is opened.
    const auto size = graph ? graph->drawingViewSize() : std::pair<double, double>{0, 0};
    // Without a view there is no size to fix: "0,0" would be a drawing that
    // cannot be shown, so nothing is stored.
    if (!(size.first > 0 && size.second > 0)) return;
    char text[64];
    // Each number gets at most six significant digits: 612 by 792 gives "612,792", and 1234.567 is
    // written as 1234.57. Two such numbers and the comma fit well within the 64 characters.
    std::snprintf(text, sizeof text, "%g,%g", size.first, size.second);
    startingAnUndoStream();
    drawingSizeOption()->setTagRecordUndo(2, true);
    drawingSize()->setPointStringRecordUndo(text, true);
    endingAnUndoStream();
}
