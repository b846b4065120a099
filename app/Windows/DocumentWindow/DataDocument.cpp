/*
 * Builds the view tree of a document window and rearranges it as panels come and go. The
 * constructor makes the panes and registers the notification callbacks; the destructor takes both
 * apart again. adjustViewsInContentView is the central layout step: it works from the document's
 * stored panel flag and from each view's present superview, so those two decide what is shown. The
 * left panel's methods set that flag before they move frames, and animationRunning_ keeps them
 * from overlapping a slide. In the full-screen mode the layout, panel and table-swap entry points
 * hand over to the full-screen methods instead.
 */
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "app/Windows/DocumentWindow/KRDocumentGraphView.h"
#include "app/Windows/DocumentWindow/KRDocumentPresentedGraph.h"
#include "app/Foundation/Views/Printing/KRPrintPanel.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/Model/DataTable/Spreadsheet/KRDataTable.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableViews.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRToolbarButtonController.h"
#include "app/Foundation/Shell/KRPreferencesController.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/UI/Application.h"
#include "app/Foundation/Views/KRFloatingCroppingWindow.h"
#include "app/Foundation/Views/KRHoverWindow.h"
#include "shared/Drawing/Support/VQMagnificationWindow.h"
#include "shared/Drawing/Support/VQMagnificationWindowDefaults.h"

using platform::GraphicsRect;
using platform::GraphicsSize;
using platform::View;

namespace {

void setFrameIfChanged(View& view, const GraphicsRect& frame) {
    if (!(view.frame() == frame)) view.setFrame(frame);
}

// Only a direct child counts, compared by address; a view nested deeper, or without a superview,
// is not in.
bool isIn(const View& view, const View& parent) { return view.superview() == &parent; }

// The document's window: a plain Escape, wherever the keys are, first takes
// the cropping strip off a graph it floats over.
class DocumentWindow final : public platform::Window {
public:
    void sendEvent(const platform::Event& event) override {
        // A strip that is already closing no longer claims the key, so a second Escape reaches the
        // window as usual.
        if (event.type == platform::EventType::KeyDown && event.keyCode == platform::KeyCode::kEscape &&
            event.modifierFlags == 0)
            if (KRFloatingCroppingWindow* strip = KRFloatingCroppingWindow::current(); strip && !strip->isClosing()) {
                strip->closeFloatingWindow();
                // The key is used up here: the base class never sees it, so one Escape does not
                // also act on something else in the window.
                return;
            }
        platform::Window::sendEvent(event);
    }
};

}  // namespace

