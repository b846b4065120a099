/*
 * Checks the base input class by wiring small trees of inputs under a test owner and its document.
 * A composite connects sub-inputs under names; saving collects an entry from the sub-inputs and
 * restoring hands the entries back. An undo step travels up as a record that names the sub-input
 * and comes back down by that name. Inputs with unknowns in their text listen to the document and
 * link themselves to matching variables. An input finds the document, and through it the undo
 * manager, by following the chain of owners it is connected to.
 */
#include "app/Settings/InputControllers/KRInputController.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/UI/TextField.h"
#include "tests/app/AppTestSupport.h"

using app_test::Fixture;
// TEST_F takes the fixture's type name as the suite name, so this empty type gives the tests
// without a ready-made composite a suite of their own.
struct InputBase : Fixture {};
using app_test::received;

namespace {

// A leaf that writes nothing, and one that fails while writing.
class Silent : public KRInputController {
public:
    // An empty list is of kind none, which the composite takes as nothing to save.
    platform::PropertyList propertyList(const platform::PropertyList&) override { return {}; }
    void setFromPropertyList(const platform::PropertyList& value) override { received = value; }
    // Starts with a real string so that a none passed in by the composite can be told from no call
    // at all.
    platform::PropertyList received = platform::PropertyList::string("untouched");
};

class Failing : public KRInputController {
public:
    platform::PropertyList propertyList(const platform::PropertyList&) override { throw std::runtime_error("disk on fire"); }
};

// A composite with two named inputs: A holds the text "alpha", B saves nothing. The shared
// pointers kept here let a test look at the inputs directly as well as through the composite.
struct Composite : Fixture {
    Composite() {
        composite = connect(std::make_shared<KRInputController>(), "Composite");
        a = std::make_shared<KRTextInputController>("alpha");
        b = std::make_shared<Silent>();
        composite->connectWithName(a, "A");
        composite->connectWithName(b, "B");
    }
    std::shared_ptr<KRInputController> composite;
    std::shared_ptr<KRTextInputController> a;
    std::shared_ptr<Silent> b;
};

}  // namespace

TEST_F(Composite, PropertyListHoldsOnlyEntriesThatAreNotNone) {
    // B answers none, so its key is left out altogether instead of being stored with an empty
    // value.
    platform::PropertyList p = composite->propertyList({});
    ASSERT_TRUE(p.isDictionary());
    EXPECT_EQ(p.keys(), std::vector<std::string>{"A"});
    EXPECT_EQ(*p.get("A"), platform::PropertyList::string("alpha"));
}

TEST_F(Composite, RestoringKeepsWhatTheListLacksAndIgnoresNonDictionaries) {
    platform::PropertyList p = platform::PropertyList::dictionary();
    p.set("A", platform::PropertyList::string("beta"));
    composite->setFromPropertyList(p);
    EXPECT_EQ(a->stringValue(), "beta");
    EXPECT_TRUE(b->received.isNone());  // told "none" for its missing key
    // A string in place of the dictionary is ignored as a whole: A keeps "beta" from the restore
    // above and does not take "gamma".
    composite->setFromPropertyList(platform::PropertyList::string("gamma"));
    EXPECT_EQ(a->stringValue(), "beta");
    platform::PropertyList wrong = platform::PropertyList::dictionary();
    wrong.set("A", platform::PropertyList::integer(3));  // wrong kind: the text input keeps its value
    composite->setFromPropertyList(wrong);
    EXPECT_EQ(a->stringValue(), "beta");
}

