/*
 * Shows a text file's lines in numbered rows and lets the user choose among them by mouse or
 * keyboard. The chosen rows are kept in the shared lines_ object, while the view holds the first
 * row in sight (top_), the fixed end of a run (anchor_) and its moving end (cursor_), the last two
 * -1 when unset. Presses, drags and arrow keys set these and go through choose(), which stores the
 * rows, asks for a redraw and calls choiceChanged_. Scrolling goes through scrollTo(), which keeps
 * top_ in range.
 */
#include "app/Windows/DataSheets/KRImportPortionLinesView.h"

#include <algorithm>
#include <cmath>

#include "app/Foundation/Utilities/TextViewer/VQBigTextFileTableView.h"
#include "app/Windows/DataSheets/KRSheetPreview.h"
#include "platform/Formatters/PlatformText.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Event.h"

namespace {
constexpr double kLinesFontSize = 11, kLinesInset = 6, kLinesScrollBarWidth = 6;
// Bytes of a line drawn: far more than the widest sheet shows.
constexpr size_t kLongestLineShown = 1200;
}  // namespace

KRImportPortionLinesView::KRImportPortionLinesView(std::shared_ptr<VQBigTextFileTableView> lines)
    : lines_(std::move(lines)) {}

int64_t KRImportPortionLinesView::rowCount() const { return lines_ ? lines_->numberOfRows() : 0; }

// Counts whole rows only. At least 1, so that paging still moves in a view lower than a row.
int64_t KRImportPortionLinesView::rowsThatFit() const {
    return std::max<int64_t>(1, int64_t(std::floor(height() / kRowHeight)));
}

// Rows count down from the top while y grows upward. Were rows 20 high in a view of 200, a point
// at y 150 would be 50 from the top, in row top_ + 2. Points above, below or past the last line
// give -1.
int64_t KRImportPortionLinesView::rowAt(platform::GraphicsPoint point) const {
    const double fromTop = height() - point.y;
    if (fromTop < 0 || point.y < 0) return -1;
    const int64_t row = top_ + int64_t(fromTop / kRowHeight);
    return row < rowCount() ? row : -1;
}

void KRImportPortionLinesView::scrollTo(int64_t top) {
    // With 100 rows of which 10 fit, top_ ends at 90. When all rows fit the inner max gives 0,
    // which also keeps the clamp's upper bound from falling below its lower one.
    top_ = std::clamp<int64_t>(top, 0, std::max<int64_t>(0, rowCount() - rowsThatFit()));
    setNeedsDisplay();
}

// Moves no further than needed: with top_ 10 and 10 rows fitting, row 25 makes top_ 16, and row 25
// is the last in sight.
void KRImportPortionLinesView::scrollRowToVisible(int64_t row) {
    if (row < top_) scrollTo(row);
    else if (row >= top_ + rowsThatFit()) scrollTo(row - rowsThatFit() + 1);
}

// Resets the view's own state only; the rows chosen in lines_ stay, and choiceChanged_ is not
// called.
void KRImportPortionLinesView::reload() {
    top_ = 0;
    anchor_ = cursor_ = -1;
    dragging_ = false;
    setNeedsDisplay();
}

// The rows are put in ascending order without duplicates because drawRect() looks them up by
// binary search. The callback comes last, when lines_ already has the new choice.
void KRImportPortionLinesView::choose(std::vector<int64_t> rows) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (lines_) lines_->selectRows(std::move(rows));
    setNeedsDisplay();
    if (choiceChanged_) choiceChanged_();
}

// Replaces the whole choice with the rows between the anchor and this one, in either direction:
// anchor 5 and row 2 choose 2, 3, 4 and 5. Without an anchor the run is the one row.
void KRImportPortionLinesView::chooseRun(int64_t row) {
    const int64_t from = anchor_ < 0 ? row : anchor_;
    std::vector<int64_t> run;
    for (int64_t r = std::min(from, row); r <= std::max(from, row); ++r) run.push_back(r);
    choose(std::move(run));
}

// ---- input ----------------------------------------------------------------------------------

