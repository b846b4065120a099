#include "app/Model/Columns/Computed/KRDataColumnMapStrings.h"

#include <gtest/gtest.h>

#include "app/Model/Columns/Computed/KRDataColumnCategoryInterpolation.h"
#include "app/Model/Columns/KRDataColumnUnknown.h"
#include "app/Settings/InputControllers/KRIntervalMappingTable.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRStringMappingTable.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

using namespace table_test;

namespace {
using Texts = std::vector<std::string>;

struct MapColumn : Fixture {
    std::shared_ptr<KRDataColumnMapStrings> add(const std::string& name) {
        auto c = KRDataColumnMapStrings::createEmptyFor(&doc);
        c->setName(name);
        table().addDataColumnAtLocation(c, table().numberOfColumns());
        return c;
    }
    // Types (key, value) rows into the column's text mapping table.
    static void typeRows(KRDataColumnMapStrings& c, const std::vector<std::pair<std::string, std::string>>& rows) {
        KRStringMappingTable& t = c.mappingTable();
        for (const auto& [key, value] : rows) {
            const int64_t row = t.numberOfRowsInTableView() - 1;
            t.setObjectValueForTableColumnRow(key, "Key", row);
            t.setObjectValueForTableColumnRow(value, "Value", row);
        }
    }
};
}  // namespace

TEST_F(MapColumn, TheTableMapsEachTypeWithItsMissingText) {
    auto name = texts("name", {"a", "b", "zz", "", "1"});
    auto code = numbers("code", {"1", "2", "7", "", "1.0"});
    struct Case {
        int32_t type;
        AmbrelColumn* input;
        std::string missing;
        Texts cells;
        bool text;
    };
    const std::vector<Case> cases{
        {KRDataColumnMapStrings::kTextToText, name.get(), "?", {"one", "two", "?", "", "uno"}, true},
        {KRDataColumnMapStrings::kTextToText, name.get(), "", {"one", "two", "", "", "uno"}, true},
        {KRDataColumnMapStrings::kTextToValue, name.get(), "-1", {"10", "20", "-1", "", "30"}, false},
        {KRDataColumnMapStrings::kValueToText, code.get(), "?", {"uno", "?", "?", "", "uno"}, true},
        {KRDataColumnMapStrings::kValueToValue, code.get(), "not a number", {"30", "", "", "", "30"}, false},
    };
    auto m = add("m");
    // The first row of a key with a value gives the text, the first with a number the number;
    // the keys 1 and 1.0 are one number.
    typeRows(*m, {{"a", "one"}, {"b", "two"}, {"a", "10"}, {"1", "uno"}, {"b", "20"}, {"1", "30"}, {"1.0", "x"}});
    const size_t kindNotices = doc.count(KRDocumentNotice::ColumnTypeMightHaveChanged);
    for (const auto& c : cases) {
        m->mappingType().setTagRecordUndo(c.type, true);
        m->mappingTable().missingValue().setStringValueRecordUndo(c.missing, true);
        m->setInputColumn(c.input);
        EXPECT_EQ(cells(*m), c.cells) << "type " << c.type << " missing " << c.missing;
        EXPECT_EQ(m->isStringColumn(), c.text) << "type " << c.type;
    }
    // Each switch between text and numbers is announced: to value, to text, to value.
    EXPECT_EQ(doc.count(KRDocumentNotice::ColumnTypeMightHaveChanged), kindNotices + 3);
    // The table is told whether keys and values are numbers.
    EXPECT_TRUE(m->mappingTable().mapFromValues());
    EXPECT_TRUE(m->mappingTable().mapIntoValues());
}

TEST_F(MapColumn, FollowsItsInputAndItsTableAndTheirUndo) {
    auto name = texts("name", {"a", "b"});
    auto m = add("m");
    m->setInputColumn(name.get());
    typeRows(*m, {{"a", "Alpha"}, {"b", "Beta"}});
    EXPECT_EQ(cells(*m), (Texts{"Alpha", "Beta"}));
    EXPECT_EQ(m->uniqueStringValues(), (Texts{"Alpha", "Beta"}));

    table().performDataTableSync();
    ASSERT_TRUE(table().changeFromDataTableStringColumnRow("b", name.get(), 0));
    EXPECT_EQ(cells(*m), (Texts{"Beta", "Beta"}));
    doc.undo.undo();
    EXPECT_EQ(cells(*m), (Texts{"Alpha", "Beta"}));

    m->mappingTable().setObjectValueForTableColumnRow("Bravo", "Value", 1);
    EXPECT_EQ(cells(*m), (Texts{"Alpha", "Bravo"}));
    doc.undo.undo();
    EXPECT_EQ(cells(*m), (Texts{"Alpha", "Beta"}));

    // A change of the table that leaves the map as it was does not recompute the column.
    const int64_t serial = m->serialNumber();
    const int64_t runs = m->recomputations();
    typeRows(*m, {{"a", "Other"}});  // the first row of a keeps deciding
    EXPECT_EQ(cells(*m), (Texts{"Alpha", "Beta"}));
    EXPECT_EQ(m->recomputations(), runs);
    EXPECT_EQ(m->serialNumber(), serial);
}

