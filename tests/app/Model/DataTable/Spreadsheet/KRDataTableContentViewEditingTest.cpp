/*
 * Checks how cells of the sheet are edited and drawn. The editing tests open the editor by a
 * double click or by a direct call, type into it, send it editing commands, and compare its
 * position and the columns' data. The drawing tests paint the content view into a bitmap and look
 * for dark pixels inside given cells. Where a test adds its own columns, it drains the main run
 * loop and lays the sheet out again before it clicks or paints, so that the cells have their
 * frames. Small column classes answer double clicks or choose alignment and font row by row, and
 * the last test measures the shortening of texts on its own.
 */
#include <gtest/gtest.h>

#include <array>

#include "app/Model/Columns/KRCellAlignment.h"
#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRRowDoubleClick.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableContentView.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTablePainting.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/UI/EventQueue.h"
#include "tests/app/Model/DataTable/Spreadsheet/SpreadsheetTestSupport.h"

using namespace sheet_test;
using Cells = std::vector<std::string>;

namespace {
struct Editing : SheetFixture {
    KRDataTableContentView& cells() { return *views.content; }
    KRDataTableEditField& editor() { return *cells().editingField(); }
    void doubleClick(int64_t column, int64_t row) {
        const platform::GraphicsRect f = cells().frameOfCellAtColumnRow(column, row);
        auto e = platform::Event::mouse(platform::EventType::LeftMouseDown,
                                        cells().convertPointToView({f.x + 5, f.y + 5}, nullptr));
        // Only the second press of a double click is sent, without a first click, so the cell to
        // edit has to come from the event's point and not from a cursor placed earlier.
        e.clickCount = 2;
        cells().mouseDown(e);
    }
    // The cell of the open editor, as column and row; this is not the cell cursor.
    std::pair<int64_t, int64_t> at() const { return {views.content->editingColumn(), views.content->editingRow()}; }
};
}  // namespace

TEST_F(Editing, TabShiftTabAndReturnStoreTheTextAndMoveOn) {
    auto a = numbers("a", {"1", "2", "3"});
    auto b = numbers("b", {"4", "5", "6"});
    platform::RunLoop::main().drain();
    relayout();
    doubleClick(0, 1);
    ASSERT_TRUE(cells().currentlyEditing());
    EXPECT_EQ(editor().stringValue(), "2");
    EXPECT_TRUE(editor().isTextSelected());

    editor().typeText("20");
    editor().performEditingCommand("insertTab:");
    EXPECT_EQ(table_test::Fixture::cells(*a), (Cells{"1", "20", "3"}));
    EXPECT_EQ(doc.undo.undoActionName(), "Edit");
    EXPECT_EQ(at(), std::make_pair(int64_t(1), int64_t(1)));
    // With two columns, Tab from (1, 1) wraps to (0, 2), and the Shift+Tab after it wraps back the
    // same way.
    editor().performEditingCommand("insertTab:");  // past the last column: the next row's first
    EXPECT_EQ(at(), std::make_pair(int64_t(0), int64_t(2)));
    editor().performEditingCommand("insertBacktab:");  // and back
    EXPECT_EQ(at(), std::make_pair(int64_t(1), int64_t(1)));
    editor().typeText("50");
    editor().performEditingCommand("insertNewline:");
    EXPECT_EQ(table_test::Fixture::cells(*b), (Cells{"4", "50", "6"}));
    EXPECT_EQ(at(), std::make_pair(int64_t(1), int64_t(2)));
    // Return and Shift+Return send the same command, so the direction comes from the modifiers
    // held at that moment. They are shared state and stay set until they are cleared below; until
    // then each Return goes up.
    platform::EventQueue::setCurrentModifiers({.shift = true});
    editor().performEditingCommand("insertNewline:");
    EXPECT_EQ(at(), std::make_pair(int64_t(1), int64_t(1)));
    editor().performEditingCommand("insertNewline:");
    EXPECT_EQ(at(), std::make_pair(int64_t(1), int64_t(0)));
    editor().performEditingCommand("insertNewline:");  // Shift-Return at row 0 does nothing
    EXPECT_EQ(at(), std::make_pair(int64_t(1), int64_t(0)));

    platform::EventQueue::setCurrentModifiers({});
    // Escape drops the typed text, opens no other cell and gives the keys back to the cells.
    editor().typeText("40");
    editor().performEditingCommand("cancelOperation:");
    EXPECT_FALSE(cells().currentlyEditing());
    EXPECT_EQ(table_test::Fixture::cells(*b), (Cells{"4", "50", "6"}));
    EXPECT_TRUE(cells().subviews().empty());
    EXPECT_EQ(views.window->firstResponder(), &cells());
    // A single undo takes back the 50: the Returns pressed since then on unchanged texts, and the
    // cancelled 40, left no steps of their own.
    doc.undo.undo();
    EXPECT_EQ(table_test::Fixture::cells(*b), (Cells{"4", "5", "6"}));
}

