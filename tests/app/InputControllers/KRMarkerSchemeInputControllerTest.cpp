// The marker-scheme setting: its pop-up kept in line with the document's
// marker schemes, choices as single undo steps, a chosen scheme that leaves
// the list, the stored index and its limits, and the column the owner
// matches against the scheme.
#include "app/InputControllers/KRMarkerSchemeInputController.h"

#include <gtest/gtest.h>

#include "app/DataTable/Columns/KRDataColumnSpecified.h"
#include "platform/UI/PopUpButton.h"
#include "tests/app/AppTestSupport.h"

namespace {

class Scheme : public KRVariable {
public:
    Scheme(std::string name, std::string type) : type_(std::move(type)) { setName(std::move(name)); }
    std::string type() const override { return type_; }
    std::string returnType() const override { return type_; }

private:
    std::string type_;
};

class ListDocument : public app_test::TestDocument {
public:
    std::vector<KRVariableLink*> definedObjects() override { return {list.begin(), list.end()}; }
    void variablesMightHaveChanged() {
        auto copy = listeners[KRDocumentNotice::ParameterVariablesMightHaveChanged];
        for (auto* l : copy) l->parameterVariablesMightHaveChanged();
    }
    std::vector<KRVariable*> list;
};

// An owner that says which column it matches against the scheme.
class PointsOwner : public app_test::TestOwner {
public:
    KRColumnLink* columnUsedWithScheme(KRInputController& input) override {
        askedBy = &input;
        return column;
    }
    KRColumnLink* column = nullptr;
    KRInputController* askedBy = nullptr;
};

struct MarkerSchemes : ::testing::Test {
    MarkerSchemes() {
        app_test::clearMessages();
        owner->setDocument(&doc);
        owner->connectWithName(input, "Point Marker Scheme");
        popUp = std::make_shared<platform::PopUpButton>();
        input->setMenu(popUp);
    }
    ~MarkerSchemes() override {
        input->setDocument(nullptr);
        for (auto& s : schemes) s->setDocument(nullptr);
        owner->setDocument(nullptr);
    }
    // Adds a variable at the end of the list (schemes and other kinds alike).
    KRVariable* add(const std::string& name, const std::string& type = "Marker Scheme") {
        schemes.push_back(std::make_shared<Scheme>(name, type));
        schemes.back()->setDocument(&doc);
        doc.list.push_back(schemes.back().get());
        return schemes.back().get();
    }
    std::vector<std::string> titles() const {
        std::vector<std::string> out;
        for (int i = 0; i < popUp->numberOfItems(); ++i) {
            auto item = popUp->itemAtIndex(i);
            out.push_back(item->isSeparator() ? "-" : item->title());
        }
        return out;
    }

    ListDocument doc;
    std::shared_ptr<PointsOwner> owner = std::make_shared<PointsOwner>();
    std::shared_ptr<KRMarkerSchemeInputController> input = std::make_shared<KRMarkerSchemeInputController>();
    std::shared_ptr<platform::PopUpButton> popUp;
    std::vector<std::shared_ptr<Scheme>> schemes;
};

using Titles = std::vector<std::string>;

}  // namespace