TEST_F(MapColumn, MapsThroughAKeyAndAValueColumn) {
    auto city = texts("city", {"Bern", "Oslo", "Rome", "Bern"});
    auto keys = texts("key", {"Oslo", "Bern", "Oslo"});
    auto population = numbers("population", {"0.7", "0.13", "9"});
    auto country = texts("country", {"NO", "CH", "XX"});
    auto m = add("m");
    m->setMapColumnFromTo(city.get(), keys.get(), population.get());
    EXPECT_EQ(m->method(), KRDataColumnMapStrings::kColumns);
    EXPECT_FALSE(m->isStringColumn());
    EXPECT_EQ(cells(*m), (Texts{"0.13", "0.7", "", "0.13"}));
    EXPECT_EQ(m->valueAtRow(1), 0.7);
    m->setMapColumnFromTo(city.get(), keys.get(), country.get());
    EXPECT_TRUE(m->isStringColumn());
    EXPECT_EQ(cells(*m), (Texts{"CH", "NO", "", "CH"}));
    // An edit of the value column reaches it.
    table().performDataTableSync();
    ASSERT_TRUE(table().changeFromDataTableStringColumnRow("DE", country.get(), 1));
    EXPECT_EQ(cells(*m), (Texts{"DE", "NO", "", "DE"}));
}

TEST_F(MapColumn, PutBackByUndoItStillFollowsItsColumns) {
    auto city = texts("city", {"Bern", "Oslo"});
    auto keys = texts("key", {"Oslo", "Bern"});
    auto population = numbers("population", {"0.7", "0.13"});
    auto m = add("m");
    m->setMapColumnFromTo(city.get(), keys.get(), population.get());
    EXPECT_EQ(cells(*m), (Texts{"0.13", "0.7"}));
    table().removeColumnNumber(table().indexOfColumn(m.get()));
    doc.undo.undo();
    ASSERT_NE(table().indexOfColumn(m.get()), DataDocumentTable::kNotFound);
    table().performDataTableSync();
    ASSERT_TRUE(table().changeFromDataTableStringColumnRow("5", population.get(), 1));
    EXPECT_EQ(cells(*m), (Texts{"5", "0.7"}));
}

TEST_F(MapColumn, MapsNumbersIntoCategoriesByIntervals) {
    auto x = numbers("x", {"0.5", "5", "", "50", "nan"});
    auto m = add("m");
    m->mappingMethod().setTagRecordUndo(KRDataColumnMapStrings::kIntervals, true);
    m->setInputColumn(x.get());
    EXPECT_TRUE(m->isStringColumn());
    EXPECT_EQ(cells(*m), (Texts{"Label", "", "", "", ""}));

    KRIntervalMappingTable& intervals = m->intervalMap();
    intervals.allLines()[0]->addLine();
    intervals.allLines()[1]->rangeController().setRangeStringRecordUndo("1,10", true);
    intervals.allLines()[1]->textController().setStringValueRecordUndo("middle", true);
    intervals.missingValue().setStringValueRecordUndo("outside", true);
    EXPECT_EQ(cells(*m), (Texts{"Label", "middle", "", "outside", "outside"}));
    EXPECT_EQ(m->uniqueStringValues(), (Texts{"Label", "middle", "outside"}));
    // Undone through the column, one step at a time.
    doc.undo.undo();
    EXPECT_EQ(cells(*m), (Texts{"Label", "middle", "", "", ""}));
    doc.undo.undo();
    EXPECT_EQ(cells(*m), (Texts{"Label", "Label", "", "", ""}));
    doc.undo.undo();
    EXPECT_EQ(cells(*m), (Texts{"Label", "", "", "", ""}));
    doc.undo.undo();
    EXPECT_EQ(intervals.numberOfLines(), 1);
    EXPECT_EQ(cells(*m), (Texts{"Label", "", "", "", ""}));
    // Nothing changed, nothing recomputed.
    const int64_t runs = m->recomputations();
    EXPECT_EQ(cells(*m), (Texts{"Label", "", "", "", ""}));
    EXPECT_EQ(m->recomputations(), runs);
    // Copied from the table, its texts go with it.
    DataDocumentTable::copyColumnsToClipboardWhichRows({m.get()}, std::nullopt);
    const auto copied = platform::Pasteboard::generalPasteboard()->stringForType(DataDocumentTable::kTabularTextType);
    EXPECT_EQ(copied.value_or(""), "m\nLabel\n\n\n\n\n");
}

