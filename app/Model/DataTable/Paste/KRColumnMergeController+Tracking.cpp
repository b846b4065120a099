// The column merge sheet's gesture and gear menu. A press on an input's
// knob, or on the arrow of a connection, starts a line that follows the
// pointer; a release over a target without an input connects it, anywhere
// else the input stays unconnected. The loop takes the tracking events in
// waits of 0.02 seconds, as the window's other gestures do.
#include <chrono>
#include <cmath>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/DataTable/Paste/KRColumnMergeController.h"
#include "platform/UI/Event.h"
#include "platform/UI/Menu.h"
#include "platform/Workspace/Workspace.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/VQHelpSite.h"

namespace {

using platform::Event;
using platform::EventType;

constexpr auto kSlice = std::chrono::milliseconds(20);
// The pointer this near an edge of the visible part scrolls the sheet.
constexpr double kScrollMargin = 20;

}  // namespace

// ---- picking ---------------------------------------------------------------------------------

std::optional<size_t> KRColumnMergeController::inputPickedAt(_Point2D p) const {
    // Knobs go before arrows, and the lowest position wins. A knob's centre lies 7 to the right of
    // the box's connect point and takes a press less than 4 away on both axes: with connect at
    // 100, 50 a press at 110, 47 hits and one at 111, 50 misses.
    for (size_t i = 0; i < infoForInputColumns_.size(); ++i) {
        const _Point2D k{infoForInputColumns_[i].connect.x + 7, infoForInputColumns_[i].connect.y};
        if (std::max(std::abs(k.x - p.x), std::abs(k.y - p.y)) < 4) return i;
    }
    // A press on an arrow picks up the input at the other end of its line. The area is centred 2
    // left of the target's connect point; the check of j keeps a position beyond the target
    // records from indexing them.
    for (const auto& [i, j] : connectionInformation_) {
        if (j >= infoForOutputColumns_.size()) continue;
        const _Point2D o = infoForOutputColumns_[j].connect;
        if (std::abs(o.x - 2 - p.x) < 10 && std::abs(o.y - p.y) < 4) return i;
    }
    return std::nullopt;
}

// Connected targets are passed over, which keeps each target to one input. The dragged input's
// former target counts as free because continueConnectionDrag has already erased that connection.
std::optional<size_t> KRColumnMergeController::targetUnder(_Point2D p) const {
    for (size_t j = 0; j < infoForOutputColumns_.size(); ++j) {
        bool taken = false;
        for (const auto& [i, target] : connectionInformation_) taken = taken || target == j;
        if (taken) continue;
        const BoxRecord& box = infoForOutputColumns_[j];
        const _Point2D o = box.connect;
        const VQRect& r = box.rectangle;
        const bool atEnd = std::abs(o.x - p.x) < 12 && std::abs(o.y - p.y) < 6;
        // The box has no right limit here, so a pointer anywhere to the right of its left edge
        // counts at that height. Where two boxes touch, the slack of 1 lets both match and the
        // lower position wins.
        const bool overBox = std::abs(p.y - o.y) < 20 && p.x > r.x && p.y >= r.y - 1 && p.y <= r.y + r.height + 1;
        if (atEnd || overBox) return j;
    }
    return std::nullopt;
}

// ---- the gesture -----------------------------------------------------------------------------

std::optional<size_t> KRColumnMergeController::dragTo(size_t input, _Point2D p) {
    overlay_->removeAllObjects();
    const std::optional<size_t> target = targetUnder(p);
    const _Point2D k{infoForInputColumns_[input].connect.x + 7, infoForInputColumns_[input].connect.y};
    _Point2D e = p;
    if (target) {
        const _Point2D o = infoForOutputColumns_[*target].connect;
        e = {o.x - 2, o.y};
    }
    if (auto line = draggedLine(k, e)) overlay_->addObject(line);
    if (target)
        if (auto head = arrowHead(infoForOutputColumns_[*target].connect)) overlay_->addObject(head);
    recreateGraphic();
    return target;
}

void KRColumnMergeController::scrollWhileDragging(_Point2D p) {
    const VQRect& v = visibleRect_;
    const VQRect& all = rectForBackground_;
    // The second half of each test stops the scrolling once the visible part reaches that edge of
    // the background. With v.x at 100 and the pointer at 105, the rectangle asked for starts at
    // 95, 5 beyond the visible edge.
    const bool nearLeft = p.x < v.x + kScrollMargin && v.x > all.x;
    const bool nearRight = p.x > v.x + v.width - kScrollMargin && v.x + v.width < all.x + all.width;
    const bool nearBottom = p.y < v.y + kScrollMargin && v.y > all.y;
    const bool nearTop = p.y > v.y + v.height - kScrollMargin && v.y + v.height < all.y + all.height;
    if (nearLeft || nearRight || nearBottom || nearTop)
        scrollRectToVisible(VQRect{p.x - kScrollMargin / 2, p.y - kScrollMargin / 2, kScrollMargin, kScrollMargin});
}