TEST_F(Editing, LockedColumnsAreSkippedAndReadOnlyDocumentsBeep) {
    numbers("a", {"1"});
    auto b = numbers("b", {"2"});
    numbers("c", {"3"});
    platform::RunLoop::main().drain();
    relayout();
    // Locks the middle column, so that Tab from column 0 has to pass over column 1 and land on
    // column 2.
    b->setLockColumn(true);
    doubleClick(1, 0);  // a locked column: no editor
    EXPECT_FALSE(cells().currentlyEditing());
    doubleClick(0, 0);
    editor().performEditingCommand("insertTab:");
    EXPECT_EQ(at(), std::make_pair(int64_t(2), int64_t(0)));
    // Closes the open editor first; otherwise the check below would find that one and say nothing
    // about the refused call.
    cells().clearUpEditing();
    doc.readOnly = true;
    cells().setUpEditForColumnRow(0, 0);
    EXPECT_FALSE(cells().currentlyEditing());
    EXPECT_EQ(platform::Application::beepCount(), 1);
}

TEST_F(Editing, UnderASearchFilterAnEditStoresInTheShownDataRowAndOpensNoOther) {
    auto a = numbers("a", {"1", "2", "3", "4"});
    numbers("b", {"5", "6", "7", "8"});
    // The rule leaves data rows 1 and 3 in view, which become display rows 0 and 1.
    table().setSearchRule([](DataDocumentTable&) { return DataDocumentTable::IndexSet{1, 3}; });
    platform::RunLoop::main().drain();
    relayout();
    cells().setUpEditForColumnRow(0, 1);  // display row 1 is data row 3
    EXPECT_EQ(editor().stringValue(), "4");
    editor().typeText("40");
    // In an unfiltered table Tab would open the editor on column b; here the edit is stored and
    // ends.
    editor().performEditingCommand("insertTab:");
    EXPECT_FALSE(cells().currentlyEditing());
    // Had the text been stored by display row, the 2 in data row 1 would have changed instead of
    // the 4 in data row 3.
    EXPECT_EQ(table_test::Fixture::cells(*a), (Cells{"1", "2", "3", "40"}));
}

TEST_F(Editing, TheEditorFitsSmallZoomsAndLongTexts) {
    auto a = texts("a", {"x", "a long text that needs far more room than a cell"});
    platform::RunLoop::main().drain();
    relayout();
    // One character never widens the editor.
    cells().setUpEditForColumnRow(0, 0);
    // The cell is 71 wide and 16 high. The editor starts 1 to the left of it and 2 above it and is
    // 4 wider and 3 higher, so 75 by 19.
    EXPECT_EQ(cells().editorFrame(), (platform::GraphicsRect{-1, -2, 71 + 4, 16 + 3}));
    // A long text: wider than 200, so the editor keeps 200 and grows in height.
    cells().setUpEditForColumnRow(0, 1);
    const platform::GraphicsRect wide = cells().editorFrame();
    // The limit of 200 applies to the text's width; the margin of 4 is added on top.
    EXPECT_DOUBLE_EQ(wide.width, 204);
    EXPECT_GT(wide.height, 16 + 3);
    cells().clearUpEditing();
    // Below 0.8 the editor is 16 high on the cell's middle, 1/scale as wide.
    controller.setFontScale(0.5);
    cells().setUpEditForColumnRow(0, 0);
    // At half scale the cell is 8 high with its middle at 4, so an editor 16 high starts at -4,
    // and the offset of 2 makes it -6. The column is drawn 35.5 wide; divided by the scale that is
    // 71 again, plus 4.
    const double cellTop = 0, cellHeight = 8;
    EXPECT_EQ(cells().editorFrame(),
              (platform::GraphicsRect{-1, cellTop + cellHeight / 2 - 8 - 2, 71 * 0.5 / 0.5 + 4, 16 + 3}));
    (void)a;
}

