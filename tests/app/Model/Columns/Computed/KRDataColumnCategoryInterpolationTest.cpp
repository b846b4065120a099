/*
 * Checks the column that turns category texts into numeric places along an axis. Each test builds
 * a text column, derives a place column from it and compares the rows, first for several spreads
 * and then after an edit, a changed spread and a round trip through the saved settings. The
 * expected numbers follow one rule: n rows of a category sit at the centres of n equal parts of a
 * band as wide as the spread, centred on the category's number.
 */
#include "app/Model/Columns/Computed/KRDataColumnCategoryInterpolation.h"

#include <gtest/gtest.h>

#include "app/Model/Columns/Computed/KRComputedColumns.h"
#include "app/Model/Columns/KRColumnRegistry.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

using namespace table_test;

namespace {

struct CategoryPlaces : Fixture {
    // The spread is set with the undo flag off, so this setup is not meant to leave an undo step,
    // and the source column is attached last.
    std::shared_ptr<KRDataColumnCategoryInterpolation> add(AmbrelColumn* categories, const std::string& spread) {
        auto c = KRDataColumnCategoryInterpolation::createEmptyFor(&doc);
        c->setName("place");
        table().addDataColumnAtLocation(c, table().numberOfColumns());
        c->spread().setNumberStringRecordUndo(spread, false);
        c->startFromColumn(categories);
        return c;
    }
    // A row without a string shows as "?", which keeps it apart from a row whose text is empty.
    static std::vector<std::string> shown(AmbrelColumn& c) {
        std::vector<std::string> out;
        for (int64_t i = 0; i < c.howManyEntries(); ++i) out.push_back(c.stringVersionForRow(i).value_or("?"));
        return out;
    }
    static std::vector<std::optional<double>> values(AmbrelColumn& c) {
        std::vector<std::optional<double>> out;
        for (int64_t i = 0; i < c.howManyEntries(); ++i) out.push_back(c.valueAtRow(i));
        return out;
    }
};

// Categories stand at 1, 2, ... in the order of their first rows; a spread
// shares a category's band among its rows in row order; an empty row has no place.
TEST_F(CategoryPlaces, PlacesRowsAtTheirCategoriesSpreadOverTheBand) {
    using Values = std::vector<std::optional<double>>;
    struct Case {
        std::string spread;
        Values expected;
        bool error;
    };
    // The three "b" rows are 0, 2 and 5. With spread 0.6 each gets a part 0.2 wide, so they stand
    // at 0.8, 1 and 1.2. Spread 2 is cut to 1, giving 2/3, 1 and 4/3. A category with a single row
    // stays at its centre, and a spread that is not a number reports an error and places rows as 0
    // does.
    const Case cases[] = {
        {"0", {1, 2, 1, std::nullopt, 3, 1}, false},
        {"0.6", {0.8, 2, 1, std::nullopt, 3, 1.2}, false},
        {"2", {2.0 / 3, 2, 1, std::nullopt, 3, 4.0 / 3}, false},  // at most the whole band
        {"wide", {1, 2, 1, std::nullopt, 3, 1}, true},
    };
    auto kinds = texts("kind", {"b", "a", "b", "", "c", "b"});
    for (const Case& c : cases) {
        auto place = add(kinds.get(), c.spread);
        EXPECT_EQ(place->categoryColumn(), kinds.get());
        const Values got = values(*place);
        ASSERT_EQ(got.size(), c.expected.size()) << c.spread;
        for (size_t i = 0; i < got.size(); ++i) {
            // Stops the test on a mismatch, so the dereferences below never meet an empty expected
            // value.
            ASSERT_EQ(got[i].has_value(), c.expected[i].has_value()) << c.spread << " row " << i;
            if (got[i]) EXPECT_NEAR(*got[i], *c.expected[i], 1e-12) << c.spread << " row " << i;
        }
        EXPECT_EQ(place->whatIsTheError().has_value(), c.error) << c.spread;
        // Leaves only the category column in the table for the next spread.
        table().removeColumnNumber(table().indexOfColumn(place.get()));
    }
}

TEST_F(CategoryPlaces, FollowsItsColumnAndIsReadBackFromItsSettings) {
    auto kinds = texts("kind", {"x", "y"});
    auto place = add(kinds.get(), "0");
    EXPECT_EQ(shown(*place), (std::vector<std::string>{"1", "2"}));
    table().performDataTableSync();
    // Row 0 was the only "x", so "y" becomes the first category and moves from 2 to 1.
    ASSERT_TRUE(table().changeFromDataTableStringColumnRow("y", kinds.get(), 0));
    EXPECT_EQ(shown(*place), (std::vector<std::string>{"1", "1"}));
    // Two rows share a band 0.5 wide in parts of 0.25, so they stand 0.125 on either side of 1.
    place->spread().setNumberStringRecordUndo("0.5", true);
    EXPECT_EQ(shown(*place), (std::vector<std::string>{"0.875", "1.125"}));

    // The registry can make the column from its type string only once the kinds are registered.
    KRComputedColumns::registerKinds();
    auto copy = KRColumnRegistry::shared().create("Category Interpolation", &doc, true);
    ASSERT_NE(copy, nullptr);
    // The copy takes its settings while still outside the table and is read after the table's
    // expression update. Equal places show that both the spread and the source column came
    // through.
    copy->setFromPropertyList(place->propertyListDescription(nullptr));
    table().addDataColumnAtLocation(copy, table().numberOfColumns());
    table().updateColumnExpressions();
    table().performUpdateColumnExpressions();
    EXPECT_EQ(shown(*copy), (std::vector<std::string>{"0.875", "1.125"}));
}

}  // namespace