TEST_F(MarkerSchemes, TheMenuFollowsTheSchemesOfTheDocument) {
    EXPECT_EQ(titles(), (Titles{"None", "-", "New Marker Scheme..."}));
    EXPECT_EQ(popUp->indexOfSelectedItem(), 0);
    EXPECT_EQ(input->propertyList(platform::PropertyList()), platform::PropertyList::integer(-1));

    add("circles");
    add("width", "Number");  // not a scheme
    KRVariable* squares = add("squares");
    add("stars");
    doc.variablesMightHaveChanged();
    EXPECT_EQ(titles(), (Titles{"None", "-", "circles", "squares", "stars", "-", "New Marker Scheme..."}));

    input->setMarkerScheme(squares);
    EXPECT_EQ(popUp->indexOfSelectedItem(), 3);
    squares->setName("boxes");
    doc.variablesMightHaveChanged();
    EXPECT_EQ(titles(), (Titles{"None", "-", "circles", "boxes", "stars", "-", "New Marker Scheme..."}));
    EXPECT_EQ(popUp->indexOfSelectedItem(), 3);

    // A scheme before the chosen one goes: the choice keeps its scheme at its new place.
    std::erase(doc.list, schemes[0].get());
    doc.variablesMightHaveChanged();
    EXPECT_EQ(titles(), (Titles{"None", "-", "boxes", "stars", "-", "New Marker Scheme..."}));
    EXPECT_EQ(input->markerScheme(), squares);
    EXPECT_EQ(input->whichMarkerSchemeSelected(), 0);
    EXPECT_EQ(popUp->indexOfSelectedItem(), 2);

    // No scheme left: back to the three fixed items.
    input->setMarkerScheme(nullptr);
    std::erase_if(doc.list, [](KRVariable* v) { return v->type() == "Marker Scheme"; });
    doc.variablesMightHaveChanged();
    EXPECT_EQ(titles(), (Titles{"None", "-", "New Marker Scheme..."}));
    EXPECT_EQ(popUp->indexOfSelectedItem(), 0);
}

TEST_F(MarkerSchemes, AChoiceInTheMenuIsOneUndoStepAndReachesTheOwner) {
    KRVariable* circles = add("circles");
    KRVariable* squares = add("squares");
    doc.variablesMightHaveChanged();
    int changes = owner->changes;
    const size_t steps = doc.undo.undoCount();

    popUp->userSelects(3);
    EXPECT_EQ(input->markerScheme(), squares);
    EXPECT_EQ(input->propertyList(platform::PropertyList()), platform::PropertyList::integer(1));
    EXPECT_EQ(owner->changes, changes + 1);
    EXPECT_EQ(doc.undo.undoCount(), steps + 1);
    EXPECT_EQ(doc.undo.undoActionName(), "Marker Scheme Change");

    // The chosen item again: nothing changes, nothing is recorded.
    popUp->userSelects(3);
    EXPECT_EQ(owner->changes, changes + 1);
    EXPECT_EQ(doc.undo.undoCount(), steps + 1);
    // The separators and the new-scheme item leave the choice alone.
    for (int item : {1, 4, 5}) {
        popUp->userSelects(item);
        EXPECT_EQ(input->markerScheme(), squares) << item;
        EXPECT_EQ(popUp->indexOfSelectedItem(), 3) << item;
    }
    EXPECT_EQ(doc.undo.undoCount(), steps + 1);

    // An edit of the chosen scheme reaches the owner; one of another does not.
    changes = owner->changes;
    squares->thisControllerChanged();
    EXPECT_EQ(owner->changes, changes + 1);
    circles->thisControllerChanged();
    EXPECT_EQ(owner->changes, changes + 1);

    popUp->userSelects(0);
    EXPECT_EQ(input->markerScheme(), nullptr);
    doc.undo.undo();
    EXPECT_EQ(input->markerScheme(), squares);
    EXPECT_EQ(popUp->indexOfSelectedItem(), 3);
    doc.undo.undo();
    EXPECT_EQ(input->markerScheme(), nullptr);
    EXPECT_EQ(popUp->indexOfSelectedItem(), 0);
    doc.undo.redo();
    EXPECT_EQ(input->markerScheme(), squares);

    // A read-only document takes no choice.
    doc.readOnly = true;
    popUp->userSelects(2);
    EXPECT_EQ(input->markerScheme(), squares);
}