TEST_F(Editing, AZoomCommitsTheOpenEdit) {
    auto a = numbers("a", {"1"});
    platform::RunLoop::main().drain();
    relayout();
    cells().setUpEditForColumnRow(0, 0);
    editor().typeText("7");
    // No editing command is sent: the zoom itself stores the text and closes the editor, whose
    // frame was worked out for the old scale.
    controller.zoomTableIn();
    EXPECT_FALSE(cells().currentlyEditing());
    EXPECT_EQ(table_test::Fixture::cells(*a), (Cells{"7"}));
}

TEST_F(Editing, PaintingShowsStripesSelectionAndTexts) {
    columns(2, 6);
    controller.addRowToSelection(2, false, false);
    auto context = platform::GraphicsContext::createBitmap(200, 120, 200, 120);
    ASSERT_TRUE(context);
    // The view is flipped: the context's y runs down like the view's.
    context->translateCTM(0, 120);
    // Together with the shift by 120 this maps y to 120 - y, so row 0 ends up at the top of the
    // picture.
    context->scaleCTM(1, -1);
    cells().drawRect(*context, {0, 0, 200, 120});
    auto image = context->bitmapImage();
    ASSERT_TRUE(image);
    auto pixel = [&](int x, int y) {
        std::array<uint8_t, 4> out{};
        image->rgbaAt(x, y, out.data());
        return out;
    };
    // Row 0 white, row 1 the second stripe, row 2 the highlight; text is drawn dark in row 3.
    EXPECT_EQ(pixel(150, 8)[0], 255);
    EXPECT_LT(pixel(150, 24)[0], 250);
    EXPECT_NE(pixel(150, 40), pixel(150, 8));
    // Row 3 covers y from 48 to 63, and x below 60 stays within the first column.
    bool darkInRow3 = false;
    for (int x = 0; x < 60; ++x)
        for (int y = 48; y < 64; ++y) darkInRow3 = darkInRow3 || pixel(x, y)[0] < 100;
    EXPECT_TRUE(darkInRow3);
}

namespace {
// A read-only column that answers a double click itself, as the data-store
// columns do (they open the cell they came from).
class ClickTakingColumn : public KRDataColumnSpecified, public KRRowDoubleClickHandler {
public:
    using KRDataColumnSpecified::KRDataColumnSpecified;
    // Keeps the editor out of play: whatever take says, a double click on this column must not
    // open one.
    bool canBeModified() override { return false; }
    // Notes each row it is asked about, also when it declines. The result tells the sheet whether
    // the click is dealt with.
    bool handleDoubleClickOnRow(int64_t row) override {
        rows.push_back(row);
        return take;
    }
    std::vector<int64_t> rows;
    bool take = true;
};
}  // namespace

TEST_F(Editing, ADoubleClickOnAColumnThatTakesItReachesTheColumnWithTheDataRow) {
    auto c = AmbrelColumn::create<ClickTakingColumn>(&doc);
    const std::vector<std::string> texts{"1", "2", "3"};
    c->replaceData(&texts);
    c->setName("linked");
    table().addDataColumnAtLocation(c, 0);
    platform::RunLoop::main().drain();
    relayout();
    doubleClick(0, 2);
    EXPECT_EQ(c->rows, std::vector<int64_t>{2});
    EXPECT_FALSE(cells().currentlyEditing());
    // Not taken: the column's settings are shown, as for any read-only column.
    c->take = false;
    doubleClick(0, 1);
    // The column is asked before the sheet falls back to its own answer, so a declined click is in
    // the list too.
    EXPECT_EQ(c->rows, (std::vector<int64_t>{2, 1}));
    EXPECT_FALSE(cells().currentlyEditing());
}

