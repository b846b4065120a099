// Converting JSON into a data file: the exact entry layout of the table
// definition and of one table, and the JSON file group that converts in the
// background and reads the result as its content.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/Model/Columns/GroupFromFile/KRConvertToDataFile.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromJSON.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromQXTable.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroup_ParsePropertyList.h"
#include "app/Model/Columns/GroupFromFile/KRJSONTreeRows.h"
#include "app/Model/Columns/GroupFromFile/KRLinkedColumns.h"
#include "app/Model/Columns/KRColumnRegistry.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Button.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/Event.h"
#include "platform/UI/Popover.h"
#include "platform/UI/TableView.h"
#include "platform/UI/TextField.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/DataStorage/Formats/VQDataFileFormats.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/ViewList/VQViewList.h"
#include "tests/app/Model/Columns/ColumnTestSupport.h"
#include "tests/app/Model/Columns/GroupFromFile/DataFileTestSupport.h"

using platform::PropertyList;

namespace {
// Builds the path to one member of each record in a root array: an array, then a dictionary for
// the element, then the value. The first two steps carry no name, as an array has none and its
// elements are not told apart. With "a" the path reaches 1.5 in [{"a": 1.5}]. It does not fit a
// file whose records sit under a key; the tests of such files build a longer path themselves.
PropertyList valuePath(const std::string& name) {
    PropertyList root = PropertyList::dictionary(), element = PropertyList::dictionary(),
                 value = PropertyList::dictionary();
    root.set("Type", PropertyList::string("Array"));
    element.set("Type", PropertyList::string("Dictionary"));
    value.set("Type", PropertyList::string("Value"));
    value.set("Name", PropertyList::string(name));
    return PropertyList::array({root, element, value});
}

// Saved entries for the given (name, type) pairs, each reading the record member of its name.
PropertyList definitions(const std::vector<std::pair<std::string, int>>& columns) {
    auto editor = KRDataColumnGroup_ParsePropertyList::initCommandLine();
    PropertyList list = PropertyList::array();
    for (const auto& [name, type] : columns) {
        auto e = KRDataColumnGroupFromJSON_Entry::initFor(nullptr);
        e->setReference(valuePath(name.empty() ? "unnamed" : name));
        e->setColumnNameRecordUndo(name, false);
        // The codes used in these tests are 0 for "Number", 1 for "Text" and 2 for "Date", as the
        // expected definition entries show.
        e->setEntryType(type);
        list.push(e->propertyList(PropertyList()));
    }
    return list;
}

// Every write in order, by name, with what was written where it is small.
struct RecordingStorage : VQDataStorage {
    // The order is kept apart from the contents: the maps sort by name and keep just the last
    // text, numbers or bytes written under it, so neither the order nor a repeated write could be
    // read from them.
    std::vector<std::string> written;
    std::map<std::string, std::string> texts;
    std::map<std::string, std::vector<double>> numbers;
    std::map<std::string, std::string> bytes;
    bool writeString(const std::string& text, const std::string& name) override {
        written.push_back(name);
        texts[name] = text;
        return true;
    }
    bool writeDoubleArray(const VQDoubleArrayContainer& a, const std::string& name) override {
        written.push_back(name);
        // Counts such as "SeqInfo_Var_N" are looked up here too, as arrays of one element. The
        // values are copied, so the container may go after the call.
        numbers[name].assign(a.constDoublePointer(), a.constDoublePointer() + a.length());
        return true;
    }
    bool writeCharacterArray(const VQCharacterArrayContainer& a, const std::string& name) override {
        written.push_back(name);
        // Copied by length and not up to a zero byte, because text columns hold several texts,
        // each ended by a zero.
        bytes[name].assign(a.constCharPointer(), size_t(a.length()));
        return true;
    }
};

// Runs a conversion on the calling thread and in a fixed order: the definition, the parsing, then
// the table. Everything is written when it returns. It has to return void because ASSERT_TRUE
// leaves the function by a plain return; a failure there ends this helper but not the test that
// called it.
void convertInto(VQDataStorage& file, const PropertyList& saved, const char* json) {
    auto editor = KRDataColumnGroup_ParsePropertyList::initCommandLine();
    editor->setFromPropertyList(saved);
    ASSERT_TRUE(editor->writeTableDefinitionToFileWithName(file, "Var"));
    // Parses a text given in the test where the group would read a file, so the layout tests need
    // no directory. "test" stands where a source name is expected.
    struct Parsed : KRConvertToDataFile_ConvertToPlist {
        explicit Parsed(const char* text) : text_(text) {}
        void main() override { parse("test", text_); }
        std::string text_;
    };
    auto reading = std::make_shared<Parsed>(json);
    // The parsing has to be done before the saving starts, since the saving takes its records from
    // this object.
    reading->main();
    // The saver comes from the same editor that wrote the definition, which keeps the columns of
    // the table in step with the columns the definition names.
    std::shared_ptr<KRConvertPlistConvertAndSaveTable> saving = editor->createParserForImport();
    // The storage is a local variable of the test, so the shared pointer gets a deleter that does
    // nothing. With the default one the last owner would delete an object on the stack.
    std::shared_ptr<VQDataStorage> target(&file, [](VQDataStorage*) {});
    saving->setDataFileTableName(target, "Var_0");
    saving->setPropertySource(reading);
    EXPECT_TRUE(saving->main());
}

// Works with real files in a directory of its own, made for each test and removed after it. The
// process id in its name keeps test programs running at the same time apart.
struct JSONGroup : column_test::Fixture {
    JSONGroup() {
        VQDataFileFormats::registerAll();
        KRLinkedColumns::registerKinds();
        // The messages are shared by the whole process; several tests expect none or exactly one,
        // so those of an earlier test must not be left over.
        VQMessageCenter::resetForTesting();
        dir = std::filesystem::temp_directory_path() / ("ambrel-json-group-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    ~JSONGroup() override { std::filesystem::remove_all(dir); }
    std::string write(const std::string& name, const std::string& text) {
        // Binary mode keeps the bytes as given, which the case with a single byte 0xE9 relies on.
        // The stream is a temporary and closes at the end of this statement, so the text is on
        // disk before the path is handed out.
        std::ofstream((dir / name).string(), std::ios::binary) << text;
        return (dir / name).string();
    }
    // Runs the main loop until the group has no conversion under way.
    static void waitForConversion(KRDataColumnGroupFromJSON& group) {
        // The limit keeps a conversion that hangs from blocking the whole run. A steady clock is
        // used because changes of the system time do not move it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Both conditions are needed: a load that was asked for during a conversion waits for its
        // end and then starts another, so between the two the group may have one without the
        // other.
        while ((group.isConverting() || group.hasPendingLoad()) && std::chrono::steady_clock::now() < until)
            platform::RunLoop::main().runOnce(std::chrono::milliseconds(20));
        // Reached after the time limit as well, where it reports the conversion still running. As
        // in any void helper it ends this function alone, and the test goes on.
        ASSERT_FALSE(group.isConverting());
    }
    static std::vector<double> values(VQDataStorage& f, const std::string& name) {
        // A missing entry gives an empty vector, so a wrong name shows up as a failed comparison
        // and not as a crash.
        auto a = f.readDoubleArray(name);
        return a ? std::vector<double>(a->constDoublePointer(), a->constDoublePointer() + a->length())
                 : std::vector<double>{};
    }
    std::filesystem::path dir;
};
}  // namespace

TEST(KRJSONConversionTest, DefinitionAndTableAreWrittenInTheirExactOrder) {
    RecordingStorage file;
    convertInto(file, definitions({{"a", 0}, {"b", 1}, {"c", 2}}),
                R"([{"a": 1.5, "b": "x", "c": 3}, {"a": "no", "b": 25.0, "c": "?"}])");
    // The definition counts its columns from 1 and the table from 0, so "SeqInfo_Var_1N" and
    // "Var_0_0N" both name "a". Number and date columns have a mask in front of their values and
    // text columns have none. The counts come after the columns they count, and "Var_0" closes the
    // table.
    EXPECT_EQ(file.written,
              (std::vector<std::string>{"SeqInfo_Var_1N", "SeqInfo_Var_1T", "SeqInfo_Var_2N", "SeqInfo_Var_2T",
                                        "SeqInfo_Var_3N", "SeqInfo_Var_3T", "SeqInfo_Var_N", "Seq_Var",
                                        "Var_0_0N", "Var_0_0V_T", "Var_0_0V_mask", "Var_0_0V",
                                        "Var_0_1N", "Var_0_1V_T", "Var_0_1V",
                                        "Var_0_2N", "Var_0_2V_T", "Var_0_2V_mask", "Var_0_2V", "Var_0_R", "Var_0"}));
    EXPECT_EQ(file.texts["SeqInfo_Var_2N"], "b");
    EXPECT_EQ(file.texts["SeqInfo_Var_3T"], "Date");
    EXPECT_EQ(file.texts["Seq_Var"], "Table");
    EXPECT_EQ(file.numbers["SeqInfo_Var_N"], (std::vector<double>{3}));
    EXPECT_EQ(file.texts["Var_0_0V_T"], "Number");
    EXPECT_EQ(file.texts["Var_0_1V_T"], "UTF8");
    EXPECT_EQ(file.texts["Var_0_2V_T"], "Date");
    // The text "no" in the number column is stored as 0. Each record keeps its place in the array,
    // so the second element belongs to the second record.
    EXPECT_EQ(file.numbers["Var_0_0V"], (std::vector<double>{1.5, 0}));
    // The length is given explicitly here and below: a string made from the literal alone would
    // end at the first zero byte, which would leave the date mask empty and the texts cut to "x".
    EXPECT_EQ(file.bytes["Var_0_0V_mask"], std::string("\1\1", 2));
    // The literal is split after "x\0" because "\025" in one piece would be read as a single octal
    // character. The five bytes are x, zero, 2, 5, zero: 25.0 became "25".
    EXPECT_EQ(file.bytes["Var_0_1V"], std::string("x\0" "25\0", 5));  // numbers as text, no trailing zeros
    EXPECT_EQ(file.bytes["Var_0_2V_mask"], std::string("\0\0", 2));  // a number is no date; "?" reads as none
    // Two different counts: "Var_0_R" holds the two records, "Var_0" the three columns.
    EXPECT_EQ(file.numbers["Var_0_R"], (std::vector<double>{2}));
    EXPECT_EQ(file.numbers["Var_0"], (std::vector<double>{3}));
}

TEST(KRJSONConversionTest, EmptyAndRepeatedNamesAreLeftOutWithoutGaps) {
    RecordingStorage file;
    // Of the four definitions the one without a name and the second "a" are dropped. "b", the
    // fourth, therefore becomes column 2 of the definition and column 1 of the table, which counts
    // from 0.
    convertInto(file, definitions({{"", 0}, {"a", 0}, {"a", 1}, {"b", 1}}), R"([{"a": 1, "b": "y"}])");
    EXPECT_EQ(file.texts["SeqInfo_Var_1N"], "a");
    EXPECT_EQ(file.texts["SeqInfo_Var_2N"], "b");
    EXPECT_EQ(file.texts["SeqInfo_Var_2T"], "Text");
    // Asked with count, as the index operator would add an empty text under the name and could not
    // tell a missing entry from an empty one.
    EXPECT_FALSE(file.texts.count("SeqInfo_Var_3N"));
    EXPECT_EQ(file.texts["Var_0_1N"], "b");
    EXPECT_EQ(file.numbers["Var_0"], (std::vector<double>{2}));

    RecordingStorage none;
    // Without definitions the table is still written, with its counts and its type. It has 0 rows
    // although the array holds two elements.
    convertInto(none, PropertyList::array(), "[1, 2]");
    EXPECT_EQ(none.written, (std::vector<std::string>{"SeqInfo_Var_N", "Seq_Var", "Var_0_R", "Var_0"}));
    EXPECT_EQ(none.numbers["Var_0_R"], (std::vector<double>{0}));
}

TEST_F(JSONGroup, ConvertsItsFileAndReadsTheTable) {
    const std::string path = write("records.json", R"({"runs": [{"t": 0, "name": "a"}, {"t": 2.5, "name": "b"}, {"t": 5}]})");
    auto group = doc.add(KRDataColumnGroupFromJSON::createEmptyFor(&doc));
    auto editor = KRDataColumnGroup_ParsePropertyList::initCommandLine();
    // A shorter sample than the file itself: the definitions hold paths and not data, so what is
    // picked in the sample also fits the file's three records.
    editor->setJSONString(R"({"runs": [{"t": 0, "name": "a"}]})");
    // The records sit under "runs" here, so the path has four steps: the root dictionary, the
    // named array, the record and the value.
    PropertyList root = PropertyList::dictionary(), runs = PropertyList::dictionary(), rec = PropertyList::dictionary();
    root.set("Type", PropertyList::string("Dictionary"));
    runs.set("Type", PropertyList::string("Array"));
    runs.set("Name", PropertyList::string("runs"));
    rec.set("Type", PropertyList::string("Dictionary"));
    // No type is set for these entries. The types expected after the conversion, Number for "t"
    // and Text for "name", match the values in the sample.
    for (const char* member : {"t", "name"}) {
        PropertyList v = PropertyList::dictionary();
        v.set("Type", PropertyList::string("Value"));
        v.set("Name", PropertyList::string(member));
        editor->addEntryForPath(PropertyList::array({root, runs, rec, v}));
    }
    // The definitions are set before the file name because naming the file starts the conversion
    // at once, as the check below shows. In the other order it would begin without them.
    group->setLocalParserProperty(editor->propertyList(PropertyList()));
    group->setFileNameRecordUndo(path, false);
    EXPECT_TRUE(group->isConverting());
    waitForConversion(*group);

    ASSERT_TRUE(group->dataFile());
    ASSERT_EQ(group->variablesInFile().size(), 2u);
    EXPECT_EQ(group->variablesInFile()[0].name, "t");
    EXPECT_EQ(group->variablesInFile()[0].typeName, "Number");
    EXPECT_EQ(group->variablesInFile()[1].typeName, "Text");
    // One table with three rows. The third record has no "name" and still counts.
    EXPECT_EQ(*group->variablesInFile()[0].rows, (std::vector<int64_t>{3}));
    // "t" is the first column of the only table, hence table 0, column 0 and the V of its values.
    ASSERT_EQ(group->nameForElement("t"), "Var_0_0V");
    EXPECT_EQ(values(*group->dataFileForElement("t"), "Var_0_0V"), (std::vector<double>{0, 2.5, 5}));

    // Each conversion makes a new file; the former one is let go.
    std::weak_ptr<VQDataFile> first = group->dataFile();
    group->reloadDataFile();
    waitForConversion(*group);
    // The test holds the first file by a weak pointer, so it does not keep it alive itself; the
    // pointer expires when the group has dropped its last reference.
    EXPECT_TRUE(first.expired());
    // It went quietly: a temporary file, not a save that failed.
    EXPECT_TRUE(data_file_test::shownMessages().empty()) << data_file_test::shownMessages().front();
    ASSERT_TRUE(group->dataFile());
    EXPECT_EQ(values(*group->dataFile(), "Var_0_0V"), (std::vector<double>{0, 2.5, 5}));
}

TEST_F(JSONGroup, LoadsDuringAConversionCollapseIntoOne) {
    const std::string path = write("a.json", "[1, 2, 3]");
    auto group = doc.add(KRDataColumnGroupFromJSON::createEmptyFor(&doc));
    // Naming the file starts the first conversion. No main loop runs before the loads below, so
    // they come while it is still under way.
    group->setFileNameRecordUndo(path, false);
    ASSERT_TRUE(group->isConverting());
    // Three loads while the first conversion runs: one more after it.
    for (int i = 0; i < 3; ++i) group->reloadDataFile();
    EXPECT_TRUE(group->hasPendingLoad());
    // The loop is written out here, not left to waitForConversion, because the file has to be
    // looked at after every turn to notice that it was replaced.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::vector<std::string> files;
    while ((group->isConverting() || group->hasPendingLoad()) && std::chrono::steady_clock::now() < until) {
        platform::RunLoop::main().runOnce(std::chrono::milliseconds(20));
        // A name is noted when it differs from the one before, so seeing the same file in many
        // turns counts once.
        if (group->dataFile() && (files.empty() || files.back() != group->dataFile()->fileName()))
            files.push_back(group->dataFile()->fileName());
    }
    // One file from the first conversion and one from the three loads together. A conversion for
    // each load would have made four.
    EXPECT_EQ(files.size(), 2u);
    EXPECT_FALSE(group->hasPendingLoad());
}

TEST_F(JSONGroup, FilesThatAreNotJSONGiveMissingValuesAndAMessage) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Opens 100000 arrays and closes none. A reader that calls itself once for each level could
    // run out of stack on it.
    std::string deep(100000, '[');
    // "truncated" breaks off inside its second record. "latin1" has the byte 0xE9, which in UTF-8
    // begins a sequence of three bytes, but a quote follows.
    const Case cases[] = {{"truncated", R"([{"a": 1}, {"a": )"}, {"latin1", "[{\"a\": \"\xe9\"}]"}, {"deep", deep}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is to give one message of its own, so those of the case before are cleared
        // first.
        VQMessageCenter::resetForTesting();
        auto group = doc.add(KRDataColumnGroupFromJSON::createEmptyFor(&doc));
        group->setLocalParserProperty(definitions({{"a", 0}}));
        group->setFileNameRecordUndo(write(std::string(c.name) + ".json", c.bytes), false);
        waitForConversion(*group);
        ASSERT_TRUE(group->dataFile());
        ASSERT_EQ(group->variablesInFile().size(), 1u);
        // The column is there with 0 rows. Even the truncated file, whose first record is
        // complete, yields nothing: a file is taken whole or not at all.
        EXPECT_EQ(*group->variablesInFile()[0].rows, (std::vector<int64_t>{0}));
        const auto shown = data_file_test::shownMessages();
        // An assertion and not an expectation, since the next line reads the first message and
        // there must be one.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].find(std::string(c.name) + ".json"), std::string::npos) << shown[0];
    }
}

TEST_F(JSONGroup, StoredGroupsComeBackAsTheKindTheyWere) {
    KRLinkedColumns::registerKinds();
    // As an older document holds them: no "File Type" means a JSON file group.
    PropertyList json = PropertyList::dictionary();
    // Both kinds of group are stored under this one type, so "File Type" has to decide which class
    // is made.
    json.set("Type", PropertyList::string("Group for File"));
    json.set("File Type", PropertyList::string("JSON"));
    json.set("File Name", PropertyList::string("missing.json"));
    json.set("JSON", definitions({{"a", 0}, {"when", 2}}));
    PropertyList table = PropertyList::dictionary();
    table.set("Type", PropertyList::string("Group for File"));
    table.set("File Type", PropertyList::string("qxtable"));
    table.set("File Name", PropertyList::string("missing.qxtable"));
    table.set("Combine Times", PropertyList::integer(2));
    PropertyList untyped = PropertyList::dictionary();
    untyped.set("Type", PropertyList::string("Group for File"));

    struct Case {
        const PropertyList* stored;
        std::string className;
    };
    const Case cases[] = {{&json, "KRDataColumnGroupFromJSON"},
                          {&table, "KRDataColumnGroupFromQXTable"},
                          {&untyped, "KRDataColumnGroupFromJSON"}};
    for (const Case& c : cases) {
        // The stored list is passed along because the class depends on its contents. The contents
        // themselves are read afterwards by setFromPropertyList.
        auto column = KRColumnRegistry::shared().create("Group for File", &doc, true, c.stored);
        ASSERT_TRUE(column);
        EXPECT_EQ(column->className(), c.className);
        column->setFromPropertyList(*c.stored);
        const PropertyList again = column->propertyListDescription(nullptr);
        EXPECT_EQ(*again.get("Type"), *c.stored->get("Type"));
        // The group stored without a file type comes back with "JSON" written out, so from then on
        // its document states the kind.
        EXPECT_EQ(again.get("File Type")->asString(), c.className == "KRDataColumnGroupFromJSON" ? "JSON" : "qxtable");
        // The untyped group has no file name to compare.
        if (const PropertyList* name = c.stored->get("File Name")) {
            EXPECT_EQ(*again.get("File Name"), *name);
        }
        // The column was made for the document but not added to it, so its link is cut by hand
        // before it goes.
        column->setDocument(nullptr);
    }
    auto restored = std::dynamic_pointer_cast<KRDataColumnGroupFromJSON>(
        KRColumnRegistry::shared().create("Group for File", &doc, true, &json));
    restored->setFromPropertyList(json);
    // The complete list is compared, which covers the paths, the names and the type codes in one
    // step.
    EXPECT_EQ(restored->localParser().propertyList(PropertyList()), *json.get("JSON"));
    auto restoredTable = std::dynamic_pointer_cast<KRDataColumnGroupFromQXTable>(
        KRColumnRegistry::shared().create("Group for File", &doc, true, &table));
    restoredTable->setFromPropertyList(table);
    EXPECT_TRUE(restoredTable->combinesTimeValues());
    restored->setDocument(nullptr);
    restoredTable->setDocument(nullptr);
}

TEST_F(JSONGroup, EditedDefinitionsConvertAndUndoRestoresThemWithout) {
    const std::string path = write("u.json", R"([{"a": 1, "b": 2}])");
    auto group = doc.add(KRDataColumnGroupFromJSON::createEmptyFor(&doc));
    group->setLocalParserProperty(definitions({{"a", 0}}));
    group->setFileNameRecordUndo(path, false);
    waitForConversion(*group);
    ASSERT_EQ(group->variablesInFile().size(), 1u);

    // Closing the editor unchanged converts nothing.
    auto same = KRDataColumnGroup_ParsePropertyList::initCommandLine();
    // The copy is made through the saved form, the same form in which a document keeps the
    // definitions.
    same->setFromPropertyList(group->localParser().propertyList(PropertyList()));
    EXPECT_FALSE(group->adoptEditedDefinitions(*same));
    EXPECT_FALSE(group->isConverting());

    auto edited = KRDataColumnGroup_ParsePropertyList::initCommandLine();
    edited->setFromPropertyList(definitions({{"a", 0}, {"b", 0}}));
    EXPECT_TRUE(group->adoptEditedDefinitions(*edited));
    EXPECT_TRUE(group->isConverting());
    waitForConversion(*group);
    EXPECT_EQ(group->variablesInFile().size(), 2u);

    // Undo gives the former definitions back; the columns keep the data until the next load.
    doc.undo.undo();
    // The group now has one definition but still two variables in its data: undo changes the
    // definitions and leaves the converted file alone. The reload below brings the two back
    // together.
    EXPECT_EQ(group->localParser().entries().size(), 1u);
    EXPECT_FALSE(group->isConverting());
    EXPECT_EQ(group->variablesInFile().size(), 2u);
    group->reloadDataFile();
    waitForConversion(*group);
    EXPECT_EQ(group->variablesInFile().size(), 1u);
}

TEST_F(JSONGroup, DetailEditorStartsFromTheDefinitionsAndTheFile) {
    const std::string path = write("shown.json", R"({"list": [{"a": 1}, {"a": 2}]})");
    auto group = doc.add(KRDataColumnGroupFromJSON::createEmptyFor(&doc));
    // These paths expect an array at the root while the file has a dictionary there. The editor
    // nevertheless takes over both, the definitions as they are and the file's object to choose
    // from.
    group->setLocalParserProperty(definitions({{"a", 0}}));
    group->setFileNameRecordUndo(path, false);
    waitForConversion(*group);
    auto editor = group->makeDetailEditor();
    EXPECT_EQ(editor->propertyList(PropertyList()), group->localParser().propertyList(PropertyList()));
    ASSERT_TRUE(editor->jsonObject());
    EXPECT_TRUE(editor->jsonObject()->isDictionary());
    // Editing the copy leaves the group's definitions alone until it closes.
    editor->removeEntryAt(0);
    EXPECT_EQ(group->localParser().entries().size(), 1u);
}

// The detail editor's problem line says why it shows no tree: the file is
// gone, or what it holds is not JSON.
TEST_F(JSONGroup, DetailEditorSaysWhyItShowsNoTree) {
    auto group = doc.add(KRDataColumnGroupFromJSON::createEmptyFor(&doc));
    group->setFileNameRecordUndo(write("broken.json", "{\"a\": [1, 2"), false);
    waitForConversion(*group);
    EXPECT_EQ(group->makeDetailEditor()->jsonProblem(), "The file is not JSON.");
    const std::string gone = write("gone.json", "[]");
    group->setFileNameRecordUndo(gone, false);
    waitForConversion(*group);
    EXPECT_EQ(group->makeDetailEditor()->jsonProblem(), "");
    // The file goes without the group being told. The next editor notices it all the same, so the
    // file is looked up each time an editor is made.
    std::filesystem::remove(gone);
    EXPECT_EQ(group->makeDetailEditor()->jsonProblem(), "The file gone.json is not there.");
}

// The detail popover: opened when a file is chosen, its editor a copy of the
// definitions showing the file, its preview table following the entries;
// closing it adopts changed definitions (one undo step, a conversion) and
// nothing else.
TEST_F(JSONGroup, DetailPopoverEditsACopyAndClosingAdoptsIt) {
    installColumnInserter();
    const std::string path = write("pop.json", R"([{"a": 1, "b": "x"}, {"a": "no", "b": "y"}])");
    auto group = doc.add(KRDataColumnGroupFromJSON::createEmptyFor(&doc));
    group->setLocalParserProperty(definitions({{"a", 0}}));
    ASSERT_TRUE(group->containingListView());
    ASSERT_TRUE(group->settingsView());
    EXPECT_EQ(group->settingsView()->timeView, nullptr);  // a single file has no time steps

    // One call that names the file, opens the popover and starts the conversion; the wait for it
    // comes further down, with the popover already open.
    group->openDataFile(path);
    ASSERT_TRUE(group->detailPopover());
    EXPECT_TRUE(group->detailPopover()->isShown());
    EXPECT_EQ(group->detailPopover()->positioningView(), group->settingsView()->details.get());
    KRDataColumnGroup_ParsePropertyList* editor = group->parserWithUI();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->jsonObject());
    // The two calls are each other's reverse: the object gives a key, and the key leads back to
    // the object as long as the popover is open.
    EXPECT_EQ(group->keyForObject(*editor), "JSON Entries");
    EXPECT_EQ(group->targetForKey("JSON Entries"), editor);
    // A second request while it is shown opens nothing new.
    auto shown = group->detailPopover();
    group->showDetails(nullptr);
    EXPECT_EQ(group->detailPopover(), shown);
    waitForConversion(*group);

