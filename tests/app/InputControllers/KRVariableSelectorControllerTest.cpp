/*
 * Exercises a setting that picks one of the document's variables, limited to a set of accepted
 * types. A choice is stored as a type and a place among the variables of that type. Reading takes
 * two steps: setFromPropertyList takes the stored form, and establishDependencyConnections then
 * finds the variable in the document.
 */
#include "app/InputControllers/KRVariableSelectorController.h"

#include <gtest/gtest.h>

#include "tests/app/AppTestSupport.h"

namespace {

// A variable of a given result type.
class TypedVariable : public KRVariable {
public:
    explicit TypedVariable(std::string type) : type_(std::move(type)) {}
    std::string type() const override { return type_; }
    std::string returnType() const override { return type_; }

private:
    std::string type_;
};

class ListDocument : public app_test::TestDocument {
public:
    // The answer is built from the list at each call, so a test changes what the document offers
    // by editing the list alone.
    std::vector<KRVariableLink*> definedObjects() override { return {list.begin(), list.end()}; }
    std::vector<KRVariable*> list;
};

struct Selectors : ::testing::Test {
    Selectors() {
        // The types are mixed on purpose of the positions: indices 0, 2 and 3 are acceptable and 1
        // is not, so a place in the whole list differs from a place among one type.
        for (auto* type : {"Color Scheme", "Number", "Color Scheme", "Color Ramp"}) {
            variables.push_back(std::make_shared<TypedVariable>(type));
            doc.list.push_back(variables.back().get());
        }
        owner->setDocument(&doc);
        selector->setAcceptableTypes({"Color Scheme", "Color Ramp"});
        owner->connectWithName(selector, "Method");
    }
    ListDocument doc;
    std::vector<std::shared_ptr<TypedVariable>> variables;
    std::shared_ptr<app_test::TestOwner> owner = std::make_shared<app_test::TestOwner>();
    std::shared_ptr<KRVariableSelectorController> selector = std::make_shared<KRVariableSelectorController>();
};

}  // namespace

TEST_F(Selectors, StoredByTypeAndPositionAmongThatType) {
    EXPECT_EQ(selector->propertyList(platform::PropertyList()).get("Selected")->asString(), "Nothing");
    selector->setVariableRecordUndo(variables[1].get(), false);  // a number is not accepted
    EXPECT_FALSE(selector->somethingSelected());
    selector->setVariableRecordUndo(variables[2].get(), false);
    const platform::PropertyList stored = selector->propertyList(platform::PropertyList());
    EXPECT_EQ(stored.get("Type")->asString(), "Color Scheme");
    // The variable at index 2 is the second Color Scheme, and places count from 0, so 1 is stored.
    EXPECT_EQ(stored.get("Location")->asInteger(), 1);

    auto other = std::make_shared<KRVariableSelectorController>();
    other->setAcceptableTypes({"Color Scheme", "Color Ramp"});
    owner->connectWithName(other, "Other");
    other->setFromPropertyList(stored);
    EXPECT_FALSE(other->somethingSelected());  // resolved once every variable exists
    other->establishDependencyConnections();
    EXPECT_EQ(other->variable(), variables[2].get());

    // The oldest form: a position among the accepted variables, cut to the last.
    other->setFromPropertyList(platform::PropertyList::integer(7));
    // Three variables are accepted, at places 0 to 2. The stored 7 is cut to 2, which is the Color
    // Ramp at index 3 of the whole list.
    other->establishDependencyConnections();
    EXPECT_EQ(other->variable(), variables[3].get());

    // A variable that goes away is no longer selected.
    doc.list.pop_back();
    // The document's list held only a raw pointer, so its entry goes first and the test's own
    // reference after it. The selector gets no call about this and still has to report nothing
    // selected.
    variables.pop_back();
    EXPECT_FALSE(other->somethingSelected());
}

TEST_F(Selectors, TheStoredFormOfNothingClearsTheChoice) {
    selector->setVariableRecordUndo(variables[0].get(), false);
    ASSERT_TRUE(selector->somethingSelected());
    // An empty choice is written out as a dictionary of its own, so reading it must clear an
    // earlier choice and not be passed over as a missing value.
    selector->setFromPropertyList(platform::PropertyList::dictionary({{"Selected", platform::PropertyList::string("Nothing")}}));
    selector->establishDependencyConnections();
    EXPECT_FALSE(selector->somethingSelected());
    EXPECT_EQ(selector->propertyList(platform::PropertyList()).get("Selected")->asString(), "Nothing");
}