void KRColumnMergeController::mouseDownInGraphicView(MBGraphicView& view, const Event& event) {
    if (event.type != EventType::LeftMouseDown) return;
    const auto at = [&view](const Event& e) {
        return view.locationInGraphic({e.locationInWindow.x, e.locationInWindow.y});
    };
    if (!beginConnectionDrag(at(event))) return;
    // The loop holds control until the mouse up; an empty wait just asks again, and other event
    // types are taken and dropped.
    for (bool tracking = true; tracking;) {
        const std::optional<Event> next = platform::EventTracking::nextEvent(kSlice);
        if (!next) continue;
        if (next->type != EventType::LeftMouseDragged && next->type != EventType::LeftMouseUp) continue;
        // The release is a step too, so the target kept is the one under the release point. A
        // click on a knob without a move therefore still erases that input's connection.
        continueConnectionDrag(at(*next));
        tracking = next->type != EventType::LeftMouseUp;
    }
    endConnectionDrag();
}

// Only picks the input. The connections stay as they are until the first step, so a press followed
// directly by endConnectionDrag changes none.
bool KRColumnMergeController::beginConnectionDrag(_Point2D p) {
    drag_.reset();
    if (!open_ || !overlay_) return false;
    const std::optional<size_t> picked = inputPickedAt(p);
    if (!picked) return false;
    drag_ = Drag{*picked, true, std::nullopt};
    return true;
}

void KRColumnMergeController::continueConnectionDrag(_Point2D p) {
    // Closing the sheet empties the box records but leaves drag_ set, so each step checks again
    // before it uses the stored input position.
    if (!drag_ || !open_ || !overlay_) return;
    if (drag_->first) {
        // The input lets go of its target as soon as the line moves.
        drag_->first = false;
        // This has to precede dragTo: targetUnder passes over every target in the map, and the
        // input could not return to its former one.
        connectionInformation_.erase(drag_->input);
        updateConnectingLines();
    }
    drag_->target = dragTo(drag_->input, p);
    scrollWhileDragging(p);
}

void KRColumnMergeController::endConnectionDrag() {
    if (!drag_) return;
    // The state is copied and cleared first, so the gesture is over even when the sheet has closed
    // meanwhile.
    const Drag ended = *drag_;
    drag_.reset();
    if (!open_ || !overlay_) return;
    overlay_->removeAllObjects();
    if (ended.target) connectionInformation_[ended.input] = *ended.target;
    updateConnectingLines();
    recreateGraphic();
}

// ---- the gear menu and the help button -------------------------------------------------------

std::shared_ptr<platform::Menu> KRColumnMergeController::gearMenuFor() {
    auto menu = std::make_shared<platform::Menu>();
    menu->setAutoenablesItems(false);
    // Each action string must match one in performAction, which ignores a string it does not know.
    const auto add = [&](const std::string& title, const char* action) {
        auto item = platform::MenuItem::createWithAction(title, this, action);
        menu->addItem(item);
        return item;
    };
    add("Remove all connections", "removeAllConnections:");
    add("Connect by column order", "connectOneToOne:")->setEnabled(canConnectOneToOne());
    add("Connect by column name", "connectByName:");
    menu->addItem(platform::MenuItem::separatorItem());
    add("Show all columns in table", "useAllColumns:");
    add("Show displayed columns only", "useDisplayedColumns:");
    if (AmbrelColumn* group = enclosingGroup()) add("Show columns in " + group->displayName(), "importIntoAncestor:");
    return menu;
}

void KRColumnMergeController::performAction(const std::string& action, platform::ActionSender&) {
    if (!open_) return;
    if (action == "removeAllConnections:") removeAllConnections();
    else if (action == "connectOneToOne:") connectOneToOne();
    else if (action == "connectByName:") connectByName();
    else if (action == "useAllColumns:") useAllColumns();
    else if (action == "useDisplayedColumns:") useDisplayedColumns();
    else if (action == "importIntoAncestor:") importIntoAncestor();
}

void KRColumnMergeController::helpMergeAction() {
    const std::string address = VQHelpSite::knowledgeBaseAddress(kHelpTopic);
    if (!platform::Workspace::openURL(address)) VQMessageCenter::addMessage("Could not open " + address);
}