DataDocument::DataDocument(AmbrelDocument& document, GraphicsSize contentSize)
    : document_(document),
      window_(std::make_shared<DocumentWindow>()),
      strip_(std::make_shared<View>()),
      left_(std::make_shared<View>()),
      table_(std::make_shared<View>()),
      commands_(std::make_shared<View>()),
      scroll_(std::make_shared<View>()) {
    auto content = std::make_shared<View>();
    content->setFrame({0, 0, contentSize.width, contentSize.height});
    window_->setContentView(content);
    window_->setFrame({0, 0, contentSize.width, contentSize.height});

    // The sizes of the window's description; the arrangement places them.
    strip_->setFrame({0, 0, contentSize.width, 90});
    left_->setFrame({0, 0, 250, contentSize.height});
    forLeft_.view->setFrame({0, 0, 250, contentSize.height});
    // left_ itself is not added to the content view here; it enters through
    // adjustViewsInContentView or addViewOnLeft, which take its width from the frame set above.
    left_->addSubview(forLeft_.view);
    top_.view->setFrame({0, 0, contentSize.width, contentSize.height});
    // Whole points: the dividers fall on the display's pixels.
    const double tableWidth = std::round(contentSize.width / 3);
    // One point is left between panes for the divider. For a content size of 1000 x 700 the table
    // is 333 wide, and the right pane starts at 334 and is 666 wide; inside it the commands take 0
    // to 150 and the scroll view starts at 151.
    table_->setFrame({0, 0, tableWidth, contentSize.height});
    forCommands_.view->setFrame({tableWidth + 1, 0, contentSize.width - tableWidth - 1, contentSize.height});
    commands_->setFrame({0, 0, forCommands_.view->width(), 150});
    scroll_->setFrame({0, 151, forCommands_.view->width(), contentSize.height - 151});
    top_.view->addSubview(table_);
    top_.view->addSubview(forCommands_.view);
    forCommands_.view->addSubview(commands_);
    forCommands_.view->addSubview(scroll_);
    content->addSubview(strip_);
    content->addSubview(top_.view);
    // Another loupe opening closes this document's.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, VQMagnificationWindow::kCloseLoupeNotification, nullptr, [this](const platform::Notification&) {
            if (loupe_) dropLoupe();
        });
    // Either switch changing brings the tools in line with the window's key
    // state (the hover switch going off takes the hover window with it).
    for (const char* toggled : {VQMagnificationWindow::kToggledHoverNotification, VQMagnificationWindowDefaults::kToggledNotification})
        platform::NotificationCenter::defaultCenter().addObserver(this, toggled, nullptr, [this](const platform::Notification&) {
            // The pointer is asked about only while the window is key; otherwise it counts as not
            // over the graph.
            magnificationWindowToggled(windowIsKey_, acceptsMouseMovedEvents_, windowIsKey_ && pointerOverGraph());
        });
    platform::NotificationCenter::defaultCenter().addObserver(
        this, kScrollerStyleNotification, nullptr, [this](const platform::Notification&) { preferredScrollerStyleChanged(); });
}

DataDocument::~DataDocument() {
    // Observers go first, so that no notification calls into a half-dismantled object. The
    // spreadsheet follows while the panes its views refer to still exist.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    takeDownSpreadsheet();
    if (loupe_) loupe_->disconnect();
    dropHover();
    // A pending slide would call slideFinished on a destroyed object; a token of 0 means none is
    // waiting.
    if (slide_) platform::RunLoop::main().cancel(slide_);
}

// Identity is the view's address, so any split view other than the window's three own ones gives
// Other.
DataDocument::SplitKind DataDocument::kindOf(const View& split) const {
    if (&split == top_.view.get()) return SplitKind::Top;
    if (&split == forLeft_.view.get()) return SplitKind::Left;
    if (&split == forCommands_.view.get()) return SplitKind::Commands;
    return SplitKind::Other;
}

void DataDocument::growToNewWindowSize(double screenWidth) {
    // A screen of exactly 1200 points still leaves the window at its size.
    if (screenWidth <= 1200) return;
    const GraphicsRect frame = window_->frame();
    window_->setFrame({frame.x, frame.y, 1300, 770});
    window_->contentView()->setFrame({0, 0, 1300, 770});
    adjustViewsInContentView();
}

void DataDocument::setUpNewWindow(double screenWidth) {
    growToNewWindowSize(screenWidth);
    setViewOnLeftOpen(true);
    // Needed although growing also arranges: that pass ran before the flag was set, and on a
    // narrow screen it did not run at all.
    adjustViewsInContentView();
}

bool DataDocument::viewOnLeftOpen() const { return document_.viewOnLeftOpen(); }
void DataDocument::setViewOnLeftOpen(bool flag) { document_.setViewOnLeftOpen(flag); }

// Gives 0 when the strip is out of the window, so callers can subtract it without asking first.
double DataDocument::stripHeightInWindow() const {
    return isIn(*strip_, *window_->contentView()) ? strip_->height() : 0;
}

bool DataDocument::leftPanelInWindow() const { return isIn(*left_, *window_->contentView()); }

