// "Number from column" in a number column's menu: the document makes a
// parameter that reads the column's statistic, named after it, in one undo step.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Model/DataTable/KRColumnMenus.h"
#include "app/Graphs/DerivedVariables/KRDerivedVariableKinds.h"
#include "app/Graphs/DerivedVariables/KRParameterNumberFromColumn.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace {

struct NumberFromColumn : document_test::Fixture {
    NumberFromColumn() { KRDerivedVariableKinds::registerBuiltIn(); }
};

TEST_F(NumberFromColumn, TheParameterReadsTheStatisticOfTheColumn) {
    auto owned = AmbrelDocument::makeEmpty(false);
    AmbrelDocument& doc = *owned;
    auto x = numbers(doc, "x", {"1", "2", "3", "4", "10"});
    auto unnamed = numbers(doc, "", {"2", "4", "4", "4", "5", "5", "7", "9"});
    struct Case {
        AmbrelColumn* column;
        int code;
        const char* name;
        double value;
    } cases[] = {
        {x.get(), 1, "sum x", 20},
        {x.get(), 4, "range x", 9},
        {x.get(), 6, "median x", 3},
        {x.get(), 7, "length x", 5},
        // The population deviation of a column without a name.
        {unnamed.get(), 9, "\xCF\x83 untitled", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KRColumnMenus menus(doc.dataTable(), *c.column);
        ASSERT_TRUE(menus.createValueFromColumn(c.code));
        auto* parameter = dynamic_cast<KRParameterNumberFromColumn*>(doc.variableWithName(c.name));
        ASSERT_NE(parameter, nullptr);
        EXPECT_NEAR(parameter->valueOfVariable(), c.value, 1e-12);
    }
    // Each one is a single undo step that takes the parameter out again.
    doc.undo();
    EXPECT_EQ(doc.variableWithName("\xCF\x83 untitled"), nullptr);
    EXPECT_NE(doc.variableWithName("length x"), nullptr);
}

TEST_F(NumberFromColumn, TheParameterFollowsTheColumn) {
    auto owned = AmbrelDocument::makeEmpty(false);
    AmbrelDocument& doc = *owned;
    auto x = numbers(doc, "x", {"1", "2", "3"});
    KRColumnMenus menus(doc.dataTable(), *x);
    ASSERT_TRUE(menus.createValueFromColumn(2));
    KRVariable* parameter = doc.variableWithName("max x");
    ASSERT_NE(parameter, nullptr);
    EXPECT_EQ(parameter->valueOfVariable(), 3);
    x->setStringAtIndex("30", 1);
    x->updateSerialNumber();
    x->thisControllerChanged();
    EXPECT_EQ(parameter->valueOfVariable(), 30);
}

}  // namespace
