// The typed text and the date parameter: setting, undo, the picker's drag as
// one undo step, and their saved forms.
#include <gtest/gtest.h>

#include "app/Model/Variables/Kinds/KRParameterDate.h"
#include "app/Model/Variables/Kinds/KRParameterString.h"
#include "app/Model/Variables/Kinds/KRParameterValue.h"
#include "platform/RunLoop/RunLoop.h"
#include "tests/app/Model/Variables/Kinds/VariableTestSupport.h"

using namespace variables_test;

TEST_F(VariableFixture, TextSetToItsCurrentTextRecordsAndSendsNothing) {
    auto s = doc.add(KRParameterString::createStringFor(&doc), "s");
    s->setValue("abc");
    auto reader = readerOf(*s);
    // Counted after the first setValue, so the comparison below covers just the repeated text.
    size_t notices = doc.valueNotices.size();
    // Undo is requested, yet text equal to the current one ends the call early: no undo step, no
    // message to readers and no notice to the document.
    s->setStringRecordUndo("abc", true);
    EXPECT_EQ(doc.undo.undoCount(), 0u);
    EXPECT_EQ(reader->changes, 0);
    EXPECT_EQ(doc.valueNotices.size(), notices);

    s->containingView();
    // Typing into the field takes the full path: the new text is stored, the reader hears of it
    // once and an undo step is recorded. Undo must then restore the field as well as the stored
    // text.
    s->stringField()->enter("def");
    EXPECT_EQ(s->valueOfString(), "def");
    EXPECT_EQ(*doc.stringForParameter("s"), "def");
    EXPECT_EQ(reader->changes, 1);
    EXPECT_EQ(doc.undo.undoActionName(), "String Change");
    doc.undo.undo();
    EXPECT_EQ(s->valueOfString(), "abc");
    EXPECT_EQ(s->stringField()->stringValue(), "abc");
    // A text parameter answers the look-up of strings but has no number, so the numeric look-up is
    // empty rather than 0.
    EXPECT_FALSE(doc.valueForParameter("s").has_value());
}

TEST_F(VariableFixture, TextIsSavedAndReadBack) {
    auto s = doc.add(KRParameterString::createStringFor(&doc), "s");
    s->setValue("x y");
    auto copy = roundTrip(*s);
    ASSERT_NE(dynamic_cast<KRParameterString*>(copy.get()), nullptr);
    EXPECT_EQ(copy->name(), "s");
    EXPECT_EQ(dynamic_cast<KRParameterString&>(*copy).valueOfString(), "x y");
    copy->setDocument(nullptr);
    // A value of another kind reads as the empty text.
    platform::PropertyList saved = s->propertyList(platform::PropertyList());
    // Puts an integer where a string is expected. The object is still created, with empty text;
    // the 3 is not converted to "3".
    saved.set("String", platform::PropertyList::integer(3));
    auto odd = KRVariableRegistry::controllerForPropertyList(&doc, saved);
    EXPECT_EQ(dynamic_cast<KRParameterString&>(*odd).valueOfString(), "");
    odd->setDocument(nullptr);
}

TEST_F(VariableFixture, DateDragIsOneUndoStep) {
    auto d = doc.add(KRParameterDate::createDateFor(&doc), "d");
    d->setNumber(1000);
    d->containingView();
    auto reader = readerOf(*d);
    // Each pick takes effect at once and reaches the reader, so two picks give two changes. Only
    // the undo step is held back, and the count stays 0 until the run loop runs.
    d->datePicker()->pick(2000);
    d->datePicker()->pick(3000);
    EXPECT_EQ(d->valueOfVariable(), 3000);
    EXPECT_EQ(reader->changes, 2);
    EXPECT_EQ(doc.undo.undoCount(), 0u);
    // Draining records the whole drag as one step from 1000 to 3000. The middle value 2000 is
    // therefore never restored, neither by undo nor by redo.
    platform::RunLoop::main().drain();
    EXPECT_EQ(doc.undo.undoActionName(), "Date Change");
    doc.undo.undo();
    EXPECT_EQ(d->valueOfVariable(), 1000);
    // The picker has to follow the undo too, or it would go on showing the date that was just
    // taken back.
    EXPECT_EQ(d->datePicker()->dateValue(), 1000);
    doc.undo.redo();
    EXPECT_EQ(d->valueOfVariable(), 3000);
    EXPECT_TRUE(d->isDate());
    EXPECT_EQ(d->datePicker()->timeZone(), "UTC");
}