void KRImportPortionLinesView::mouseDown(const platform::Event& event) {
    using platform::ModifierFlags;
    // Arrow and page keys come here only while the view is first responder.
    if (auto shown = window()) shown->makeFirstResponder(this);
    // Set again only at the end of a plain or Shift press on a line. After a toggling press it
    // stays false, so a drag can't replace the toggled choice with a run.
    dragging_ = false;
    const int64_t row = rowAt(convertPointFromView(event.locationInWindow, nullptr));
    const bool extend = event.has(ModifierFlags::kShift);
    const bool toggle = event.has(ModifierFlags::kCommand) || event.has(ModifierFlags::kControl);
    if (row < 0) {
        // Below the last line: none chosen (a modified press keeps the choice).
        if (extend || toggle) return;
        anchor_ = cursor_ = -1;
        return choose({});
    }
    if (toggle) {
        std::vector<int64_t> rows = lines_ ? lines_->selectedRows() : std::vector<int64_t>{};
        const auto at = std::find(rows.begin(), rows.end(), row);
        if (at != rows.end()) rows.erase(at);
        else rows.push_back(row);
        // Also set when the line was dropped from the choice: a following Shift press extends from
        // it.
        anchor_ = cursor_ = row;
        return choose(std::move(rows));
    }
    // A Shift press keeps an existing anchor, so repeated ones lengthen or shorten the same run.
    if (!extend || anchor_ < 0) anchor_ = row;
    cursor_ = row;
    chooseRun(row);
    dragging_ = true;
}

void KRImportPortionLinesView::rightMouseDown(const platform::Event& event) {
    // A press with Control comes as a context-menu request: here it adds or drops a line.
    if (event.type == platform::EventType::LeftMouseDown) return mouseDown(event);
    platform::View::rightMouseDown(event);
}

void KRImportPortionLinesView::mouseDragged(const platform::Event& event) {
    // The test for no rows also keeps the upper bound of the clamp below from being -1.
    if (!dragging_ || rowCount() == 0) return;
    const platform::GraphicsPoint at = convertPointFromView(event.locationInWindow, nullptr);
    // Past the top or the bottom the lines scroll on, a row a step.
    int64_t row;
    if (at.y > height()) row = top_ - 1;
    else if (at.y < 0) row = top_ + rowsThatFit();
    else row = top_ + int64_t((height() - at.y) / kRowHeight);
    // Past the last line the drag holds to the last row, and above the first to row 0.
    row = std::clamp<int64_t>(row, 0, rowCount() - 1);
    scrollRowToVisible(row);
    cursor_ = row;
    chooseRun(row);
}

void KRImportPortionLinesView::keyDown(const platform::Event& event) {
    using platform::KeyCode;
    const int64_t count = rowCount();
    const bool up = event.keyCode == KeyCode::kUpArrow, down = event.keyCode == KeyCode::kDownArrow;
    if ((up || down) && count > 0) {
        // Without a cursor, Down starts at the first line and Up at the last.
        int64_t next = cursor_ < 0 ? (down ? 0 : count - 1) : cursor_ + (down ? 1 : -1);
        next = std::clamp<int64_t>(next, 0, count - 1);
        // Without Shift the anchor moves along and one line is chosen. With anchor 3 and cursor 4,
        // Shift and Down choose 3, 4 and 5.
        if (!event.has(platform::ModifierFlags::kShift) || anchor_ < 0) anchor_ = next;
        cursor_ = next;
        chooseRun(next);
        return scrollRowToVisible(next);
    }
    // These four keys only scroll; the choice and the cursor stay. End passes the row count and
    // relies on scrollTo() to cut it to the last full page.
    if (event.keyCode == KeyCode::kPageUp) return scrollTo(top_ - rowsThatFit());
    if (event.keyCode == KeyCode::kPageDown) return scrollTo(top_ + rowsThatFit());
    if (event.keyCode == KeyCode::kHome) return scrollTo(0);
    if (event.keyCode == KeyCode::kEnd) return scrollTo(count);
    // Return, Escape and Tab are the sheet's.
    platform::View::keyDown(event);
}

