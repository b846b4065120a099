// The variable base: entries by name, renaming from the name field, saving
// and reading the base keys, and undo through the document's list.
#include <gtest/gtest.h>

#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Model/Variables/Kinds/KRParameterValue.h"
#include "tests/app/Model/Variables/Kinds/VariableTestSupport.h"

using namespace variables_test;

namespace {
// A variable kind of the tests: a value with one check box entry.
class CheckedValue : public KRParameterValue {
public:
    // The base kind connects its own entries first. The check for an existing "Check" lets this
    // run more than once for the same object without connecting the box again.
    void finishConnections() override {
        KRParameterValue::finishConnections();
        if (!objectWithName("Check")) connectWithName(check, "Check");
    }
    // The variable owns the box itself, apart from any row in the interface, so it stays the same
    // object when the row is torn down and built again.
    std::shared_ptr<KRButtonInputController> check = std::make_shared<KRButtonInputController>(false);
};

struct VariableBaseTest : VariableFixture {
    std::shared_ptr<KRParameterValue> value(const std::string& name) {
        return doc.add(KRParameterValue::createValueFor(&doc), name);
    }
};
}  // namespace

TEST_F(VariableBaseTest, ConnectRefusesReservedKeyRepeatsAndTakenNames) {
    auto v = value("a");
    auto first = std::make_shared<KRButtonInputController>(false);
    auto second = std::make_shared<KRButtonInputController>(false);
    // "Name" is a key under which the base saves the variable's own name, so an entry may not take
    // it.
    v->connectWithName(first, "Name");
    EXPECT_EQ(v->objectWithName("Name"), nullptr);
    v->connectWithName(first, "First");
    // An object that is already connected keeps its first name; a second name for it is ignored.
    v->connectWithName(first, "Again");
    // A taken name stays with its first holder. The refused entry must also get no link back to
    // the variable, which the check of usedInside() on it confirms.
    v->connectWithName(second, "First");
    EXPECT_EQ(v->objectNames(), std::vector<std::string>{"First"});
    EXPECT_EQ(v->objectWithName("First"), first.get());
    EXPECT_EQ(first->usedInside(), v.get());
    EXPECT_TRUE(first->clients() && first->clients()->contains(v.get()));
    EXPECT_EQ(second->usedInside(), nullptr);

    // Disconnecting undoes both directions: the name disappears from the variable, and the entry
    // forgets where it was used and whom it reported to.
    v->disconnect(first.get());
    EXPECT_TRUE(v->objectNames().empty());
    EXPECT_EQ(first->usedInside(), nullptr);
    EXPECT_FALSE(first->hasClients());
}

TEST_F(VariableBaseTest, TargetsAndNamesOfEntries) {
    auto v = doc.add(std::make_shared<CheckedValue>(), "c");
    // This kind is built directly and not through a factory that receives the document, so the
    // document is handed to it here before its entries are looked up.
    v->setDocument(&doc);
    // The empty name stands for the variable itself, and nameForTarget() mirrors this by returning
    // "". No name at all is a different case and finds nothing.
    EXPECT_EQ(v->targetForName(std::string()), v.get());
    EXPECT_EQ(v->targetForName(std::string("Check")), v->check.get());
    EXPECT_EQ(v->targetForName(std::nullopt), nullptr);
    EXPECT_EQ(v->targetForName(std::string("Missing")), nullptr);
    // A name that matches no entry gives null and also a message that identifies the variable by
    // kind, name, content and value.
    EXPECT_TRUE(app_test::received("Could not find target \"Missing\" inside Parameter value \"c\", content = \"0\", value = 0"));
    EXPECT_EQ(v->nameForTarget(*v), "");
    EXPECT_EQ(v->nameForTarget(*v->check), "Check");
}

