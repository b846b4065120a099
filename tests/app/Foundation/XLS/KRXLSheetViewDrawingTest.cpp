// The sheet preview drawn into a bitmap through its scroll view, as the
// import sheet shows it: fills, each border style's lines, texts placed
// by their alignment and running over their neighbours, the selection.
#include <gtest/gtest.h>

#include <array>

#include "app/Foundation/XLS/KRXLSDocument.h"
#include "app/Foundation/XLS/KRXLSFormat.h"
#include "app/Foundation/XLS/KRXLSheetView.h"
#include "app/Foundation/XLS/KRXLSheetViewScroller.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/SystemLog/SystemLog.h"
#include "tests/platform/Spreadsheet/WorkbookFixtures.h"

// Its own scope: the test program compiles this file together with others.
namespace krxl_sheet_view_drawing_test_file {

namespace {

// Four rows of 20 points, four columns of 50 units: cell (r, c) covers
// x 50c..50c+50 and y 20r..20r+20, y from the top.
const char* kBook = R"(
import openpyxl
from openpyxl.styles import PatternFill, Border, Side, Font, Alignment
from openpyxl.styles.colors import Color
wb = openpyxl.Workbook()
ws = wb.active
for r in range(1, 5):
    ws.row_dimensions[r].height = 20
for letter in "ABCD":
    ws.column_dimensions[letter].width = 5
ws["A1"].fill = PatternFill("solid", fgColor=Color(indexed=13))
ws["B1"].fill = PatternFill("darkGrid", fgColor="FF0000FF")
ws["A2"].fill = PatternFill("solid", fgColor="FFFF8000")
ws["B2"].border = Border(bottom=Side(style="medium", color="FFFF0000"))
ws["C2"].border = Border(top=Side(style="double", color="FF0000FF"))
ws["D2"].border = Border(left=Side(style="thin", color="FF00FF00"), right=Side(style="thick", color="FF00FF00"))
ws["C3"] = 7
ws["C3"].alignment = Alignment(horizontal="right")
ws["D3"] = "W"
ws["D3"].font = Font(color="FFFF0000", bold=True, size=14)
ws["A4"] = "MMMMMMMMMMMMMMMM"
wb.save("styled.xlsx")
)";

using RGBA = std::array<int, 4>;

struct Drawing : ::testing::Test {
    Drawing() {
        EXPECT_TRUE(books.python(kBook));
        book = KRXLSDocument::createWithPath((books / "styled.xlsx").string());
        view = std::make_shared<KRXLSheetView>();
        view->setSheet(book->sheetNumber(0));
        scroller.setDocumentView(view);
        scroller.setContentSize(view->width(), view->height());
        platform::SystemLog::clearForTesting();
    }
    ~Drawing() override { view->setSheet(nullptr); }

    // The preview drawn at one pixel per unit; `dirty` in the sheet's units.
    void draw(platform::GraphicsRect dirty) {
        const int w = int(scroller.width()), h = int(scroller.height());
        auto context = platform::GraphicsContext::createBitmap(w, h, w, h);
        // The scroll view counts y upwards from its bottom.
        scroller.drawHierarchy(*context, {dirty.x, h - dirty.y - dirty.height, dirty.width, dirty.height});
        image = context->bitmapImage();
    }
    void draw() { draw({0, 0, scroller.width(), scroller.height()}); }
    // The pixel whose top-left corner is at (x, y) of the sheet.
    RGBA at(int x, int y) const {
        uint8_t p[4];
        image->rgbaAt(x, y, p);
        return {p[0], p[1], p[2], p[3]};
    }
    bool dark(int x, int y) const {
        const RGBA p = at(x, y);
        return p[3] > 0 && p[0] + p[1] + p[2] < 300;
    }
    bool anyDarkIn(int x0, int x1, int y0, int y1) const {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (dark(x, y)) return true;
        return false;
    }