    // The preview table: "#" and one column per entry; a text that is no number shows red.
    platform::TableView& preview = *group->detailView()->preview;
    // The column identifiers are "#" for the row number and then the entry's place in the list,
    // counted from 0. They are not the column names.
    EXPECT_EQ(preview.columnIdentifiers(), (std::vector<std::string>{"#", "0"}));
    ASSERT_EQ(preview.numberOfRows(), 2);
    // preparedCell takes the column first and the row second, and the numbers shown start at 1.
    EXPECT_EQ(preview.preparedCell(0, 0).text, "1");
    EXPECT_EQ(preview.preparedCell(1, 1).text, "no");
    EXPECT_EQ(preview.preparedCell(1, 1).textColor, (platform::GraphicsColor{1, 0, 0, 1}));
    EXPECT_NE(preview.preparedCell(0, 1).textColor, (platform::GraphicsColor{1, 0, 0, 1}));
    editor->addEntryForPath(valuePath("b"));
    EXPECT_EQ(preview.columnIdentifiers(), (std::vector<std::string>{"#", "0", "1"}));
    EXPECT_EQ(preview.preparedCell(2, 1).text, "y");
    // The added entry is in the editor's copy and its preview; the group itself still has one
    // definition.
    EXPECT_EQ(group->localParser().entries().size(), 1u);