TEST_F(VariableBaseTest, TypedNameKeepsTheFirstLineAndAtMostAThousandCharacters) {
    auto v = value("a");
    v->containingView();
    auto field = v->nameField();
    // The text is cut at the line break, and the field is rewritten to match, so it does not keep
    // showing the second line.
    field->enter("first\nsecond");
    EXPECT_EQ(v->name(), "first");
    EXPECT_EQ(field->stringValue(), "first");

    // Characters, not bytes: a name of 1,200 "é" keeps 1,000 of them whole.
    std::string longName;
    for (int i = 0; i < 1200; ++i) longName += "\xC3\xA9";
    // Each character here takes two bytes, so 2400 bytes go in and 1000 characters, or 2000 bytes,
    // remain. A limit counted in bytes would have left only 500 characters.
    field->enter(longName);
    EXPECT_EQ(v->name().size(), 2000u);
    EXPECT_EQ(field->stringValue(), v->name());
    EXPECT_EQ(doc.undo.undoActionName(), "Name Change");
}

TEST_F(VariableBaseTest, RenameUndoRedoAndTheNameTable) {
    auto v = value("a");
    v->containingView();
    // Both counts are taken before typing the unchanged name, which must neither record an undo
    // step nor rebuild the name table.
    int rebuilds = doc.rebuilds;
    size_t undos = doc.undo.undoCount();
    v->nameField()->enter("a");
    EXPECT_EQ(doc.undo.undoCount(), undos);
    EXPECT_EQ(doc.rebuilds, rebuilds);

    // A real rename updates the table by itself, without a call to parameterListChanged() from the
    // test. The old name must be gone too, or look-ups would still find the parameter under "a".
    v->nameField()->enter("b");
    EXPECT_EQ(doc.table.parameterForFullName("b"), v.get());
    EXPECT_EQ(doc.table.parameterForFullName("a"), nullptr);
    // Undo and redo have to pass through the same update: name, field and table change together,
    // not just the stored name.
    doc.undo.undo();
    EXPECT_EQ(v->name(), "a");
    EXPECT_EQ(v->nameField()->stringValue(), "a");
    EXPECT_EQ(doc.table.parameterForFullName("a"), v.get());
    doc.undo.redo();
    EXPECT_EQ(v->name(), "b");
    EXPECT_EQ(doc.table.parameterForFullName("b"), v.get());
}

TEST_F(VariableBaseTest, ReadOnlyAndLockedParametersRefuseRenames) {
    auto v = value("a");
    v->containingView();
    // In a read-only document the typed name is dropped and the field returns to the old one.
    doc.readOnly = true;
    v->nameField()->enter("b");
    EXPECT_EQ(v->name(), "a");
    EXPECT_EQ(v->nameField()->stringValue(), "a");
    // Writing is allowed again, so that the next refusal can come only from the lock.
    doc.readOnly = false;

    v->setLocked(true);
    v->nameField()->enter("b");
    EXPECT_EQ(v->name(), "a");
    EXPECT_EQ(KRFloatingAlert::text(), "Locked");
    EXPECT_EQ(KRFloatingAlert::width(), 70);
}

TEST_F(VariableBaseTest, RenameToAReservedNameShowsWhyAndBackRemovesTheAlert) {
    auto v = value("a");
    v->containingView();
    // A reserved name is taken over but leaves the parameter invalid: the alert gives the reason,
    // and the look-up of "pi" finds no parameter.
    v->nameField()->enter("pi");
    EXPECT_FALSE(v->isValid());
    EXPECT_EQ(KRFloatingAlert::text(), "A reserved name");
    EXPECT_FALSE(doc.valueForParameter("pi").has_value());
    // Returning to a good name makes the parameter valid and has to take down the alert, whose
    // reason no longer holds.
    v->nameField()->enter("a");
    EXPECT_TRUE(v->isValid());
    EXPECT_FALSE(KRFloatingAlert::isShown());
}

