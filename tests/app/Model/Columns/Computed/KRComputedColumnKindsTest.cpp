#include <gtest/gtest.h>

#include "app/Model/Columns/KRColumnRegistry.h"
#include "app/Model/Columns/Computed/KRComputedColumns.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

using namespace table_test;

namespace {
struct ComputedKinds : Fixture {
    ComputedKinds() { KRComputedColumns::registerKinds(); }
};
}  // namespace

// Every computed kind is made by its type string with and without a user
// interface, and its copy comes back as the same kind with its name: a
// paste or a snapshot overwrite of any of them gives that kind again.
TEST_F(ComputedKinds, EachKindIsMadeInBothFormsAndCopiesBackAsItself) {
    struct Kind {
        const char* type;
        const char* madeAs;  // the type the column answers
    };
    const Kind kinds[] = {
        {"Expression", "Expression"},
        {"String Expression", "String Expression"},
        {"Number from String", "Number from String"},
        {"From Command", "From Command"},
        {"Plot Action", "Plot Action"},
        {"Map Text", "Map Text"},
        {"Masked Column", "Masked Column"},
        {"Masked Text Column", "Masked Column"},  // older names read as the one kind
        {"Redirected Column", "Redirected Column"},
        {"Redirected Number Column", "Redirected Column"},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.type);
        for (bool withInterface : {true, false}) {
            auto column = KRColumnRegistry::shared().create(k.type, &doc, withInterface);
            ASSERT_TRUE(column);
            EXPECT_EQ(column->type(), k.madeAs);
            EXPECT_EQ(column->howManyEntries(), 0);
        }
        auto column = KRColumnRegistry::shared().create(k.type, &doc, true);
        column->setName("c");
        table().addDataColumnAtLocation(column, table().numberOfColumns());
        auto back = AmbrelColumn::createCopyColumnForDocument(column->versionForCopy(), &doc);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->className(), column->className());
        EXPECT_EQ(back->name(), std::optional<std::string>("c"));
        table().removeColumns({table().indexOfColumn(column.get())});
    }
}
