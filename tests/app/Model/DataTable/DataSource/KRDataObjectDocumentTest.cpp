// The data-object editor: what its lists show, the edits of the object's
// description, parameters and tables, cell edits and row deletions, and
// their undo steps.
#include <cmath>

#include "app/Model/DataTable/DataSource/KRDataObjectDocument.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "tests/app/Model/DataTable/DataSource/DataStoreTestSupport.h"

namespace {

using namespace datastore_test;
using platform::PropertyList;
using Numbers = std::vector<double>;
using Strings = std::vector<std::string>;
using List = KRDataObjectDocument::List;

class KRDataObjectDocumentTest : public StoreTest {
protected:
    // An object folder of one version with three tables ("x" numbers, "t" texts).
    std::string threeTables() {
        auto first = DSElementTable::createWithColumns({Numbers{1, 2, 3, 4, 5}, Strings{"a", "b"}}, {"x", "t"});
        auto version = DSObjectInstanceSequence::createWith(first, nullptr);
        auto object = DSObject::createWithInstance(version, "");
        version->addElement(DSElementTable::createWithColumns({Numbers{10}, Strings{"k"}}, {"x", "t"}), "second", 1);
        version->addElement(DSElementTable::createWithColumns({Numbers{}, Strings{}}, {"x", "t"}), std::nullopt, 2);
        object->setName("Three");
        const std::string folder = (ambrel_test::freshDir("editor") / "Three.dobject").string();
        EXPECT_TRUE(object->saveWithName(folder, false));
        DSServer::sharedServer().resetForTesting();
        return folder;
    }
    Strings column(KRDataObjectDocument& doc, const std::string& name) {
        Strings out;
        for (int64_t r = 0; r < doc.numberOfRows(List::Cells); ++r) out.push_back(*doc.objectValue(List::Cells, name, r));
        return out;
    }
    std::unique_ptr<KRDataObjectDocument> open(const std::string& folder) {
        auto doc = std::make_unique<KRDataObjectDocument>();
        EXPECT_TRUE(doc->readFromURL(folder));
        doc->windowControllerDidLoadNib();
        return doc;
    }
};

TEST_F(KRDataObjectDocumentTest, OpeningShowsTheLatestVersionAndItsFirstTable) {
    auto doc = open(threeTables());
    ASSERT_TRUE(doc->object());
    EXPECT_EQ(doc->displayName(), "Three.dobject");
    EXPECT_EQ(doc->nameField(), "Three");
    EXPECT_EQ(doc->cellColumnIdentifiers(), (Strings{"", "x", "t"}));
    EXPECT_EQ(doc->numberOfRows(List::Versions), 1);
    EXPECT_EQ(doc->numberOfRows(List::Tables), 3);
    EXPECT_EQ(doc->whichSequenceIsSelected(), 0);
    EXPECT_EQ(doc->objectValue(List::Tables, "#", 1), "2");
    EXPECT_EQ(doc->objectValue(List::Tables, "Rows", 1), "1");
    EXPECT_EQ(doc->objectValue(List::Tables, "Description", 1), "second");
    EXPECT_EQ(doc->objectValue(List::Structure, "Name", 1), "t");
    EXPECT_EQ(doc->objectValue(List::Structure, "Type", 1), "String");
    // Five rows and one empty row to type into.
    EXPECT_EQ(doc->numberOfRows(List::Cells), 6);
    EXPECT_EQ(column(*doc, ""), (Strings{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(column(*doc, "x"), (Strings{"1", "2", "3", "4", "5", ""}));
    EXPECT_EQ(column(*doc, "t"), (Strings{"a", "b", "", "", "", ""}));
    EXPECT_EQ(KRDataObjectDocument::formatNumber(1.0 / 3), "0.33333333333333");

    // A folder that opens as no object still gives an empty document.
    KRDataObjectDocument empty;
    EXPECT_TRUE(empty.readFromURL((home_ / "nothing").string()));
    empty.windowControllerDidLoadNib();
    EXPECT_EQ(empty.numberOfRows(List::Tables), 0);
    EXPECT_EQ(empty.numberOfRows(List::Cells), 0);
}

TEST_F(KRDataObjectDocumentTest, NameAndParametersUndo) {
    auto doc = open(threeTables());
    DSObject& object = *doc->object();
    doc->nameChanged("Three");
    EXPECT_FALSE(doc->undoManager().canUndo());
    const std::string before = object.versionUUID();
    doc->nameChanged("Four");
    EXPECT_EQ(object.name(), "Four");
    const std::string renamed = object.versionUUID();
    EXPECT_NE(renamed, before);
    doc->undoManager().undo();
    EXPECT_EQ(object.name(), "Three");
    EXPECT_EQ(doc->nameField(), "Three");
    EXPECT_NE(object.versionUUID(), renamed);

    doc->addParameter();
    EXPECT_EQ(doc->objectValue(List::Parameters, "Name", 0), "Empty");
    doc->editParameter("String", 0, "2*3");
    ASSERT_TRUE(object.parameterNumber(0).get("Value"));
    EXPECT_EQ(object.parameterNumber(0).get("Value")->asReal(), 6);
    doc->editParameter("String", 0, "no such thing(");
    EXPECT_FALSE(object.parameterNumber(0).get("Value"));
    doc->editParameter("String", 0, "7");
    doc->editParameter("Type", 0, "2");
    EXPECT_FALSE(object.parameterNumber(0).get("Value"));
    doc->undoManager().undo();
    EXPECT_EQ(object.parameterNumber(0).get("Value")->asReal(), 7);
    // Adding a parameter is a step of its own, undone and redone.
    doc->addParameter();
    EXPECT_EQ(object.numberOfParameters(), 2);
    doc->undoManager().undo();
    EXPECT_EQ(object.numberOfParameters(), 1);
    doc->undoManager().redo();
    EXPECT_EQ(doc->objectValue(List::Parameters, "Name", 1), "Empty");
}

TEST_F(KRDataObjectDocumentTest, TablesAreAddedAndRemovedWithUndo) {
    auto doc = open(threeTables());
    auto version = doc->object()->latestVersion();
    const std::string second = version->content()[1].uuid;
    doc->removeSequenceNumber(1);
    EXPECT_EQ(version->howManyElements(), 2);
    doc->undoManager().undo();
    ASSERT_EQ(version->howManyElements(), 3);
    EXPECT_EQ(version->content()[1].uuid, second);
    EXPECT_EQ(version->descriptionForElementAtIndex(1), "second");

    doc->addNewSequence();
    EXPECT_EQ(version->howManyElements(), 4);
    EXPECT_EQ(doc->whichSequenceIsSelected(), 1);
    EXPECT_EQ(doc->numberOfRows(List::Cells), 1);
    doc->undoManager().undo();
    EXPECT_EQ(version->howManyElements(), 3);

    // The only table of a version stays.
    doc->removeSequenceNumber(2);
    doc->removeSequenceNumber(1);
    EXPECT_EQ(version->howManyElements(), 1);
    doc->removeSequenceNumber(0);
    EXPECT_EQ(version->howManyElements(), 1);
    EXPECT_EQ(doc->beeps(), 1);
}

TEST_F(KRDataObjectDocumentTest, TypingIntoCells) {
    auto doc = open(threeTables());
    DSObject& object = *doc->object();
    // Past the end of a text column: the rows between fill with empty texts.
    doc->setCellValue("t", 5, "f");
    EXPECT_EQ(column(*doc, "t"), (Strings{"a", "b", "", "", "", "f", ""}));
    // Clearing the last text removes it and the empty ones before it.
    const std::string id = object.versionUUID();
    const std::string element = object.latestVersion()->content()[0].uuid;
    doc->setCellValue("t", 5, "");
    EXPECT_EQ(column(*doc, "t"), (Strings{"a", "b", "", "", "", ""}));
    EXPECT_NE(object.versionUUID(), id);
    EXPECT_NE(object.latestVersion()->content()[0].uuid, element);

    // An expression just past the end of a number column appends its value;
    // clearing the last number cuts the column after its last number.
    doc->setCellValue("x", 5, "2^3");
    EXPECT_EQ(column(*doc, "x"), (Strings{"1", "2", "3", "4", "5", "8", ""}));
    doc->setCellValue("x", 4, "");
    doc->setCellValue("x", 5, "");
    EXPECT_EQ(column(*doc, "x"), (Strings{"1", "2", "3", "4", ""}));
    // The same text as the shown number changes nothing.
    const size_t steps = doc->undoManager().undoCount();
    doc->setCellValue("x", 0, "1");
    doc->setCellValue("x", 0, "not a number(");
    EXPECT_EQ(doc->undoManager().undoCount(), steps);
    // Undoing all gives the stored table back.
    while (doc->undoManager().canUndo()) doc->undoManager().undo();
    EXPECT_EQ(column(*doc, "x"), (Strings{"1", "2", "3", "4", "5", ""}));
    EXPECT_EQ(column(*doc, "t"), (Strings{"a", "b", "", "", "", ""}));
    auto rebuilt = object.latestVersion()->elementNumber(0);
    EXPECT_EQ(*rebuilt->numbersForColumn("x"), (Numbers{1, 2, 3, 4, 5}));
}

TEST_F(KRDataObjectDocumentTest, DeletingRowsAndUndoing) {
    auto doc = open(threeTables());
    doc->deleteTableSelection({1, 3});
    EXPECT_EQ(column(*doc, "x"), (Strings{"1", "3", "5", ""}));
    // The two-row column loses only row 1.
    EXPECT_EQ(column(*doc, "t"), (Strings{"a", "", "", ""}));
    doc->undoManager().undo();
    EXPECT_EQ(column(*doc, "x"), (Strings{"1", "2", "3", "4", "5", ""}));
    EXPECT_EQ(column(*doc, "t"), (Strings{"a", "b", "", "", "", ""}));
    doc->undoManager().redo();
    EXPECT_EQ(column(*doc, "x"), (Strings{"1", "3", "5", ""}));
}

TEST_F(KRDataObjectDocumentTest, UndoRebuildsTheTableItChangedWithItsOwnColumns) {
    // Two tables whose columns differ: the undo of an edit of the first,
    // made while the second is shown, keeps the first's columns.
    auto first = DSElementTable::createWithColumns({Numbers{1}, Strings{"a"}}, {"x", "t"});
    auto version = DSObjectInstanceSequence::createWith(first, nullptr);
    auto object = DSObject::createWithInstance(version, "");
    version->addElement(DSElementTable::createWithColumns({Numbers{9}}, {"x"}), std::nullopt, 1);
    const std::string folder = (ambrel_test::freshDir("undo-names") / "U.dobject").string();
    ASSERT_TRUE(object->saveWithName(folder, false));
    DSServer::sharedServer().resetForTesting();
    object.reset();
    version.reset();
    first.reset();

    auto doc = open(folder);
    doc->setCellValue("t", 0, "b");
    doc->selectTableRow(1);
    doc->undoManager().undo();
    auto rebuilt = doc->object()->latestVersion()->elementNumber(0);
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(rebuilt->columnNames(), (Strings{"x", "t"}));
    EXPECT_EQ(*rebuilt->stringsForColumn("t"), (Strings{"a"}));
}

TEST_F(KRDataObjectDocumentTest, SavingReportsFailureAndClosingUnsavedRestoresOthers) {
    const std::string folder = threeTables();
    auto doc = open(folder);
    doc->setCellValue("t", 0, "changed");
    ASSERT_TRUE(doc->writeToURL(folder));
    EXPECT_FALSE(doc->isDocumentEdited());
    doc->nameChanged("bad \xff");
    EXPECT_FALSE(doc->writeToURL(folder));
    EXPECT_TRUE(received("Write error"));
    EXPECT_TRUE(doc->isDocumentEdited());

    // Another user of the object sees the stored state once the editor
    // closes without saving.
    auto object = doc->object();
    DSServer::sharedServer().incrementUseCount(object);
    doc.reset();
    EXPECT_EQ(object->name(), "Three");
    EXPECT_EQ(*object->latestVersion()->elementNumber(0)->stringsForColumn("t"), (Strings{"changed", "b"}));
}

// A column as the data table copies it.
PropertyList copiedNumbers(const std::string& name, const std::string& type, const Numbers& values,
                           const std::vector<char>& mask) {
    auto n = VQDoubleArrayContainer::createArrayOfLength(values.size());
    auto m = VQCharacterArrayContainer::createArrayOfLength(mask.size());
    for (size_t i = 0; i < values.size(); ++i) n->mutableDoublePointer()[i] = values[i];
    for (size_t i = 0; i < mask.size(); ++i) m->mutableCharPointer()[i] = mask[i];
    return PropertyList::dictionary({{"Properties", PropertyList::dictionary({{"Name", PropertyList::string(name)},
                                                                               {"Type", PropertyList::string(type)}})},
                                     {"Numbers", n->convertToRawFormat()},
                                     {"Mask", m->convertToRawFormat()}});
}

TEST_F(KRDataObjectDocumentTest, PastingColumns) {
    auto doc = open(threeTables());
    platform::Pasteboard::resetForTesting();
    auto pasteboard = platform::Pasteboard::pasteboardWithName("Test");
    const auto put = [&](PropertyList::Array items) {
        pasteboard->clearContents();
        pasteboard->setDataForType(platform::PropertyListCodec::toBinary(PropertyList::array(std::move(items))), "AmbrelData");
    };
    // Names or kinds the structure lacks change nothing.
    put({copiedNumbers("nope", "Binary", {1}, {1}), copiedNumbers("t", "Binary", {1}, {1})});
    doc->pasteFrom(*pasteboard);
    EXPECT_FALSE(doc->undoManager().canUndo());

    put({copiedNumbers("x", "Binary", {7, 8, 9}, {1, 0, 1}), copiedNumbers("x", "Binary", {0}, {1}),
         PropertyList::dictionary({{"Properties", PropertyList::dictionary({{"Name", PropertyList::string("t")},
                                                                             {"Type", PropertyList::string("String")}})},
                                   {"Strings", PropertyList::array({PropertyList::string("p")})}})});
    doc->pasteFrom(*pasteboard);
    EXPECT_EQ(column(*doc, "x"), (Strings{"7", "", "9", ""}));
    EXPECT_EQ(column(*doc, "t"), (Strings{"p", "", "", ""}));
    doc->undoManager().undo();
    EXPECT_EQ(column(*doc, "x"), (Strings{"1", "2", "3", "4", "5", ""}));
    EXPECT_EQ(column(*doc, "t"), (Strings{"a", "b", "", "", "", ""}));
    doc->undoManager().redo();
    EXPECT_EQ(column(*doc, "x"), (Strings{"7", "", "9", ""}));
    auto element = doc->object()->latestVersion()->elementNumber(0);
    ASSERT_TRUE(element);
    EXPECT_TRUE(std::isnan((*element->numbersForColumn("x"))[1]));
}

// Tab-separated text, as the data table copies it and other programs put
// it on the clipboard: a header picks the columns by name, without one the
// fields fill the columns in order; a number column refuses text.
TEST_F(KRDataObjectDocumentTest, PastingTabSeparatedText) {
    struct Case {
        const char* what;
        std::string text;
        Strings x, t;  // the cells shown afterwards, with the empty row to type into
        bool pasted;
        const char* message;  // a part of the message, "" for none
    };
    const Strings x0{"1", "2", "3", "4", "5", ""}, t0{"a", "b", "", "", "", ""};
    const std::vector<Case> cases{
        {"header in another order", "t\tx\r\np\t7\nq\t\n\n", {"7", "", ""}, {"p", "q", ""}, true, ""},
        {"no header: by position", "8\tr\n9\ts\n", {"8", "9", ""}, {"r", "s", ""}, true, ""},
        {"an unknown column is left out", "x\tnope\n4\tz\n", {"4", "", ""}, {"a", "b", ""}, true, "\u201Cnope\u201D"},
        {"text into numbers is refused", "x\tt\nOslo\tu\n", x0, {"u", "", "", "", "", ""},
         true, "\u201COslo\u201D is none"},
        {"nothing that fits", "x\nOslo\n", x0, t0, false, "Oslo"},
        {"empty text", "\n", x0, t0, false, "no text"},
    };
    for (const Case& c : cases) {
        auto doc = open(threeTables());
        const int64_t pasted = doc->pasteText(c.text);
        EXPECT_EQ(pasted > 0, c.pasted) << c.what;
        EXPECT_EQ(column(*doc, "x"), c.x) << c.what;
        EXPECT_EQ(column(*doc, "t"), c.t) << c.what;
        EXPECT_NE(doc->pasteMessage().find(c.message), std::string::npos) << c.what << ": " << doc->pasteMessage();
        EXPECT_EQ(doc->undoManager().canUndo(), c.pasted) << c.what;
        if (!c.pasted) continue;
        // One undo step gives every column back.
        doc->undoManager().undo();
        EXPECT_EQ(column(*doc, "x"), x0) << c.what;
        EXPECT_EQ(column(*doc, "t"), t0) << c.what;
        EXPECT_FALSE(doc->undoManager().canUndo()) << c.what;
    }
}

// Column copies that give no column of the table fall back on the text that came with them.
TEST_F(KRDataObjectDocumentTest, ColumnCopiesWithoutAMatchPasteTheirText) {
    auto doc = open(threeTables());
    auto pasteboard = platform::Pasteboard::pasteboardWithName("Test");
    pasteboard->clearContents();
    pasteboard->setDataForType(
        platform::PropertyListCodec::toBinary(PropertyList::array({copiedNumbers("t", "Binary", {1}, {1})})), "AmbrelData");
    pasteboard->setStringForType("t\nfrom text\n", platform::Pasteboard::kStringType);
    EXPECT_EQ(doc->pasteFrom(*pasteboard), 1);
    EXPECT_EQ(column(*doc, "t"), (Strings{"from text", "", "", "", "", ""}));
    // A clipboard with neither changes nothing and says so.
    pasteboard->clearContents();
    EXPECT_EQ(doc->pasteFrom(*pasteboard), 0);
    EXPECT_FALSE(doc->pasteMessage().empty());
}

}  // namespace

namespace {

// The window: its title, the cell table fed by the document, editing started
// by a double click or by a column that goes to its cell, ended by closing.
TEST_F(KRDataObjectDocumentTest, TheWindowsCellTableStartsAndEndsEditing) {
    auto doc = open(threeTables());
    EXPECT_EQ(KRDataObjectDocument::windowNibName(), "DataObject");
    ASSERT_TRUE(doc->window());
    EXPECT_EQ(doc->window()->title(), "Three.dobject");
    EXPECT_TRUE(doc->windowShouldPopUpDocumentPathMenu());
    ASSERT_TRUE(KRDataObjectDocument::tableFont());
    EXPECT_EQ(KRDataObjectDocument::tableFont(), KRDataObjectDocument::tableFont());
    platform::TableView& cells = *doc->cellTable();
    EXPECT_EQ(cells.columnIdentifiers(), (Strings{"", "x", "t"}));
    EXPECT_EQ(cells.numberOfRows(), 6);
    EXPECT_EQ(cells.preparedCell(1, 2).text, "3");

    // A double click on a cell edits it with its text selected; not on row numbers or past the rows.
    cells.userDoubleClicks(0, 1);
    cells.userDoubleClicks(1, 9);
    EXPECT_FALSE(doc->editedCell());
    cells.userDoubleClicks(2, 1);
    EXPECT_EQ(doc->editedCell(), std::make_pair(std::string("t"), int64_t(1)));
    EXPECT_EQ(cells.editedColumn(), 2);
    EXPECT_TRUE(cells.editedTextSelected());
    // The edit ends in the cell: the table changes.
    cells.userEndsEditing("bb");
    EXPECT_EQ(column(*doc, "t")[1], "bb");
    EXPECT_FALSE(doc->editedCell());

    // Going to a cell from a column shows its table; an unknown column is reported.
    EXPECT_TRUE(doc->displayElementNumberEditColumnRow(1, "x", 0));
    EXPECT_EQ(doc->whichSequenceIsSelected(), 1);
    EXPECT_EQ(cells.numberOfRows(), 2);
    EXPECT_EQ(cells.editedRow(), 0);
    EXPECT_EQ(doc->timesBroughtToFront(), 1);
    EXPECT_FALSE(doc->displayElementNumberEditColumnRow(1, "nothing", 0));
    EXPECT_EQ(doc->timesBroughtToFront(), 1);
    EXPECT_TRUE(received("Could not find column, please report"));

    doc->windowWillClose();
    EXPECT_FALSE(doc->editedCell());
    EXPECT_EQ(cells.editedColumn(), -1);
}

}  // namespace