TEST_F(MapColumn, SavedAndReadWithItsTablesAndAMissingColumnIsReported) {
    auto name = texts("name", {"a", "b"});
    auto x = numbers("x", {"1", "2"});
    auto m = add("m");
    m->setInputColumn(name.get());
    typeRows(*m, {{"a", "A"}});
    m->mappingTable().missingValue().setStringValueRecordUndo("none", true);
    m->intervalMap().allLines()[0]->textController().setStringValueRecordUndo("unit", true);

    // A copy reads back with its settings and finds the same input.
    platform::PropertyList stored = m->propertyListDescription(nullptr);
    auto copy = AmbrelColumn::createCopyColumnForDocument(platform::PropertyList::dictionary({{"Properties", stored}}), &doc);
    ASSERT_EQ(copy->type(), "Map Text");
    copy->setName("copy");
    table().addDataColumnAtLocation(copy, table().numberOfColumns());
    copy->establishDependencyConnections();
    EXPECT_EQ(cells(*copy), (Texts{"A", "none"}));
    auto* back = dynamic_cast<KRDataColumnMapStrings*>(copy.get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->intervalMap().allLines()[0]->valueString(), "unit");
    for (const char* key : {"Table", "Interval Map", "Mapping Method", "Mapping Type"})
        EXPECT_EQ(*back->propertyListDescription(nullptr).get(key), *stored.get(key)) << key;

    // In a stored column list, beside a category column whose entries are all written back.
    platform::PropertyList list = table().columnListPropertyList();
    platform::PropertyList category = platform::PropertyList::dictionary({{"Type", platform::PropertyList::string("Category Interpolation")},
                                                      {"Name", platform::PropertyList::string("ci")},
                                                      {"Column", platform::PropertyList::integer(1)},
                                                      {"Categories", platform::PropertyList::array({platform::PropertyList::string("a")})}});
    list.push(category);
    TableDocument other;
    ASSERT_TRUE(other.dataTable.fillFromColumnListPropertyList(list));
    EXPECT_TRUE(dynamic_cast<KRDataColumnMapStrings*>(other.dataTable.columnWithName("m")));
    auto* places = dynamic_cast<KRDataColumnCategoryInterpolation*>(
        other.dataTable.entryAt(other.dataTable.numberOfColumns() - 1));
    ASSERT_NE(places, nullptr);
    // Its column is its own setting, written in the setting's own form; what it does not read comes back.
    EXPECT_EQ(places->categoryColumn(), other.dataTable.allColumns()[1]);
    platform::PropertyList again = other.dataTable.columnListPropertyList();
    for (const char* key : {"Type", "Name", "Categories"})
        EXPECT_EQ(*again.at(again.size() - 1)->get(key), *category.get(key)) << key;

    // A stored column naming a column that is not there: a message, no rows, the reference kept.
    stored.set("Column", platform::PropertyList::integer(99));
    auto lost = AmbrelColumn::createCopyColumnForDocument(platform::PropertyList::dictionary({{"Properties", stored}}), &doc);
    ASSERT_EQ(lost->type(), "Map Text");
    lost->setName("lost");
    table().addDataColumnAtLocation(lost, table().numberOfColumns());
    EXPECT_EQ(lost->howManyEntries(), 0);
    EXPECT_TRUE(lost->whatIsTheError());
    EXPECT_TRUE(app_test::received(*lost->whatIsTheError()));
    EXPECT_EQ(lost->propertyListDescription(nullptr).get("Column")->asInteger(), 99);
    // Choosing a column replaces what was read.
    static_cast<KRDataColumnMapStrings&>(*lost).setInputColumn(name.get());
    EXPECT_EQ(cells(*lost), (Texts{"A", "none"}));
    EXPECT_EQ(lost->whatIsTheError(), std::nullopt);
    EXPECT_EQ(lost->propertyListDescription(nullptr).get("Column")->get("Number")->asInteger(), 1);
    EXPECT_EQ(cells(*m), (Texts{"A", "none"}));
    (void)x;
}