    // Closing adopts the edited definitions and converts with them.
    const size_t undoSteps = doc.undo.undoCount();
    group->detailPopover()->close();
    EXPECT_FALSE(group->detailPopover());
    EXPECT_FALSE(group->parserWithUI());
    // The table can outlive the editor that filled it, so closing takes its data source away and a
    // later redraw does not ask an object that is gone.
    EXPECT_EQ(preview.dataSource(), nullptr);
    EXPECT_EQ(group->localParser().entries().size(), 2u);
    // The count was taken after the entry was added, so the increase comes from the closing
    // itself.
    EXPECT_GT(doc.undo.undoCount(), undoSteps);
    EXPECT_TRUE(group->isConverting());
    waitForConversion(*group);
    EXPECT_EQ(group->variablesInFile().size(), 2u);

    // Opened and closed without a change: no conversion, no undo step.
    group->showDetails(nullptr);
    ASSERT_TRUE(group->parserWithUI());
    const size_t before = doc.undo.undoCount();
    group->detailPopover()->close();
    EXPECT_FALSE(group->isConverting());
    EXPECT_EQ(doc.undo.undoCount(), before);
}

// Adding from the viewer's selection, removing and moving entries in the
// popover's editor are undo steps of the group; once the popover has closed
// they have nothing to act on and are let go without a message.
TEST_F(JSONGroup, EditsInThePopoversEditorAreUndoSteps) {
    const std::string path = write("steps.json", R"([{"a": 1, "b": 2, "c": 3}])");
    auto group = doc.add(KRDataColumnGroupFromJSON::createEmptyFor(&doc));
    group->setLocalParserProperty(definitions({{"a", 0}}));
    group->setFileNameRecordUndo(path, false);
    waitForConversion(*group);
    // Drops the steps of the preparation, so that the counts below start from 0.
    doc.undo.removeAllActions();
    group->showDetails(nullptr);
    KRDataColumnGroup_ParsePropertyList& editor = *group->parserWithUI();
    auto names = [&editor] { return editor.previewTitles(); };

    // Two values selected in the tree: one step.
    KRJSONViewer& viewer = editor.viewer();
    // The first child of the root is the file's one record; its children are the values a, b and
    // c.
    auto first = viewer.childOfItem(0, nullptr);
    ASSERT_TRUE(first);
    std::vector<std::shared_ptr<KRJSONDebugEntry>> values;
    for (int64_t i = 0; i < viewer.numberOfChildrenOfItem(first.get()); ++i) {
        auto child = viewer.childOfItem(i, first.get());
        // "a" already has an entry, so the selection is made of "b" and "c".
        if (child->key() != "a") values.push_back(child);
    }
    viewer.setSelectedObjects(values);
    ASSERT_EQ(editor.addColumnsFromSelection(), 2);
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "c"}));
    // Adding two entries from one selection counts as a single step.
    EXPECT_EQ(doc.undo.undoCount(), 1u);
    // Moving the third entry to the front turns a, b, c into c, a, b; removing the second then
    // leaves c, b. Each is a step, which makes three with the adding.
    editor.moveEntry(2, 0);
    editor.removeEntryAt(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"c", "b"}));
    EXPECT_EQ(doc.undo.undoCount(), 3u);
    doc.undo.undo();
    EXPECT_EQ(names(), (std::vector<std::string>{"c", "a", "b"}));
    doc.undo.undo();
    doc.undo.undo();
    EXPECT_EQ(names(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(editor.previewTitles().size(), 1u);
    doc.undo.redo();
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "c"}));
    // The "#" column and one for each of the three entries.
    EXPECT_EQ(group->detailView()->preview->columnIdentifiers().size(), 4u);

    // Closed: the definitions are adopted; undo goes back through them, and the editor's steps do nothing.
    group->detailPopover()->close();
    waitForConversion(*group);
    EXPECT_EQ(group->localParser().entries().size(), 3u);
    while (doc.undo.canUndo()) doc.undo.undo();
    // Undoing everything also passes the steps made in the closed editor. They find no target,
    // while the step of the closing restores the one definition from the start.
    EXPECT_EQ(group->localParser().entries().size(), 1u);
    EXPECT_TRUE(data_file_test::shownMessages().empty()) << data_file_test::shownMessages().front();
}

