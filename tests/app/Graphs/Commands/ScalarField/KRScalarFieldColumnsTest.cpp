// The location and contour columns the scalar field offers the table.
#include <cmath>

#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "tests/app/Graphs/Commands/ScalarField/KRScalarFieldTestSupport.h"

namespace {
using field_test::FieldFixture;

std::vector<double> valuesOf(const std::optional<KRDerivedColumn>& column) {
    if (!column || !column->values) return {};
    const double* p = column->values->constDoublePointer();
    return std::vector<double>(p, p + column->values->length());
}

TEST_F(FieldFixture, LocationsFollowTheOrderOfTheValues) {
    EXPECT_EQ(command->columnNamesExtractedFromCommand(),
              (std::vector<std::string>{"X Location", "Y Location", "", "Contour X", "Contour Y", "Contour Value"}));
    uniform("10,20", "3,2", "1,5", {"1", "2", "3", "4", "5", "6"});
    EXPECT_EQ(valuesOf(command->derivedColumnWithName("X Location")), (std::vector<double>{10, 11, 12, 10, 11, 12}));
    EXPECT_EQ(valuesOf(command->derivedColumnWithName("Y Location")), (std::vector<double>{20, 20, 20, 25, 25, 25}));
    command->colVsRow().setTagRecordUndo(2, false);
    EXPECT_EQ(valuesOf(command->derivedColumnWithName("X Location")), (std::vector<double>{10, 10, 11, 11, 12, 12}));
    EXPECT_EQ(valuesOf(command->derivedColumnWithName("Y Location")), (std::vector<double>{20, 25, 20, 25, 20, 25}));
}

TEST_F(FieldFixture, TextLocationsStayTexts) {
    command->x().setSelectionRecordUndo(texts("x", {"b", "a"}), false);
    command->y().setSelectionRecordUndo(numbers("y", {"0", "0"}), false);
    command->value().setSelectionRecordUndo(numbers("v", {"1", "2"}), false);
    const std::optional<KRDerivedColumn> x = command->derivedColumnWithName("X Location");
    ASSERT_TRUE(x);
    EXPECT_TRUE(x->uniqueStrings.has_value());
    EXPECT_FALSE(x->values);
}

TEST_F(FieldFixture, ContourColumnsLineUpWithBlankRowsBetweenPieces) {
    // Values rise along x: each level is one straight piece across the field.
    uniform("0,0", "3,3", "1", {"0", "1", "2", "0", "1", "2", "0", "1", "2"});
    command->contourValueOption().setTagRecordUndo(2, false);
    command->contourValuesList().setStringValueRecordUndo("0.5,1.5", false);
    const std::vector<double> level = valuesOf(command->derivedColumnWithName("Contour Value"));
    const std::vector<double> x = valuesOf(command->derivedColumnWithName("Contour X"));
    const std::optional<KRDerivedColumn> y = command->derivedColumnWithName("Contour Y");
    ASSERT_EQ(level.size(), x.size());
    ASSERT_TRUE(y && y->mask);
    ASSERT_EQ(size_t(y->mask->length()), x.size());
    // One piece per level (traced on the finer mesh) and one blank row between them.
    size_t blanks = 0;
    for (size_t r = 0; r < level.size(); ++r) {
        if (std::isnan(level[r])) {
            ++blanks;
            EXPECT_EQ(y->mask->constCharPointer()[r], 0);
            continue;
        }
        EXPECT_EQ(y->mask->constCharPointer()[r], 1);
        EXPECT_NEAR(x[r], level[r], 1e-9);  // the level 0.5 lies at x = 0.5
    }
    EXPECT_EQ(blanks, 1u);
    EXPECT_EQ(level.front(), 0.5);
    EXPECT_EQ(level.back(), 1.5);
}

TEST_F(FieldFixture, ARequestFromInsideIsCircular) {
    uniform("0,0", "2,2", "1", {"1", "2", "3", "4"});
    std::optional<KRDerivedColumn> inner;
    command->lockForDerivedData().tryRun([&] {
        inner = command->derivedColumnWithName("X Location");
        return 0;
    });
    ASSERT_TRUE(inner);
    EXPECT_TRUE(inner->circular);
}

TEST_F(FieldFixture, ExtractAllContourDataAppendsThreeColumns) {
    uniform("0,0", "2,2", "1", {"1", "2", "3", "4"});
    const int64_t before = doc.dataTable.numberOfColumns();
    command->appendContourColumns();
    ASSERT_EQ(doc.dataTable.numberOfColumns(), before + 3);
    EXPECT_EQ(doc.dataTable.columnNumber(before)->name(), "Contour X");
    EXPECT_EQ(doc.dataTable.columnNumber(before + 2)->name(), "Contour Value");
}
}  // namespace