    ambrel_test::WorkbookFolder books;
    std::unique_ptr<KRXLSDocument> book;
    std::shared_ptr<KRXLSheetView> view;
    KRXLSheetViewScroller scroller;
    std::shared_ptr<platform::BitmapImage> image;
};

constexpr RGBA kWhite{255, 255, 255, 255};
constexpr RGBA kRed{255, 0, 0, 255};
constexpr RGBA kBlue{0, 0, 255, 255};
constexpr RGBA kGreen{0, 255, 0, 255};

TEST_F(Drawing, SolidFillsAreDrawnAndOtherPatternsLeftWhiteAndLogged) {
    draw();
    EXPECT_EQ(at(25, 10), (RGBA{255, 255, 0, 255}));  // palette yellow
    EXPECT_EQ(at(0, 0), (RGBA{255, 255, 0, 255}));    // to the cell's very corner
    EXPECT_EQ(at(25, 30), (RGBA{255, 128, 0, 255}));  // packed colour
    EXPECT_EQ(at(75, 10), kWhite);
    const std::vector<std::string> log = platform::SystemLog::recentLines();
    EXPECT_NE(std::find(log.begin(), log.end(), "pattern missing"), log.end());
}

TEST_F(Drawing, EachBorderStyleStrokesItsOwnLines) {
    draw();
    // B2's medium bottom: 2 points from its lower edge (y 40) down.
    EXPECT_EQ(at(75, 39), kWhite);
    EXPECT_EQ(at(75, 40), kRed);
    EXPECT_EQ(at(75, 41), kRed);
    EXPECT_EQ(at(75, 42), kWhite);
    // C2's double top: one line a point above its edge (y 20), one a point below.
    EXPECT_EQ(at(125, 19), kBlue);
    EXPECT_EQ(at(125, 20), kWhite);
    EXPECT_EQ(at(125, 21), kBlue);
    EXPECT_EQ(at(125, 22), kWhite);
    // D2's thin left on the pixel column of its edge; its thick right 3 wide about the column after its end.
    EXPECT_EQ(at(149, 30), kWhite);
    EXPECT_EQ(at(150, 30), kGreen);
    EXPECT_EQ(at(151, 30), kWhite);
    EXPECT_EQ(at(198, 30), kWhite);
    for (int x : {199, 200}) EXPECT_EQ(at(x, 30), kGreen) << x;
    // Unstyled cells have no grid lines.
    EXPECT_EQ(at(100, 10), kWhite);
}

TEST_F(Drawing, TextsFollowTheirAlignmentFontColourAndRunOver) {
    draw();
    // C3 (x 100..150, y 40..60) right aligned: its digit ends 2 units before the column's end.
    EXPECT_TRUE(anyDarkIn(138, 148, 40, 60));
    EXPECT_FALSE(anyDarkIn(100, 135, 40, 60));
    EXPECT_FALSE(anyDarkIn(148, 150, 40, 60));
    // D3's red text.
    bool red = false;
    for (int y = 40; y < 60; ++y)
        for (int x = 150; x < 200; ++x) {
            const RGBA p = at(x, y);
            red = red || (p[0] > 200 && p[1] < 80 && p[2] < 80);
        }
    EXPECT_TRUE(red);
    // A4's text is wider than its cell and runs over B4 and C4.
    EXPECT_TRUE(anyDarkIn(55, 150, 60, 80));
}

TEST_F(Drawing, ATextStartingLeftOfTheRedrawnAreaIsStillDrawnInIt) {
    draw({60, 60, 40, 20});
    EXPECT_EQ(at(25, 10)[3], 0);  // outside the area nothing is drawn
    EXPECT_TRUE(anyDarkIn(60, 100, 60, 80));
}

TEST_F(Drawing, TheSelectionIsTranslucentBlueOverItsCells) {
    view->selectRegion(0, 0, 0, 1);
    draw();
    const RGBA yellowUnder = at(25, 10), whiteUnder = at(75, 10);
    EXPECT_NEAR(yellowUnder[0], 128, 2);
    EXPECT_NEAR(yellowUnder[1], 128, 2);
    EXPECT_NEAR(yellowUnder[2], 128, 2);
    EXPECT_NEAR(whiteUnder[0], 128, 2);
    EXPECT_EQ(whiteUnder[2], 255);
    EXPECT_EQ(at(125, 10), kWhite);
    EXPECT_EQ(at(25, 30), (RGBA{255, 128, 0, 255}));
}

TEST(SheetFonts, NamedFontsAreFoundAndAMissingCalibriIsDrawnWithCarlito) {
    // The tests see the Liberation, STIX and Carlito faces, and no Calibri.
    const auto serif = KRXLSFont::fontWithNameSize("Liberation Serif", 12);
    EXPECT_EQ(serif->familyName(), "Liberation Serif");
    EXPECT_EQ(serif->pointSize(), 12);
    ASSERT_TRUE(platform::GraphicsFont::named("Carlito", 9)) << "fonts-crosextra-carlito is not installed";
    EXPECT_FALSE(platform::GraphicsFont::named("Calibri", 9));
    const auto calibri = KRXLSFont::fontWithNameSize(std::nullopt, 9);
    EXPECT_EQ(calibri->familyName(), "Carlito");
    EXPECT_EQ(calibri->pointSize(), 9);
    EXPECT_EQ(KRXLSFont::fontWithNameSize("Calibri", 14)->familyName(), "Carlito");
    // Only Calibri has a stand-in; another missing face is the user font.
    const auto user = platform::GraphicsFont::userFont(10);
    EXPECT_EQ(KRXLSFont::fontWithNameSize("No Such Face", 10)->fontName(), user->fontName());
    EXPECT_TRUE(KRXLSFont::fontWithNameSize("Liberation Sans", 0));
}

}  // namespace

}  // namespace krxl_sheet_view_drawing_test_file
