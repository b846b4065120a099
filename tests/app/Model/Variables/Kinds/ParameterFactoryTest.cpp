// The parameter factory and the variable-list reader: the kind chosen for
// each saved dictionary, and a kind this build does not know kept whole.
#include <gtest/gtest.h>

#include "app/Model/Variables/KRParameterUnknown.h"
#include "platform/PropertyList/PropertyListJSON.h"
#include "app/Model/Variables/Kinds/KRParameterValue.h"
#include "tests/app/Model/Variables/Kinds/VariableTestSupport.h"

using namespace variables_test;

namespace {
// A registered stand-in for a kind whose class lives elsewhere.
class StandIn : public KRParameterController {
public:
    explicit StandIn(std::string kind) : kind_(std::move(kind)) {}
    std::string type() const override { return kind_; }
    std::string kind_;
};

platform::PropertyList dict(std::initializer_list<std::pair<const char*, platform::PropertyList>> entries) {
    platform::PropertyList d = platform::PropertyList::dictionary();
    for (const auto& [k, v] : entries) d.set(k, v);
    return d;
}

struct ParameterFactoryTest : VariableFixture {
    ParameterFactoryTest() {
        for (const char* kind : {"Slider", "String", "String from Menu", "Date", "Two sample t-Test",
                                 KRVariableRegistry::kTextFromDataGroup, KRVariableRegistry::kNumberFromDataGroup})
            KRVariableRegistry::shared().registerParameterKind(kind, [kind](KRDocumentLink* d) {
                auto p = std::make_shared<StandIn>(kind);
                p->setDocument(d);
                return p;
            });
    }
    ~ParameterFactoryTest() override {
        KRVariableRegistry::shared().resetForTesting();
        for (auto& m : made) m->setDocument(nullptr);
    }
    std::string kindOf(const platform::PropertyList& d) {
        auto p = KRParameterController::createFor(&doc, d);
        made.push_back(p);
        if (auto* s = dynamic_cast<StandIn*>(p.get())) return s->kind_;
        return p->className();
    }
    std::vector<std::shared_ptr<KRVariable>> made;
};
}  // namespace

// A text Type decides first, with "String" refined to "String from Menu" when "Text Values" is
// present. Without a usable Type the keys decide: "Range" gives a Slider and "Seconds" a Date.
// Beside "Group", Type is a number instead, where 1 selects text, and 0 or no Type selects a
// number.
TEST_F(ParameterFactoryTest, KindByTypeThenByKeys) {
    // One placeholder serves for several keys, because these cases check which kind is chosen and
    // not what the setting contains.
    const platform::PropertyList s = platform::PropertyList::string("x");
    struct Case {
        platform::PropertyList d;
        std::string kind;
    } cases[] = {
        {dict({{"Type", platform::PropertyList::string("String")}, {"Text Values", s}}), "String from Menu"},
        {dict({{"Type", platform::PropertyList::string("String")}}), "String"},
        {dict({{"Type", platform::PropertyList::string("t-Test")}}), "Two sample t-Test"},
        {dict({{"Type", platform::PropertyList::string("Value")}}), "KRParameterValue"},
        {dict({{"Exact Value", platform::PropertyList::real(2)}}), "KRParameterValue"},
        {dict({{"Range", s}}), "Slider"},
        {dict({{"Seconds", platform::PropertyList::real(0)}}), "Date"},
        {dict({{"Group", s}, {"Type", platform::PropertyList::integer(1)}}), KRVariableRegistry::kTextFromDataGroup},
        {dict({{"Group", s}, {"Type", platform::PropertyList::integer(0)}}), KRVariableRegistry::kNumberFromDataGroup},
        {dict({{"Group", s}}), KRVariableRegistry::kNumberFromDataGroup},
        // A known type whose kind is not registered here falls back by keys.
        {dict({{"Type", platform::PropertyList::string("Current Time")}, {"Value", s}}), "KRParameterValue"},
    };
    for (const Case& c : cases) EXPECT_EQ(kindOf(c.d), c.kind) << platform::PropertyListJSON::toJSON(c.d, false);
}

TEST_F(ParameterFactoryTest, UnknownKindIsReportedAndWrittenBackUnchanged) {
    platform::PropertyList saved = dict({{"Type", platform::PropertyList::string("Something New")},
                               {"Name", platform::PropertyList::string("n")},
                               {"Setting", platform::PropertyList::integer(4)}});
    // Empties the message log first, so the report found below must come from this read.
    app_test::clearMessages();
    auto p = KRVariableRegistry::controllerForPropertyList(&doc, saved);
    made.push_back(p);
    EXPECT_TRUE(app_test::received("Unexpected type"));
    // An unknown kind still yields an object, so the variable keeps its place and name in the list
    // while counting as not valid.
    ASSERT_NE(dynamic_cast<KRParameterUnknown*>(p.get()), nullptr);
    EXPECT_EQ(p->name(), "n");
    EXPECT_FALSE(p->isValid());
    // The whole dictionary has to match, including "Setting", a key that means nothing to the
    // placeholder object.
    EXPECT_EQ(p->propertyList(platform::PropertyList()), saved);
}

TEST_F(ParameterFactoryTest, DataFileParametersAreReadByTheTypeTheyWrite) {
    // What a data-file parameter saves: its own type and its settings.
    platform::PropertyList saved = dict({{"Type", platform::PropertyList::string("Number From DataFile")},
                               {"Name", platform::PropertyList::string("level")},
                               {"Data File", platform::PropertyList::string("group")},
                               {"Variable Name", platform::PropertyList::string("level")}});
    // Registered: the kind is chosen by its type.
    KRVariableRegistry::shared().registerParameterKind("Number From DataFile", [](KRDocumentLink* d) {
        auto p = std::make_shared<StandIn>("Number From DataFile");
        p->setDocument(d);
        return p;
    });
    app_test::clearMessages();
    EXPECT_EQ(kindOf(saved), "Number From DataFile");
    EXPECT_FALSE(app_test::received("Unexpected type"));
    // Not registered in this build: the dictionary survives a save.
    KRVariableRegistry::shared().resetForTesting();
    // The reset also drops the kinds the fixture added, so the built-in ones are registered again
    // before the next read.
    KRVariableKinds::registerBuiltIn();
    // Only the type changes, to one that has no registered factory at this point. The remaining
    // keys must come back from the save exactly as they went in.
    saved.set("Type", platform::PropertyList::string("Text From DataFile"));
    auto p = KRParameterController::createFor(&doc, saved);
    made.push_back(p);
    EXPECT_EQ(p->propertyList(platform::PropertyList()), saved);
}

TEST_F(ParameterFactoryTest, TheListReaderRefusesWhatIsNotADictionary) {
    app_test::clearMessages();
    // A plain string gives a null pointer, unlike a dictionary of unknown type, which is wrapped
    // and kept. Callers of the list reader therefore have to allow for null.
    EXPECT_EQ(KRVariableRegistry::controllerForPropertyList(&doc, platform::PropertyList::string("x")), nullptr);
}
