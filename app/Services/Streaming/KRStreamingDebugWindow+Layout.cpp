// The debug window on the screen: the inside focus and the reveal buttons
// along the top, the received lines and what may be typed on the left, the
// focus's settings and outputs on the right, the reference below.
#include <algorithm>

#include "app/Services/Streaming/KRStreamingDebugWindow.h"
#include "platform/UI/Button.h"
#include "platform/UI/ScrollView.h"
#include "platform/UI/TextField.h"
#include "platform/UI/TextView.h"
#include "platform/UI/View.h"

namespace {

using platform::GraphicsRect;
using Table = KRStreamingDebugWindow::Table;

// Heights count from the bottom edge: the help text stands at kMargin, and kTop, 660 - 30 = 630,
// lies near the upper edge.
constexpr double kWidth = 960, kHeight = 660, kMargin = 12, kHelpHeight = 140, kTitleHeight = 20;
// Below the window's menu bar: the focus field and the buttons, then the lists.
constexpr double kTop = kHeight - 30;

// The two identifiers are passed as they stand to objectValue and textColor, so they must be names
// those methods know for that table, not free captions.
struct ListPlace {
    Table table;
    const char* title;
    // The identifiers of the two columns (the name column first).
    const char* first;
    const char* second;
    int column, row;  // from the left, from the top
};

// The four tables, where they stand and what their columns show.
constexpr ListPlace kLists[] = {
    {Table::CommandList, "Received lines and their results", "Command", "Result", 0, 0},
    {Table::AvailableCommands, "What may be typed now", "Command", "Reference", 0, 1},
    {Table::CurrentKeys, "Settings of the focus (as \"set\" takes them)", "Name", "Value", 1, 0},
    {Table::CurrentOutput, "Numeric outputs of the focus", "Name", "Value", 1, 1},
};

// The action is a name sent to the button's target, which layOut sets to the debug window.
struct RevealButton {
    KRStreamingDebugWindow::Button button;
    const char* title;
    const char* action;
};

// layOut reserves room for exactly five buttons in its starting x, so a change in their number
// must be made there too.
constexpr RevealButton kButtons[] = {
    {KRStreamingDebugWindow::Button::File, "File", "revealFile:"},
    {KRStreamingDebugWindow::Button::Graph, "Graph", "revealGraph:"},
    {KRStreamingDebugWindow::Button::Command, "Command", "revealCommand:"},
    {KRStreamingDebugWindow::Button::Column, "Column", "revealColumn:"},
    {KRStreamingDebugWindow::Button::Variable, "Variable", "revealVariable:"},
};

// The result of the search is dereferenced unchecked, so every table passed here needs an entry in
// kLists.
const ListPlace& placeOf(Table table) {
    return *std::find_if(std::begin(kLists), std::end(kLists), [&](const ListPlace& p) { return p.table == table; });
}

// Two columns and two rows share the space between the top bar and the help text. With these sizes
// top is 586 and bottom 160, so a cell is 213 high and 462 wide. The cell at column 1, row 0 gives
// x = 486, y = 373 and a list height of 189; the 24 left above it hold the gap and the title.
GraphicsRect listFrame(const ListPlace& place) {
    const double top = kTop - 44, bottom = kMargin + kHelpHeight + 8;
    const double cellHeight = (top - bottom) / 2, cellWidth = (kWidth - 3 * kMargin) / 2;
    const double x = kMargin + place.column * (cellWidth + kMargin);
    const double y = top - (place.row + 1) * cellHeight;
    return {x, y, cellWidth, cellHeight - kTitleHeight - 4};
}

std::shared_ptr<platform::TextField> label(platform::View& content, const std::string& text, const GraphicsRect& frame) {
    auto field = platform::TextField::labelWithString(text);
    field->setFrame(frame);
    content.addSubview(field);
    return field;
}

}  // namespace

