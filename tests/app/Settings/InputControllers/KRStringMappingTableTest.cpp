#include "app/Settings/InputControllers/KRStringMappingTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/UI/Application.h"
#include "platform/UI/TableView.h"
#include "platform/UI/View.h"
#include "tests/app/AppTestSupport.h"
#include "tests/shared/Arrays/VQContainerTestSupport.h"

namespace {
using Texts = std::vector<std::string>;

struct StringTable : app_test::Fixture {
    StringTable() {
        platform::Application::resetForTesting();
        platform::Pasteboard::resetForTesting();
        table = connect(std::make_shared<KRStringMappingTable>(), "Table");
    }
    // Types the rows in through the extra row, key first.
    void type(const std::vector<std::pair<std::string, std::string>>& rows) {
        for (const auto& [key, value] : rows) {
            const int64_t row = table->numberOfRowsInTableView() - 1;
            table->setObjectValueForTableColumnRow(key, "Key", row);
            table->setObjectValueForTableColumnRow(value, "Value", key.empty() ? row - 0 : row);
        }
    }
    void setRows(const std::vector<std::pair<std::string, std::string>>& rows) {
        KRStringMappingTable::Rows list;
        for (const auto& [k, v] : rows) list.push_back(KRStringMappingTable::rowWith(k, v));
        table->setMapList(list);
    }
    Texts column(const char* identifier) {
        Texts out;
        for (int64_t r = 0; r + 1 < table->numberOfRowsInTableView(); ++r)
            out.push_back(table->objectValueForTableColumnRow(identifier, r));
        return out;
    }
    std::shared_ptr<KRStringMappingTable> table;
};
}  // namespace

TEST_F(StringTable, TheFourMapsFollowTheirRules) {
    // Rows with empty keys give nothing.
    setRows({{"", "1"}, {"", "x"}});
    EXPECT_TRUE(table->mapFromTextToText().empty());
    EXPECT_TRUE(table->mapFromTextToValue().empty());
    EXPECT_TRUE(table->mapFromValueToText().empty());
    EXPECT_TRUE(table->mapFromValueToValue().empty());
    EXPECT_TRUE(table->keyStringList().empty());
    EXPECT_TRUE(table->valueStringList().empty());

    // Two rows of one key: the first row decides the maps; the lists follow the owner's flag.
    setRows({{"a", "1"}, {"a", "2"}});
    EXPECT_EQ(table->mapFromTextToText().at("a"), "1");
    EXPECT_EQ(table->mapFromTextToValue().at("a"), 1);
    EXPECT_EQ(table->keyStringList(), (Texts{"a", "a"}));
    EXPECT_EQ(table->stringMap().at("a"), "2");
    table->setMapIntoValues(true);
    EXPECT_EQ(table->keyStringList(), Texts{"a"});
    EXPECT_EQ(table->numberMap().at("a"), 1);
    table->setMapIntoValues(false);

    // The first row with a number gives the number, the first with a value the text,
    // whichever map is asked for first.
    for (bool numbersFirst : {true, false}) {
        setRows({{"a", "x"}, {"a", "3"}});
        if (numbersFirst) {
            EXPECT_EQ(table->mapFromTextToValue().at("a"), 3);
        }
        EXPECT_EQ(table->mapFromTextToText().at("a"), "x");
        EXPECT_EQ(table->mapFromTextToValue().at("a"), 3);
    }

    // Keys as numbers: evaluated, compared by value.
    setRows({{"2*2", "b"}, {"1", "one"}, {"1.0", "again"}, {"text", "t"}});
    EXPECT_EQ(table->mapFromValueToText().at(4), "b");
    EXPECT_EQ(table->mapFromValueToText().at(1), "one");
    EXPECT_EQ(table->mapFromValueToText().size(), 2u);
    EXPECT_TRUE(table->mapFromValueToValue().empty());
}