TEST_F(Composite, ASecondInputUnderANameInUseIsNotConnected) {
    auto second = std::make_shared<KRTextInputController>("other");
    composite->connectWithName(second, "A");
    // The first holder of a name wins. The refused input must be left with no link in either
    // direction, neither an owner nor a client, or it would report its changes to a composite that
    // cannot find it by name.
    EXPECT_EQ(composite->objectWithName("A"), a.get());
    EXPECT_EQ(second->usedInside(), nullptr);
    EXPECT_FALSE(second->hasClients());
    composite->connectWithName(a, "C");  // already named: refused too
    EXPECT_EQ(composite->objectWithName("C"), nullptr);
    EXPECT_EQ(composite->objectNames(), (std::vector<std::string>{"A", "B"}));
    // An input that is not connected yields this fixed text, not an empty string.
    EXPECT_EQ(composite->nameForObject(*second), "Not found");
}

TEST_F(Composite, SubInputUndoIsARecordNamingItAndReplays) {
    struct Recorder : app_test::TestOwner {
        void recordUndoFor(KRDependencyBase& target, const std::string& op, const platform::PropertyList& arg) override {
            targetSeen = &target;
            operation = op;
            record = arg;
            // Passes the step on after noting it, so that the document's undo manager still
            // receives it and the undo below has something to run.
            app_test::TestOwner::recordUndoFor(target, op, arg);
        }
        KRDependencyBase* targetSeen = nullptr;
        std::string operation;
        platform::PropertyList record;
    };
    auto recorder = std::make_shared<Recorder>();
    recorder->setDocument(&doc);
    auto top = std::make_shared<KRInputController>();
    recorder->connectWithName(top, "Top");
    auto text = std::make_shared<KRTextInputController>("old");
    top->connectWithName(text, "Title");

    doc.startingAnUndoStream();
    // The setter records its old value. The text input does not reach the owner as the target
    // itself: the composite does, with a dictionary of Target "Title", Selector "setStringValue:"
    // and Argument "old".
    text->setStringValue("new");
    doc.endingAnUndoStream();
    EXPECT_EQ(recorder->targetSeen, top.get());
    EXPECT_EQ(recorder->operation, "undoForTarget:");
    EXPECT_EQ(*recorder->record.get("Target"), platform::PropertyList::string("Title"));
    EXPECT_EQ(*recorder->record.get("Selector"), platform::PropertyList::string("setStringValue:"));
    EXPECT_EQ(*recorder->record.get("Argument"), platform::PropertyList::string("old"));
    // Undo calls the composite with that dictionary; it looks up "Title" and runs the setter with
    // "old". The setter records "new" in turn, which is what redo replays.
    doc.undo.undo();
    EXPECT_EQ(text->stringValue(), "old");
    ASSERT_TRUE(doc.undo.canRedo());  // the setter recorded the redo step
    doc.undo.redo();
    EXPECT_EQ(text->stringValue(), "new");

    platform::PropertyList stale = platform::PropertyList::dictionary();
    stale.set("Target", platform::PropertyList::string("Gone"));
    stale.set("Selector", platform::PropertyList::string("setStringValue:"));
    // A record can outlive the input it names. Replaying one for a name no longer connected
    // reports the name and the class and changes nothing.
    top->undoForTarget(stale);
    EXPECT_TRUE(received("Could not find target \"Gone\" inside KRInputController"));
    // Both are locals and die before the fixture's document, so they let go of it here.
    recorder->setDocument(nullptr);
    top->setDocument(nullptr);
}

TEST_F(Composite, AnUnnamedSubInputRecordsAnEmptyTarget) {
    auto unnamed = std::make_shared<KRTextInputController>("u");
    // A sub-input may be connected without a name. It still reaches the undo manager through the
    // composite, but a record has no name by which to find it again.
    composite->connectWithName(unnamed, std::nullopt);
    doc.startingAnUndoStream();
    unnamed->setStringValue("v");
    doc.endingAnUndoStream();
    EXPECT_TRUE(received("Could not find name for target inside KRInputController"));
    doc.undo.undo();  // finds nothing, changes nothing
    EXPECT_EQ(unnamed->stringValue(), "v");
}