TEST_F(VariableFixture, DateWithoutNumericSecondsReadsNothing) {
    auto d = doc.add(KRParameterDate::createDateFor(&doc), "d");
    d->setNumber(86400);
    auto copy = roundTrip(*d);
    EXPECT_EQ(copy->name(), "d");
    EXPECT_EQ(dynamic_cast<KRParameterDate&>(*copy).valueOfVariable(), 86400);
    copy->setDocument(nullptr);

    platform::PropertyList saved = d->propertyList(platform::PropertyList());
    // With text under "Seconds" the reading stops before anything is taken over, the name
    // included, though the name in the saved form is good. The list is read into a fresh object
    // directly, so what is left untouched can be seen.
    saved.set("Seconds", platform::PropertyList::string("soon"));
    auto fresh = KRParameterDate::createDateFor(&doc);
    fresh->fillFromPropertyList(saved);
    EXPECT_EQ(fresh->name(), "");
    EXPECT_EQ(fresh->valueOfVariable(), 0);
    fresh->setDocument(nullptr);
}

TEST_F(VariableFixture, ReleasingADateCancelsItsPendingUndoStep) {
    {
        auto d = KRParameterDate::createDateFor(&doc);
        doc.list.push_back(d);
        d->containingView();
        // The pick leaves a pending undo step in the run loop. By the end of the scope the date is
        // detached and released, and that step must be gone with it, as it would otherwise run for
        // an object that no longer exists.
        d->datePicker()->pick(5);
        doc.list.clear();
        d->setDocument(nullptr);
    }
    // Drain reports how many tasks it ran, so 0 shows that the pending step was removed and did
    // not merely run without effect.
    EXPECT_EQ(platform::RunLoop::main().drain(), 0u);
}

// A command that writes into a variable it knows only as a variable (a click
// on a graph) reaches the kind's undoable setters by name; a kind without the
// setter does not answer it.
TEST_F(VariableFixture, SettersByNameAreUndoableSteps) {
    auto number = doc.add(KRParameterValue::createValueFor(&doc), "n");
    number->setValue("1");
    auto text = doc.add(KRParameterString::createStringFor(&doc), "s");
    text->setValue("old");
    // Clears whatever the set-up recorded, so that the two undo calls at the end meet exactly the
    // two steps made below.
    doc.undo.removeAllActions();
    using PL = platform::PropertyList;
    // A typed value answers all three setters, since a number, a date or an expression can be
    // written as its text. A text parameter answers only the string setter.
    const struct {
        KRVariableLink* variable;
        const char* setter;
        bool answers;
    } cases[] = {{number.get(), "setNumber:recordUndo:", true}, {number.get(), "setDate:recordUndo:", true},
                 {number.get(), "setString:recordUndo:", true}, {text.get(), "setString:recordUndo:", true},
                 {text.get(), "setNumber:recordUndo:", false}, {text.get(), "setDate:recordUndo:", false}};
    for (const auto& c : cases) EXPECT_EQ(c.variable->answersOperation(c.setter), c.answers) << c.setter;

    // Each operation gets its own undo stream, so the two writes become separate steps. Undo then
    // takes them back in reverse order: first the text returns to "old", then the number to 1.
    doc.startingAnUndoStream();
    number->performOperation("setNumber:recordUndo:", PL::real(4));
    doc.endingAnUndoStream();
    EXPECT_EQ(number->valueOfVariable(), 4);
    doc.startingAnUndoStream();
    text->performOperation("setString:recordUndo:", PL::string("B"));
    doc.endingAnUndoStream();
    EXPECT_EQ(text->valueOfString(), "B");
    doc.undo.undo();
    EXPECT_EQ(text->valueOfString(), "old");
    doc.undo.undo();
    EXPECT_EQ(number->valueOfVariable(), 1);
}
