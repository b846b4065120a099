// Converters and their storage: the property-list form, the upgrades of the
// older forms (fixtures written with Python's plistlib), the items of the
// entry list written back unchanged, and the global list in the preferences.
#include <gtest/gtest.h>

#include <fstream>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Converters.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportItemRegistry.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportMask.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_UIBlocks.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/Settings/Settings.h"
#include "tests/support/TestSupport.h"

using platform::PropertyList;

namespace {

using Types = std::vector<std::string>;

// A file that cannot be read is reported by name as a non-fatal failure and comes back as an empty
// PropertyList. The caller then runs on into its own checks rather than dereferencing an empty
// optional.
PropertyList fixture(const char* name) {
    auto plist = platform::PropertyListCodec::readFile(ambrel_test::dataDir() / "app/AdvancedImport" / name);
    EXPECT_TRUE(plist) << name;
    return plist ? *plist : PropertyList();
}

// Reduces an entry list to its Type strings in list order, so that a test can compare the whole
// layout at once. An entry without a Type becomes "?" and still takes its place, which keeps the
// positions of the following entries right in a failure message.
Types typesOf(const PropertyList& entries) {
    Types types;
    for (const auto& e : entries.asArray()) types.push_back(e.get("Type") ? e.get("Type")->asString() : "?");
    return types;
}

// The smallest usable entry: a Type and nothing else. Any other setting read from such an entry
// must come from the defaults.
PropertyList typed(const char* type) { return PropertyList::dictionary({{"Type", PropertyList::string(type)}}); }

// The layout a converter falls back to. The order matters as much as the names: the entries after
// a block belong to its section until the next block begins. "Mask UI" stands at index 4, so
// something inserted there becomes the last entry of the record section.
const Types kDefaultTypes = {"Header UI", "Terminate UI", "Sub Header UI", "Record UI", "Mask UI", "Mask"};

// Sends one converter through its dictionary and the binary form, then compares the copy field by
// field. The fields are set to values other than the defaults, so one lost on the way would show.
TEST(DataDocumentTableSingleConverter, WrittenAndReadBackKeepsItsState) {
    DataDocumentTable_SingleConverter converter;
    converter.setName("weather");
    converter.setExtension("wx");
    converter.setMatch("STATION");
    converter.setRowName("row");
    converter.setRowIncluded(true);
    PropertyList entries = DataDocumentTable_SingleConverter::defaultEntries();
    // Index 4 lies behind "Record UI" (3) and before "Mask UI", so the Number becomes a record
    // field and the list grows from six entries to seven.
    entries.mutableArray()->insert(entries.mutableArray()->begin() + 4,
                                   PropertyList::dictionary({{"Type", PropertyList::string("Number")},
                                                             {"Name", PropertyList::string("t")}}));
    converter.setEntries(entries);
    PropertyList info = converter.information();
    EXPECT_EQ(info.get("Version")->asString(), "4.0b");

    // Through the binary form, as the preferences and documents keep it.
    auto stored = platform::PropertyListCodec::fromBinary(platform::PropertyListCodec::toBinary(info));
    // Fatal, because the optional is dereferenced two lines further on.
    ASSERT_TRUE(stored);
    DataDocumentTable_SingleConverter back;
    back.setInformation(*stored);
    EXPECT_EQ(back.name(), "weather");
    EXPECT_EQ(back.extension(), "wx");
    EXPECT_EQ(back.match(), "STATION");
    EXPECT_EQ(back.rowName(), "row");
    // The uuid belongs to the stored state: reading a converter back gives the same converter,
    // whereas mutableCopy() gives a new uuid.
    EXPECT_EQ(back.uuid(), converter.uuid());
    EXPECT_EQ(back.entries(), entries);
    EXPECT_FALSE(back.rowIncluded());  // kept in memory only
    // The two objects differ in rowIncluded here (true and false), so equal checksums also show
    // that this flag does not enter the checksum.
    EXPECT_EQ(back.checksum(), converter.checksum());
    // A checksum of real content has 64 characters, which tells it apart from the word "empty"
    // that a converter without entries answers.
    EXPECT_EQ(back.checksum().size(), 64u);
}

// The order of the first checks matters, because reading entries() changes the converter: it puts
// the default list in place, and the checksum changes with it.
TEST(DataDocumentTableSingleConverter, DefaultsCopiesAndChecksums) {
    DataDocumentTable_SingleConverter fresh;
    EXPECT_EQ(fresh.name(), "untitled");
    EXPECT_EQ(fresh.rowName(), "#");
    // Must be asked before entries() is called for the first time. After that call the converter
    // holds the six default entries and the answer is no longer "empty".
    EXPECT_EQ(fresh.checksum(), "empty");
    EXPECT_EQ(typesOf(fresh.entries()), kDefaultTypes);
    EXPECT_NE(fresh.checksum(), "empty");
    // "untitled" is what name() answers when none was set. It is not written out, so a stored
    // converter without a name stays without one.
    EXPECT_FALSE(fresh.information().contains("Name"));

    fresh.setName("a");
    auto copy = fresh.mutableCopy();
    // The copy has a uuid of its own but, as checked below, the same checksum. The checksum
    // therefore speaks for the content and not for the identity, and can find two converters that
    // do the same.
    EXPECT_NE(copy->uuid(), fresh.uuid());
    EXPECT_EQ(copy->name(), "a");
    EXPECT_EQ(copy->checksum(), fresh.checksum());

    // Empty, missing or wrong-kind entry lists read as the default list.
    for (const PropertyList& list : {PropertyList::array(), PropertyList(), PropertyList::string("x")}) {
        DataDocumentTable_SingleConverter c;
        PropertyList info = PropertyList::dictionary({{"Version", PropertyList::string("4.0b")}});
        // A none value stands for the missing key, so the three rounds cover an empty array, no
        // "Entries" at all and a string in place of the array.
        if (!list.isNone()) info.set("Entries", list);
        c.setInformation(info);
        EXPECT_EQ(typesOf(c.entries()), kDefaultTypes);
    }
    // Something other than a dictionary changes nothing.
    DataDocumentTable_SingleConverter same;
    same.setName("kept");
    // An array has no keys to read. The call must leave the converter as it was instead of
    // resetting the name to "untitled".
    same.setInformation(PropertyList::array());
    EXPECT_EQ(same.name(), "kept");
}

TEST(DataDocumentTableSingleConverter, UpgradesOlderLists) {
    // Unversioned: [A, "Header UI", B, C, R].
    PropertyList a = typed("Header Skip"), b = typed("Number"), c = typed("Text"), r = typed("Record UI");
    // In the unversioned form a block closes its section, in the present one it opens it. The
    // Header Skip before "Header UI" therefore moves behind it, and Number and Text move behind
    // "Record UI". The blocks the old list lacks are put in between, and "Mask UI" and "Mask" are
    // added at the end.
    auto up = DataDocumentTable_SingleConverter::upgradedFromUnversioned({a, typed("Header UI"), b, c, r});
    EXPECT_EQ(typesOf(up), (Types{"Header UI", "Header Skip", "Terminate UI", "Sub Header UI", "Record UI", "Number",
                                  "Text", "Mask UI", "Mask"}));
    // Without a header block the five sections still stand in order.
    up = DataDocumentTable_SingleConverter::upgradedFromUnversioned({b, a});
    // The Header Skip came second in the input but lands in the header section, ahead of the
    // Number, which goes under "Record UI".
    EXPECT_EQ(typesOf(up), (Types{"Header UI", "Header Skip", "Terminate UI", "Sub Header UI", "Record UI", "Number",
                                  "Mask UI", "Mask"}));
    // With a lone block there is nothing to distribute, so the upgrade gives just the default
    // list, without a second "Header UI".
    up = DataDocumentTable_SingleConverter::upgradedFromUnversioned({typed("Header UI")});
    EXPECT_EQ(typesOf(up), kDefaultTypes);

    DataDocumentTable_SingleConverter old;
    // The same upgrade, now reached through setInformation() with a stored dictionary, which has
    // to recognise the older form by itself.
    old.setInformation(fixture("unversioned.plist"));
    EXPECT_EQ(old.name(), "old log");
    EXPECT_EQ(old.extension(), "log");
    EXPECT_EQ(typesOf(old.entries()), (Types{"Header UI", "Header Skip", "Terminate UI", "Sub Header UI", "Record UI",
                                             "Number", "Text", "Mask UI", "Mask"}));
    // Index 5 is the Number right behind "Record UI" (4). Its name shows that the upgrade moves
    // whole entries and not just their types.
    EXPECT_EQ(old.entries().at(5)->get("Name")->asString(), "x");

    DataDocumentTable_SingleConverter v33;
    // This form has its own upgrade path. The uuid must survive it, or the converter would count
    // as another one after loading.
    v33.setInformation(fixture("version33.plist"));
    EXPECT_EQ(v33.uuid(), "11111111-2222-3333-4444-555555555555");
    EXPECT_EQ(typesOf(v33.entries()),
              (Types{"Header UI", "Terminate UI", "Sub Header UI", "Record UI", "Number", "Mask UI", "Mask"}));
    // Index 2 is "Sub Header UI". Choice 1 is the setting that gives no rule, as
    // TerminationAndSubHeaderRules shows, so no line is taken for a sub header.
    EXPECT_EQ(v33.entries().at(2)->get("Choice")->asInteger(), 1);
    EXPECT_EQ(v33.entries().at(1)->get("Text")->asString(), "END");
}

// Checks the written file with an independent reader, since a fault shared by our own writer and
// reader would cancel out in a round trip. The name holds a letter outside ASCII to cover the text
// encoding as well.
TEST(DataDocumentTableSingleConverter, PlistlibReadsWhatIsWritten) {
    DataDocumentTable_SingleConverter converter;
    converter.setName("näme");
    // Called for its effect: the first call fills in the six default entries that Python counts
    // below.
    converter.entries();
    auto path = ambrel_test::freshDir("advancedimport-plistlib") / "converter.plist";
    ASSERT_TRUE(platform::PropertyListCodec::writeFile(path, converter.information()));
    auto r = ambrel_test::run("/usr/bin/python3 -c \"import plistlib,sys; d=plistlib.load(open(sys.argv[1],'rb')); "
                              "print(d['Version'], len(d['Entries']), d['Entries'][5]['Type'], d['Name'])\" " +
                              path.string());
    EXPECT_EQ(r.status, 0) << r.output;
    // Python's print puts one space between the values and a newline at the end. Index 5 is the
    // last of the six entries, the "Mask".
    EXPECT_EQ(r.output, "4.0b 6 Mask näme\n");
}

// Compares whole dictionaries, so an item may neither lose a key it read nor add one with a
// default value. "Header UI", for example, must come back with just its two keys.
TEST(DataDocumentTableImportItems, EveryKindWritesBackWhatItRead) {
    auto& registry = DataDocumentTable_ImportItemRegistry::shared();
    // Amounts such as "Lines" are given as strings, and one is a formula. "1+1" has to come back
    // as that text and not as 2.
    const std::vector<PropertyList> entries = {
        PropertyList::dictionary({{"Type", PropertyList::string("Header UI")}, {"Only for First", PropertyList::boolean(true)}}),
        PropertyList::dictionary({{"Type", PropertyList::string("Header Skip")}, {"Lines", PropertyList::string("2")},
                                  {"Characters", PropertyList::string("1+1")}}),
        PropertyList::dictionary({{"Type", PropertyList::string("Header Search")}, {"Search Method", PropertyList::integer(2)},
                                  {"Search For", PropertyList::string("DATA")}, {"Then What", PropertyList::integer(3)}}),
        PropertyList::dictionary({{"Type", PropertyList::string("Terminate UI")}, {"Choice", PropertyList::integer(2)},
                                  {"Text", PropertyList::string("END")}}),
        PropertyList::dictionary({{"Type", PropertyList::string("Sub Header UI")}, {"Choice", PropertyList::integer(3)},
                                  {"Text", PropertyList::string("#")}}),
        PropertyList::dictionary({{"Type", PropertyList::string("Record UI")}, {"Skip Empty Lines", PropertyList::boolean(true)}}),
        PropertyList::dictionary({{"Type", PropertyList::string("Number")}, {"Name", PropertyList::string("x")},
                                  {"Open", PropertyList::boolean(true)}, {"Include", PropertyList::boolean(false)},
                                  {"Choice", PropertyList::integer(3)}, {"Fixed Width", PropertyList::string("4")},
                                  {"Change", PropertyList::integer(2)}, {"Decimal", PropertyList::integer(2)},
                                  {"Converter", PropertyList::integer(5)}, {"Scale by", PropertyList::string("2")},
                                  {"Unit", PropertyList::string("km")}, {"If Empty", PropertyList::integer(2)},
                                  {"String If Empty", PropertyList::string("0")}}),
        PropertyList::dictionary({{"Type", PropertyList::string("Date")}, {"Name", PropertyList::string("when")},
                                  {"Settings", PropertyList::dictionary({{"Format", PropertyList::string("yyyy")}})}}),
        PropertyList::dictionary({{"Type", PropertyList::string("Text")}, {"Name", PropertyList::string("t")},
                                  {"Cross Line Boundary", PropertyList::boolean(true)}, {"Map Strings", PropertyList::boolean(true)},
                                  {"Mapping", PropertyList::array({PropertyList::dictionary({{"Key", PropertyList::string("a")}})})}}),
        PropertyList::dictionary({{"Type", PropertyList::string("Search")}, {"Where", PropertyList::integer(1)},
                                  {"Search For", PropertyList::string("x")}, {"Then What", PropertyList::integer(4)}}),
        PropertyList::dictionary({{"Type", PropertyList::string("Skip")}, {"Lines", PropertyList::string("1")},
                                  {"Characters", PropertyList::string("0")}}),
        PropertyList::dictionary({{"Type", PropertyList::string("Mask UI")}, {"Mask Type", PropertyList::integer(3)}}),
        PropertyList::dictionary({{"Type", PropertyList::string("Mask")}, {"Column", PropertyList::integer(0)},
                                  {"Number Options", PropertyList::integer(11)}, {"Number Logical", PropertyList::string("v>0")}}),
    };
    for (const auto& entry : entries) {
        auto item = registry.controllerFromPropertyList(entry);
        // Fatal, since the item is dereferenced in the next checks.
        ASSERT_TRUE(item);
        EXPECT_EQ(item->type(), entry.get("Type")->asString());
        EXPECT_EQ(item->propertyList(), entry) << entry.get("Type")->asString();
    }
}

TEST(DataDocumentTableImportItems, UnknownTypesSurviveASave) {
    // An entry of a kind this program does not make used to be dropped from
    // the list, and lost when the converter was saved again.
    auto& registry = DataDocumentTable_ImportItemRegistry::shared();
    // Takes the entries of the third element of the fixture. If they are absent the list is none,
    // and the size check that follows ends the test.
    PropertyList list = fixture("damaged-list.plist").at(2)->get("Entries") ? *fixture("damaged-list.plist").at(2)->get("Entries")
                                                                             : PropertyList();
    ASSERT_EQ(list.size(), 4u);
    list.push(PropertyList::string("no dictionary"));
    auto items = registry.itemsFromEntries(list);
    // The pushed string gets an item too, although it has no Type to choose one by. Leaving it out
    // would shift or shorten the list on saving.
    ASSERT_EQ(items.size(), 5u);
    // The item reports the foreign type under its own name, so it can still be told apart from the
    // known kinds.
    EXPECT_EQ(items[3]->type(), "Sparkline");
    EXPECT_EQ(DataDocumentTable_ImportItemRegistry::entriesFromItems(items), list);
}

TEST(DataDocumentTableImportItems, RecordAndMaskBlocksKeepTheirSettings) {
    // "Skip Empty Lines" and "Mask Type" were not saved, so a converter read
    // back imported differently; older converters without them read the defaults.
    auto& registry = DataDocumentTable_ImportItemRegistry::shared();
    DataDocumentTable_Record_UIBlock record;
    // The opposite of the default, whatever that is. If the flag got lost in saving, the block
    // would read the default and the check below would fail.
    record.setFlag("Skip Empty Lines", !DataDocumentTable_Record_UIBlock::kSkipEmptyLinesDefault);
    DataDocumentTable_Mask_UIBlock mask;
    mask.setTag("Mask Type", 4);
    DataDocumentTable_SingleConverter converter;
    // The list goes without a "Mask" entry on purpose or not, but it stays at five after reading:
    // a list in the present form that is not empty is taken as it stands and not filled up to the
    // default six.
    converter.setEntries(DataDocumentTable_ImportItemRegistry::entriesFromItems(
        {registry.controllerFromPropertyList(typed("Header UI")), registry.controllerFromPropertyList(typed("Terminate UI")),
         registry.controllerFromPropertyList(typed("Sub Header UI")),
         registry.controllerFromPropertyList(record.propertyList()), registry.controllerFromPropertyList(mask.propertyList())}));
    auto xml = platform::PropertyListCodec::toXML(converter.information());
    DataDocumentTable_SingleConverter back;
    back.setInformation(*platform::PropertyListCodec::fromXML(xml));
    auto items = registry.itemsFromEntries(back.entries());
    ASSERT_EQ(items.size(), 5u);
    // These pointers do not own the blocks; items does, and must outlive them. A null result means
    // the registry made another class for this Type.
    auto* r = dynamic_cast<DataDocumentTable_Record_UIBlock*>(items[3].get());
    auto* m = dynamic_cast<DataDocumentTable_Mask_UIBlock*>(items[4].get());
    ASSERT_TRUE(r && m);
    EXPECT_EQ(r->shouldSkipEmptyLines(), !DataDocumentTable_Record_UIBlock::kSkipEmptyLinesDefault);
    EXPECT_EQ(m->maskType(), 4);

    auto oldRecord = registry.controllerFromPropertyList(typed("Record UI"));
    // The mask type is a string here instead of an integer. A value of the wrong kind has to count
    // like a missing one.
    auto oldMask = registry.controllerFromPropertyList(
        PropertyList::dictionary({{"Type", PropertyList::string("Mask UI")}, {"Mask Type", PropertyList::string("x")}}));
    // Casting to a reference throws std::bad_cast if the class is wrong, so the test fails there
    // without touching a null pointer.
    EXPECT_EQ(dynamic_cast<DataDocumentTable_Record_UIBlock&>(*oldRecord).shouldSkipEmptyLines(),
              DataDocumentTable_Record_UIBlock::kSkipEmptyLinesDefault);
    EXPECT_EQ(dynamic_cast<DataDocumentTable_Mask_UIBlock&>(*oldMask).maskType(), DataDocumentTable_Mask_UIBlock::kMaskTypeDefault);
}

// A rule needs both a choice above 1 and a text. Choice 1 with "END" gives none, nor does choice 2
// with an empty text, while choice 3 with "E" gives a rule of type 3.
TEST(DataDocumentTableImportItems, TerminationAndSubHeaderRules) {
    struct Case {
        int choice;
        const char* text;
        bool rule;
    } cases[] = {{1, "END", false}, {2, "", false}, {3, "", false}, {2, "END", true}, {3, "E", true}};
    for (const auto& c : cases) {
        DataDocumentTable_Terminate_UIBlock terminate;
        terminate.setTag("Choice", c.choice);
        terminate.setText("Text", c.text);
        auto info = terminate.terminationInfo();
        EXPECT_EQ(info.has_value(), c.rule) << c.choice << " " << c.text;
        // The expectation above is not fatal, so an unexpected empty result must be kept from
        // being dereferenced here.
        if (info) {
            EXPECT_EQ(info->type, c.choice);
            EXPECT_EQ(info->string, c.text);
        }
    }
    DataDocumentTable_SubHeader_UIBlock sub;
    sub.setText("Text", "#");
    EXPECT_FALSE(sub.subHeaderInfo());  // no Choice: tag 1
    sub.setTag("Choice", 4);
    ASSERT_TRUE(sub.subHeaderInfo());
    // The type of the rule is the choice tag itself, passed on without translation.
    EXPECT_EQ(sub.subHeaderInfo()->type, 4);
}

TEST(DataDocumentTableConverters, ListsFromDocumentsAndPreferences) {
    DataDocumentTable_Converters converters;
    // A new object already holds one converter, so there is something to edit before a document
    // has been read.
    ASSERT_EQ(converters.localConverters().size(), 1u);
    EXPECT_TRUE(converters.localTrashConverters().empty());
    // A value that is no array leaves the list alone. Clearing it would take away the one
    // converter that was there.
    converters.setFromPropertyArray(PropertyList::string("nothing"));
    EXPECT_EQ(converters.localConverters().size(), 1u);

    // Wrong kinds get the defaults; an element that is no converter is left out.
    converters.setFromPropertyArray(fixture("damaged-list.plist"));
    ASSERT_EQ(converters.localConverters().size(), 2u);
    EXPECT_EQ(converters.localConverters()[0]->name(), "untitled");
    EXPECT_EQ(typesOf(converters.localConverters()[0]->entries()), kDefaultTypes);

    // Two separate pieces of shared state are cleared, the settings and the global converter list.
    // Clearing just one would let entries from an earlier test reach this one.
    platform::Settings::resetForTesting();
    DataDocumentTable_Converters::resetGlobalForTesting();
    EXPECT_TRUE(DataDocumentTable_Converters::globalConverters().empty());
    auto mine = std::make_shared<DataDocumentTable_SingleConverter>();
    mine->setName("global one");
    DataDocumentTable_Converters::globalConverters().push_back(mine);
    // The push above changes the list in memory. This call hands it to the settings, and
    // saveFile() then writes those to disk, so the two have to run in this order.
    DataDocumentTable_Converters::saveGlobalConverters();
    auto path = ambrel_test::freshDir("advancedimport-prefs") / "preferences.plist";
    ASSERT_TRUE(platform::Settings::saveFile(path.string()));

    // Plays the part of a new program start: with both states emptied, the converter can come back
    // from the file alone. The settings must be loaded before globalConverters() is asked again.
    platform::Settings::resetForTesting();
    DataDocumentTable_Converters::resetGlobalForTesting();
    ASSERT_TRUE(platform::Settings::loadFile(path.string()));
    auto& global = DataDocumentTable_Converters::globalConverters();
    ASSERT_EQ(global.size(), 1u);
    EXPECT_EQ(global[0]->name(), "global one");
    EXPECT_EQ(global[0]->uuid(), mine->uuid());
    EXPECT_TRUE(DataDocumentTable_Converters::globalTrashConverters().empty());
    // Leaves nothing behind for tests that run later in the same process.
    platform::Settings::resetForTesting();
    DataDocumentTable_Converters::resetGlobalForTesting();
}

}  // namespace