bool KRImportPortionLinesView::takeScrollWheel(const platform::Event& event) {
    if (event.deltaY == 0) return false;
    // The wheel's deltas grow upward: a turn up shows earlier lines.
    int64_t step = int64_t(std::lround(-event.deltaY / kRowHeight));
    // A turn of less than half a row rounds to 0 and would do nothing, so it counts as one row in
    // its direction.
    if (step == 0) step = event.deltaY > 0 ? -1 : 1;
    const int64_t before = top_;
    scrollTo(top_ + step);
    // False at either end, where the clamp leaves top_ as it was.
    return top_ != before;
}

// ---- drawing --------------------------------------------------------------------------------

std::string KRImportPortionLinesView::shownText(const std::string& line) {
    std::string text = line;
    if (text.size() > kLongestLineShown) {
        // The cut steps back over UTF-8 continuation bytes so as not to split a character: if a
        // three-byte one starts at byte 1199, the text is cut to 1199 bytes and the character is
        // left out whole.
        size_t cut = kLongestLineShown;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text.resize(cut);
    }
    // Bytes of another encoding show as replacement marks, not as nothing.
    if (!platform::isValidUTF8(text)) text = platform::utf8FromCodePoints(platform::codePointsFromUTF8(text));
    std::string out;
    out.reserve(text.size());
    // Going byte by byte is enough, as a tab's value never occurs inside a multi-byte UTF-8
    // character. A tab becomes four spaces wherever it stands, without tab stops.
    for (char c : text) {
        if (c == '\t') out += "    ";
        else out += c;
    }
    return out;
}

void KRImportPortionLinesView::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    using platform::Appearance, platform::InterfaceColor;
    const double w = width(), h = height();
    KRSheetPreview::beginListFace(context, bounds());
    context.setFillColor(Appearance::color(InterfaceColor::HeaderBackground));
    context.fillRect({0, 0, kNumberWidth, h});
    platform::GraphicsFont::Ptr font = platform::GraphicsFont::userFont(kLinesFontSize);
    const std::vector<int64_t> none;
    const std::vector<int64_t>& chosen = lines_ ? lines_->selectedRows() : none;
    const int64_t count = rowCount(), fit = rowsThatFit();
    // One row more than fits: the part of it that shows at the bottom.
    for (int64_t i = 0; i <= fit && top_ + i < count; ++i) {
        const int64_t row = top_ + i;
        // The lower edge of the row, since y grows upward: the first row lies directly under the
        // top edge.
        const double y = h - double(i + 1) * kRowHeight;
        if (std::binary_search(chosen.begin(), chosen.end(), row)) {
            context.setFillColor(Appearance::color(InterfaceColor::CellSelection));
            context.fillRect({0, y, w, kRowHeight});
        }
        // Without a font the chosen rows are still marked. lines_ needs no test below, because
        // rowCount() is 0 without it and the loop doesn't run.
        if (!font) continue;
        context.showTextInBox(lines_->textAt("Number", row), *font, {0, y, kNumberWidth, kRowHeight},
                              Appearance::color(InterfaceColor::SecondaryText), kLinesInset);
        context.showTextInBox(shownText(lines_->textAt("Line", row)), *font,
                              {kNumberWidth, y, w - kNumberWidth - kLinesScrollBarWidth, kRowHeight},
                              Appearance::color(InterfaceColor::CellText), kLinesInset);
    }
    context.setFillColor(Appearance::color(InterfaceColor::GridLine));
    context.fillRect({kNumberWidth - 1, 0, 1, h});
    // Where the lines in sight lie in the file.
    if (count > fit) {
        // The thumb's share of the height is that of the rows in sight, but at least 12. For 10 of
        // 100 rows in a height of 200 it is 20 high, with y 180 at top_ 0 and y 0 at top_ 90. The
        // division is sound because count is greater than fit here.
        const double thumb = std::max(12.0, h * double(fit) / double(count));
        const double y = h - thumb - (h - thumb) * double(top_) / double(count - fit);
        context.setFillColor(Appearance::color(InterfaceColor::Frame));
        context.fillRect({w - kLinesScrollBarWidth - 1, y, kLinesScrollBarWidth, thumb});
    }
    KRSheetPreview::endListFace(context, bounds());
}