TEST_F(StringTable, CellEditsAddChangeAndTrimRowsWithUndo) {
    // An empty text in the extra row adds nothing.
    table->setObjectValueForTableColumnRow("", "Key", 0);
    EXPECT_EQ(table->rows().size(), 0u);
    type({{"a", "1"}, {"b", "2"}, {"c", "3"}});
    EXPECT_EQ(table->rows()[1].get("Value Number")->asReal(), 2);
    EXPECT_EQ(column("Key"), (Texts{"a", "b", "c"}));
    EXPECT_EQ(column("Value"), (Texts{"1", "2", "3"}));
    EXPECT_EQ(table->mapFromTextToValue().at("b"), 2);

    // Clearing both cells of a middle row leaves an empty row, saved as an empty dictionary.
    table->setObjectValueForTableColumnRow("", "Key", 1);
    table->setObjectValueForTableColumnRow("", "Value", 1);
    ASSERT_EQ(table->rows().size(), 3u);
    const platform::PropertyList saved = table->propertyList(platform::PropertyList());
    EXPECT_EQ(saved.get("Map")->asArray()[1], platform::PropertyList::dictionary());
    // Clearing both cells of the last row removes it, and the empty rows before it.
    table->setObjectValueForTableColumnRow("", "Key", 2);
    table->setObjectValueForTableColumnRow("", "Value", 2);
    EXPECT_EQ(column("Key"), (Texts{"a"}));

    // Each edit is one undo step.
    doc.undo.undo();
    doc.undo.undo();
    EXPECT_EQ(column("Key"), (Texts{"a", "", "c"}));
    doc.undo.undo();
    doc.undo.undo();
    EXPECT_EQ(column("Key"), (Texts{"a", "b", "c"}));
    EXPECT_EQ(table->mapFromTextToValue().at("b"), 2);
    doc.undo.undo();  // the value 3 typed in
    doc.undo.undo();  // the key c typed in
    EXPECT_EQ(column("Key"), (Texts{"a", "b"}));

    // A number is expected and the text gives none: red.
    table->setObjectValueForTableColumnRow("word", "Value", 0);
    EXPECT_FALSE(table->cellIsRed("Value", 0));
    table->setMapIntoValues(true);
    EXPECT_TRUE(table->cellIsRed("Value", 0));
    EXPECT_FALSE(table->cellIsRed("Value", 1));

    // Read-only: nothing changes.
    doc.readOnly = true;
    table->setObjectValueForTableColumnRow("z", "Key", 0);
    EXPECT_EQ(column("Key")[0], "a");
}

TEST_F(StringTable, ChangesReachTheOwner) {
    const int before = owner->changes;
    type({{"a", "1"}});
    EXPECT_EQ(owner->changes, before + 2);
    table->missingValue().setStringValueRecordUndo("none", true);
    EXPECT_EQ(table->missing(), "none");
    EXPECT_EQ(owner->changes, before + 3);
}

TEST_F(StringTable, PropertyListsRoundTripAndOlderFormsRead) {
    setRows({{"a", "1"}, {"", ""}, {"b", ""}, {"", "x"}});
    table->missingValue().setStringValueRecordUndo("?", true);
    const platform::PropertyList saved = table->propertyList(platform::PropertyList());
    auto other = connect(std::make_shared<KRStringMappingTable>(), "Other");
    other->setFromPropertyList(saved);
    EXPECT_EQ(other->propertyList(platform::PropertyList()), saved);
    EXPECT_EQ(other->rows(), table->rows());

    ASSERT_TRUE(container_test::havePython());
    const std::string xml = platform::PropertyListCodec::toXML(saved);
    EXPECT_EQ(container_test::runPython("import plistlib,sys\n"
                                        "d=plistlib.load(open(sys.argv[1],'rb'))\n"
                                        "print(d['Missing'], d['Map'])\n",
                                        std::vector<uint8_t>(xml.begin(), xml.end())),
              "? [{'Key': 'a', 'Value': '1'}, {}, {'Key': 'b'}, {'Value': 'x'}]\n");

    // The older form: the bare list of rows, keys under "Match"; texts only.
    platform::PropertyList old = platform::PropertyList::array(
        {platform::PropertyList::dictionary({{"Match", platform::PropertyList::string("a")}, {"Value", platform::PropertyList::string("1")}}),
         platform::PropertyList::string("not a row"),
         platform::PropertyList::dictionary({{"Match", platform::PropertyList::integer(3)}, {"Value", platform::PropertyList::string("x")}})});
    other->setFromPropertyList(old);
    ASSERT_EQ(other->rows().size(), 2u);
    EXPECT_EQ(other->rows()[0], table->rows()[0]);
    EXPECT_EQ(other->mapFromTextToText().size(), 1u);

    // A dictionary without "Map" leaves the rows; another kind is reported.
    other->setFromPropertyList(platform::PropertyList::dictionary({{"Missing", platform::PropertyList::string("m")}}));
    EXPECT_EQ(other->rows().size(), 2u);
    EXPECT_EQ(other->missing(), "m");
    other->setFromPropertyList(platform::PropertyList::integer(4));
    EXPECT_TRUE(app_test::received("Unexpected type"));
    EXPECT_EQ(other->rows().size(), 2u);
}