void DataDocument::adjustViewsInContentView() {
    if (inFullScreenMode_) {
        updateViewsForFullScreen();
        return;
    }
    // The views are arranged in whichever view holds the main split now, and in the window's
    // content view when it has no parent.
    View& content = top_.view->superview() ? *top_.view->superview() : contentView();
    const double W = content.width(), H = content.height();
    double g = 0;
    if (document_.numberOfGraphs() == 1 && KRPreferencesController::sharedPreferences().hideThumbnailForSingleGraph()) {
        if (isIn(*strip_, content)) strip_->removeFromSuperview();
    } else {
        if (!isIn(*strip_, content)) content.addSubview(strip_);
        g = strip_->height();
    }
    double w = 0;
    if (viewOnLeftOpen()) {
        if (!isIn(*left_, content)) content.addSubview(left_);
        w = left_->width();
    } else if (isIn(*left_, content)) {
        left_->removeFromSuperview();
    }
    // The strip overhangs the content by a point on three sides, the main
    // split by a point at the bottom and on the right, so no border shows.
    // A view out of the window keeps its frame: its height (width) is what
    // it takes when it comes back.
    if (g > 0) setFrameIfChanged(*strip_, {-1, H - g + 1, W + 2, g});
    if (w > 0) setFrameIfChanged(*left_, {0, 0, w, H - g});
    setFrameIfChanged(*top_.view, {w, -1, W - w + 1, H - g + 2});
}

// ---- the left panel ----

void DataDocument::addViewOnLeft() {
    if (animationRunning_) return;
    View& content = contentView();
    if (isIn(*left_, content)) return;
    // The flag is stored before the full-screen branch, so both layouts record the panel as open.
    setViewOnLeftOpen(true);
    if (inFullScreenMode_) {
        showDefinitionsInFullScreen();
        return;
    }
    const double w = left_->width(), H = content.height(), g = stripHeightInWindow();
    // The panel enters just outside the left edge with its final size; only slideFinished brings
    // it to x = 0.
    left_->setFrame({-w, 0, w, H - g});
    content.addSubview(left_);
    const GraphicsRect split = top_.view->frame();
    animationRunning_ = true;
    // No frames are set in between: the end frames are worked out now and applied together after
    // the delay. A split of {0, -1, 1001, 612} and a panel of 250 end at {250, -1, 751, 612}, the
    // same place adjustViewsInContentView gives.
    slide_ = platform::RunLoop::main().performAfterDelay(
        [this, w, H, g, split] { slideFinished({0, 0, w, H - g}, {split.x + w, split.y, split.width - w, split.height}); },
        std::chrono::duration_cast<platform::RunLoop::Clock::duration>(std::chrono::duration<double>(kSlideSeconds)),
        this);
}

void DataDocument::slideFinished(const GraphicsRect& panel, const GraphicsRect& split) {
    // The token is spent once the callback runs; clearing it keeps the destructor from cancelling
    // it.
    slide_ = 0;
    left_->setFrame(panel);
    top_.view->setFrame(split);
    animationRunning_ = false;
    document_.recalculateKeyViewLoop();
}

void DataDocument::removeViewOnLeft() {
    // During a slide, or with the panel already out, nothing changes, the stored flag included.
    if (animationRunning_ || !leftPanelInWindow()) return;
    setViewOnLeftOpen(false);
    if (deselectAll_) deselectAll_();
    const GraphicsRect panel = left_->frame(), split = top_.view->frame();
    left_->setFrame({-panel.width, 0, panel.width, panel.height});
    // The reverse of the sum in addViewOnLeft: the split moves left by the panel's width and
    // widens by as much, so its right edge stays put. The panel keeps its width for its next
    // return.
    top_.view->setFrame({split.x - panel.width, split.y, split.width + panel.width, split.height});
    left_->removeFromSuperview();
}