TEST_F(Composite, FailingSubInputIsReportedAndLeftOut) {
    composite->connectWithName(std::make_shared<Failing>(), "Bad");
    // One throwing input must not cost the others their saved values. The exception stops at the
    // composite, which reports it; "Bad" is missing because it threw, B because it answered none,
    // and A is saved as usual.
    platform::PropertyList p = composite->propertyList({});
    EXPECT_EQ(p.keys(), std::vector<std::string>{"A"});
    EXPECT_TRUE(received("Could not get property"));
}

TEST_F(Composite, DocumentComesFromTheOwnerAndIsKept) {
    auto lone = std::make_shared<KRInputController>();
    auto parent = std::make_shared<KRInputController>();
    parent->setUsedInside(owner.get());
    lone->setUsedInside(parent.get());
    // This has to come before the call to document(): documentIsSet() tells whether a document is
    // already stored, while document() climbs from lone to parent to owner, finds it there and
    // stores it on the way out.
    EXPECT_FALSE(lone->documentIsSet());
    EXPECT_EQ(lone->document(), &doc);
    EXPECT_TRUE(lone->documentIsSet());
}

TEST_F(Composite, NoUndoManagerReachableIsReported) {
    auto lone = std::make_shared<KRInputController>();
    // Without an owner there is nothing to climb to, so the answer is null along with a message.
    // With an owner that has no document, the message also names the owner's class, and
    // isUndoing() falls back to false.
    EXPECT_EQ(lone->undoManager(), nullptr);
    EXPECT_TRUE(received("Unexpected (undoManager)"));
    lone->setUsedInside(owner.get());  // an owner without a document
    owner->setDocument(nullptr);
    EXPECT_FALSE(lone->isUndoing());
    EXPECT_TRUE(received("Unexpected (undoManager) - TestOwner"));
}

TEST_F(InputBase, UnknownsBindToDocumentVariables) {
    auto a = doc.addNumber("a", 2);
    // At this point a is in the document and b is not, so only a can be linked; the input stays
    // registered to hear of b later.
    auto number = connect(std::make_shared<KRNumberInputController>("a+b"));
    EXPECT_TRUE(number->haveRegisteredForNotification());
    ASSERT_TRUE(number->suppliers());
    EXPECT_TRUE(number->suppliers()->contains(a.get()));
    int changes = owner->changes;
    auto b = doc.addNumber("b", 3);  // announced: linked and broadcast
    EXPECT_TRUE(number->suppliers()->contains(b.get()));
    // Linking may broadcast more than once, so any rise will do here. The count for a plain
    // variable change further down is exact.
    EXPECT_GT(owner->changes, changes);
    // With both names bound, a+b is 2+3.
    EXPECT_EQ(number->number(), 5.0);
    doc.removeVariable("a");
    EXPECT_FALSE(number->suppliers()->contains(a.get()));
    // A change of a variable reaches the owner through the input.
    changes = owner->changes;
    b->thisControllerChanged();
    EXPECT_EQ(owner->changes, changes + 1);
    // While the document is read nothing is broadcast.
    doc.reading = true;
    changes = owner->changes;
    doc.addNumber("a", 1);
    EXPECT_EQ(owner->changes, changes);
}

TEST_F(InputBase, InvalidOrWrongKindParametersAreUnlinked) {
    auto a = doc.addNumber("a", 2);
    auto number = connect(std::make_shared<KRNumberInputController>("a*2"));
    ASSERT_TRUE(number->suppliers()->contains(a.get()));
    a->valid = false;
    // Setting the flag on the variable announces nothing, so the links are brought up to date by
    // this explicit call.
    number->connectParameters();
    EXPECT_FALSE(number->suppliers()->contains(a.get()));
    a->valid = true;
    number->connectParameters();  // named again: linked whatever its state
    EXPECT_TRUE(number->suppliers()->contains(a.get()));
    // The variable is valid again by now, so its kind alone is the reason it is unlinked.
    a->kind = app_test::TestParameter::Kind::Other;
    number->connectParameters();
    EXPECT_FALSE(number->suppliers()->contains(a.get()));
}