// The mapping table and the data table copy columns in one form: the data
// table's copy of a text column "String" and a number column "Value" pastes
// into the mapping table as rows, and the mapping table's copy pastes into
// the data table as those two columns.
TEST_F(MapColumn, TheMappingTableAndTheDataTableTakeEachOthersColumnCopies) {
    auto c = add("Mapped");
    auto keys = texts("String", {"a", "b", "c"});
    auto values = numbers("Value", {"1", "2.5", "3"});
    DataDocumentTable::copyColumnsToClipboardWhichRows({keys.get(), values.get()}, std::nullopt);
    KRStringMappingTable& t = c->mappingTable();
    t.selectRows({});
    t.pasteFromTable();
    ASSERT_EQ(t.keyStringList(), (Texts{"a", "b", "c"}));
    EXPECT_EQ(t.valueStringList(), (Texts{"1", "2.5", "3"}));
    EXPECT_EQ(t.mapFromTextToValue().at("b"), 2.5);

    typeRows(*c, {{"d", "x"}});
    t.selectColumns({"Key", "Value"});
    t.copyFromTable();
    const auto data = platform::Pasteboard::generalPasteboard()->dataForType(DataDocumentTable::kColumnDataType);
    ASSERT_TRUE(data);
    auto columns = table().columnsFromColumnData(*data);
    ASSERT_TRUE(columns);
    ASSERT_EQ(columns->size(), 2u);
    EXPECT_EQ((*columns)[0]->name(), "String");
    EXPECT_TRUE((*columns)[0]->isStringColumn());
    EXPECT_EQ((*columns)[0]->stringList(), (Texts{"a", "b", "c", "d"}));
    EXPECT_EQ((*columns)[1]->name(), "Value");
    EXPECT_EQ((*columns)[1]->stringList(), (Texts{"1", "2.5", "3", "x"}));
    EXPECT_EQ((*columns)[1]->numberVersion()->valueAtIndex(1), 2.5);
    // And the data table's copy of those pasted columns reads back into the same rows.
    std::vector<AmbrelColumn*> pasted{(*columns)[0].get(), (*columns)[1].get()};
    DataDocumentTable::copyColumnsToClipboardWhichRows(pasted, std::nullopt);
    t.selectRows({});
    t.pasteFromTable();
    EXPECT_EQ(t.keyStringList(), (Texts{"a", "b", "c", "d"}));
    EXPECT_EQ(t.valueStringList(), (Texts{"1", "2.5", "3", "x"}));
}

// A column long enough to be read in several pieces at once: every row gets
// the text and the number that mapping its own text alone gives, and the
// input column's distinct texts keep the order and counts of one pass.
TEST_F(MapColumn, ALongColumnMapsEveryRowAsItsTextAloneWould) {
    const int64_t n = 700'000;
    std::vector<std::string> cells(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i)
        if (i % 7 != 3) cells[size_t(i)] = "k" + std::to_string((i * 7919) % 1100);
    auto input = texts("in", cells);
    auto m = add("m");
    KRStringMappingTable::Rows rows;
    // Keys below 500 map to words, the others to numbers; k1000 and above are not in the table.
    for (int k = 0; k < 1000; ++k)
        rows.push_back(KRStringMappingTable::rowWith("k" + std::to_string(k), k < 500 ? "v" + std::to_string(k) : std::to_string(k)));
    m->mappingTable().setMapList(rows);
    m->setInputColumn(input.get());
    ASSERT_EQ(m->howManyEntries(), n);
    const auto numbers = m->numberVersion();
    const auto included = m->whichAreIncluded();
    int64_t wrong = 0;
    for (int64_t i = 0; i < n && wrong < 5; ++i) {
        const std::string& in = cells[size_t(i)];
        const int k = in.empty() ? -1 : std::stoi(in.substr(1));
        const std::string expected = k < 0 || k >= 1000 ? "" : (k < 500 ? "v" : "") + std::to_string(k);
        const bool number = k >= 500 && k < 1000;
        const bool ok = m->stringVersionForRow(i).value_or("") == expected &&
                        (included->valueAtIndex(uint64_t(i)) != 0) == number &&
                        (!number || numbers->valueAtIndex(uint64_t(i)) == k);
        if (!ok) ADD_FAILURE() << "row " << i << " (" << in << ")", ++wrong;
    }
    // The input's distinct texts: sorted without regard to case, counted over all rows.
    const auto unique = input->uniqueStringValues();
    ASSERT_EQ(unique.size(), 1100u);
    EXPECT_TRUE(std::is_sorted(unique.begin(), unique.end()));
    const auto refs = input->numberOfStringInUniqueList();
    for (int64_t i = 0; i < n; i += 9973) {
        const int32_t at = refs->constIntPointer()[i];
        EXPECT_EQ(at < 0 ? std::string() : unique[size_t(at)], cells[size_t(i)]) << i;
    }
}
