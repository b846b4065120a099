// The settings' lines follow the settings that govern them: the values the
// kind's layout description reads, and the lines laid out again, the row's
// box with them, when a governor's change shows or hides an area or
// switches a view's page. A governor the kind works out from the graph's
// other commands (the kind of values on an axis) follows every change of
// the graph, whichever command made it.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Model/CommandBase/KRPanelLayout.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRSegmentedInputController.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/KeyViewLoop.h"
#include "platform/UI/View.h"

namespace {

// The name (accessibility label) of the control inside the area that holds
// the window's keys: the focused view or its nearest named ancestor there.
std::optional<std::string> focusedControlIn(platform::View& area) {
    std::shared_ptr<platform::Window> window = area.window();
    platform::View* focus = window ? window->firstResponder() : nullptr;
    if (!focus || !focus->isDescendantOf(&area)) return std::nullopt;
    for (platform::View* v = focus; v && v != &area; v = v->superview())
        if (!v->accessibilityLabel().empty()) return v->accessibilityLabel();
    return std::nullopt;
}

// The shown control of that name under the view, depth first.
platform::View* shownControlNamed(platform::View& view, const std::string& name) {
    for (const std::shared_ptr<platform::View>& sub : view.subviews()) {
        if (sub->isHidden()) continue;
        // A button takes the keys by Tab only, never by a click (a section's or a card's triangle).
        if (sub->accessibilityLabel() == name && (!sub->refusesFirstResponder() || platform::KeyViewLoop::isKeyView(*sub)))
            return sub.get();
        if (platform::View* inside = shownControlNamed(*sub, name)) return inside;
    }
    return nullptr;
}

}  // namespace

struct DataDrawingCommand::LinesLaidOut {
    std::vector<std::string> names;
    // Whether they held the lines of the kind's rows, which follow its rows
    // even when the last row has gone.
    bool ofRows = false;
    // The lines' top below the area's top, and their height.
    double fromTop = 0, extent = 0;
    // What the governing values showed.
    std::string shown;
    // The views the lines were laid out in (a tab view, or the lines
    // themselves), which know the area they lie in.
    std::vector<std::weak_ptr<platform::View>> views;

    // The height the views take under the area's top, at laying out: a
    // group's page chosen since (a shorter or taller tab view) changes it.
    double reach = 0;

    platform::View* area() const {
        for (const std::weak_ptr<platform::View>& each : views)
            if (std::shared_ptr<platform::View> view = each.lock(); view && view->superview()) return view->superview();
        return nullptr;
    }
    // From the area's top down to the lowest of the views now.
    double reachNow() const {
        platform::View* in = area();
        if (!in) return 0;
        double lowest = in->height();
        for (const std::weak_ptr<platform::View>& each : views)
            if (std::shared_ptr<platform::View> view = each.lock(); view && view->superview() == in)
                lowest = std::min(lowest, view->frame().y);
        return in->height() - lowest;
    }
    // The lines' height now.
    double extentNow() const { return extent + reachNow() - reach; }
};

namespace {

// A client of the governing settings: their changes reach the command,
// whatever its kind passes on of them.
class PanelGovernorListener final : public KRDependencyBase {
public:
    explicit PanelGovernorListener(std::function<void()> changed) : changed_(std::move(changed)) {}
    std::string className() const override { return "PanelGovernorListener"; }
    void entryChangedAlreadySentFor(KRDependencyBase*, KRVisitedSet& visited) override {
        if (visited.insert(this)) changed_();
    }

private:
    std::function<void()> changed_;
};

// What lies wholly under the lines in their area (a kind's table or list
// under its settings) follows the lines' bottom, once at `bottom`, as they
// grow by `grown`: never under the lines, nor a gap left above it.
void moveWhatLiesUnder(platform::View& area, double bottom, double grown,
                       const std::vector<std::weak_ptr<platform::View>>& lines) {
    for (const std::shared_ptr<platform::View>& view : area.subviews()) {
        const bool isLine = std::any_of(lines.begin(), lines.end(), [&](const std::weak_ptr<platform::View>& line) {
            return line.lock() == view;
        });
        const platform::GraphicsRect place = view->frame();
        if (!isLine && place.y + place.height <= bottom + 0.5) view->setFrameOrigin({place.x, place.y - grown});
    }
}

// What the lines show now: the layout's lines and pages, and which of the
// names are kept out for now (DataDrawingCommand::settingLineKeptOut).
std::string linesShown(const DataDrawingCommand& command, const KRPanelLayout& layout,
                       const std::vector<std::string>& names) {
    std::string shown = layout.shownSummary([&command](const std::string& name) { return command.governingValues(name); });
    for (const std::string& name : names)
        if (command.settingLineKeptOut(name)) shown += "\nkept out: " + name;
    return shown;
}

}  // namespace

const KRPanelLayout* DataDrawingCommand::panelLayout() const { return KRPanelLayout::layoutForType(type()); }

