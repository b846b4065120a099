/*
 * Checks how the points command answers questions about the pointer: a hover at one place, a
 * click, and a rectangle asked about at once. The tests share one flow: columns or constants go
 * into the command's settings, tenByTen() supplies the drawing information that maps one data unit
 * to 10 view points, and the returned property list is read by key. Hover calls take that
 * information as an argument, whereas the click tests depend on an earlier drawingForInformation
 * call. Hover texts number rows from one, while "Row Index" counts from zero.
 */
#include <clocale>
#include <gtest/gtest.h>

#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"

#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "tests/app/Graphs/Commands/Points/KRPointsCommandTestSupport.h"

using points_test::PointsFixture;
using points_test::tenByTen;

TEST_F(PointsFixture, HoverNamesTheNearestRow) {
    choose("X", numbers("x", {"2", "3", "3.2", "8"}));
    choose("Y", numbers("y", {"2", "3", "2.8", "8"}));
    const auto info = tenByTen();
    // Rows 1 and 2 are equally near (2 points away): the lower row wins.
    platform::PropertyList hover = command->hoverInfoForPoint({31, 29}, 60, *info);
    ASSERT_TRUE(hover.isDictionary());
    // The rows stand at (20, 20), (30, 30), (32, 28) and (80, 80) in view points. The pointer at
    // (31, 29) is one point off rows 1 and 2 in both directions, so the distance is sqrt(1 + 1),
    // in view points and not in data units.
    EXPECT_DOUBLE_EQ(hover.get("Distance")->asReal(), std::sqrt(2.0));
    const std::string text = hover.get("Info")->asString();
    // rfind with position 0 matches at the start alone, so this is a prefix test; the digits after
    // "x = " are left open.
    EXPECT_EQ(text.rfind("row = 2\nx = ", 0), 0u) << text;
    EXPECT_NE(hover.get("Serial")->asString().find(" - 1"), std::string::npos);
    // A point exactly dmax away is not reported.
    EXPECT_TRUE(command->hoverInfoForPoint({80, 90}, 10, *info).isNone());
    // Row 3 is 10 points below (80, 90), so a limit of 10 fails and one slightly larger succeeds.
    EXPECT_FALSE(command->hoverInfoForPoint({80, 90}, 10.001, *info).isNone());
}

