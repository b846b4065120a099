// The thumbnail's buttons, the press on it (button, click, drag of the
// graph), the gear's "Cloud" menu and commands dropped on the thumbnail.
#include <chrono>
#include <cmath>

#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRExportAccessory.h"
#include "app/Document/KRGraphListActions.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Windows/GraphList/KRViewOfGraph.h"
#include "app/Foundation/Utilities/Cloud/KRAmbrelCloudController.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/Settings/Settings.h"
#include "platform/UI/Application.h"
#include "platform/UI/Menu.h"
#include "platform/UI/SavePanel.h"

namespace {

// Side of the square a button is drawn in. Its half, 9, is the radius within9() tests for, so the
// two must change together.
constexpr double kButton = 18;
constexpr double kGearMenuFontSize = 11;  // the small system font
constexpr const char* kRenameAction = "renameGraph:";
// How long a held press waits for the display's next event before it looks again.
constexpr auto kPressPoll = std::chrono::milliseconds(20);

// Takes the lower left corner of the button's square, not its centre: circleAt(1, y0 - 2) has its
// centre at (10, y0 + 7).
platform::GraphicsRect circleAt(double x, double y) { return {x, y, kButton, kButton}; }

platform::GraphicsPoint centre(const platform::GraphicsRect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// Compares squares, 81 being 9 times 9, so no root is needed. A point exactly 9 away counts as
// outside.
bool within9(platform::GraphicsPoint p, platform::GraphicsPoint c) {
    const double dx = p.x - c.x, dy = p.y - c.y;
    return dx * dx + dy * dy < 81;
}

// The edges belong to the rectangle, so an empty one at the origin still contains the point (0,
// 0). That is why callers also ask whether trackingRect_ has a width.
bool inside(const platform::GraphicsRect& r, platform::GraphicsPoint p) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

}  // namespace

platform::GraphicsPoint KRViewOfGraph::local(const platform::Event& event) const {
    return convertPointFromView(event.locationInWindow, nullptr);
}

// The buttons overhang the picture: the left ones begin at x 1 while the picture begins at 8, and
// the right ones end 3 points past its right edge. Everything is worked out anew on each call, so
// the result follows the current size and name box. A change to these positions has to be carried
// into buttonAt() and buttonCentre(), which hold the add and clone centres as numbers.
KRViewOfGraph::ButtonLayout KRViewOfGraph::buttonLayout() const {
    const platform::GraphicsRect a = pictureArea();
    const double x0 = a.x, y0 = a.y, W = a.width, H = a.height;
    ButtonLayout l;
    // A name wider than the picture less 33 points reaches into the corners, so close and flag
    // move down by 20. In a picture 100 wide this happens to names wider than 67.
    const double top = boxForName_.width > W - 33 ? y0 + H - 35 : y0 + H - 15;
    l.close = circleAt(1, top);
    l.add = circleAt(1, y0 - 2);
    l.clone = circleAt(1, y0 + 20);
    // Close covers x from 1 to 19 and the flag starts at W - 7, so side by side they would overlap
    // in a picture narrower than 26. Below 40 the flag already goes 20 points lower than close.
    l.flag = circleAt(x0 + W - 15, W < 40 ? top - 20 : top);
    l.gear = circleAt(x0 + W - 15, y0 - 2);
    // Uses the full height instead of top, so the mark keeps its corner even when a long name
    // pushes the flag button down.
    l.flagMark = circleAt(x0 + W - 15, y0 + H - 15);
    return l;
}

// The gear is tested first and by its whole square, corners included; the other buttons take a
// circle of radius 9. Drawing and hit test agree because both start from buttonLayout().
KRViewOfGraph::Button KRViewOfGraph::buttonAt(platform::GraphicsPoint p) const {
    const ButtonLayout l = buttonLayout();
    const double y0 = pictureArea().y;
    if (inside(l.gear, p)) return Button::Gear;
    // In a read-only document the gear alone answers; a press where the other buttons would be
    // counts as a press on the picture.
    if (documentIsReadOnly()) return Button::None;
    if (within9(p, centre(l.close))) return Button::Close;
    // The centres of the add and clone squares: 1 + 9 across, and y0 - 2 + 9 or y0 + 20 + 9 up.
    if (within9(p, {10, y0 + 7})) return Button::Add;
    if (within9(p, {10, y0 + 29})) return Button::Clone;
    if (within9(p, centre(l.flag))) return Button::Flag;
    return Button::None;
}

// Offers the press in a fixed order: double click, card without hover, name, presentation screen,
// gear, and last the other buttons or the picture. Each of the earlier takers returns, so
// trackPress() runs just for a press that may become a button's work, a click or a drag.
void KRViewOfGraph::mouseDown(const platform::Event& event) {
    // Cleared before any return below: an empty pressAt_ makes mouseDragged() and mouseUp() do
    // nothing, so a press that is served here leaves no half-finished state for later events.
    pressAt_.reset();
    pressed_ = Button::None;
    draggedAway_ = false;
    if (event.clickCount == 2) {
        if (AmbrelDocument* doc = document())
            if (KRDocumentWindowModel* window = doc->windowModel()) window->bringGraphWindowToFront();
        return;
    }
    // Without hover the press is a click at once, with no tracking and no drag. This is the way of
    // a chooser's thumbnail, whose empty tracking rectangle keeps mouseMoved() from turning the
    // hover on.
    if (!mouseIsOverGraphic_) {
        handleClick();
        return;
    }
    const platform::GraphicsPoint p = local(event);
    if (!documentIsReadOnly()) {
        // The box is set anew before it is tested, and buttonAt() further down depends on it too,
        // since a wide name shifts close and flag.
        setBoxForName();
        // The name has precedence over whatever else lies at this point. While it is being edited
        // the press is still used up here, so it neither selects nor drags the graph.
        if (inside(boxForName_, p)) {
            if (!editing_) startEditingName();
            return;
        }
    }
    // The column of screens is drawn over the picture, so it gets the press before the buttons do.
    // A false answer lets the press go on.
    if (presentOnClickedScreen(p)) return;
    const Button hit = buttonAt(p);
    // The gear works on the press, not on the release. pressAt_ stays empty, so drags that still
    // arrive are ignored.
    if (hit == Button::Gear) {
        // Its "Cloud" menu, 10 points right of and below its centre; the
        // highlight goes when the menu has closed.
        highlight_ = Button::Gear;
        requestRedisplay();
        if (std::shared_ptr<platform::Menu> menu = gearMenu()) {
            const platform::GraphicsPoint c = centre(buttonLayout().gear);
            platform::Menu::popUpContextMenu(menu, this, kGearMenuFontSize,
                                             convertPointToView({c.x + 10, c.y - 10}, nullptr));
        }
        highlight_ = Button::None;
        requestRedisplay();
        return;
    }
    // pressed_ remembers the button for the whole press, while highlight_ tells whether the
    // pointer is on it right now. Both are None for a press on the picture itself, which may turn
    // into a click or a drag.
    highlight_ = hit;
    pressed_ = hit;
    pressAt_ = p;
    requestRedisplay();
    trackPress();
}

// Runs inside mouseDown() and returns when the press has ended. weak_from_this().lock() yields
// null, where shared_from_this() would throw, for a card that no shared_ptr owns.
void KRViewOfGraph::trackPress() {
    // The window hands a view the drags of its press but never the release:
    // the press is followed here until it ends, as the display delivers it.
    // A button's work may rebuild the strip without this card (close): it
    // lives until the press is over.
    const std::shared_ptr<KRViewOfGraph> alive = weak_from_this().lock();
    // There are two ways out: the release, handed to mouseUp(), and a finished drag of the graph.
    // An empty answer after 20 milliseconds means asking again, and events of other types are
    // passed over.
    for (;;) {
        const std::optional<platform::Event> next = platform::EventTracking::nextEvent(kPressPoll);
        if (!next) continue;
        if (next->type == platform::EventType::LeftMouseUp) return mouseUp(*next);
        if (next->type != platform::EventType::LeftMouseDragged) continue;
        mouseDragged(*next);
        if (draggedAway_) {
            // The drag session followed the pointer to its drop: the press is over.
            pressed_ = highlight_ = Button::None;
            pressAt_.reset();
            return;
        }
    }
}

// Must give the same points buttonAt() tests, or a button would lose its highlight at the first
// small move after the press. The default serves the gear; mouseDragged() calls this with a
// pressed button, never with None.
platform::GraphicsPoint KRViewOfGraph::buttonCentre(Button button) const {
    const ButtonLayout l = buttonLayout();
    const double y0 = pictureArea().y;
    switch (button) {
        case Button::Close: return centre(l.close);
        case Button::Add: return {10, y0 + 7};
        case Button::Clone: return {10, y0 + 29};
        case Button::Flag: return centre(l.flag);
        default: return centre(l.gear);
    }
}

// Acts only when the pointer crosses the edge of the tracking rectangle, so moving about inside
// the card asks for no redisplay. The width test keeps an empty rectangle from matching the point
// (0, 0).
void KRViewOfGraph::mouseMoved(const platform::Event& event) {
    const bool over = trackingRect_.width > 0 && inside(trackingRect_, local(event));
    if (over == mouseIsOverGraphic_) return;
    if (over) mouseEntered();
    else mouseExited();
}

// The window's event for a pointer that has left; the test saves a redisplay when the hover has
// ended already.
void KRViewOfGraph::mouseExited(const platform::Event&) {
    if (mouseIsOverGraphic_) mouseExited();
}

// A press that began on a button stays with that button and never drags the graph, however far the
// pointer goes. A press on the picture starts one drag at most.
void KRViewOfGraph::mouseDragged(const platform::Event& event) {
    if (!pressAt_) return;
    const platform::GraphicsPoint p = local(event);
    if (pressed_ != Button::None) {
        // While held, the highlight follows whether the pointer is on the button.
        const Button lit = within9(p, buttonCentre(pressed_)) ? pressed_ : Button::None;
        if (lit != highlight_) {
            highlight_ = lit;
            requestRedisplay();
        }
        return;
    }
    if (draggedAway_) return;
    // Each axis is measured by itself. From (50, 50) a move to (56, 56) is still a click, while
    // (57, 50) starts the drag.
    if (std::fabs(p.x - pressAt_->x) > 6 || std::fabs(p.y - pressAt_->y) > 6) {
        // Set before the drag begins, so a further drag event during the session cannot start a
        // second one. trackPress() reads it afterwards to end the press.
        draggedAway_ = true;
        startGraphDrag(event);
    }
}

// Ends a press as a button's work, as a click on the card or, after a drag, as nothing.
void KRViewOfGraph::mouseUp(const platform::Event& event) {
    if (!pressAt_) return;
    const bool wasButton = pressed_ != Button::None;
    // The highlight decides, not pressed_: releasing away from the button cancels it, and moving
    // back onto it before the release makes it count again.
    const Button chosen = highlight_;
    // The press is cleared before its work runs, because that work calls into the document or the
    // delegate. wasButton and chosen keep what is still needed here.
    pressed_ = Button::None;
    highlight_ = Button::None;
    pressAt_.reset();
    if (draggedAway_) return;
    if (wasButton) {
        if (chosen != Button::None) carryOutButton(chosen);
        // trackPress() passes over plain moves, so mouseMoved() has not seen the pointer leave
        // during the press. The hover is settled here from the place of the release.
        if (!inside(trackingRect_, local(event)) && trackingRect_.width > 0) mouseExited();
        requestRedisplay();
        return;
    }
    handleClick();
}

// A delegate takes the click entirely and the document's selection stays as it is. Otherwise the
// graph's place is looked up at this moment, and a graph the document cannot locate selects
// nothing.
void KRViewOfGraph::handleClick() {
    if (delegate_) {
        delegate_->clickedOnGraphView(*this);
        return;
    }
    AmbrelDocument* doc = document();
    if (!doc) return;
    if (auto at = doc->locationOfGraph(forDrawing_)) doc->selectGraphNumber(*at);
}

// Does nothing for a card whose graph has no document or no entry in its list. The gear falls to
// the default because its menu is opened in mouseDown().
void KRViewOfGraph::carryOutButton(Button button) {
    AmbrelDocument* doc = document();
    KRGraphEntry* entry = this->entry();
    if (!doc || !entry) return;
    switch (button) {
        case Button::Close:
            // The count takes in graphs with a canvas. When one is left, closing is refused with a
            // message on the card and a beep.
            if (doc->numberOfGraphsWithCanvas() == 1) {
                KRFloatingAlert::createAlertWithStringForView("Can't delete the last graph", this);
                platform::Application::beep();
            } else {
                doc->closeGraph(entry);
            }
            break;
        case Button::Add: doc->addNewGraphAfterThis(entry); break;
        case Button::Clone: doc->cloneThisGraph(entry); break;
        case Button::Flag: doc->toggleFlagFor(entry); break;
        default: break;
    }
}

// The numbers tie a drag to one document, so a receiver can register for its own graphs alone.
// With a document serial of 7 and a link serial of 3 the types are "KRSingleGraph-7" and
// "KRGraphForCommand-3"; without a document both end in 0.
std::vector<std::string> KRViewOfGraph::graphDragTypes() const {
    AmbrelDocument* doc = document();
    const std::string s = doc ? std::to_string(doc->serialNumber()) : std::string("0");
    // The graphs' command lists name their document as its link does.
    const std::string link = doc ? std::to_string(static_cast<KRDocumentLink*>(doc)->documentSerialNumber()) : "0";
    return {"KRSingleGraph-" + s, "KRGraphForCommand-" + link};
}

void KRViewOfGraph::startGraphDrag(const platform::Event& event) {
    auto board = platform::Pasteboard::dragPasteboard();
    const std::vector<std::string> types = graphDragTypes();
    board->declareTypes(types);
    // Receivers look at the drag source, never at this text.
    for (const std::string& t : types) board->setStringForType("Problem", t);
    // Dropped on another program, the graph is its picture.
    if (AmbrelDocument* doc = document())
        if (KRGraphEntry* graph = entry()) doc->addGraphPicturesToDrag(*graph, *board);
    ++dragsStarted_;
    std::shared_ptr<platform::BitmapImage> image;
    if (currentBitmap_ && currentBitmap_->bitmap())
        image = std::const_pointer_cast<platform::BitmapImage>(currentBitmap_->bitmap());
    // The image is null until a first bitmap has been handed back; the drag is started all the
    // same.
    dragImage(image, local(event), board, this);
    // Relies on dragImage() returning after the drop: clearing any sooner would take the data from
    // the receiver.
    board->clearContents();
}

unsigned KRViewOfGraph::draggingSourceOperationMaskForLocal(bool local) {
    return local ? platform::DragOperation::kEvery : platform::DragOperation::kNone;
}

// ---- the gear's menu ----

std::shared_ptr<platform::Menu> KRViewOfGraph::gearMenu() {
    // A cast of a null pointer gives null, so it may stand before the test. The graph is the
    // target of the items that name no other one.
    auto* target = dynamic_cast<platform::ControlTarget*>(forDrawing_);
    if (!forDrawing_) return nullptr;
    auto menu = std::make_shared<platform::Menu>("Cloud");
    menu->setAutoenablesItems(false);
    const platform::View* self = this;
    // Without a third argument an item goes to the graph; with this it comes to performAction() of
    // the card.
    auto add = [&](const std::string& title, const std::string& action, platform::ControlTarget* to = nullptr) {
        auto item = platform::MenuItem::createWithAction(title, to ? to : target, action);
        item->setRepresentedObject(self);
        menu->addItem(item);
    };
    add("Create a graph group", "createGraphGroup:", this);
    add("Export...", "exportThisGraph:", this);
    add("Copy Figure", "copyThisImage:", this);
    menu->addItem(platform::MenuItem::separatorItem());
    if (platform::Settings::boolean(kDeveloperModeSetting)) {
        menu->addItem(platform::MenuItem::separatorItem());
        // Both branches send exportToCloud:, titled as an update for a graph that has cloud
        // information and as an upload for one that has none.
        if (forDrawing_->cloudInformation()) {
            add("Copy URL for image", "copyURLForCloud:");
            menu->addItem(platform::MenuItem::separatorItem());
            add("Update on cloud & copy URL", "exportToCloud:");
            add("Upload a new copy to cloud & copy URL", "exportAgainToCloud:");
            add("Remove from cloud", "removeFromCloud:");
            add("Disconnect", "disconnectFromCloud:");
        } else {
            add("Upload to cloud & copy URL", "exportToCloud:");
        }
        menu->addItem(platform::MenuItem::separatorItem());
        add("View images that are online", "viewCloudImages:", this);
    }
    return menu;
}

// ---- the card's menu ----

const std::vector<KRViewOfGraph::GraphAction>& KRViewOfGraph::graphActions() {
    // Built at the first call and shared by all cards, which is why a reference may be returned.
    // The order here is the order in cardMenu().
    static const std::vector<GraphAction> actions{
        {"Rename Graph\u2026", kRenameAction},     {"Duplicate Graph", "cloneGraph:"},
        {"Delete Graph", "deleteGraph:"},          {"Move Graph Left", "moveGraphLeft:"},
        {"Move Graph Right", "moveGraphRight:"},   {"Group Graph", "createGraphGroup:"}};
    return actions;
}

std::shared_ptr<platform::Menu> KRViewOfGraph::menuForEvent(const platform::Event&) {
    return delegate_ ? nullptr : cardMenu();
}

// Needs both a document and an entry, as the enabled state of the items is asked for this very
// graph. Automatic enabling is turned off so that the state set here holds.
std::shared_ptr<platform::Menu> KRViewOfGraph::cardMenu() {
    AmbrelDocument* doc = document();
    KRGraphEntry* graph = entry();
    if (!doc || !graph) return nullptr;
    auto menu = std::make_shared<platform::Menu>("Graph");
    menu->setAutoenablesItems(false);
    for (const GraphAction& a : graphActions()) {
        auto item = platform::MenuItem::createWithAction(a.title, this, a.action);
        // Compared as strings; comparing the two char pointers would compare addresses instead of
        // text.
        const bool renames = std::string(a.action) == kRenameAction;
        // Renaming is done by the card itself, so it depends on the document being writable. For
        // the other actions KRGraphListActions decides.
        item->setEnabled(renames ? !documentIsReadOnly() : KRGraphListActions::canPerform(*doc, a.action, graph));
        menu->addItem(item);
    }
    menu->addItem(platform::MenuItem::separatorItem());
    menu->addItem(platform::MenuItem::createWithAction("Export...", this, "exportThisGraph:"));
    menu->addItem(platform::MenuItem::createWithAction("Copy Figure", this, "copyThisImage:"));
    return menu;
}

// Receives the items of both menus that have the card as target. Conditions are checked again
// here, and an action that fits no branch just clears the highlight. A refused deletion is
// explained only when one graph with a canvas is left; other refusals stay silent.
void KRViewOfGraph::performAction(const std::string& action, platform::ActionSender&) {
    // The action may rebuild the strip without this card: it lives until the action is over.
    const std::shared_ptr<KRViewOfGraph> alive = weak_from_this().lock();
    AmbrelDocument* doc = document();
    KRGraphEntry* graph = entry();
    if (action == "viewCloudImages:") {
        mouseExited();  // the hover buttons go
        if (auto controller = KRAmbrelCloudController::shared()) controller->viewCloudImages();
    } else if (action == kRenameAction && graph && !documentIsReadOnly()) {
        startEditingNameSoon();
    } else if (KRGraphListActions::isAction(action) && doc && graph) {
        // The card's graph, current or not; the last graph stays, and says so here.
        if (!KRGraphListActions::perform(*doc, action, graph) && action == "deleteGraph:" &&
            doc->numberOfGraphsWithCanvas() == 1)
            KRFloatingAlert::createAlertWithStringForView("Can't delete the last graph", this);
    } else if (action == "copyThisImage:" && doc && graph) {
        doc->copyImageFromGraph(*graph);
    } else if (action == "exportThisGraph:" && doc && graph) {
        exportThisGraph();
    }
    highlight_ = Button::None;
    requestRedisplay();
}

// Opens the panel and returns; the export itself happens in the handler given to the sheet.
void KRViewOfGraph::exportThisGraph() {
    AmbrelDocument* doc = document();
    KRGraphEntry* graph = entry();
    if (!doc || !graph) return;
    // These settings belong to the document, not to this panel. setPanel(true) here is matched by
    // setPanel(false) in the handler, whichever way the panel ends.
    KRExportAccessory& settings = doc->exportSettings();
    settings.setPanel(true);
    settings.setFileType();
    auto panel = platform::SavePanel::savePanel();
    panel->setAllowedFileTypes(settings.allowedFileTypes());
    if (const std::string proposed = doc->proposedExportName(graph); !proposed.empty())
        panel->setNameFieldStringValue(proposed);
    // The graph is found again when the panel ends: it may have gone meanwhile.
    const int64_t serial = serial_;
    // The handler holds the document and the graph's serial number but neither the card nor the
    // entry, so both may be gone by the time it runs.
    panel->beginSheetForWindow(doc->window(), [doc, serial](platform::SavePanel& shown, int code) {
        KRGraphEntry* chosen = nullptr;
        for (const auto& e : doc->listOfAllGraphs())
            if (auto* g = dynamic_cast<KRGraphEntry*>(e.get()); g && g->drawing() && g->drawing()->serialNumber() == serial)
                chosen = g;
        // Cancelling, a graph no longer in the list or an empty file name all end without an
        // export.
        if (code == platform::SavePanel::kOK && chosen && !shown.filename().empty())
            doc->exportGraph(*chosen, shown.filename());
        doc->exportSettings().setPanel(false);
    });
}

// ---- commands dropped on the thumbnail ----

unsigned KRViewOfGraph::draggingEntered(platform::DraggingInfo&) {
    // The answer does not depend on what is dragged. While the flag is set, drawPicture() puts a
    // blue frame around the card.
    displayDragHighlight_ = true;
    requestRedisplay();
    return platform::DragOperation::kEvery;
}

void KRViewOfGraph::draggingExited(platform::DraggingInfo&) {
    // Without this the blue frame would stay after the pointer has moved on.
    displayDragHighlight_ = false;
    requestRedisplay();
}