namespace {
// Puts the cells of even rows on the right.
class EvenRowsRight : public KRDataColumnSpecified, public KRCellAlignment {
public:
    using KRDataColumnSpecified::KRDataColumnSpecified;
    // Rows 0 and 1 then differ in alignment, so one picture shows both sides.
    bool cellAlignsRight(int64_t row) override { return row % 2 == 0; }
};

// Cannot be edited, so the sheet would draw it bold; its first row asks for
// the table's plain font.
class FirstRowPlain : public KRDataColumnSpecified, public KRCellAlignment {
public:
    using KRDataColumnSpecified::KRDataColumnSpecified;
    bool canBeModified() override { return false; }
    bool cellAlignsRight(int64_t) override { return false; }
    // Keeps the font the sheet offers, for the test to compare. Null leaves the choice to the
    // sheet, which draws the other rows bold because the column cannot be modified.
    platform::GraphicsFont::Ptr cellFont(int64_t row, const platform::GraphicsFont::Ptr& tableFont) override {
        given = tableFont;
        return row == 0 ? tableFont : nullptr;
    }
    platform::GraphicsFont::Ptr given;
};
}  // namespace

TEST_F(Editing, ACellDrawnInTheFontItsColumnChoosesGetsTheTablesPlainFont) {
    auto c = AmbrelColumn::create<FirstRowPlain>(&doc);
    // The same text in both rows, so a difference in ink can only come from the font.
    const std::vector<std::string> texts{"8888", "8888"};
    c->replaceData(&texts);
    c->setName("plain");
    table().addDataColumnAtLocation(c, 0);
    platform::RunLoop::main().drain();
    relayout();
    auto context = platform::GraphicsContext::createBitmap(200, 120, 200, 120);
    ASSERT_TRUE(context);
    context->translateCTM(0, 120);
    context->scaleCTM(1, -1);
    cells().drawRect(*context, {0, 0, 200, 120});
    auto image = context->bitmapImage();
    ASSERT_TRUE(image);
    ASSERT_TRUE(c->given);
    // Compares the pointers: the column is handed the very font object that the controller holds,
    // not a bold variant.
    EXPECT_EQ(c->given, controller.fontAttribute().font);
    // Counts the dark pixels of a cell. The outermost pixels at the top, bottom and right are left
    // out, so that lines or ink at the cell's border do not count.
    auto ink = [&](int64_t row) {
        const platform::GraphicsRect f = cells().frameOfCellAtColumnRow(0, row);
        int dark = 0;
        for (int x = int(f.x); x < int(f.x + f.width) - 1; ++x)
            for (int y = int(f.y) + 1; y < int(f.y + f.height) - 1; ++y) {
                std::array<uint8_t, 4> px{};
                image->rgbaAt(x, y, px.data());
                dark += px[0] < 100;
            }
        return dark;
    };
    const int plain = ink(0), bold = ink(1);
    // Without this check a cell with no text drawn at all would pass as the thinner one.
    ASSERT_GT(plain, 0) << "bold " << bold;
    EXPECT_LT(plain, bold);  // the same text, thinner strokes
}

TEST_F(Editing, CellsAColumnAlignsRightAreDrawnAgainstTheRightEdge) {
    auto c = AmbrelColumn::create<EvenRowsRight>(&doc);
    const std::vector<std::string> texts{"1", "1"};
    c->replaceData(&texts);
    c->setName("dates");
    table().addDataColumnAtLocation(c, 0);
    platform::RunLoop::main().drain();
    relayout();
    auto context = platform::GraphicsContext::createBitmap(200, 120, 200, 120);
    ASSERT_TRUE(context);
    context->translateCTM(0, 120);
    context->scaleCTM(1, -1);
    cells().drawRect(*context, {0, 0, 200, 120});
    auto image = context->bitmapImage();
    ASSERT_TRUE(image);
    // The x range of the dark pixels of a cell.
    const platform::GraphicsRect first = cells().frameOfCellAtColumnRow(0, 0);
    auto darkRange = [&](int64_t row) {
        const platform::GraphicsRect f = cells().frameOfCellAtColumnRow(0, row);
        // Both start values lie outside the picture, which is 200 wide. A cell without ink keeps
        // hi at -1 and fails the checks below instead of passing as aligned.
        int lo = 1000, hi = -1;
        for (int x = int(f.x); x < int(f.x + f.width) - 1; ++x)
            for (int y = int(f.y) + 1; y < int(f.y + f.height) - 1; ++y) {
                std::array<uint8_t, 4> px{};
                image->rgbaAt(x, y, px.data());
                if (px[0] < 100) lo = std::min(lo, x), hi = std::max(hi, x);
            }
        return std::make_pair(lo, hi);
    };
    const auto right = darkRange(0), left = darkRange(1);
    ASSERT_GE(right.second, 0);
    ASSERT_GE(left.second, 0);
    // The leftmost dark pixel of row 0 is right of the middle and the rightmost one of row 1 is
    // left of it, so each digit lies wholly in its own half.
    EXPECT_GT(right.first, first.x + first.width / 2);
    EXPECT_LT(left.second, first.x + first.width / 2);
}

