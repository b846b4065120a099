// JSON table groups reading local files and a php -S server, as a document
// would use them: the group fetches on its queue, hands the content to its
// columns on the main run loop, and keeps what it fetched by key.
#include "app/Model/DataTable/JSONColumns/KRDataColumnJSONTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <thread>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import_Container.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_SingleConverter.h"
#include "app/Model/DataTable/JSONColumns/KRDataColumnJSON.h"
#include "app/Model/DataTable/JSONColumns/KRJSONColumns.h"
#include "app/Model/Columns/KRColumnRegistry.h"
#include "app/Model/Columns/KRColumnTypes.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Application.h"
#include "platform/UI/Menu.h"
#include "shared/Support/DataStorage/VQDataFileBinary.h"
#include "shared/Utilities/VQUTF8StringList.h"
#include "tests/app/Model/DataTable/AdvancedImport/ImportEngineTestSupport.h"
#include "tests/app/Model/Columns/ColumnTestSupport.h"
#include "tests/support/PhpServiceServer.h"
#include "tests/support/TestSupport.h"

namespace {

using platform::PropertyList;

// An empty path stands for a document not yet saved. Tests set it to see how a relative address is
// resolved.
class FiledDocument : public column_test::ColumnDocument {
public:
    std::string documentFilePath() const override { return path; }
    std::string path;
};

struct JSONTable : ::testing::Test {
    JSONTable() {
        // Messages, once-only flags, application state and the floating alert are shared by the
        // whole process, so each test starts by clearing what an earlier one left.
        app_test::clearMessages();
        AmbrelColumn::resetOnceFlagsForTesting();
        platform::Application::resetForTesting();
        KRFloatingAlert::resetForTesting();
        column_test::installColumnInserter();
        folder = ambrel_test::freshDir("json-table");
    }
    ~JSONTable() override {
        // Work still waiting on the main run loop is done first, while the columns have their
        // document. The destructor body runs before the members are destroyed, so doc is still
        // alive when the columns are detached.
        platform::RunLoop::main().drain();
        for (auto& c : doc.columnTable.columns) c->setDocument(nullptr);
    }