std::vector<std::string> DataDrawingCommand::governingValues(const std::string& name) const {
    if (const KRPanelLayout* layout = panelLayout()) {
        if (const KRPanelLayout::Derived* derived = layout->derived(name)) return {derived->value(*this)};
        if (layout->sectionOf(name))
            return {panelSectionOpen(name) ? KRPanelLayout::kSectionOpen : KRPanelLayout::kSectionClosed};
    }
    KRInputController* input = objectWithName(name);
    if (auto* menu = dynamic_cast<KRMenuInputController*>(input)) {
        std::vector<std::string> values{std::to_string(menu->whichTagSelected())};
        if (std::optional<std::string> title = menu->selectionDescription()) values.push_back(*title);
        return values;
    }
    if (auto* segments = dynamic_cast<KRSegmentedInputController*>(input))
        return {std::to_string(segments->whichTagSelected())};
    if (auto* button = dynamic_cast<KRButtonInputController*>(input)) return {button->selected() ? "On" : "Off"};
    return {};
}

bool DataDrawingCommand::panelSectionOpen(const std::string& section) const {
    if (auto chosen = sectionsOpen_.find(section); chosen != sectionsOpen_.end()) return chosen->second;
    const KRPanelLayout* layout = panelLayout();
    const KRPanelEntry* entry = layout ? layout->sectionOf(section) : nullptr;
    return !entry || entry->openAtFirst;
}

void DataDrawingCommand::setPanelSectionOpen(const std::string& section, bool open) {
    sectionsOpen_[section] = open;
    panelSectionsChanged();
}

std::optional<std::string> DataDrawingCommand::shownPanelPage(const std::string& governor) const {
    const KRPanelLayout* layout = panelLayout();
    if (!layout) return std::nullopt;
    return layout->shownPage(governor, [this](const std::string& name) { return governingValues(name); });
}

void DataDrawingCommand::rememberLinesLaidOut(platform::View& area, const std::vector<std::string>& names, double top,
                                              double bottom, const std::vector<std::shared_ptr<platform::View>>& before) {
    const KRPanelLayout* layout = panelLayout();
    // A layout's governors, sections, the kind's rows and the lines it keeps out for now change what the lines are.
    if (!layout) {
        linesLaidOut_.reset();
        return;
    }
    auto laid = std::make_shared<LinesLaidOut>();
    laid->names = names;
    laid->ofRows = !rowSettingLines().empty();
    laid->fromTop = area.height() - top;
    laid->extent = top - bottom;
    laid->shown = linesShown(*this, *layout, names);
    for (const std::shared_ptr<platform::View>& view : area.subviews())
        if (std::find(before.begin(), before.end(), view) == before.end()) laid->views.push_back(view);
    laid->reach = laid->reachNow();
    linesLaidOut_ = std::move(laid);
    if (!governorListener_) governorListener_ = std::make_shared<PanelGovernorListener>([this] { governorChanged(); });
    // Linked again each time: a setting given no document lost its links.
    for (const std::string& governor : layout->governingSettings())
        if (KRInputController* input = objectWithName(governor)) governorListener_->connectAsSupplier(input);
    // A governor that reads the other commands hears of their changes, and
    // of their undoing, through the graph they are drawn in.
    if (layout->followsGraph() && insideDrawing_) governorListener_->connectAsSupplier(insideDrawing_);
}

void DataDrawingCommand::governorChanged() {
    if (!linesLaidOut_) return;
    // Once the change is over: the pop-up chosen from, whose line is laid
    // out again, has finished with its choice.
    performOnceTheChangeIsDone(relayOutPending_, [this] { relayOutSettingLinesIfNeeded(); });
}

void DataDrawingCommand::performOnceTheChangeIsDone(bool& pending, std::function<void()> work) {
    if (pending) return;
    pending = true;
    std::weak_ptr<KRDependencyBase> alive = weak_from_this();
    platform::RunLoop::main().perform([alive, &pending, work = std::move(work)] {
        if (alive.expired()) return;
        pending = false;
        work();
    });
}

void DataDrawingCommand::relayOutSettingLinesIfNeeded() {
    const KRPanelLayout* layout = panelLayout();
    if (!linesLaidOut_ || !layout) return;
    const std::shared_ptr<LinesLaidOut> laid = linesLaidOut_;
    // The lines of the kind's rows follow its rows.
    std::vector<std::string> names = laid->names;
    if (laid->ofRows || !rowSettingLines().empty()) names = settingLineNames();
    const bool forced = relayOutForced_;
    relayOutForced_ = false;
    if (!forced && names == laid->names && linesShown(*this, *layout, names) == laid->shown)
        return;
    platform::View* area = laid->area();
    if (!area) return;
    const double extent = laid->extentNow();
    // The control that had the keys (the pop-up just chosen from) has them
    // again on its new line.
    const std::optional<std::string> focused = focusedControlIn(*area);
    for (const std::weak_ptr<platform::View>& each : laid->views)
        if (std::shared_ptr<platform::View> view = each.lock(); view && view->superview() == area)
            view->removeFromSuperview();
    const double top = area->height() - laid->fromTop;
    const double bottom = addGroupedSettingLines(*area, names, top);
    if (const double grown = (top - bottom) - extent; grown != 0) {
        moveWhatLiesUnder(*area, top - extent, grown, linesLaidOut_ ? linesLaidOut_->views : laid->views);
        settingLinesChangedHeight(*area, grown);
    }
    area->setNeedsDisplay();
    // The new lines' fields take part in the keyboard focus order.
    if (isOpen()) recalculateKeyViewLoop();
    if (std::shared_ptr<platform::Window> window = area->window(); window && focused && !window->firstResponder())
        if (platform::View* again = shownControlNamed(*area, *focused)) window->makeFirstResponder(again);
}