TEST_F(JSONGroup, ThePopoversEntriesAreRowsOfAListThatDragsThemIntoANewOrder) {
    // The queued events and the scripted drag are static state, so what an earlier test left there
    // must go first.
    platform::EventTracking::resetForTesting();
    platform::DragSession::resetForTesting();
    const std::string path = write("rows.json", R"([{"a": 1, "b": 2, "c": 3}])");
    auto group = doc.add(KRDataColumnGroupFromJSON::createEmptyFor(&doc));
    group->setLocalParserProperty(definitions({{"a", 0}, {"b", 0}, {"c", 0}}));
    group->setFileNameRecordUndo(path, false);
    waitForConversion(*group);
    doc.undo.removeAllActions();
    group->showDetails(nullptr);
    KRDataColumnGroup_ParsePropertyList& editor = *group->parserWithUI();
    const std::shared_ptr<VQViewList> rows = group->detailView()->entries;
    ASSERT_TRUE(rows);
    // The popover's view shown in a window, so that rows can be pressed and dragged.
    auto window = std::make_shared<platform::Window>();
    window->setFrame({100, 100, 340, 400});
    group->detailView()->view->setFrame({0, 0, 340, 400});
    rows->setFrame({0, 200, 320, 200});
    // The file's tree in rows: the record and its three values.
    EXPECT_EQ(group->detailView()->tree->rows().size(), 4u);
    // The tree sits above the rows in the popover: out of the way of the presses here.
    group->detailView()->tree->table()->setFrame({0, 0, 10, 10});
    window->setContentView(group->detailView()->view);
    // The rows are built anew and the waiting work of the main loop is done before any frame is
    // read, since the press and the drop are computed from the rows' frames.
    editor.forceViewReset();
    platform::RunLoop::main().drain();

    // One row per entry, in list order, each showing its entry's name; the
    // list takes drags of entry rows only.
    EXPECT_EQ(rows->registeredDraggedTypes(), std::vector<std::string>{"JSON import line"});
    ASSERT_EQ(editor.jsonEntries().numberOfControllers(), 3);
    auto row = [&editor](size_t i) { return editor.entries().at(i)->containingListView(); };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(row(i)->superview(), rows.get()) << i;
        EXPECT_EQ(editor.entries()[i]->rowView()->nameField->stringValue(), std::string(1, char('a' + i)));
        EXPECT_EQ(editor.entries()[i]->draggingTypes(), std::vector<std::string>{"JSON import line"});
    }
    EXPECT_NE(row(0)->frame().y, row(1)->frame().y);

    // The first row pressed beside its name field and dropped below the last.
    const platform::GraphicsPoint press = row(0)->convertPointToView({150, 30}, nullptr);
    const platform::GraphicsRect last = row(2)->frame();
    // The drag is scripted and its mouse event queued before the press is sent: the press is
    // handled inside sendEvent and needs both at that moment. The drop lies 2 points past the end
    // of the last row, so the dragged row goes behind it.
    platform::DragSession::scriptNextDrag(
        {{rows.get(), rows->convertPointToView({10, last.y + last.height + 2}, nullptr), 0}}, platform::DragEnding::Drop);
    platform::EventTracking::post(platform::Event::mouse(platform::EventType::LeftMouseDragged, {press.x, press.y - 10}, 0));
    window->sendEvent(platform::Event::mouse(platform::EventType::LeftMouseDown, press, 0));
    platform::RunLoop::main().drain();
    EXPECT_EQ(editor.previewTitles(), (std::vector<std::string>{"b", "c", "a"}));
    // Column identifiers follow the places in the list. After the move "0" is the entry "b" with
    // the value 2, and "2" is "a" with 1.
    EXPECT_EQ(editor.previewValue("0", 0), "2");
    EXPECT_EQ(editor.previewValue("2", 0), "1");
    EXPECT_EQ(doc.undo.undoCount(), 1u);

    // One undo step gives the order back, redo the dragged one.
    doc.undo.undo();
    EXPECT_EQ(editor.previewTitles(), (std::vector<std::string>{"a", "b", "c"}));
    doc.undo.redo();
    EXPECT_EQ(editor.previewTitles(), (std::vector<std::string>{"b", "c", "a"}));

    // Closing lets the rows go; the dragged order is the group's.
    group->detailPopover()->close();
    waitForConversion(*group);
    EXPECT_TRUE(rows->subviews().empty());
    EXPECT_EQ(group->localParser().previewTitles(), (std::vector<std::string>{"b", "c", "a"}));
    // The window lets go of the popover's view, which it was showing just for this test.
    window->setContentView(nullptr);
}

