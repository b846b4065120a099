// Columns bound to a data-store element: which enclosing group they read,
// their connection, and content they keep when the source goes or that a
// reopened document already holds.
#include <sys/stat.h>

#include <filesystem>

#include "app/Model/Columns/KRColumnTypes.h"
#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/Columns/KRDataColumnDataObject.h"
#include "app/Model/Columns/KRDataColumnDataObjectString.h"
#include "app/Settings/InputControllers/KRDynamicMenuInputController.h"
#include "shared/Support/DataStorage/VQDataFileBinary.h"
#include "platform/UI/PopUpButton.h"
#include "tests/support/TestSupport.h"
#include "app/Model/Columns/KRGroupDataSource.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "tests/app/Model/Columns/ColumnTestSupport.h"

namespace {

using namespace column_test;

// A group's element as the columns see it, counting the reads.
class FakeLink : public KRGroupDataSource {
public:
    bool isDataSource() override { return true; }
    void urlNameChanged() override {}
    void sequenceChanged() override {}
    void disconnect() override {}
    std::optional<std::vector<double>> numbersForColumn(const std::string& name) override {
        ++reads;
        return offersColumn(name, true) ? std::optional<std::vector<double>>(numbers) : std::nullopt;
    }
    std::optional<std::vector<std::string>> stringsForColumn(const std::string&) override { return std::nullopt; }
    bool offersColumn(const std::string& name, bool wantNumbers) override { return wantNumbers && name == column; }
    std::string elementID() override { return uuid; }
    std::vector<std::string> columnNames(bool wantNumbers) override {
        std::vector<std::string> names;
        if (wantNumbers) names.push_back(column);
        for (const auto& [name, isNumber] : more)
            if (isNumber == wantNumbers) names.push_back(name);
        return names;
    }
    bool openDataObjectAndEditColumnRow(const std::string& name, int64_t row) override {
        opened.emplace_back(name, row);
        return true;
    }