TEST_F(StringTable, DeleteCutCopyAndPasteRows) {
    setRows({{"k0", "0"}, {"k1", "1"}, {"k2", "2"}, {"k3", "3"}, {"k4", "4"}, {"k5", "5"}, {"k6", "6"}});
    // Copy three rows, paste them onto rows 2 and 5: the third goes in at 6.
    table->selectRows({0, 1, 3});
    table->copyFromTable();
    auto board = platform::Pasteboard::generalPasteboard();
    EXPECT_EQ(board->stringForType(platform::Pasteboard::kStringType), "k0\t0\nk1\t1\nk3\t3\n");
    table->selectRows({2, 5});
    table->pasteFromTable();
    EXPECT_EQ(column("Key"), (Texts{"k0", "k1", "k0", "k3", "k4", "k1", "k3", "k6"}));
    EXPECT_EQ(doc.undo.undoActionName(), "Paste mapping");
    EXPECT_EQ(table->mapFromTextToValue().at("k1"), 1);
    doc.undo.undo();
    EXPECT_EQ(column("Key"), (Texts{"k0", "k1", "k2", "k3", "k4", "k5", "k6"}));

    // Cut with the whole value column selected copies it and changes nothing.
    table->selectColumns({"Value"});
    table->cutFromTable();
    EXPECT_EQ(board->stringForType(platform::Pasteboard::kStringType), "0\n1\n2\n3\n4\n5\n6\n");
    EXPECT_EQ(table->rows().size(), 7u);
    // Only one of the two columns on the pasteboard: refused.
    table->pasteFromTable();
    EXPECT_EQ(platform::Application::beepCount(), 1);
    EXPECT_EQ(KRFloatingAlert::text(),
              "The clipboard did not have the columns String (text column) and Value (numerical column).");
    EXPECT_EQ(table->rows().size(), 7u);

    // Delete drops the extra row from the selection; one undo step.
    table->selectRows({1, 6, 7});
    table->deleteTableSelection();
    EXPECT_EQ(column("Key"), (Texts{"k0", "k2", "k3", "k4", "k5"}));
    EXPECT_EQ(doc.undo.undoActionName(), "Remove From Map Table");
    doc.undo.undo();
    EXPECT_EQ(table->rows().size(), 7u);

    // Cut of rows removes them; pasting with nothing selected replaces the table.
    table->selectRows({0, 1});
    table->cutFromTable();
    EXPECT_EQ(column("Key"), (Texts{"k2", "k3", "k4", "k5", "k6"}));
    table->selectRows({});
    table->pasteFromTable();
    EXPECT_EQ(column("Key"), (Texts{"k0", "k1"}));
    EXPECT_EQ(column("Value"), (Texts{"0", "1"}));
}

// The fuzz target's seeds: every stored or pasted form reads into a table
// without an empty row at its end, and the table's own saved form reads
// back into the same keys, values and map.
TEST_F(StringTable, TheFuzzSeedsReadSaveAgainAndPaste) {
    const char* source = std::getenv("AMBREL_SOURCE_DIR");
    ASSERT_TRUE(source) << "AMBREL_SOURCE_DIR is not set: it names the source tree";
    auto again = connect(std::make_shared<KRStringMappingTable>(), "Again");
    auto endsInAnEmptyRow = [](const KRStringMappingTable& t) {
        return !t.rows().empty() && !t.rows().back().contains("Key") && !t.rows().back().contains("Value");
    };
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(source) / "fuzz/corpus/mapping_fuzz")) {
        SCOPED_TRACE(entry.path().string());
        auto plist = platform::PropertyListCodec::readFile(entry.path());
        ASSERT_TRUE(plist);
        table->setFromPropertyList(*plist);
        EXPECT_FALSE(endsInAnEmptyRow(*table));
        again->setFromPropertyList(table->propertyList(platform::PropertyList()));
        EXPECT_EQ(again->keyStringList(), table->keyStringList());
        EXPECT_EQ(again->valueStringList(), table->valueStringList());
        EXPECT_EQ(again->mapFromTextToText(), table->mapFromTextToText());
        auto board = platform::Pasteboard::generalPasteboard();
        board->declareTypes({KRStringMappingTable::kColumnDataType});
        board->setDataForType(platform::PropertyListCodec::toBinary(*plist), KRStringMappingTable::kColumnDataType);
        table->selectRows({0, 2});
        table->pasteFromTable();
        EXPECT_FALSE(endsInAnEmptyRow(*table));
        ++seeds;
    }
    EXPECT_GE(seeds, 6);
}