TEST_F(MarkerSchemes, AChosenSchemeThatLeavesTheListTurnsToNoneUndoably) {
    add("circles");
    KRVariable* squares = add("squares");
    doc.variablesMightHaveChanged();
    input->setMarkerScheme(squares);
    const int changes = owner->changes;

    std::erase(doc.list, squares);
    doc.variablesMightHaveChanged();
    EXPECT_EQ(input->markerScheme(), nullptr);
    EXPECT_EQ(input->propertyList(platform::PropertyList()), platform::PropertyList::integer(-1));
    EXPECT_EQ(popUp->indexOfSelectedItem(), 0);
    EXPECT_EQ(owner->changes, changes + 1);
    EXPECT_EQ(titles(), (Titles{"None", "-", "circles", "-", "New Marker Scheme..."}));

    // The scheme comes back (the document undoes its removal), then the choice.
    doc.list.push_back(squares);
    doc.variablesMightHaveChanged();
    EXPECT_EQ(input->markerScheme(), nullptr);
    doc.undo.undo();
    EXPECT_EQ(input->markerScheme(), squares);
    EXPECT_EQ(popUp->indexOfSelectedItem(), 3);
}

TEST_F(MarkerSchemes, TheStoredIndexAndItsLimits) {
    add("circles");
    add("text", "String");
    add("squares");
    add("stars");
    struct Case {
        platform::PropertyList stored;
        int32_t index;
    } cases[] = {
        {platform::PropertyList::integer(1), 1},
        {platform::PropertyList::integer(5), 2},   // beyond the list: the last scheme
        {platform::PropertyList::real(0.9), 0},    // the integer part
        {platform::PropertyList::integer(-7), -1}, // below -1: none
        {platform::PropertyList::integer(-1), -1},
        // The form earlier builds wrote: result type and place among that type.
        {platform::PropertyList::dictionary({{"Type", platform::PropertyList::string("Marker Scheme")}, {"Location", platform::PropertyList::integer(2)}}), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.isDictionary() ? "dictionary" : std::to_string(c.stored.asReal()));
        input->setMarkerScheme(schemes[0].get());
        input->setFromPropertyList(c.stored);
        input->establishDependencyConnections();
        EXPECT_EQ(input->whichMarkerSchemeSelected(), c.index);
        EXPECT_EQ(input->propertyList(platform::PropertyList()), platform::PropertyList::integer(c.index));
        EXPECT_EQ(popUp->indexOfSelectedItem(), c.index < 0 ? 0 : c.index + 2);
    }
    // Anything else is ignored.
    input->setMarkerScheme(schemes[0].get());
    input->setFromPropertyList(platform::PropertyList::string("squares"));
    EXPECT_EQ(input->whichMarkerSchemeSelected(), 0);

    // While a document is read, the index waits for every variable to exist.
    auto later = std::make_shared<KRMarkerSchemeInputController>();
    doc.reading = true;
    owner->connectWithName(later, "Later");
    later->setFromPropertyList(platform::PropertyList::integer(2));
    EXPECT_EQ(later->propertyList(platform::PropertyList()), platform::PropertyList::integer(2));
    doc.reading = false;
    later->establishDependencyConnections();
    EXPECT_EQ(later->markerScheme(), schemes[3].get());
    later->setDocument(nullptr);

    // setEntryNumber beyond the list chooses none.
    input->setEntryNumber(3);
    EXPECT_EQ(input->markerScheme(), nullptr);
    EXPECT_EQ(input->whichMarkerSchemeSelected(), -1);
}

TEST_F(MarkerSchemes, TheColumnUsedIsTheOwners) {
    EXPECT_EQ(input->columnThatWillBeUsed(), nullptr);  // the owner does not answer
    EXPECT_EQ(owner->askedBy, nullptr);
    auto column = KRDataColumnSpecified::createFromListForDocument({"1", "2"}, &doc);
    owner->column = column.get();
    owner->extraAnswers.insert(KROwnerQuestion::ColumnUsedWithScheme);
    EXPECT_EQ(input->columnThatWillBeUsed(), column.get());
    EXPECT_EQ(owner->askedBy, input.get());
}