TEST_F(InputBase, EmptyUnknownsAreNoneAndUnregister) {
    auto input = connect(std::make_shared<KRInputController>());
    input->setUnknowns(std::set<std::string>{"q"});
    EXPECT_TRUE(input->haveRegisteredForNotification());
    EXPECT_EQ(doc.listenerCount(KRDocumentNotice::ParameterListChanged), 1u);
    // An empty set is stored as no value. Having no names to wait for, the input also stops
    // listening, and the document's listener count drops from 1 to 0.
    input->setUnknowns(std::set<std::string>{});
    EXPECT_FALSE(input->unknowns().has_value());
    EXPECT_FALSE(input->haveRegisteredForNotification());
    EXPECT_EQ(doc.listenerCount(KRDocumentNotice::ParameterListChanged), 0u);
    input->setUnknowns(std::set<std::string>{"q"});
    // Dropping the document must end the registration too, or the document would go on notifying
    // an input that has left it.
    input->setDocument(nullptr);
    EXPECT_EQ(doc.listenerCount(KRDocumentNotice::ParameterListChanged), 0u);
}

TEST_F(InputBase, CompletionOffersFunctionsAndNumberVariables) {
    doc.addNumber("sigma", 1);
    doc.addNumber("alpha", 1);
    doc.addText("sname", "t");
    auto input = connect(std::make_shared<KRTextInputController>());
    auto number = connect(std::make_shared<KRNumberInputController>(), "N");
    platform::TextField field;
    field.setStringValue("2*s");
    std::vector<std::string> proposed{"proposed"};
    // The text input keeps the toolkit's proposals.
    EXPECT_EQ(input->completionsForPartialWordRange(field, proposed, 2, 1), proposed);
    // The range starts at index 2 and is 1 long, which picks the "s" out of "2*s". Functions and
    // number variables beginning with it are offered, in sorted order.
    auto words = number->completionsForPartialWordRange(field, proposed, 2, 1);
    EXPECT_TRUE(std::is_sorted(words.begin(), words.end()));
    EXPECT_NE(std::find(words.begin(), words.end(), "sigma"), words.end());
    EXPECT_NE(std::find(words.begin(), words.end(), "sin"), words.end());
    EXPECT_EQ(std::find(words.begin(), words.end(), "alpha"), words.end());
    EXPECT_EQ(std::find(words.begin(), words.end(), "sname"), words.end());  // not a number
    auto all = number->completionsForPartialWordRange(field, proposed, 3, 0);
    EXPECT_EQ(all.size(), VQExpression::knownFunctions().size());  // every function, no variable
    // Completion needs a text field to read the partial word from; for any other control the
    // toolkit's proposals come back unchanged.
    platform::Button notAField;
    EXPECT_EQ(number->completionsForPartialWordRange(notAField, proposed, 0, 0), proposed);
}

TEST_F(InputBase, PassedDownToEverySubInput) {
    struct Counting : KRInputController {
        // Both overrides raise the same counter, so one call of each leaves it at 2.
        void drawingCommandsWereReordered() override { ++count; }
        void establishDependencyConnections() override { ++count; }
        int count = 0;
    };
    auto top = connect(std::make_shared<KRInputController>());
    auto named = std::make_shared<Counting>(), unnamed = std::make_shared<Counting>();
    top->connectWithName(named, "N");
    top->connectWithName(unnamed, std::nullopt);
    top->drawingCommandsWereReordered();
    top->establishDependencyConnections();
    EXPECT_EQ(named->count, 2);
    EXPECT_EQ(unnamed->count, 2);
    // Disconnecting undoes the link from both ends and frees the name. The local shared pointer
    // keeps the input alive for the checks after it.
    top->disconnect(named.get());
    EXPECT_EQ(named->usedInside(), nullptr);
    EXPECT_FALSE(named->hasClients());
    EXPECT_EQ(top->objectWithName("N"), nullptr);
}