    // The closing entry is added along with the group, so columns the group creates later have an
    // end to stay in front of.
    std::shared_ptr<KRDataColumnJSONTable> group() {
        auto made = doc.add(KRDataColumnJSONTable::createEmptyFor(&doc));
        doc.add(KRDataColumnCollapserClose::createEmptyFor(&doc));
        return made;
    }
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(folder / name) << text;
        return (folder / name).string();
    }
    // Only changes the setting and reports it. The tests start the fetch by an update pass, so
    // they can look at the state in between.
    static void setURL(KRDataColumnJSONTable& table, const std::string& address) {
        table.urlField()->setStringValueNoNotification(address);
        table.urlField()->thisControllerChanged();
    }
    // One update pass, then the main loop until the fetch it started ended.
    static void update(KRDataColumnJSONTable& table) {
        table.updateContentThatNeedsComputation();
        settle(table);
    }
    // Bounded to 4000 rounds of 2 ms, at least 8 seconds. An expectation and not an assertion, so
    // the test goes on and shows what the columns hold.
    static void settle(KRDataColumnJSONTable& table) {
        for (int i = 0; i < 4000 && table.fetchOutstanding(); ++i) {
            platform::RunLoop::main().drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_FALSE(table.fetchOutstanding());
    }
    // A row without a text becomes "?", which keeps it apart from a row with an empty text.
    static std::vector<std::string> texts(AmbrelColumn& column) {
        std::vector<std::string> out;
        for (int64_t i = 0; i < column.howManyEntries(); ++i) out.push_back(column.stringVersionForRow(i).value_or("?"));
        return out;
    }

    FiledDocument doc;
    std::filesystem::path folder;
};

TEST_F(JSONTable, QueryAndAddress) {
    auto table = group();
    ASSERT_EQ(table->numberOfLines(), 1);
    // The only line cannot be removed, so a group always has one to type into; with a second line
    // the button becomes enabled.
    EXPECT_FALSE(table->lineAt(0)->minusButtonEnabled());
    // The second line has no value, the third repeats a key.
    const std::pair<const char*, const char*> lines[] = {{"a", "1"}, {"b", ""}, {"a", "2"}, {"c d", "x&y"}};
    table->lineAt(0)->setKeyValue(lines[0].first, lines[0].second);
    for (size_t i = 1; i < 4; ++i) table->addLineAfter(table->lineAt(int64_t(i) - 1).get())->setKeyValue(lines[i].first, lines[i].second);
    // "b" is left out for its empty value and the second "a" because the first one wins. In the
    // last pair the space becomes %20 and the ampersand %26.
    EXPECT_EQ(table->argumentForJSON(), "?a=1&c%20d=x%26y");
    EXPECT_TRUE(table->lineAt(0)->minusButtonEnabled());

    table->urlField()->setStringValueNoNotification("data.json");
    EXPECT_EQ(table->urlResolved(), "data.json");  // a document without a file
    doc.path = (folder / "doc.ambrel").string();
    // A relative name is looked up beside the document's file: with the document at
    // folder/doc.ambrel, "data.json" becomes folder/data.json.
    EXPECT_EQ(table->urlResolved(), (folder / "data.json").string());
    EXPECT_EQ(table->summaryDescription(), "");
    table->urlField()->setStringValueNoNotification("https://user:pw@www.example.org:8080/data.json?x=1");
    // A full address passes through unchanged with its login, port and query, while the summary
    // below shows nothing but the host.
    EXPECT_EQ(table->urlResolved(), "https://user:pw@www.example.org:8080/data.json?x=1");
    EXPECT_EQ(table->summaryDescription(), "example.org");

    // Intervals are in seconds. Zero falls back to 60, and 2 is raised to the minimum of 5. Units
    // are converted: 15 × 60 = 900 for "15min" and 24 × 3600 = 86400 for "1day".
    for (auto [text, seconds] : std::vector<std::pair<std::string, double>>{{"0", 60}, {"2", 5}, {"15min", 900}, {"1day", 86400}}) {
        // The static_cast checks nothing at run time, so the name has to belong to a number
        // controller.
        static_cast<KRNumberInputController*>(table->objectWithName("Time for Reload"))->setNumberStringDuringCreation(text);
        EXPECT_EQ(table->reloadInterval(), seconds) << text;
    }
}

TEST_F(JSONTable, ADroppedAddressKeepsItsQueryAsTypedAndMakesColumnsAfterTheFirstDownload) {
    ambrel_test::PhpServiceServer php(ambrel_test::dataDir() / "app/jsoncolumns", "json-table-php");
    ASSERT_FALSE(php.baseAddress().empty());
    auto table = group();
    // accept.php answers a row of the query it received.
    table->setNameAndURLAtCreation(php.baseAddress() + "accept.php?limit=10&page&q=a%20b");
    EXPECT_EQ(table->displayName(), "accept.php");
    ASSERT_EQ(table->numberOfLines(), 3);
    EXPECT_EQ(table->lineAt(1)->key(), "page");
    EXPECT_EQ(table->lineAt(1)->value(), "");
    EXPECT_EQ(table->lineAt(2)->value(), "a%20b");
    // The value is taken as typed, so its percent sign is encoded once more: a%20b is sent as
    // a%2520b, and the server decodes it back to a%20b. "page" stays as a line but is not sent,
    // since it has no value.
    EXPECT_EQ(table->argumentForJSON(), "?limit=10&q=a%2520b");
    update(*table);
    // No call to createColumns is needed after setNameAndURLAtCreation: the first content makes a
    // column for each source column. There are two, as "page" never reached the server.
    auto columns = table->columnsThatExist();
    ASSERT_EQ(columns.size(), 2u) << table->currentKey().value_or("no content");
    EXPECT_EQ(table->jsonColumnWithName("limit")->type(), "JSON Number");
    EXPECT_EQ(column_test::valuesOf(*table->jsonColumnWithName("limit")), std::vector<double>{10});
    EXPECT_EQ(texts(*table->jsonColumnWithName("q")), std::vector<std::string>{"a%20b"});
    EXPECT_EQ(table->headerImage(), "JSONGroup");
}

TEST_F(JSONTable, AnEarlierAddressComesFromTheCacheAndRefreshReadsItAnew) {
    const std::string a = write("a.json", R"([{"x": 1}, {"x": 2}])");
    const std::string b = write("b.json", R"([{"x": 5}])");
    auto table = group();
    setURL(*table, a);
    update(*table);
    ASSERT_EQ(table->currentColumnList(), std::vector<std::string>{"x"});
    ASSERT_EQ(table->createColumns({"x"}).size(), 1u);
    // The same column object is watched throughout. A new address refills it and does not replace
    // it.
    AmbrelColumn* x = table->jsonColumnWithName("x");
    EXPECT_EQ(column_test::valuesOf(*x), (std::vector<double>{1, 2}));

    setURL(*table, b);
    update(*table);
    EXPECT_EQ(column_test::valuesOf(*x), std::vector<double>{5});

    // The file now differs from the content kept under its key, so the values tell which was used:
    // 1 and 2 come from the cache, 7 from a new read.
    write("a.json", R"([{"x": 7}])");
    setURL(*table, a);
    // Called without settle(): cached content is already in the columns when the update pass
    // returns.
    table->updateContentThatNeedsComputation();
    EXPECT_FALSE(table->fetchOutstanding());  // taken from the cache
    EXPECT_EQ(column_test::valuesOf(*x), (std::vector<double>{1, 2}));

    // The gear menu's "Reload" reads the source anew, as the refresh button does.
    auto menu = table->gearMenuFor({});
    ASSERT_EQ(menu->itemAtIndex(0)->title(), "Reload");
    table->performAction(menu->itemAtIndex(0)->action(), *menu->itemAtIndex(0));
    EXPECT_TRUE(table->fetchOutstanding());
    // The main run loop has not been drained since the reload began, so the first fetch still
    // counts as running. The second request shows an alert.
    table->refresh(true);  // a second press while the first runs
    EXPECT_EQ(KRFloatingAlert::text(), "Currently communicating with server");
    settle(*table);
    EXPECT_EQ(column_test::valuesOf(*x), std::vector<double>{7});

    // With "Reload Automatically" off a change of address waits.
    static_cast<KRButtonInputController*>(table->objectWithName("Reload Automatically"))->setSelectionRecordUndo(false, false);
    // The other address is in the cache too, yet even that is not used: the column keeps 7 until a
    // reload is asked for.
    setURL(*table, b);
    table->updateContentThatNeedsComputation();
    EXPECT_FALSE(table->fetchOutstanding());
    EXPECT_EQ(column_test::valuesOf(*x), std::vector<double>{7});
}

TEST_F(JSONTable, AFailedReloadEmptiesTheColumnsAndRestartsTheInterval) {
    const std::string path = write("gone.csv", "n,t\n1,a\n2,b\n");
    auto table = group();
    setURL(*table, path);
    update(*table);
    // missingNames() gives the source columns the group has no column for, here both "n" and "t".
    ASSERT_EQ(table->createColumns(table->missingNames()).size(), 2u);
    EXPECT_EQ(table->headerImage(), "QXBin File");
    AmbrelColumn* t = table->jsonColumnWithName("t");
    EXPECT_EQ(texts(*t), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(t->whatIsTheError(), std::nullopt);
    const double before = table->timeForLastReload();

    std::filesystem::remove(path);
    // The old content is not kept as a fallback. The fetch brings nothing, the column loses its
    // rows and the group its key.
    table->refresh(true);
    settle(*table);
    EXPECT_EQ(t->howManyEntries(), 0);
    EXPECT_EQ(t->whatIsTheError(), "Column missing");
    EXPECT_FALSE(table->currentKey());
    // The failure also sets the time of the last reload, so a timed group waits a full interval
    // before it tries again. Equality is allowed because both times may fall on the same clock
    // reading.
    EXPECT_GE(table->timeForLastReload(), before);
}

TEST_F(JSONTable, SourceColumnsBecomeNumbersTextsOrDatesByWhatTheyHold) {
    // 100 rows: 95 numbers and 5 words; 85 numbers and 15 words; 85 numbers and 15 dates.
    std::string csv = "mostly,words,dates\n";
    // The last 15 rows of the third column run from 2021-03-10 (i = 85) to 2021-03-24 (i = 99), so
    // the day always has two digits.
    for (int i = 0; i < 100; ++i) {
        csv += (i < 95 ? std::to_string(i) : std::string("w")) + ",";
        csv += (i < 85 ? std::to_string(i) : std::string("word")) + ",";
        csv += (i < 85 ? std::to_string(i) : "2021-03-" + std::to_string(10 + i - 85)) + "\n";
    }
    auto table = group();
    // Uses the creation call and not setURL, so the columns and their kinds are made by the first
    // content.
    table->setNameAndURLAtCreation(write("kinds.csv", csv));
    update(*table);
    ASSERT_EQ(table->columnsThatExist().size(), 3u);
    // 95 numbers in 100 are enough for a number column and 85 are not. The third column has 85
    // numbers as well, but its other rows are dates, and that makes it a date column.
    EXPECT_EQ(table->jsonColumnWithName("mostly")->type(), "JSON Number");
    EXPECT_EQ(table->jsonColumnWithName("words")->type(), "JSON Text");
    AmbrelColumn* dates = table->jsonColumnWithName("dates");
    EXPECT_EQ(dates->type(), "JSON Date");
    // Row 85 is the first with a date, stored as seconds since 1970.
    EXPECT_EQ(dates->valueAtRow(85), 1615334400);  // 2021-03-10 GMT
}

TEST_F(JSONTable, NumberColumnsReadLikeCAndTheSameNumbersChangeNothing) {
    auto number = doc.add(KRDataColumnJSONNumber::createEmptyFor(&doc));
    // Spaces around a number are ignored and the exponent form is read, so "4e2" gives 400. "3x"
    // does not count as 3: the whole text has to be a number, otherwise the row is NaN and masked
    // out.
    auto bytes = VQUTF8StringList::utf8BytesFromStringList({" 1 ", "2", "3x", "", "4e2"});
    EXPECT_TRUE(number->replaceUTF8Bytes(bytes));
    auto values = column_test::valuesOf(*number);
    ASSERT_EQ(values.size(), 5u);
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[1], 2);
    EXPECT_TRUE(std::isnan(values[2]) && std::isnan(values[3]));
    EXPECT_EQ(values[4], 400);
    EXPECT_EQ(column_test::maskOf(*number), (std::vector<int>{1, 1, 0, 0, 1}));
    const auto serial = number->serialNumber();
    // The texts differ from the first set but read as the same numbers and gaps: "x" and " " are
    // missing just as "3x" and "" were. The call returns false and the serial number stays, so
    // nothing looks changed to those who compare it.
    EXPECT_FALSE(number->replaceUTF8Bytes(VQUTF8StringList::utf8BytesFromStringList({"1", "2", "x", " ", "400"})));
    EXPECT_EQ(number->serialNumber(), serial);
    EXPECT_FALSE(number->canBeModified());

    // Restored outside every JSON table group: no rows, "Column missing".
    KRJSONColumns::registerKinds();
    auto restored = KRColumnRegistry::shared().create("JSON Text", &doc, true);
    ASSERT_TRUE(restored);
    // Put into the table directly, so that the fixture's destructor detaches it with the others.
    doc.columnTable.columns.push_back(restored);
    // The settings come from a number column that was never given a source column, so the name
    // restored is empty.
    restored->setFromPropertyList(number->propertyListDescription(nullptr));
    EXPECT_EQ(dynamic_cast<KRJSONColumnAccess*>(restored.get())->columnName(), "");
    EXPECT_EQ(restored->howManyEntries(), 0);
    EXPECT_EQ(restored->whatIsTheError(), "Column missing");
    // A copy pastes as an ordinary column.
    EXPECT_EQ(number->versionForCopy().get("Properties")->get("Type")->asString(), "Binary");
}

TEST_F(JSONTable, ContentSavedInAPackageOrASingleFileComesBackWithoutAFetch) {
    const std::string path = write("saved.json", R"([{"city": "Oslo", "n": 3}, {"city": "Bergen", "n": 4}])");
    auto table = group();
    // Turned on before the content is fetched and saved, since the test is about content kept with
    // the document.
    static_cast<KRButtonInputController*>(table->objectWithName("Save Columns"))->setSelectionRecordUndo(true, false);
    setURL(*table, path);
    update(*table);
    table->createColumns({"city"});

    auto package = ambrel_test::freshDir("json-table-package");
    KRSaveInfo info;
    // The save info decides the form: a wrapper folder makes the group write a file into the
    // package, while a data file, used further down, makes it add a block there.
    info.wrapper = package.string();
    PropertyList saved = table->propertyListDescription(&info);
    ASSERT_TRUE(saved.contains("File")) << info.savingError.value_or("");
    EXPECT_EQ(saved.get("Key")->asString(), path);
    EXPECT_TRUE(std::filesystem::exists(package / "JSON" / saved.get("File")->asString()));

    std::filesystem::remove(path);  // the source is gone: only the package has it
    FiledDocument other;
    auto restored = other.add(KRDataColumnJSONTable::createEmptyFor(&other));
    // The group, its column and the closing entry are added in this order so that "city" lies
    // inside the group and takes its texts from it.
    restored->setFromPropertyListPackage(saved, package.string());
    auto city = other.add(KRDataColumnJSONText::createEmptyFor(&other));
    city->setColumnName("city");
    other.add(KRDataColumnCollapserClose::createEmptyFor(&other));
    // The key is restored with the content, so the group takes it as current for its address and
    // starts no fetch.
    EXPECT_EQ(restored->currentKey(), path);
    EXPECT_FALSE(restored->fetchOutstanding());
    EXPECT_EQ(texts(*city), (std::vector<std::string>{"Oslo", "Bergen"}));

    // A "File" that leaves the package is not followed: only its last
    // component is looked for, inside the package's "JSON" folder.
    auto outside = ambrel_test::freshDir("json-table-outside");
    std::filesystem::create_directories(outside / "JSON");
    // A real content file is placed outside the package, so a reader that followed the path would
    // find something to load. An empty result can then only mean that the path was not followed.
    std::filesystem::copy_file(package / "JSON" / saved.get("File")->asString(), outside / "JSON" / "evil.qxbin");
    PropertyList hostile = saved;
    // Seen from the package this path leads to the copied file. Reduced to evil.qxbin and looked
    // for in the package's own "JSON" folder it finds nothing, so the group ends up without a key.
    hostile.set("File", PropertyList::string("../" + outside.filename().string() + "/JSON/evil.qxbin"));
    auto refused = other.add(KRDataColumnJSONTable::createEmptyFor(&other));
    refused->setFromPropertyListPackage(hostile, package.string());
    EXPECT_FALSE(refused->currentKey());

    // A single-file document keeps the content as a data block named by its digest.
    const std::string single = (folder / "single.qxbin").string();
    auto file = VQDataFileBinary::initNewFileWithName(single);
    ASSERT_TRUE(file);
    KRSaveInfo flat;
    // The save info holds a plain pointer, so the data file has to stay open for as long as it is
    // used.
    flat.dataFile = file.get();
    PropertyList content = PropertyList::dictionary();
    ASSERT_TRUE(table->addIntoBinaryContent(flat, content));
    ASSERT_TRUE(content.contains("Current Content"));
    EXPECT_EQ(content.get("Current Content")->asString().size(), 64u);
    auto fromFile = other.add(KRDataColumnJSONTable::createEmptyFor(&other));
    fromFile->setFromPropertyListDataFile(content, *file);
    // The saved content is the whole source table: "n" is listed although the group only had a
    // column for "city".
    EXPECT_EQ(fromFile->currentColumnList(), (std::vector<std::string>{"city", "n"}));
    // The fixture's destructor detaches the columns of its own document only, so this second
    // document is cleared here, before it goes out of scope.
    for (auto& c : other.columnTable.columns) c->setDocument(nullptr);

    // A copy pastes as a plain group without arguments.
    PropertyList copy = table->versionForCopy();
    EXPECT_EQ(copy.get("Properties")->get("Type")->asString(), "Open Collapser");
    EXPECT_FALSE(copy.get("Properties")->contains("Argument Entries"));
}

TEST_F(JSONTable, TheTimerReloadsWhenTheIntervalHasPassed) {
    const std::string path = write("timed.json", R"([{"v": 1}])");
    auto table = group();
    setURL(*table, path);
    update(*table);
    table->createColumns({"v"});
    static_cast<KRButtonInputController*>(table->objectWithName("Timed Reload"))->setSelectionRecordUndo(true, false);
    // Brings the timer in line with the check box. The test calls it itself after each change of
    // the setting, which was made without an undo step.
    table->updateReloadTimer();
    // Just fetched: the timer runs and the indicator shows the part of the interval gone.
    EXPECT_TRUE(table->timer().running());
    EXPECT_TRUE(table->timer().indicatorShown());
    // The indicator shows a fraction of the interval and stays below 1 until a reload is due.
    EXPECT_LT(table->timer().indicatorValue(), 1);
    EXPECT_FALSE(table->fetchOutstanding());

    // The unchecked box stops it.
    static_cast<KRButtonInputController*>(table->objectWithName("Timed Reload"))->setSelectionRecordUndo(false, false);
    table->updateReloadTimer();
    EXPECT_FALSE(table->timer().running());
    EXPECT_FALSE(table->timer().indicatorShown());

    // An interval that has passed reloads at once.
    write("timed.json", R"([{"v": 2}])");
    static_cast<KRButtonInputController*>(table->objectWithName("Timed Reload"))->setSelectionRecordUndo(true, false);
    // Zero does not mean reloading without pause: it gives the 60 second interval, so the timer
    // call that follows finds nothing due.
    static_cast<KRNumberInputController*>(table->objectWithName("Time for Reload"))->setNumberStringDuringCreation("0");
    table->reloadTimer();
    EXPECT_FALSE(table->fetchOutstanding());  // 60 seconds have not passed
    // A null entry is what a fetch that got nothing hands over, so this takes the path of a failed
    // reload without waiting for one.
    table->resultFromFetch(nullptr);          // a failed reload restarts the interval from now
    // A value not used before, so the final check can only pass if the file was read again after
    // this point.
    write("timed.json", R"([{"v": 3}])");
    table->refresh(false);
    settle(*table);
    EXPECT_EQ(column_test::valuesOf(*table->jsonColumnWithName("v")), std::vector<double>{3});
}

// A local file read through an Import Special converter: the converter's
// column kinds win over guessing.
TEST_F(JSONTable, AConverterMakesTheContentOfALocalFile) {
    using namespace enginetest;
    const std::string path = write("readings.dat", "1\t10\n2\t20\n");
    DataDocumentTable_SingleConverter converter;
    // The two fields name and type the columns in file order: the first column becomes the number
    // "x", the second the text "code". The file has no header line to take names from.
    converter.setEntries(entries({}, {field("Number", "x"), field("Text", "code")}));
    auto container = DataDocumentTable_Import_Container::initForCommandLine();
    container->setFromConverter(converter);

    // The entry is put together by hand and given to the group as a finished fetch would give it.
    // Its key is the address the group is set to, and neither the queue nor the main run loop is
    // involved.
    auto entry = std::make_shared<KRDataColumnJSONCache>();
    entry->cacheKey = path;
    entry->resultFile = KRDataColumnJSONFetch::parseUsingConverter(*container, path);
    ASSERT_TRUE(entry->resultFile);
    auto table = group();
    setURL(*table, path);
    table->resultFromFetch(entry);
    EXPECT_EQ(table->currentColumnList(), (std::vector<std::string>{"x", "code"}));
    // Content made by a converter carries no content type, unlike a CSV file read directly, which
    // says "CSV".
    EXPECT_EQ(table->currentContentType(), std::nullopt);
    auto made = table->createColumns({"x", "code"});
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->type(), "JSON Number");
    EXPECT_EQ(made[1]->type(), "JSON Text");  // numbers, but the converter says text
    EXPECT_EQ(texts(*made[1]), (std::vector<std::string>{"10", "20"}));

    // A file the converter cannot read gives no content file.
    EXPECT_FALSE(KRDataColumnJSONFetch::parseUsingConverter(*container, (folder / "gone.dat").string()));
}

}  // namespace