// The table in the settings panel: the input is its data source; double
// clicks open cells, typed texts are edits, the table's selection is what
// the menu's Copy and the Delete key work on.
TEST_F(StringTable, TheTableOnScreenEditsMarksAndSelectsRows) {
    auto panel = std::make_shared<KRStringMappingTable>();
    auto grid = std::make_shared<platform::TableView>(std::vector<std::string>{"Key", "Value"});
    panel->setTableView(std::make_shared<platform::View>(), grid);
    table->moveUIFrom(panel.get());
    ASSERT_EQ(table->table(), grid);
    EXPECT_FALSE(panel->table());
    EXPECT_EQ(grid->dataSource(), table.get());
    EXPECT_EQ(grid->numberOfRows(), 1);  // the extra row

    // New rows are typed into the extra row, opened by a double click.
    grid->userDoubleClicks(0, 0);
    EXPECT_EQ(grid->editedColumn(), 0);
    EXPECT_EQ(grid->editedRow(), 0);
    EXPECT_TRUE(grid->editedTextSelected());
    grid->userEndsEditing("a");
    grid->userDoubleClicks(1, 0);
    grid->userEndsEditing("x");
    grid->userDoubleClicks(0, 1);
    grid->userEndsEditing("b");
    grid->userDoubleClicks(1, 1);
    grid->userEndsEditing("2");
    EXPECT_EQ(grid->numberOfRows(), 3);
    EXPECT_EQ(grid->preparedCell(0, 1).text, "b");
    EXPECT_EQ(table->mapFromTextToText().at("a"), "x");
    grid->userDoubleClicks(-1, 5);  // beside the cells: nothing opens
    EXPECT_EQ(grid->editedColumn(), -1);

    // Values meant as numbers: a text that gives none is red, the others keep the table's colour.
    table->setMapIntoValues(true);
    const platform::GraphicsColor red{1, 0, 0, 1}, plain = KRStringMappingTable::modifyCell().textColor;
    struct Case {
        int column;
        int64_t row;
        platform::GraphicsColor color;
    } cases[] = {{1, 0, red}, {1, 1, plain}, {0, 0, plain}, {1, 2, plain}};
    for (const Case& c : cases) {
        const platform::TableCell cell = grid->preparedCell(c.column, c.row);
        EXPECT_EQ(cell.textColor, c.color) << c.column << "," << c.row;
    }
    table->setMapIntoValues(false);
    EXPECT_EQ(grid->preparedCell(1, 0).textColor, plain);

    // The menu offers Cut and Copy; Copy takes the table's selected rows.
    EXPECT_TRUE(KRStringMappingTable::validateMenuItem("copy:"));
    EXPECT_TRUE(KRStringMappingTable::validateMenuItem("cut:"));
    EXPECT_FALSE(KRStringMappingTable::validateMenuItem("delete:"));
    EXPECT_FALSE(KRStringMappingTable::validateMenuItem("paste:"));
    grid->selectRowIndexes({1}, false);
    table->performAction("copy:", *grid);
    EXPECT_EQ(platform::Pasteboard::generalPasteboard()->stringForType(platform::Pasteboard::kStringType), "b\t2\n");
    grid->selectColumnIdentifiers({"Key"});
    table->performAction("copy:", *grid);
    EXPECT_EQ(platform::Pasteboard::generalPasteboard()->stringForType(platform::Pasteboard::kStringType), "a\nb\n");
    // "delete:" of the menu does nothing; the Delete key removes the selected rows.
    grid->selectRowIndexes({0, 2}, false);
    table->performAction("delete:", *grid);
    EXPECT_EQ(table->rows().size(), 2u);
    table->performAction("deleteTableSelection:", *grid);
    EXPECT_EQ(column("Key"), Texts{"b"});
    EXPECT_EQ(grid->numberOfRows(), 2);
    EXPECT_TRUE(grid->selectedRowIndexes().empty());
    doc.undo.undo();
    EXPECT_EQ(grid->numberOfRows(), 3);

    // Hidden panel: the table is let go.
    table->disconnectUI();
    EXPECT_EQ(grid->dataSource(), nullptr);
    EXPECT_FALSE(table->table());
}