// The "Size" line gives the JSON file's own size, whatever the data file it
// was converted into takes; a file that goes empties it with the rest.
TEST_F(JSONGroup, TheSizeLineGivesTheJSONFilesSizeNotTheConvertedCopys) {
    // Much layout, few values: the file is far larger than its conversion.
    const std::string path = write("spaced.json", "[" + std::string(6000, ' ') + R"({"a": 1}, {"a": 2}])");
    auto group = doc.add(KRDataColumnGroupFromJSON::createEmptyFor(&doc));
    group->setLocalParserProperty(definitions({{"a", 0}}));
    ASSERT_TRUE(group->containingListView());
    ASSERT_TRUE(group->settingsView());
    EXPECT_EQ(group->settingsView()->size->stringValue(), "");
    group->setFileNameRecordUndo(path, false);
    waitForConversion(*group);
    ASSERT_TRUE(group->dataFile());
    // The file has 6020 bytes, nearly all of them spaces, while the conversion stores two numbers
    // and their names.
    const std::string own = VQNumberFormatter::sizeString(int64_t(std::filesystem::file_size(path)));
    // Makes sure that the two sizes differ as text too. If they read the same, the next check
    // would pass whichever file was measured.
    ASSERT_NE(VQNumberFormatter::sizeString(int64_t(group->dataFile()->fileSizeInBytes())), own);
    EXPECT_EQ(group->settingsView()->size->stringValue(), own);
    std::filesystem::remove(path);
    // Removing the file tells the group nothing, so it is loaded again to notice it.
    group->loadInFile();
    EXPECT_EQ(group->settingsView()->size->stringValue(), "");
}