// A column of many rows is searched in pieces at once: the nearest row is
// the same as a search row by row, the first of equally near rows, and
// masked rows are passed over wherever they lie.
TEST_F(PointsFixture, HoverOverManyRowsFindsTheFirstNearestRow) {
    // The filler rows stand at (90, 90), about 85 points from the pointer at (30, 30) and so
    // beyond the limit of 60. Just the three rows set below can answer.
    const int rows = 400'000;
    std::vector<std::string> xs(rows, "9"), ys(rows, "9"), flags(rows, "1");
    struct Near {
        int row;
        const char *x, *y;
    };
    // Two rows equally near (3, 3) at both ends of the column, a nearer one masked in between.
    const Near near[] = {{1'000, "3.5", "3"}, {250'000, "3.25", "3"}, {399'000, "2.5", "3"}};
    for (const Near& n : near) {
        xs[n.row] = n.x;
        ys[n.row] = n.y;
    }
    // No mask is set for the first hover, so this flag has no effect yet and row 250000, 2.5
    // points away, wins.
    flags[250'000] = "0";
    choose("X", numbers("x", xs));
    choose("Y", numbers("y", ys));
    const auto info = tenByTen();
    platform::PropertyList hover = command->hoverInfoForPoint({30, 30}, 60, *info);
    ASSERT_TRUE(hover.isDictionary());
    EXPECT_EQ(hover.get("Info")->asString().rfind("row = 250001\n", 0), 0u) << hover.get("Info")->asString();

    // The mask takes row 250000 out. Rows 1000 at (35, 30) and 399000 at (25, 30) then tie at 5
    // points, and the lower one must win even if the piece holding the later one is done first.
    command->mask()->maskColumn().setSelectionRecordUndo(numbers("m", flags), false);
    command->mask()->firstMaskType().setTagRecordUndo(9, false);  // rows whose flag is not 0
    hover = command->hoverInfoForPoint({30, 30}, 60, *info);
    ASSERT_TRUE(hover.isDictionary());
    EXPECT_EQ(hover.get("Distance")->asReal(), 5);
    EXPECT_EQ(hover.get("Info")->asString().rfind("row = 1001\n", 0), 0u) << hover.get("Info")->asString();
    // Nothing within the distance asked: no answer.
    EXPECT_TRUE(command->hoverInfoForPoint({60, 60}, 10, *info).isNone());
}

// With no x column, "Default X" stands in for each row, which puts the rows at (20, 20) and (20,
// 50).
TEST_F(PointsFixture, HoverWithAConstantOrAHoverColumn) {
    choose("Y", numbers("y", {"2", "5"}));
    setNumber("Default X", "2");
    const auto info = tenByTen();
    platform::PropertyList hover = command->hoverInfoForPoint({20, 50}, 60, *info);
    ASSERT_TRUE(hover.isDictionary());
    EXPECT_EQ(hover.get("Info")->asString().rfind("row = 2\nx = 2\n", 0), 0u) << hover.get("Info")->asString();
    // An empty constant leaves the points without an x, so there is nothing to hover over even
    // though y still has its column.
    setNumber("Default X", "");
    EXPECT_TRUE(command->hoverInfoForPoint({20, 50}, 60, *info).isNone());
    setNumber("Default X", "2");
    // A hover column replaces the built text. Its empty cell for row 1 gives an empty text and
    // does not fall back to "row = 2".
    choose("Hover", texts("notes", {"first", ""}));
    EXPECT_EQ(command->hoverInfoForPoint({20, 20}, 60, *info).get("Info")->asString(), "first");
    EXPECT_EQ(command->hoverInfoForPoint({20, 50}, 60, *info).get("Info")->asString(), "");
}

TEST_F(PointsFixture, ClicksNameTheirRow) {
    choose("X", numbers("x", {"2", "5", "5"}));
    choose("Y", numbers("y", {"3", "5", "5"}));
    platform::PropertyList hit = platform::PropertyList::dictionary();
    EXPECT_FALSE(command->hitTestEventExtraDataHitInfo({50, 50}, platform::PropertyList(), &hit));  // nothing drawn yet
    // Hit testing works from the last drawing, so this call has to come before a click can find a
    // row.
    command->drawingForInformation(*tenByTen());
    EXPECT_TRUE(command->hitTestEventExtraDataHitInfo({51, 49}, platform::PropertyList(), &hit));
    // Rows 1 and 2 both stand at (50, 50); as with hovering, the first of them is named.
    EXPECT_EQ(hit.get("Row Index")->asInteger(), 1);
    EXPECT_EQ(hit.get("Closest X")->asReal(), 5);
    // At scale 2 the tolerance is 2 screen units.
    platform::PropertyList scale2 = platform::PropertyList::dictionary();
    scale2.set("Scale", platform::PropertyList::real(2));
    // The click is 3 units from (50, 50): a miss with the tolerance of 2 at this scale, but a hit
    // with no scale given.
    EXPECT_FALSE(command->hitTestEventExtraDataHitInfo({53, 50}, scale2, &hit));
    EXPECT_TRUE(command->hitTestEventExtraDataHitInfo({53, 50}, platform::PropertyList(), &hit));
    // The graph asks any kind through the command base, which names the row the same way.
    DataDrawingCommand& asked = *command;
    platform::PropertyList named = platform::PropertyList::dictionary();
    EXPECT_TRUE(asked.hitTestNamingHit({51, 49}, platform::PropertyList::dictionary(), platform::PropertyList(), named));
    EXPECT_EQ(named.get("Row Index")->asInteger(), 1);
    named = platform::PropertyList::dictionary();
    EXPECT_FALSE(asked.hitTestNamingHit({90, 10}, platform::PropertyList::dictionary(), platform::PropertyList(), named));
}

namespace {
// A number variable that keeps what a click writes.
class Written : public app_test::TestParameter {
public:
    std::string type() const override { return "Number"; }
    std::string returnType() const override { return "Number"; }
    // Stores into the field inherited from the test parameter, which the test reads back after the
    // click.
    void setDoubleValue(double value) override { number = value; }
};
}  // namespace

TEST_F(PointsFixture, AClickWritesItsRowIntoTheVariable) {
    choose("X", numbers("x", {"1", "2", "3", "4", "5"}));
    choose("Y", numbers("y", {"1", "2", "3", "4", "5"}));
    auto variable = std::make_shared<Written>();
    // The setting is handed a raw pointer; the local shared_ptr owns the variable and keeps it
    // alive through the click.
    dynamic_cast<KRVariableSelectorController&>(setting("Overwrite Variable")).setVariableRecordUndo(variable.get(), false);
    dynamic_cast<KRButtonInputController&>(setting("Click Option")).setSelectionRecordUndo(true, false);
    command->toggleClickAction();
    command->drawingForInformation(*tenByTen());
    platform::PropertyList hit = platform::PropertyList::dictionary();
    ASSERT_TRUE(command->hitTestEventExtraDataHitInfo({50, 50}, platform::PropertyList(), &hit));
    // The hit holds the row counted from zero, 4 for the point at (50, 50), while the variable
    // ends up with 5.
    EXPECT_EQ(hit.get("Row Index")->asInteger(), 4);
    EXPECT_EQ(variable->number, 5);
    EXPECT_EQ(hit.get("Handled click")->asString(), "YES");
}

TEST_F(PointsFixture, TheLoupeAsksForEveryPointInsideARectangle) {
    const auto info = tenByTen();
    EXPECT_TRUE(command->hoverInfoInside(VQRect{0, 0, 100, 100}, 1, *info).isNone());  // no columns
    choose("X", numbers("x", {"2", "3", "8", "3"}));
    choose("Y", texts("y", {"a", "b", "c", ""}));  // text stands at its row number
    // The rectangle spans 15 to 35 across and 5 to 35 up. Rows 0 and 1 at (20, 10) and (30, 20)
    // are inside; row 2 at x = 80 is not, and row 3 has an empty y text.
    const platform::PropertyList inside = command->hoverInfoInside(VQRect{15, 5, 20, 30}, 1, *info);
    ASSERT_EQ(inside.size(), 2u);
    EXPECT_EQ(inside.at(0)->get("Info")->asString(), "row = 1\nx = 2.00\ny = a");  // digits for 20 points over 2 units
    EXPECT_EQ(inside.at(1)->get("Point")->asString(), "{30, 20}");
}

TEST_F(PointsFixture, TheHoverPointTextReadsBackWhateverTheLocale) {
    const auto info = tenByTen();
    choose("X", numbers("x", {"2.55"}));
    choose("Y", numbers("y", {"1.25"}));
    const platform::PropertyList hover = command->hoverInfoForPoint({25, 12}, 60, *info);
    ASSERT_TRUE(hover.isDictionary());
    // The text holds view points, 2.55 * 10 and 1.25 * 10. A decimal comma in it could not be told
    // from the comma between the coordinates, so the reader and the writer must agree on a point.
    const std::optional<_Point2D> p = KRSingleAxisCommand::pointFromText(hover.get("Point")->asString());
    ASSERT_TRUE(p) << hover.get("Point")->asString();
    EXPECT_DOUBLE_EQ(p->x, 25.5);
    EXPECT_DOUBLE_EQ(p->y, 12.5);
}

TEST_F(PointsFixture, NumbersOfOtherColumnsInTheHoverKeepAPointUnderACommaLocale) {
    // A null locale just queries the name. The result is copied because a later setlocale call may
    // overwrite the returned string.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_TRUE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) << "the de_DE.UTF-8 locale is missing: run scripts/install-deps";
    const auto info = tenByTen();
    choose("X", numbers("x", {"2"}));
    choose("Y", numbers("y", {"2"}));
    choose("Point Size Column", numbers("s", {"2.5"}));
    const std::string text = command->hoverInfoForPoint({20, 20}, 60, *info).get("Info")->asString();
    // The locale belongs to the whole process, so it is put back before the expectation and later
    // tests do not inherit the comma.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_NE(text.find("size = 2.5"), std::string::npos) << text;
}
