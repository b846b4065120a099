#include <gtest/gtest.h>

#include "app/Model/Columns/Computed/KRDataColumnMaskedColumn.h"
#include "app/Model/Columns/Computed/KRDataColumnRedirect.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

using namespace table_test;

namespace {
struct Derived : Fixture {
    template <class T>
    std::shared_ptr<T> add(const std::string& name) {
        auto c = T::createEmptyFor(&doc);
        c->setName(name);
        table().addDataColumnAtLocation(c, table().numberOfColumns());
        return c;
    }
    static std::vector<std::optional<double>> values(AmbrelColumn& c) {
        std::vector<std::optional<double>> out;
        for (int64_t i = 0; i < c.howManyEntries(); ++i) out.push_back(c.valueAtRow(i));
        return out;
    }
};
using V = std::vector<std::optional<double>>;
}  // namespace

TEST_F(Derived, MaskedColumnsKeepTheRowsTheMaskSelects) {
    auto x = numbers("x", {"1", "2", "3", "", "5"});
    auto flag = numbers("flag", {"1", "0", "2", "1", "nan"});
    auto city = texts("city", {"Bern", "Oslo", "Bern", "Bern", "Rome"});
    auto m = add<KRDataColumnMaskedColumn>("m");
    m->setColumnMaskColumn(x.get(), flag.get());
    // Without a match text: rows whose mask value is a number other than 0.
    EXPECT_EQ(values(*m), (V{1, std::nullopt, 3, std::nullopt, std::nullopt}));
    EXPECT_FALSE(m->isStringColumn());

    m->setColumnMaskColumn(x.get(), city.get());
    m->matchInput()->setStringValueRecordUndo("Bern", true);
    EXPECT_EQ(values(*m), (V{1, std::nullopt, 3, std::nullopt, std::nullopt}));
    // The match may come from a text variable, and follows it.
    auto place = doc.addText("place", "Rome");
    m->matchVariableInput()->setStringValueRecordUndo("place", true);
    table().performUpdateColumnExpressions();
    EXPECT_EQ(values(*m), (V{std::nullopt, std::nullopt, std::nullopt, std::nullopt, 5}));
    place->text = "Oslo";
    place->thisControllerChanged();
    EXPECT_EQ(values(*m), (V{std::nullopt, 2, std::nullopt, std::nullopt, std::nullopt}));

    // Edits of the source and of the mask reach it; so does their undo.
    table().performDataTableSync();
    ASSERT_TRUE(table().changeFromDataTableStringColumnRow("Oslo", city.get(), 0));
    EXPECT_EQ(values(*m)[0], 1);
    doc.undo.undo();
    EXPECT_EQ(values(*m)[0], std::nullopt);

    // A masked text column is a text column; the mask shows in its texts.
    auto t = add<KRDataColumnMaskedColumn>("t");
    t->setColumnMaskColumn(city.get(), flag.get());
    EXPECT_TRUE(t->isStringColumn());
    EXPECT_EQ(cells(*t), (std::vector<std::string>{"Bern", "", "Bern", "Bern", ""}));

    // Saved with its sources; read back under an older type string too.
    platform::PropertyList saved = t->propertyListDescription(nullptr);
    saved.set("Type", platform::PropertyList::string("Masked Text Column"));
    auto back = AmbrelColumn::createCopyColumnForDocument(platform::PropertyList::dictionary({{"Properties", saved}}), &doc);
    ASSERT_EQ(back->type(), "Masked Column");
    back->setName("t2");
    table().addDataColumnAtLocation(back, table().numberOfColumns());
    EXPECT_EQ(cells(*back), cells(*t));
}

TEST_F(Derived, RedirectedColumnsFollowTheNameOrTheVariableBehindIt) {
    auto x = numbers("x", {"1", "2"});
    auto y = numbers("y", {"10", "20", "30"});
    auto r = add<KRDataColumnRedirect>("r");
    r->setColumnName("x");
    EXPECT_EQ(values(*r), (V{1, 2}));
    EXPECT_EQ(r->whatIsTheError(), std::nullopt);

    auto which = doc.addText("which", "y");
    r->setColumnName("which");
    table().performUpdateColumnExpressions();
    EXPECT_EQ(values(*r), (V{10, 20, 30}));
    which->text = "x";
    which->thisControllerChanged();
    table().performUpdateColumnExpressions();
    EXPECT_EQ(values(*r), (V{1, 2}));

    // The target's edits reach the column's clients.
    app_test::TestOwner reader;
    reader.setDocument(&doc);
    reader.connectAsSupplier(r.get());
    const int before = reader.changes;
    table().performDataTableSync();
    ASSERT_TRUE(table().changeFromDataTableStringColumnRow("7", x.get(), 0));
    EXPECT_EQ(reader.changes, before + 1);
    EXPECT_EQ(values(*r)[0], 7);
    reader.setDocument(nullptr);

    // A name that finds nothing, and one that leads back to itself.
    which->text = "nothing";
    which->thisControllerChanged();
    table().performUpdateColumnExpressions();
    EXPECT_EQ(r->howManyEntries(), 0);
    EXPECT_EQ(r->whatIsTheError(), "No column named \"nothing\"");
    which->text = "r";
    which->thisControllerChanged();
    table().performUpdateColumnExpressions();
    EXPECT_EQ(r->howManyEntries(), 0);
    (void)y;
}