// A text or number wider than its column is cut at the column's edge with an
// ellipsis: the next column's cells stay clear of it, and a cut number does
// not read as another.
TEST_F(Editing, CellsWiderThanTheirColumnEndInAnEllipsisInsideIt) {
    texts("name", {"A very long name that runs on and on past its column", "B"});
    numbers("value", {"123456789.123456789", "2"});
    // Empty texts, so that ink found in this column must have run over from the long number beside
    // it.
    numbers("empty", {"", ""});
    platform::RunLoop::main().drain();
    relayout();
    auto context = platform::GraphicsContext::createBitmap(300, 60, 300, 60);
    ASSERT_TRUE(context);
    context->translateCTM(0, 60);
    context->scaleCTM(1, -1);
    cells().drawRect(*context, {0, 0, 300, 60});
    auto image = context->bitmapImage();
    ASSERT_TRUE(image);
    // Columns are 71 wide: the third column's area of row 0 has no ink.
    int inkInThird = 0, inkInFirst = 0;
    for (int y = 0; y < 16; ++y) {
        // The third column spans x from 142 to 213; its first pixel is left out.
        for (int x = 143; x < 213; ++x) {
            std::array<uint8_t, 4> p{};
            image->rgbaAt(x, y, p.data());
            // A higher limit than the 100 used for the other pictures also counts the paler edges
            // of strokes, so that even a slight overrun shows.
            inkInThird += p[0] < 150;
        }
        for (int x = 0; x < 71; ++x) {
            std::array<uint8_t, 4> p{};
            image->rgbaAt(x, y, p.data());
            inkInFirst += p[0] < 150;
        }
    }
    // Proves that the row was drawn; in a blank picture the zero for the third column would mean
    // nothing.
    EXPECT_GT(inkInFirst, 20);
    EXPECT_EQ(inkInThird, 0);
}

TEST(FittedText, WholeWhenItFitsElseCutAtACharacterWithAnEllipsis) {
    auto font = platform::GraphicsFont::userFont(11);
    ASSERT_TRUE(font);
    using spreadsheet_paint::fittedText, spreadsheet_paint::textWidth;
    const std::string ellipsis = "\u2026";
    EXPECT_EQ(fittedText("12", *font, 100), "12");
    // A number, a text with spaces, a text of two-byte characters, and a room too narrow for the
    // ellipsis itself, where the result must still end in one.
    struct Case {
        std::string text;
        double room;
    } cases[] = {{"123456789.123456789", 40}, {"A very long name that runs on", 60}, {"ääääääääääääääääää", 30},
                 {"W", 0.5}};
    for (const Case& c : cases) {
        const std::string cut = fittedText(c.text, *font, c.room);
        SCOPED_TRACE(c.text);
        ASSERT_GE(cut.size(), ellipsis.size());
        EXPECT_EQ(cut.substr(cut.size() - ellipsis.size()), ellipsis);
        // Searching backwards from position 0 can only match at the very start, so this tests for
        // a prefix. It also holds when nothing but the ellipsis is left.
        EXPECT_EQ(c.text.rfind(cut.substr(0, cut.size() - ellipsis.size()), 0), 0u) << "a start of the text";
        // As much as fits: one more character would not.
        const std::string kept = cut.substr(0, cut.size() - ellipsis.size());
        // Left out where even the cut text is wider than the room, as with 0.5: no shorter cut
        // exists there that could be compared.
        if (kept.size() < c.text.size() && textWidth(kept + ellipsis, *font) <= c.room) {
            // Steps over a whole UTF-8 character: bytes of the form 10xxxxxx continue the one
            // before. With three ä kept, 6 bytes, next starts at 7 and moves on to 8, so the
            // fourth ä is not split.
            size_t next = kept.size() + 1;
            while (next < c.text.size() && (static_cast<unsigned char>(c.text[next]) & 0xC0) == 0x80) ++next;
            EXPECT_GT(textWidth(c.text.substr(0, next) + ellipsis, *font), c.room);
        }
    }
}