void DataDocument::toggleDefinitionDrawer() {
    if (animationRunning_) return;
    if (inFullScreenMode_) {
        toggleDefinitionsInFullScreen(false);
        return;
    }
    // The panel's actual place decides, not the stored flag.
    if (leftPanelInWindow())
        removeViewOnLeft();
    else
        addViewOnLeft();
}

// ---- the table and the command list change places ----

bool DataDocument::moveTable() {
    if (inFullScreenMode_) {
        showDataInFullScreen(!fullScreenShowData());
        return true;
    }
    // Both views need a parent here, since the code below dereferences the parents and uses the
    // views' positions among the siblings as indexes.
    if (!commands_ || commands_->height() < 40 || !commands_->superview() || !table_->superview()) {
        platform::Application::beep();
        return false;
    }
    View& tableParent = *table_->superview();
    View& commandsParent = *commands_->superview();
    const GraphicsRect tableFrame = table_->frame(), commandsFrame = commands_->frame();
    // These copies hold the views by shared pointer, which keeps them alive while they are out of
    // both parents.
    auto tableList = tableParent.subviews();
    auto commandsList = commandsParent.subviews();
    const auto tableAt = std::find(tableList.begin(), tableList.end(), table_) - tableList.begin();
    const auto commandsAt = std::find(commandsList.begin(), commandsList.end(), commands_) - commandsList.begin();
    // Only the two entries are exchanged. From {table, command split} and {commands, scroll} come
    // {commands, command split} and {table, scroll}; a second call finds the new parents and swaps
    // back.
    tableList[size_t(tableAt)] = commands_;
    commandsList[size_t(commandsAt)] = table_;
    for (View* parent : {&tableParent, &commandsParent}) {
        // Both parents are emptied before either is refilled, because a split view's pane order is
        // its subview order and adding in list order restores it. The list is copied since
        // removing changes the original.
        const auto present = parent->subviews();
        for (const auto& v : present) v->removeFromSuperview();
    }
    for (auto& v : tableList) tableParent.addSubview(v);
    for (auto& v : commandsList) commandsParent.addSubview(v);
    // The frames were read before the exchange, so each view takes over the other's place and
    // size.
    commands_->setFrame(tableFrame);
    table_->setFrame(commandsFrame);
    moveTableImage_ = moveTableImage_ == "MoveTableAbove" ? "MoveTableLeft" : "MoveTableAbove";
    return true;
}

// ---- drag types ----

std::vector<std::string> DataDocument::dragTypesFor(ListKind list, const std::vector<std::string>& draggedTypes) const {
    if (draggedTypes.empty()) return {};
    const std::string serial = std::to_string(document_.serialNumber());
    switch (list) {
    case ListKind::Definitions: {
        std::vector<std::string> types{"KRParameter", "KRVariable-" + serial};
        for (const auto& type : draggedTypes) {
            // The serial number ties a type to this document. With serial 7, dragged types "A",
            // "A" give "KRParameter", "KRVariable-7", "A - 7": repeats are dropped and the first
            // order is kept.
            std::string named = type + " - " + serial;
            if (std::find(types.begin(), types.end(), named) == types.end()) types.push_back(std::move(named));
        }
        return types;
    }
    case ListKind::Columns: {
        // "KRColumn" for the column lists of every document; the rest only
        // travel within this one: to its column settings, to the commands
        // that take further columns, and a group to the commands that take
        // the columns of matching names.
        std::vector<std::string> types{"KRColumn", "KRColumn-" + serial,
                                       KRColumnSelectorController::documentColumnType(document_.serialNumber())};
        // The two additions are independent: "Open Collapser" dragged alone adds the group type
        // but not this one, which needs at least two dragged types.
        if (draggedTypes.size() > 1) types.push_back("KRColumns-" + serial);
        if (std::find(draggedTypes.begin(), draggedTypes.end(), "Open Collapser") != draggedTypes.end())
            types.push_back("KRColumnsGroup-" + serial);
        return types;
    }
    case ListKind::Other:
        return {};
    }
    return {};
}
