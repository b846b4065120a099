// A text column's map table edited through its selection and the pasteboard.
#include <gtest/gtest.h>

#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/UI/Application.h"
#include "tests/app/Model/Columns/ColumnTestSupport.h"

using namespace column_test;
using PL = platform::PropertyList;
using Strings = std::vector<std::string>;

namespace {

struct MapTable : Fixture {
    MapTable() {
        platform::Pasteboard::resetForTesting();
        platform::Application::resetForTesting();
        KRFloatingAlert::resetForTesting();
        column = doc.add(KRDataColumnString::createFromListForDocument({"a", "b"}, &doc));
        column->setMapList(PL::array({entry("a", "1"), entry("b", "2"), entry("c", "3")}));
    }
    static PL entry(const std::string& key, const std::string& value) {
        return PL::dictionary({{"Key", PL::string(key)}, {"Value", PL::string(value)}});
    }
    Strings keys() const {
        Strings out;
        for (const auto& e : column->tableContent()) out.push_back(e.get("Key") ? e.get("Key")->asString() : "");
        return out;
    }
    std::shared_ptr<KRDataColumnString> column;
};

TEST_F(MapTable, CutRowsPasteThemBackOverASelectionAndUndoEachStep) {
    column->selectMapRows({0, 2, 3});  // row 3 is the adding row
    doc.startingAnUndoStream();
    column->cutFromTable();
    doc.endingAnUndoStream();
    EXPECT_EQ(keys(), Strings{"b"});
    auto board = platform::Pasteboard::generalPasteboard();
    EXPECT_EQ(board->stringForType(platform::Pasteboard::kStringType).value_or(""), "a\t1\nc\t3\n");

    // The two pairs fill the selected row and follow it.
    column->selectMapRows({0});
    doc.startingAnUndoStream();
    column->pasteFromTable();
    doc.endingAnUndoStream();
    EXPECT_EQ(keys(), (Strings{"a", "c"}));
    doc.undo.undo();
    EXPECT_EQ(keys(), Strings{"b"});
    doc.undo.undo();
    EXPECT_EQ(keys(), (Strings{"a", "b", "c"}));

    // Only the value column: one value per line, nothing removed on cut.
    column->selectMapColumns({"Value"});
    column->cutFromTable();
    EXPECT_EQ(board->stringForType(platform::Pasteboard::kStringType).value_or(""), "1\n2\n3\n");
    EXPECT_EQ(keys().size(), 3u);
}

TEST_F(MapTable, APasteThatIsNoMapTableChangesNothing) {
    auto board = platform::Pasteboard::generalPasteboard();
    // Nothing of the column data type: a beep.
    board->declareTypes({platform::Pasteboard::kStringType});
    board->setStringForType("a\t1", platform::Pasteboard::kStringType);
    column->pasteFromTable();
    EXPECT_EQ(keys(), (Strings{"a", "b", "c"}));
    // Column data that is not a list, then a list without the two columns.
    board->declareTypes({"AmbrelData"});
    board->setDataForType({'x', 'y'}, "AmbrelData");
    column->pasteFromTable();
    board->setPropertyListForType(PL::array({PL::dictionary({{"Properties", PL::string("no")}})}), "AmbrelData");
    column->pasteFromTable();
    EXPECT_EQ(KRFloatingAlert::text(),
              "The clipboard did not have the columns String (string column) and Value (numerical column).");
    EXPECT_EQ(keys(), (Strings{"a", "b", "c"}));

    // A locked column refuses a paste and a delete with "Locked".
    KRFloatingAlert::resetForTesting();
    column->lockColumn();
    column->selectMapRows({0});
    column->deleteTableSelection();
    EXPECT_EQ(KRFloatingAlert::text(), "Locked");
    EXPECT_EQ(keys(), (Strings{"a", "b", "c"}));
}

TEST_F(MapTable, CopyMappingPutsEveryEntryAsTwoColumns) {
    column->copyMapping();
    auto data = platform::Pasteboard::generalPasteboard()->dataForType("AmbrelData");
    ASSERT_TRUE(data);
    auto list = platform::PropertyListCodec::fromData(*data);
    ASSERT_TRUE(list && list->isArray());
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ(list->at(1)->get("Properties")->get("Type")->asString(), "Ascii");
    // Pasted into another column, the whole mapping arrives.
    auto other = doc.add(KRDataColumnString::createFromListForDocument({"x"}, &doc));
    other->pasteFromTable();
    EXPECT_EQ(other->tableContent().size(), 3u);
}

}  // namespace
