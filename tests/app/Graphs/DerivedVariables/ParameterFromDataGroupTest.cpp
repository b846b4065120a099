// Variables that read a named parameter of the data-store object behind a
// column group: the names offered, the values and texts taken, "Table
// Description", no change when the value is the same, the errors, and the
// stored form read back as the real kind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/Columns/KRDataColumnNumber.h"
#include "app/Model/DataTable/DataSource/DSElement.h"
#include "app/Model/DataTable/DataSource/DSObject.h"
#include "app/Model/DataTable/DataSource/DSServer.h"
#include "app/Model/DataTable/KRColumnGroupMenus.h"
#include "app/Model/DataTable/KRGroupDataLink.h"
#include "app/Settings/InputControllers/KRGroupSelectorController.h"
#include "app/Settings/InputControllers/KRDynamicMenuInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Graphs/DerivedVariables/KRParameterFromDataGroup.h"
#include "app/Model/Variables/KRVariableRegistry.h"
#include "platform/RunLoop/RunLoop.h"
#include "tests/app/Graphs/DerivedVariables/TableDocumentTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace parameter_from_data_group_test_file {

namespace {

namespace fs = std::filesystem;
using platform::PropertyList;
using Strings = std::vector<std::string>;

PropertyList record(int64_t type, const char* name, std::optional<double> value, const char* text) {
    PropertyList r = PropertyList::dictionary();
    r.set("Type", PropertyList::integer(type));
    if (name) r.set("Name", PropertyList::string(name));
    if (value) r.set("Value", PropertyList::real(*value));
    if (text) r.set("String", PropertyList::string(text));
    return r;
}

struct DataGroupTest : derived_test::TableVariableFixture {
    DataGroupTest() : dir(fs::temp_directory_path() / ("ambrel-datagroup-" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir / "Data.datastorage" / "Objects");
        fs::create_directories(dir / "Data.datastorage" / "Elements");
        const char* home = std::getenv("HOME");
        keptHome = home ? home : "";
        ::setenv("HOME", dir.c_str(), 1);
        DSServer::sharedServer().resetForTesting();
    }
    ~DataGroupTest() override {
        DSServer::sharedServer().resetForTesting();
        ::setenv("HOME", keptHome.c_str(), 1);
        fs::remove_all(dir);
    }

    // A store object with one element (described as "Run 7") and these parameter records.
    std::string storeObject(const std::vector<PropertyList>& records) {
        auto element = DSElementTable::createWithColumns({std::vector<double>{4, 5}}, {"b"});
        auto version = DSObjectInstanceSequence::createWith(element, nullptr);
        version->setDescriptionForElementAtIndex(std::string("Run 7"), 0);
        auto object = DSObject::createWithInstance(version, "");
        for (const PropertyList& r : records) object->addParameter(r);
        EXPECT_TRUE(object->saveWithName(DSServer::sharedServer().locationOfDataObjectID(object->uuid()).value(), true));
        return object->uuid();
    }
    // A group start linked to the object, with its end marker.
    std::shared_ptr<KRDataColumnCollapserOpen> linkedGroup(const std::string& id) {
        auto g = KRDataColumnCollapserOpen::createEmptyFor(&doc);
        g->setName("G");
        doc.dataTable.addDataColumnAtLocation(g, doc.dataTable.numberOfColumns());
        doc.dataTable.addDataColumnAtLocation(KRDataColumnCollapserClose::createEmptyFor(&doc),
                                              doc.dataTable.numberOfColumns());
        g->urlNameField()->setStringValueNoNotification("dstore://" + id);
        KRColumnGroupMenus(doc.dataTable, *g).connectDataObject();
        EXPECT_TRUE(dynamic_cast<KRGroupDataLink&>(*g->dataLink()).isLinked());
        return g;
    }
    template <class P>
    std::shared_ptr<P> parameter(const std::string& name, KRColumnLink* group, const std::string& property) {
        auto p = P::createValueFor(&doc);
        p->selectGroupProperty(group, property);
        return doc.add(p, name);
    }
    static void changeFrom(KRParameterFromDataGroup& p) {
        KRVisitedSet visited;
        p.entryChangedAlreadySentFor(&p.whichGroup(), visited);
    }