// Builds the views once and keeps pointers to those that are refreshed later: the focus field,
// buttons, lists and scroll views. The titles and the help text are reached only through the
// content view.
void KRStreamingDebugWindow::layOut() {
    window_ = std::make_shared<platform::Window>();
    window_->setFrame({120, 120, kWidth, kHeight});
    auto content = std::make_shared<platform::View>();
    content->setFrame({0, 0, kWidth, kHeight});
    window_->setContentView(content);

    label(*content, "Inside focus:", {kMargin, kTop - 28, 90, 20});
    // Starts with the stored text, since setCommandFocusField may have been called before the
    // field existed.
    focusField_ = label(*content, commandFocusField_, {kMargin + 94, kTop - 28, 300, 20});
    // Five steps of 104, a 96 wide button and a gap of 8, end at the right margin: x starts at
    // 428, clear of the focus field, which ends at 406.
    double x = kWidth - kMargin - 5 * 104;
    for (const RevealButton& b : kButtons) {
        auto button = std::make_shared<platform::Button>();
        button->setTitle(b.title);
        button->setBordered(true);
        button->setFrame({x, kTop - 32, 96, 28});
        button->setTarget(this);
        button->setAction(b.action);
        content->addSubview(button);
        // Moved only after the content view has taken the button, because the local pointer is
        // empty from here on.
        buttons_[size_t(b.button)] = std::move(button);
        x += 104;
    }
    // Brings the new buttons to the states already held in enabled_.
    refreshButtons();

    for (const ListPlace& place : kLists) {
        const GraphicsRect frame = listFrame(place);
        label(*content, place.title, {frame.x, frame.y + frame.height + 4, frame.width, kTitleHeight});
        auto list = std::make_shared<KRTextRowsView>();
        const Table table = place.table;
        // The list gets a function, not a copy of the rows, so it can ask for the current ones
        // when it needs them.
        list->setRows([this, table] { return shownRows(table); });
        list->setDetailColumn(frame.width * (table == Table::CommandList ? 0.5 : 0.45));
        list->setFrame({0, 0, frame.width, frame.height});
        auto scroll = std::make_shared<platform::ScrollView>();
        scroll->setFrame(frame);
        scroll->setContentSize(frame.width, frame.height);
        scroll->setDocumentView(list);
        content->addSubview(scroll);
        lists_[size_t(table)] = std::move(list);
        scrolls_[size_t(table)] = std::move(scroll);
    }

    auto help = std::make_shared<platform::TextView>();
    help->setFrame({kMargin, kMargin, kWidth - 2 * kMargin, kHelpHeight});
    help->setEditable(false);
    help->setString(help_);
    content->addSubview(help);
}

// Rows are built afresh from the window's own table methods. Only the second column's colour is
// asked for, so only the detail text can be marked as an error.
std::vector<KRTextRowsView::Row> KRStreamingDebugWindow::shownRows(Table table) {
    const ListPlace& place = placeOf(table);
    std::vector<KRTextRowsView::Row> rows;
    const int64_t count = numberOfRows(table);
    // The count is signed; a negative one would turn into a huge size_t, so it is raised to zero
    // first.
    rows.reserve(size_t(std::max<int64_t>(count, 0)));
    for (int64_t r = 0; r < count; ++r) {
        KRTextRowsView::Row row;
        row.text = objectValue(table, place.first, r);
        row.detail = objectValue(table, place.second, r);
        row.detailIsError = textColor(table, place.second, r) == TextColor::Red;
        rows.push_back(std::move(row));
    }
    return rows;
}

void KRStreamingDebugWindow::refreshList(Table table) {
    const std::shared_ptr<KRTextRowsView>& list = lists_[size_t(table)];
    const std::shared_ptr<platform::ScrollView>& scroll = scrolls_[size_t(table)];
    // Before layOut there are no views and nothing to refresh; the rows are read from the data
    // later anyway.
    if (!list || !scroll) return;
    const double rowsHeight = double(numberOfRows(table)) * KRTextRowsView::kRowHeight;
    // Never shorter than the visible area, so that a few rows start at its top instead of hanging
    // at the bottom.
    list->setFrameSize(scroll->width(), std::max(scroll->height(), rowsHeight));
    // The latest line in sight (rows are drawn from the top: the last is at the bottom).
    scroll->contentView()->scrollToPoint({0, table == Table::CommandList ? 0.0 : list->height() - scroll->height()});
    list->reload();
    scroll->setNeedsDisplay();
}

void KRStreamingDebugWindow::refreshButtons() {
    for (const RevealButton& b : kButtons)
        if (const std::shared_ptr<platform::Button>& button = buttons_[size_t(b.button)]) {
            button->setEnabled(enabled_[size_t(b.button)]);
            button->setNeedsDisplay();
        }
}

// The text is kept even without a field, and layOut then shows it.
void KRStreamingDebugWindow::setCommandFocusField(std::string text) {
    commandFocusField_ = std::move(text);
    if (focusField_) {
        focusField_->setStringValue(commandFocusField_);
        focusField_->setNeedsDisplay();
    }
}

bool KRStreamingDebugWindow::isVisible() const { return window_ && window_->isVisible(); }

void KRStreamingDebugWindow::close() {
    // Only taken off the screen, not closed: the window and its views stay and can be shown again.
    if (window_ && !window_->isClosed()) window_->orderOut();
}

// Holds plain pointers that own nothing, so a debug window must leave this list before it is gone,
// as the destructor sees to.
std::vector<KRStreamingDebugWindow*>& KRStreamingDebugWindow::live() {
    static std::vector<KRStreamingDebugWindow*> windows;
    return windows;
}

// Finds the debug window that owns the given platform window and hides it. Answers false for null,
// for a window that belongs to none, and for one already hidden, so the caller can tell whether
// anything was closed.
bool KRStreamingDebugWindow::closeShownIn(const platform::Window* window) {
    for (KRStreamingDebugWindow* debug : live())
        if (window && debug->window_.get() == window && debug->isVisible()) {
            debug->close();
            return true;
        }
    return false;
}

KRStreamingDebugWindow::~KRStreamingDebugWindow() {
    std::erase(live(), this);
    // Buttons are shared and may outlive this object, so their plain pointer back to it is
    // cleared.
    for (const auto& button : buttons_)
        if (button) button->setTarget(nullptr);
    // Here the window is really closed, unlike in close(), unless that has already happened.
    if (window_ && !window_->isClosed()) window_->close();
}