    std::string column = "x";
    std::vector<std::pair<std::string, bool>> more;
    std::string uuid = "E0000000-0000-4000-8000-000000000000";
    std::vector<double> numbers{1, 2};
    std::vector<std::pair<std::string, int64_t>> opened;
    int reads = 0;
};

struct DataObjectColumns : Fixture {
    DataObjectColumns() {
        KRGroupDataSource::setFactory([this](KRDataColumnCollapserOpen&) -> std::shared_ptr<KRGroupDataSource> {
            auto link = std::make_shared<FakeLink>();
            links.push_back(link);
            return link;
        });
    }
    ~DataObjectColumns() override { KRGroupDataSource::setFactory(nullptr); }
    std::shared_ptr<KRDataColumnCollapserOpen> group() {
        auto g = doc.add(KRDataColumnCollapserOpen::createEmptyFor(&doc));
        g->dataLink();
        return g;
    }
    std::shared_ptr<KRDataColumnDataObjectBinary> column(const std::string& name) {
        auto c = doc.add(KRDataColumnDataObjectBinary::createEmptyFor(&doc));
        c->setDataObjectName(name);
        return c;
    }
    std::vector<std::shared_ptr<FakeLink>> links;
};

TEST_F(DataObjectColumns, TheInnermostGroupOfferingTheColumnIsRead) {
    auto outer = group();
    auto inner = group();
    links[1]->column = "other";
    links[0]->numbers = {7, 8, 9};
    auto c = column("x");
    EXPECT_TRUE(c->updateBasedOnDataSources({outer.get(), inner.get()}));
    EXPECT_EQ(valuesOf(*c), (std::vector<double>{7, 8, 9}));
    EXPECT_TRUE(c->connectedToDataSource());
    // Connected to the same element and column: nothing is read again.
    EXPECT_FALSE(c->updateBasedOnDataSources({outer.get(), inner.get()}));
    EXPECT_EQ(links[0]->reads, 1);
    // Another element: read again.
    links[0]->uuid = "E1000000-0000-4000-8000-000000000000";
    links[0]->numbers = {5};
    EXPECT_TRUE(c->updateBasedOnDataSources({outer.get(), inner.get()}));
    EXPECT_EQ(valuesOf(*c), (std::vector<double>{5}));
}

TEST_F(DataObjectColumns, ContentOutlivesTheConnectionAndIsTakenBackWithoutReading) {
    auto g = group();
    auto c = column("x");
    ASSERT_TRUE(c->updateBasedOnDataSources({g.get()}));
    // The source goes: the data stays, as the column's own.
    EXPECT_TRUE(c->updateBasedOnDataSources({}));
    EXPECT_FALSE(c->connectedToDataSource());
    EXPECT_TRUE(c->ownerOfData());
    EXPECT_EQ(valuesOf(*c), (std::vector<double>{1, 2}));
    EXPECT_FALSE(c->updateBasedOnDataSources({}));

    // Saved and read again: the same element reconnects it without a read.
    const platform::PropertyList saved = c->propertyListDescription(nullptr);
    EXPECT_EQ(saved.get("UUID")->asString(), links[0]->uuid);
    EXPECT_EQ(saved.get("Column Used")->asString(), "x");
    auto reopened = doc.add(KRDataColumnDataObjectBinary::createEmptyFor(&doc));
    reopened->setFromPropertyList(saved);
    EXPECT_TRUE(reopened->ownerOfData());
    const int reads = links[0]->reads;
    EXPECT_TRUE(reopened->updateBasedOnDataSources({g.get()}));
    EXPECT_TRUE(reopened->connectedToDataSource());
    EXPECT_FALSE(reopened->ownerOfData());
    EXPECT_EQ(links[0]->reads, reads);

    // A new name reads at the next update.
    links[0]->column = "y";
    reopened->setDataObjectName("y");
    EXPECT_TRUE(reopened->updateBasedOnDataSources({g.get()}));
    EXPECT_EQ(links[0]->reads, reads + 1);
}

TEST_F(DataObjectColumns, NumberColumnShowsNumbersOrDatesByItsSettings) {
    auto g = group();
    links[0]->numbers = {1205452800.25, NAN, INFINITY};
    auto c = column("x");
    ASSERT_TRUE(c->updateBasedOnDataSources({g.get()}));
    // Defaults: 5 significant digits, numbers, no date pattern, "H:mm:ss", the first locale.
    const platform::PropertyList saved = c->propertyListDescription(nullptr);
    for (auto [key, tag] : {std::pair{"Digits", 5}, {"Return Type", 1}, {"Date Format", 1}, {"Localization", 1}})
        EXPECT_EQ(saved.get(key)->asInteger(), tag) << key;
    EXPECT_EQ(saved.get("ICU Output")->asString(), "H:mm:ss");
    EXPECT_EQ(maskOf(*c), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(c->stringVersionForRow(0), "1.2055e9");
    EXPECT_FALSE(c->stringVersionForRow(1).has_value());

    c->typeSelector()->setTagRecordUndo(2, false);
    EXPECT_TRUE(c->isDateColumn());
    EXPECT_EQ(c->stringVersionForRow(0), "1.20545e+09");  // no pattern: the seconds themselves
    c->dateFormatSelector()->setTagRecordUndo(7, false);
    EXPECT_EQ(c->stringVersionForRow(0), "2008/3/14 0:00:00");
    EXPECT_EQ(c->stringVersionForRow(2), "Not a valid date");
    EXPECT_EQ(c->stringVersionForRows(), (std::vector<std::string>{"2008/3/14 0:00:00", "", ""}));
    c->icuOutputFormat()->setStringValueRecordUndo("yyyy", false);
    c->dateFormatSelector()->setTagRecordUndo(40, false);
    EXPECT_EQ(c->stringVersionForRow(0), "2008");
}

// The walk of the columns before the column: the groups still open around
// it, innermost first, each group's names once, groups apart by an empty name.
TEST_F(DataObjectColumns, TheNameMenuListsTheColumnsOfTheSourcesAroundIt) {
    auto outer = group();
    links[0]->more = {{"y", true}, {"s", false}};
    auto inner = group();
    links[1]->column = "y";
    links[1]->more = {{"z", true}};
    auto inside = column("y");
    doc.add(KRDataColumnCollapserClose::createEmptyFor(&doc));
    auto between = column("x");
    doc.add(KRDataColumnCollapserClose::createEmptyFor(&doc));
    auto outside = column("x");
    auto texts = doc.add(KRDataColumnDataObjectString::createEmptyFor(&doc));
    using Names = std::vector<std::string>;
    EXPECT_EQ(inside->namesForDynamicMenu(*inside->columnNameInput()), (Names{"y", "z", "", "x"}));
    EXPECT_EQ(between->namesForDynamicMenu(*between->columnNameInput()), (Names{"x", "y"}));
    EXPECT_EQ(outside->namesForDynamicMenu(*outside->columnNameInput()), Names{});
    EXPECT_EQ(texts->namesForDynamicMenu(*texts->columnNameInput()), Names{});
    // The menu's own question reaches the column.
    EXPECT_TRUE(inside->answers(KROwnerQuestion::NamesForDynamicMenu));
    // Saved under "Column Name"; documents that kept it as "Data Object Name" still read.
    EXPECT_EQ(inside->propertyListDescription(nullptr).get("Column Name")->asString(), "y");
    auto older = doc.add(KRDataColumnDataObjectBinary::createEmptyFor(&doc));
    older->setFromPropertyList(platform::PropertyList::dictionary({{"Data Object Name", platform::PropertyList::string("z")}}));
    EXPECT_EQ(older->dataObjectName(), "z");
}

TEST_F(DataObjectColumns, TheNameTheSideAndTheTopTextShowTheConnection) {
    auto g = group();
    auto c = column("x");
    c->containingView();
    ASSERT_TRUE(c->settingsPanel());
    ASSERT_TRUE(c->updateBasedOnDataSources({g.get()}));
    EXPECT_TRUE(c->columnNameInput()->isValid());
    EXPECT_EQ(c->settingsPanel()->drawSideColor(), krdataobject::kConnected);
    EXPECT_FALSE(c->textOnTop());
    // Out of every group: the data stays, the name is red, the side red, "Not Connected" on top.
    EXPECT_TRUE(c->updateBasedOnDataSources({}));
    EXPECT_FALSE(c->columnNameInput()->isValid());
    EXPECT_EQ(c->settingsPanel()->drawSideColor(), krdataobject::kNoSource);
    EXPECT_EQ(c->textOnTop(), "Not Connected");
    EXPECT_EQ(valuesOf(*c), (std::vector<double>{1, 2}));
    // A group whose element has no identity: found, but not connected, so no side colour.
    links[0]->uuid.clear();
    EXPECT_TRUE(c->updateBasedOnDataSources({g.get()}));
    EXPECT_TRUE(c->columnNameInput()->isValid());
    EXPECT_FALSE(c->settingsPanel()->drawSideColor());
    // A name only the texts have does not satisfy a number column.
    links[0]->uuid = "E2000000-0000-4000-8000-000000000000";
    c->setDataObjectName("s");
    links[0]->more = {{"s", false}};
    c->updateBasedOnDataSources({g.get()});
    EXPECT_FALSE(c->columnNameInput()->isValid());
}

// The settings view as the user meets it: the name pop-up titled with the
// chosen name, filled with the names around the column as its menu opens
// (however it is opened), a name chosen there read at once; the digits
// pop-up's choice shows in the texts.
TEST_F(DataObjectColumns, TheSettingsViewsPopUpsChooseTheNameAndTheDigits) {
    auto g = group();
    links[0]->more = {{"y", true}, {"s", false}};
    links[0]->numbers = {1.23456, 2.5};
    auto c = column("x");
    ASSERT_TRUE(c->updateBasedOnDataSources({g.get()}));
    const auto view = c->containingView();
    auto names = c->columnNameInput()->popUpMenu();
    ASSERT_TRUE(names);
    EXPECT_EQ(names->displayedTitle(), "x");
    names->menu()->open();  // as the display opens it
    std::vector<std::string> titles;
    for (int i = 0; i < names->numberOfItems(); ++i) titles.push_back(names->itemAtIndex(i)->title());
    EXPECT_EQ(titles, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(names->indexOfSelectedItem(), 0);
    names->userSelects(1);
    EXPECT_EQ(c->dataObjectName(), "y");
    EXPECT_EQ(names->displayedTitle(), "y");
    c->setDataObjectName("x");
    ASSERT_TRUE(c->updateBasedOnDataSources({g.get()}));

    EXPECT_EQ(c->stringVersionForRow(0), "1.2346");
    auto* digits = dynamic_cast<platform::PopUpButton*>(c->formatSelector()->popUpMenu().get());
    ASSERT_TRUE(digits);
    digits->userSelects(digits->indexOfItemWithTag(2));
    EXPECT_EQ(c->formatSelector()->whichTagSelected(), 2);
    EXPECT_EQ(c->stringVersionForRow(0), "1.2");
    EXPECT_EQ(c->stringVersionForRows(), (std::vector<std::string>{"1.2", "2.5"}));
}

// The number column's settings view shows the lines of what the values are
// shown as, chosen in its own pop-ups: the digits for numbers; for dates the
// date format, its pattern field with "Pattern (ICU Output)" and the
// language while a pattern writes them; the state line while not connected.
TEST_F(DataObjectColumns, TheNumberColumnsLinesFollowWhatItShows) {
    auto g = group();
    links[0]->numbers = {1205452800, 1};
    auto c = column("x");
    ASSERT_TRUE(c->updateBasedOnDataSources({g.get()}));
    c->containingView();
    ASSERT_TRUE(c->settingsView());
    c->openToggle();
    auto popUp = [&](const char* key) {
        auto* p = dynamic_cast<platform::PopUpButton*>(c->settingControl(key).get());
        EXPECT_TRUE(p) << key;
        return p;
    };
    auto shown = [&] {
        std::vector<std::string> keys;
        for (const char* key : {krdataobject::kStateLine, "Column Name", "Digits", "Return Type", "Date Format",
                                "ICU Output", "Localization"})
            if (c->settingShown(key)) keys.emplace_back(key);
        return keys;
    };
    using Keys = std::vector<std::string>;
    EXPECT_EQ(shown(), (Keys{"Column Name", "Digits", "Return Type"}));
    const double numbersHigh = c->settingsView()->height();
    struct Step {
        const char* key;
        int32_t tag;
        Keys lines;
        const char* firstCell;
    } steps[] = {
        {"Return Type", 2, {"Column Name", "Return Type", "Date Format"}, "1.20545e+09"},
        {"Date Format", 2, {"Column Name", "Return Type", "Date Format", "Localization"}, "2008/3/14"},
        {"Date Format", 40, {"Column Name", "Return Type", "Date Format", "ICU Output", "Localization"}, "0:00:00"},
        {"Date Format", 1, {"Column Name", "Return Type", "Date Format"}, "1.20545e+09"},
        {"Return Type", 1, {"Column Name", "Digits", "Return Type"}, "1.2055e9"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.key) + " " + std::to_string(step.tag));
        platform::PopUpButton* p = popUp(step.key);
        ASSERT_TRUE(p);
        p->userSelects(p->indexOfItemWithTag(step.tag));
        EXPECT_EQ(shown(), step.lines);
        EXPECT_EQ(c->settingsView()->height(), numbersHigh + 24 * (double(step.lines.size()) - 3));
        // The open panel takes the lines' height.
        EXPECT_EQ(c->toggleView()->height(), c->settingsView()->height());
        EXPECT_EQ(c->stringVersionForRow(0), step.firstCell);
    }
    // The lines stack from the top: each shown one under the one before.
    double above = c->settingsView()->height() + 1;
    for (const char* key : {"Column Name", "Digits", "Return Type"}) {
        const double y = c->settingControl(key)->superview()->frameOrigin().y;
        EXPECT_LT(y, above) << key;
        above = y;
    }
    // Out of its group the column keeps its numbers and says so above the lines.
    ASSERT_TRUE(c->updateBasedOnDataSources({}));
    EXPECT_EQ(shown(), (Keys{krdataobject::kStateLine, "Column Name", "Digits", "Return Type"}));
    EXPECT_EQ(c->toggleView()->height(), numbersHigh + 24);
    ASSERT_TRUE(c->updateBasedOnDataSources({g.get()}));
    EXPECT_EQ(shown(), (Keys{"Column Name", "Digits", "Return Type"}));
}

TEST_F(DataObjectColumns, ADoubleClickOpensTheSourceObjectAtTheCell) {
    auto g = group();
    auto c = column("x");
    EXPECT_FALSE(c->handleDoubleClickOnRow(1));  // no source found yet
    ASSERT_TRUE(c->updateBasedOnDataSources({g.get()}));
    EXPECT_EQ(c->dataSourceSerialNumber(), g->columnSerialNumber());
    EXPECT_TRUE(c->handleDoubleClickOnRow(1));
    EXPECT_EQ(links[0]->opened, (std::vector<std::pair<std::string, int64_t>>{{"x", 1}}));
    c->updateBasedOnDataSources({});
    EXPECT_FALSE(c->handleDoubleClickOnRow(1));
    EXPECT_EQ(links[0]->opened.size(), 1u);
}

// The package's "Binary" folder: numbered files, the reader beside them, a
// file linked (same file number) while the numbers stay as read or written.
struct DataObjectPackages : DataObjectColumns {
    DataObjectPackages() {
        const char* source = std::getenv("AMBREL_SOURCE_DIR");
        converter = std::string(source ? source : "") + "/app/Model/Columns/Resources/binaryconverter.txt";
        KRDataColumnDataObjectBinary::setConverterSource(converter);
    }
    ~DataObjectPackages() override { KRDataColumnDataObjectBinary::setConverterSource(""); }
    static uint64_t inode(const std::filesystem::path& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? uint64_t(st.st_ino) : 0;
    }
    KRSaveInfo saveInfo(const std::string& name) {
        KRSaveInfo info;
        info.wrapper = (dir / name).string();
        std::filesystem::create_directory(info.wrapper);
        return info;
    }
    std::filesystem::path dir = ambrel_test::freshDir("DataObjectPackages");
    std::string converter;
};

TEST_F(DataObjectPackages, NumberColumnsGoIntoNumberedFilesAndAreLinkedWhileUnchanged) {
    auto g = group();
    links[0]->numbers = {1.5, NAN, -2};
    auto a = column("x");
    auto b = column("x");
    ASSERT_TRUE(a->updateBasedOnDataSources({g.get()}));
    ASSERT_TRUE(b->updateBasedOnDataSources({g.get()}));
    KRSaveInfo first = saveInfo("first.ambrl");
    EXPECT_EQ(a->propertyToSaveWithInfo(first).plist.get("File")->asString(), "Column 1.qxbin");
    EXPECT_EQ(b->propertyToSaveWithInfo(first).plist.get("File")->asString(), "Column 2.qxbin");
    const std::filesystem::path binary = std::filesystem::path(first.wrapper) / "Binary";
    EXPECT_EQ(first.createdDictionaries, std::vector<std::string>{"Binary"});
    ASSERT_TRUE(std::filesystem::exists(binary / "converter.c"));

    // The reader it carries prints the rows, an excluded one empty.
    const std::string program = (dir / "converter").string();
    const ambrel_test::CommandResult built =
        ambrel_test::run("cc -O2 -Wall -Werror -o '" + program + "' '" + (binary / "converter.c").string() + "'");
    ASSERT_EQ(built.status, 0) << built.output;
    const ambrel_test::CommandResult printed = ambrel_test::run("'" + program + "' '" + (binary / "Column 1.qxbin").string() + "'");
    EXPECT_EQ(printed.status, 0);
    EXPECT_EQ(printed.output, "1.5\n\n-2\n");

    // Reopened from the package, saved again unchanged: the same file, linked.
    doc.filePath = first.wrapper;
    auto reopened = KRDataColumnDataObjectBinary::createFromFileData(
        first.wrapper, platform::PropertyList::dictionary({{"File", platform::PropertyList::string("Column 1.qxbin")}}), &doc);
    ASSERT_TRUE(reopened);
    doc.add(reopened);
    EXPECT_TRUE(reopened->ownerOfData());
    EXPECT_EQ(maskOf(*reopened), (std::vector<int>{1, 0, 1}));
    reopened->setFromPropertyList(a->propertyListDescription(nullptr));
    EXPECT_TRUE(reopened->fileSameAsData());
    KRSaveInfo second = saveInfo("second.ambrl");
    EXPECT_EQ(reopened->propertyToSaveWithInfo(second).plist.get("File")->asString(), "Column 1.qxbin");
    const auto again = std::filesystem::path(second.wrapper) / "Binary" / "Column 1.qxbin";
    EXPECT_EQ(inode(again), inode(binary / "Column 1.qxbin"));

    // New numbers from the source: written anew.
    doc.filePath = second.wrapper;
    links[0]->numbers = {4};
    links[0]->uuid = "E3000000-0000-4000-8000-000000000000";
    ASSERT_TRUE(reopened->updateBasedOnDataSources({g.get()}));
    EXPECT_FALSE(reopened->fileSameAsData());
    KRSaveInfo third = saveInfo("third.ambrl");
    reopened->propertyToSaveWithInfo(third);
    const auto fresh = std::filesystem::path(third.wrapper) / "Binary" / "Column 1.qxbin";
    EXPECT_NE(inode(fresh), inode(again));
    auto back = KRDataColumnDataObjectBinary::createFromFileData(
        third.wrapper, platform::PropertyList::dictionary({{"File", platform::PropertyList::string("Column 1.qxbin")}}), &doc);
    ASSERT_TRUE(back);
    EXPECT_EQ(valuesOf(*back), std::vector<double>{4});
    back->setDocument(nullptr);
}

TEST_F(DataObjectPackages, EntriesThatNameNoGoodFileGiveNoColumn) {
    const std::filesystem::path binary = dir / "p.ambrl" / "Binary";
    std::filesystem::create_directories(binary);
    {
        auto file = VQDataFileBinary::initNewFileWithName((binary / "Short.qxbin").string());
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->writeDoubleArray(*krcol::numbersFrom({1, 2}), "Numbers"));
        ASSERT_TRUE(file->writeCharacterArray(*krcol::makeMask(1, 1), "Mask"));
        file->closeFile();
    }
    const std::string package = (binary.parent_path()).string();
    auto entry = [](platform::PropertyList file) { return platform::PropertyList::dictionary({{"File", std::move(file)}}); };
    EXPECT_FALSE(KRDataColumnDataObjectBinary::createFromFileData(package, entry(platform::PropertyList::string("Short.qxbin")), &doc));
    EXPECT_FALSE(KRDataColumnDataObjectBinary::createFromFileData(package, entry(platform::PropertyList::string("Missing.qxbin")), &doc));
    EXPECT_FALSE(KRDataColumnDataObjectBinary::createFromFileData(package, entry(platform::PropertyList::string("../Binary/Short.qxbin")), &doc));
    EXPECT_FALSE(KRDataColumnDataObjectBinary::createFromFileData(package, entry(platform::PropertyList::integer(3)), &doc));
    EXPECT_FALSE(KRDataColumnDataObjectBinary::createFromFileData(package, platform::PropertyList::dictionary(), &doc));
}

}  // namespace
