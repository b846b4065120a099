/*
 * Tests a set of texts that is picked from a text column by ticking its unique texts. The fixture
 * puts a column with settable texts into the document and adds a set that has no column chosen
 * yet, so a test that needs entries first selects the column on the set. Ticks then arrive by
 * text, by row number, by operation name or from a stored form, and includedSet() shows what they
 * come to.
 */
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Graphs/DerivedVariables/KRTextSet.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/Undo/UndoManager.h"
#include "tests/app/Graphs/DerivedVariables/DerivedTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace text_set_test_file {

using namespace derived_test;

namespace {
class CategoryColumn : public NumberColumn {
public:
    explicit CategoryColumn(std::vector<std::string> unique)
        : NumberColumn("kind", {}, Kind::Text), unique_(std::move(unique)) {}
    void setUnique(std::vector<std::string> unique) {
        unique_ = std::move(unique);
        // Comes after the new texts are stored, so a reader that answers the change at once gets
        // the new list.
        changed();
    }
    std::optional<KRColumnUniqueTexts> uniqueTextsView() const override { return KRColumnUniqueTexts{unique_, {}}; }

private:
    std::vector<std::string> unique_;
};

using Set = std::set<std::string>;
}  // namespace

struct TextSetTest : DerivedFixture {
    std::shared_ptr<CategoryColumn> kinds = std::make_shared<CategoryColumn>(std::vector<std::string>{"b10", "B2", "a"});
    std::shared_ptr<KRTextSetFromColumn> set;
    TextSetTest() {
        // Takes position 0, which puts the kinds column at position 1, the number the stored form
        // below refers to.
        doc.numbers.columns.push_back(std::make_shared<NumberColumn>("#", std::vector<double>()));
        doc.numbers.columns.push_back(kinds);
        set = doc.add(KRTextSetFromColumn::createTextSetFromColumnFor(&doc), "match");
    }
};

TEST_F(TextSetTest, NoColumnMeansNoEntriesAndInvalid) {
    EXPECT_EQ(set->numberOfRowsInTableView(), 0);
    EXPECT_TRUE(set->includedSet().empty());
    EXPECT_FALSE(set->localValidity());
    std::string reason;
    NumberColumn numbers("n", {1});
    EXPECT_EQ(set->columnSelectorAllowColumnReason(set->column(), numbers, reason), 0);
    EXPECT_EQ(reason, "Has to be a text column");
}

TEST_F(TextSetTest, EntriesSortedAndFollowTheColumn) {
    set->column().setSelectedColumnWithoutUndo(kinds.get());
    // Neither plain character order (B2, a, b10) nor the same without case (a, b10, B2): case is
    // ignored and 2 sorts before 10.
    EXPECT_EQ(set->entries(), (std::vector<std::string>{"a", "B2", "b10"}));
    const int64_t version = set->currentVersionNumber();
    kinds->setUnique({"c"});
    EXPECT_EQ(set->entries(), std::vector<std::string>{"c"});
    EXPECT_NE(set->currentVersionNumber(), version);
}

TEST_F(TextSetTest, CheckedTextsOutsideTheColumnCountWhenTheyComeBack) {
    platform::PropertyList saved = set->propertyList(platform::PropertyList());
    platform::PropertyList select = platform::PropertyList::array();
    select.push(platform::PropertyList::string("a"));
    select.push(platform::PropertyList::string("z"));
    saved.set("Select", select);
    saved.set("Column", platform::PropertyList::integer(1));
    auto back = std::dynamic_pointer_cast<KRTextSetFromColumn>(KRVariableRegistry::controllerForPropertyList(&doc, saved));
    ASSERT_TRUE(back);
    back->establishDependencyConnections();
    // "z" is ticked in the stored form but is not among b10, B2 and a, so it is left out for now;
    // the tick itself is kept.
    EXPECT_EQ(back->includedSet(), Set{"a"});
    kinds->setUnique({"a", "z"});
    EXPECT_EQ(back->includedSet(), (Set{"a", "z"}));
    EXPECT_EQ(back->checked(), (Set{"a", "z"}));
    back->setDocument(nullptr);
}

TEST_F(TextSetTest, CheckButtonAndItsUndo) {
    set->column().setSelectedColumnWithoutUndo(kinds.get());
    set->toggleCheck("a");
    // An empty row list stands for every row: with "a" already ticked, this adds B2 and b10.
    set->addChecks({});
    EXPECT_EQ(set->includedSet(), (Set{"a", "B2", "b10"}));
    platform::UndoManager& undo = *doc.documentUndoManager();
    const size_t steps = undo.undoCount();
    // Everything is ticked already, so no undo step is added, and the undo below takes back the
    // first addChecks().
    set->addChecks({});
    EXPECT_EQ(undo.undoCount(), steps);
    undo.undo();
    EXPECT_EQ(set->includedSet(), Set{"a"});
    // Row 0 is "a", as rows follow the sorted entries.
    set->removeChecks({0});
    EXPECT_TRUE(set->includedSet().empty());
}

TEST_F(TextSetTest, AGraphClickTogglesATextByTheOperationName) {
    set->column().setSelectedColumnWithoutUndo(kinds.get());
    ASSERT_TRUE(set->answersOperation("toggleCheck:"));
    EXPECT_TRUE(set->performOperation("toggleCheck:", platform::PropertyList::string("B2")));
    EXPECT_EQ(set->includedSet(), Set{"B2"});
    EXPECT_TRUE(set->performOperation("toggleCheck:", platform::PropertyList::string("B2")));
    EXPECT_TRUE(set->includedSet().empty());
}

TEST_F(TextSetTest, ToggleWorksWhileLockedTheTableDoesNot) {
    set->column().setSelectedColumnWithoutUndo(kinds.get());
    set->setLocked(true);
    set->toggleCheck("B2");
    EXPECT_EQ(set->includedSet(), Set{"B2"});
    // Clears the alert, so that "Locked" can only come from the call that follows.
    KRFloatingAlert::resetForTesting();
    set->setCheckedForRow(true, 0);
    EXPECT_EQ(KRFloatingAlert::text(), "Locked");
    EXPECT_EQ(set->includedSet(), Set{"B2"});
    set->setLocked(false);
    set->setCheckedForRow(true, 0);
    EXPECT_EQ(set->objectValueForRow("Include", 0)->asBool(), true);
    EXPECT_EQ(set->objectValueForRow("Text", 0)->asString(), "a");
}

}  // namespace text_set_test_file