    fs::path dir;
    std::string keptHome;
};

TEST_F(DataGroupTest, NamesAndValuesOfEachKindFromTheObject) {
    const std::string id = storeObject({record(0, "gain", 2.5, "2.5 V"), record(1, "site", std::nullopt, "North"),
                                        record(0, nullptr, 9, "no name"), record(1, "gain", std::nullopt, "text gain"),
                                        record(0, "offset", -1, "-1")});
    auto g = linkedGroup(id);
    auto number = parameter<KRParameterNumberFromDataGroup>("g", g.get(), "gain");
    auto text = parameter<KRParameterStringFromDataGroup>("s", g.get(), "site");

    // Only the records of the variant's kind that have a name, in the object's order.
    EXPECT_EQ(number->namesForDynamicMenu(number->whichProperty()), (Strings{"gain", "offset"}));
    EXPECT_EQ(text->namesForDynamicMenu(text->whichProperty()), (Strings{"site", "gain", "Table Description"}));

    EXPECT_TRUE(number->isValid());
    EXPECT_EQ(number->valueOfVariable(), 2.5);
    EXPECT_EQ(number->displayedText(), "2.5 V");
    // The value field shows the record's text from the start and follows the next record.
    text->containingView();
    ASSERT_TRUE(text->displayNumber());
    EXPECT_EQ(text->displayNumber()->stringValue(), "North");
    EXPECT_TRUE(text->isValid());
    EXPECT_EQ(text->valueOfString(), "North");
    EXPECT_EQ(text->returnType(), "String");

    // The same name in the other kind is the other record.
    text->selectGroupProperty(g.get(), "gain");
    EXPECT_EQ(text->valueOfString(), "text gain");
    EXPECT_EQ(text->displayNumber()->stringValue(), "text gain");
    // "Table Description" is the element's description.
    text->selectGroupProperty(g.get(), "Table Description");
    EXPECT_TRUE(text->isValid());
    EXPECT_EQ(text->valueOfString(), "Run 7");
}

TEST_F(DataGroupTest, AChangedRecordReachesReadersOnceAndTheSameValueNotAtAll) {
    const std::string id = storeObject({record(0, "gain", 2.5, "2.5")});
    auto g = linkedGroup(id);
    auto number = parameter<KRParameterNumberFromDataGroup>("g", g.get(), "gain");
    auto reader = readerOf(*number);

    // The object read again with an unchanged value: nothing is passed on.
    changeFrom(*number);
    EXPECT_EQ(reader->changes, 0);
    EXPECT_TRUE(doc.valueNotices.empty());

    // The store object's record changes: the group takes the object again and the value follows.
    auto stored = DSServer::sharedServer().objectForID(id);
    ASSERT_TRUE(stored);
    stored->changeParameter(0, record(0, "gain", 4, "4 V"));
    platform::RunLoop::main().drain();
    EXPECT_EQ(number->valueOfVariable(), 4);
    EXPECT_EQ(number->displayedText(), "4 V");
    EXPECT_EQ(reader->changes, 1);
    ASSERT_EQ(doc.valueNotices.size(), 1u);
    EXPECT_EQ(doc.valueNotices[0], number.get());
}

TEST_F(DataGroupTest, WithoutGroupObjectOrRecordTheParameterSaysWhy) {
    auto none = doc.add(KRParameterNumberFromDataGroup::createValueFor(&doc), "a");
    EXPECT_FALSE(none->isValid());
    EXPECT_EQ(none->whyIsThisInvalid(), "No group selected");

    // A plain group with no object behind it: the entry is invalid, there is no value.
    auto plain = KRDataColumnCollapserOpen::createEmptyFor(&doc);
    doc.dataTable.addDataColumnAtLocation(plain, doc.dataTable.numberOfColumns());
    doc.dataTable.addDataColumnAtLocation(KRDataColumnCollapserClose::createEmptyFor(&doc), doc.dataTable.numberOfColumns());
    auto unlinked = parameter<KRParameterNumberFromDataGroup>("b", plain.get(), "gain");
    EXPECT_FALSE(unlinked->whichProperty().isValid());
    EXPECT_FALSE(unlinked->isValid());
    EXPECT_TRUE(std::isnan(unlinked->valueOfVariable()));
    EXPECT_TRUE(unlinked->namesForDynamicMenu(unlinked->whichProperty())->empty());

    auto g = linkedGroup(storeObject({record(0, "gain", 1, "1")}));
    auto empty = parameter<KRParameterNumberFromDataGroup>("c", g.get(), "");
    EXPECT_EQ(empty->whyIsThisInvalid(), "No variable selected");
    // A name the object does not hold marks the entry invalid; a value held before is kept.
    auto p = parameter<KRParameterNumberFromDataGroup>("d", g.get(), "gain");
    EXPECT_TRUE(p->isValid());
    p->whichProperty().setSelectedEntry("missing");
    const int rebuilds = doc.rebuilds;
    changeFrom(*p);
    EXPECT_FALSE(p->whichProperty().isValid());
    EXPECT_EQ(p->valueOfVariable(), 1);
    EXPECT_EQ(doc.rebuilds, rebuilds + 1);

    // Only group starts can be chosen: another column changes nothing, and a
    // parameter made for one has no group.
    auto column = KRDataColumnNumber::createEmptyFor(&doc);
    doc.dataTable.addDataColumnAtLocation(column, 1);
    p->selectGroupProperty(column.get(), "gain");
    EXPECT_EQ(p->whichGroup().selectedGroup(), g.get());
    auto noGroup = parameter<KRParameterNumberFromDataGroup>("e", column.get(), "gain");
    EXPECT_FALSE(noGroup->whichGroup().selectedGroup());
    EXPECT_EQ(noGroup->whyIsThisInvalid(), "No group selected");
}

TEST_F(DataGroupTest, StoredWithTheKindCodeAndReadBackAsTheRealKind) {
    auto g = linkedGroup(storeObject({record(0, "gain", 2.5, "2.5"), record(1, "site", std::nullopt, "North")}));
    const int64_t position = doc.dataTable.indexOfColumn(g.get());
    auto number = parameter<KRParameterNumberFromDataGroup>("g", g.get(), "gain");
    PropertyList saved = number->propertyList(PropertyList());
    ASSERT_TRUE(saved.get("Type")->isInteger());
    EXPECT_EQ(saved.get("Type")->asInteger(), 0);
    EXPECT_TRUE(saved.get("Open")->isInteger());
    EXPECT_EQ(saved.get("Property")->asString(), "gain");
    // Kept in the running document (no save options): the position with the group's name.
    ASSERT_TRUE(saved.get("Group")->isDictionary());
    EXPECT_EQ(saved.get("Group")->get("Number")->asInteger(), position);
    EXPECT_EQ(number->propertyList(PropertyList::dictionary()).get("Group")->asInteger(), position);

    auto back = std::dynamic_pointer_cast<KRParameterNumberFromDataGroup>(
        KRVariableRegistry::controllerForPropertyList(&doc, saved));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name(), "g");
    EXPECT_EQ(back->valueOfVariable(), 2.5);
    back->setDocument(nullptr);

    // An older document's entry: the text kind by its code, the value looked up at once.
    PropertyList old = PropertyList::dictionary();
    old.set("Name", PropertyList::string("where"));
    old.set("Type", PropertyList::integer(1));
    old.set("Open", PropertyList::integer(0));
    old.set("Group", PropertyList::integer(position));
    old.set("Property", PropertyList::string("site"));
    auto text = std::dynamic_pointer_cast<KRParameterStringFromDataGroup>(
        KRVariableRegistry::controllerForPropertyList(&doc, old));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->valueOfString(), "North");
    EXPECT_FALSE(text->isOpen());
    EXPECT_EQ(text->propertyList(PropertyList()).get("Type")->asInteger(), 1);
    text->setDocument(nullptr);
}

}  // namespace

}  // namespace parameter_from_data_group_test_file