TEST_F(VariableBaseTest, SavesAndReadsTheBaseKeys) {
    auto v = value("a");
    v->setLocked(true);
    v->changeCommentStringWithUndo("why");
    platform::PropertyList saved = v->propertyList(platform::PropertyList());
    EXPECT_EQ(saved.get("Name")->asString(), "a");
    EXPECT_EQ(saved.get("Type")->asString(), "Value");
    // The lock is saved as the text "YES", whereas "Open" is a true boolean. Reading depends on
    // that difference, as the changed list further down shows.
    EXPECT_EQ(saved.get("Locked")->asString(), "YES");
    EXPECT_EQ(saved.get("Comment Note")->asString(), "why");
    EXPECT_TRUE(saved.get("Open")->isBoolean());

    auto copy = roundTrip(*v);
    EXPECT_EQ(copy->name(), "a");
    EXPECT_TRUE(copy->isLocked());
    EXPECT_EQ(copy->commentNote(), std::optional<std::string>("why"));
    copy->setDocument(nullptr);

    // "Locked" as the number 1 is not the text "YES".
    saved.set("Locked", platform::PropertyList::integer(1));
    auto unlocked = KRVariableRegistry::controllerForPropertyList(&doc, saved);
    EXPECT_FALSE(unlocked->isLocked());
    unlocked->setDocument(nullptr);

    // An empty note removes it, and then nothing is saved for it.
    v->changeCommentStringWithUndo("");
    EXPECT_FALSE(v->propertyList(platform::PropertyList()).contains("Comment Note"));
}

TEST_F(VariableBaseTest, EntryUndoReachesTheEntryAfterTheRowWasRebuilt) {
    auto v = doc.add(std::make_shared<CheckedValue>(), "c");
    v->setDocument(&doc);
    v->containingView();
    // The change is made in code, so the test opens and closes the undo stream around it itself.
    doc.startingAnUndoStream();
    v->check->setSelectionRecordUndo(true, true);
    doc.endingAnUndoStream();
    EXPECT_TRUE(v->check->selected());
    // Tears the row down and builds it anew between the change and its undo. The recorded step
    // must still reach the variable's entry and may not depend on the controls that existed when
    // it was made.
    v->disconnectUI();
    v->containingView();
    doc.undo.undo();
    EXPECT_FALSE(v->check->selected());
    doc.undo.redo();
    EXPECT_TRUE(v->check->selected());
    // An entry is saved under the name it was connected with, next to the base keys.
    EXPECT_TRUE(v->propertyList(platform::PropertyList()).get("Check")->asBool());
}

TEST_F(VariableBaseTest, AVariableOutsideTheListRecordsNoUndo) {
    auto v = KRParameterValue::createValueFor(&doc);
    // Undo works through the document's list, and this variable was never added to it. The rename
    // itself still happens; it is just not recorded.
    v->setNameField("x");
    EXPECT_EQ(doc.undo.undoCount(), 0u);
    EXPECT_EQ(v->name(), "x");
    v->setDocument(nullptr);
}

TEST_F(VariableBaseTest, EntryChangesReachReadersAndTakeAFreshVersion) {
    auto v = doc.add(std::make_shared<CheckedValue>(), "c");
    v->setDocument(&doc);
    auto reader = readerOf(*v);
    // Kept to show that a change in an entry gives the whole variable a new version. The test asks
    // only that it differs, not that it is larger.
    int64_t version = v->versionNumber();
    KRDependencyBase::setShouldExpectChanges(true);
    // Recording no undo does not silence the change: the reader of the variable is still told
    // once, although it was an entry that changed.
    v->check->setSelectionRecordUndo(true, false);
    KRDependencyBase::setShouldExpectChanges(false);
    EXPECT_NE(v->versionNumber(), version);
    EXPECT_EQ(reader->changes, 1);
    // While locked, the entries refuse changes from the user interface.
    v->setLocked(true);
    EXPECT_FALSE(v->check->allowChangeToUI());
}
