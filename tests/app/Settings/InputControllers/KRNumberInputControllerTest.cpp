/*
 * Tests an input that stores a typed expression and evaluates it to one number. Text comes in
 * through a connected field, a direct setter or a property list; names in it are looked up among
 * the document's variables, bound inputs and added values. The fixture connects an input with the
 * text "1" to an owner and gives it a field, so a test can follow one edit to the stored text, the
 * value, the field's colour, the alert, the owner's change count and the document's undo. Later
 * cases cover refused edits, moving the controls to another field and cancelling with Escape.
 */
#include "app/Settings/InputControllers/KRNumberInputController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/app/AppTestSupport.h"

using app_test::received;

namespace {
// The input starts with the text "1", which is what refused edits and a full undo come back to.
// Connecting it puts it under the owner, whose change counter the tests read.
struct NumberInput : app_test::Fixture {
    NumberInput() {
        number = connect(std::make_shared<KRNumberInputController>("1"), "Width");
        field = std::make_shared<platform::TextField>();
        number->connectField(field);
    }
    std::shared_ptr<KRNumberInputController> number;
    std::shared_ptr<platform::TextField> field;
};
}  // namespace

TEST_F(NumberInput, ValuesOfTypedTexts) {
    doc.addNumber("a", 2);
    struct Case {
        const char* text;
        std::optional<double> value;
        bool red;
        const char* alert;  // nullptr: none shown
    } cases[] = {
        {"2*3", 6.0, false, nullptr},
        {"a+1", 3.0, false, nullptr},
        {"", std::nullopt, false, nullptr},
        {"1,2", std::nullopt, false, "Can only have one number."},
        {"q+1", std::nullopt, true,
         "Undefined constant: q\nCan use any of the constants\na\nand this variable can be added as a constant."},
        {"q+r", std::nullopt, true,
         "Undefined constants:\nq, r\nCan use any of the constants\na\nand more can be added as constants."},
    };
    // An alert and a red field are separate signals: "1,2" can be read but holds two numbers, so
    // it alerts without turning red, while an unknown name does both. Empty text has no value and
    // is no error either.
    for (const auto& c : cases) {
        // Clears what the case before may have left, so that an alert found afterwards belongs to
        // this text.
        KRFloatingAlert::removeAlert();
        field->enter(c.text);
        EXPECT_EQ(number->number(), c.value) << c.text;
        EXPECT_EQ(number->fieldInvalid(), c.red) << c.text;
        EXPECT_EQ(field->textColor() == platform::TextColor::systemRed(), c.red) << c.text;
        if (c.alert)
            EXPECT_EQ(KRFloatingAlert::text(), c.alert) << c.text;
        else
            EXPECT_FALSE(KRFloatingAlert::isShown()) << c.text;
    }
    EXPECT_TRUE(number->isEmpty() == false);
}

TEST_F(NumberInput, MessagesWithoutUsableNamesAndForFunctions) {
    // No variable has been added to the document, so the message leaves out the list of usable
    // constants that the test above gets with "a" defined.
    field->enter("q+1");
    EXPECT_EQ(KRFloatingAlert::text(), "Undefined constant: q\nCan add this variable as a constant.");
    field->enter("q+r");
    EXPECT_EQ(KRFloatingAlert::text(), "Undefined constants:\nq, r\nCan add variables as constants.");
    // Followed by a bracket, the unknown name is taken for a function, and the message lists
    // functions instead of constants. Only the heading is checked, so the list itself may grow.
    field->enter("q(2)");
    EXPECT_NE(KRFloatingAlert::text().find("\nDefined functions are:\n"), std::string::npos)
        << KRFloatingAlert::text();
}

TEST_F(NumberInput, SettingTheSameTextAgainRecordsAndBroadcastsNothing) {
    number->setNumberStringRecordUndo("2*3", true);
    // Clears the step from the first setting, so that canUndo afterwards speaks for the repeated
    // one alone.
    doc.undo.removeAllActions();
    int changes = owner->changes;
    // The repeat runs inside an open stream, as a real change would, so a recorded step would be
    // there to undo once the stream ends.
    doc.startingAnUndoStream();
    number->setNumberStringRecordUndo("2*3", true);
    doc.endingAnUndoStream();
    EXPECT_EQ(owner->changes, changes);
    EXPECT_FALSE(doc.undo.canUndo());
    EXPECT_EQ(number->number(), 6.0);
}

TEST_F(NumberInput, GlobalVariablesCanBeIgnored) {
    doc.addNumber("a", 2);
    // With the variable in use "a+1" would be 3. Ignored, the name counts as undefined, and the
    // field turns red without an alert.
    number->setIgnoreGlobalVariables(true);
    field->enter("a+1");
    EXPECT_TRUE(number->fieldInvalid());
    EXPECT_FALSE(KRFloatingAlert::isShown());
    EXPECT_EQ(number->number(), std::nullopt);
}

TEST_F(NumberInput, AllowedNamesAndOverwrittenValues) {
    // An allowed name is valid in the text without having a real value yet; the caller supplies
    // that for an evaluation.
    number->allowParameter("width");
    field->enter("width*2");
    EXPECT_FALSE(number->fieldInvalid());
    // The allowed name stands for 1.0 here, giving 1 * 2 = 2, while the overwritten value below
    // gives 5 * 2 = 10.
    EXPECT_EQ(number->number(), 2.0);  // the stored 1.0, and a report of the misuse
    EXPECT_TRUE(received("Might not work properly, call numberOverwriteParameters: (TestOwner)"));
    std::map<std::string, double> values{{"width", 5}};
    EXPECT_EQ(number->numberOverwriteParameters(&values), 10.0);
    // An allowed name never becomes a link to a document variable.
    auto width = doc.addNumber("width", 7);
    // The input may have no set of suppliers yet, so the pointer is tested first. A link would
    // make changes of the document's variable pass to an input that does not use it.
    EXPECT_FALSE(number->suppliers() && number->suppliers()->contains(width.get()));
}

TEST_F(NumberInput, PrecedenceDocumentThenBoundInputThenAddedValues) {
    auto pen = connect(std::make_shared<KRNumberInputController>("3"), "Pen");
    // The name now has two sources, 3 from the bound input and 100 as the added value. The text is
    // set afterwards, so that both are known when it is read.
    number->setParameterUsingInput("pen", pen.get());
    number->setAdditionalParameterToValue("pen", 100);
    number->setNumberStringRecordUndo("pen*2", false);
    EXPECT_EQ(number->number(), 6.0);  // the bound input wins over the added value
    // A variable added after the text was set still takes over, 10 * 2 = 20, and removing it
    // brings the bound input's 3 * 2 back. A cached value must therefore be dropped in both cases.
    doc.addNumber("pen", 10);
    EXPECT_EQ(number->number(), 20.0);  // the document variable wins over both
    doc.removeVariable("pen");
    EXPECT_EQ(number->number(), 6.0);
    // A bound input that goes takes its name with it.
    owner->inputs.erase("Pen");
    // The owner's map and this variable both hold the input, so both references must go before it
    // is destroyed and its binding ends.
    pen.reset();
    EXPECT_EQ(number->number(), 200.0);  // the added value, doubled
}

TEST_F(NumberInput, ChangesOfABoundInputPassOnlyWhenItsNameIsUsed) {
    auto pen = connect(std::make_shared<KRNumberInputController>("3"), "Pen");
    number->setParameterUsingInput("pen", pen.get());
    // The text uses no name, so the binding exists but a change of the pen cannot alter this
    // value.
    number->setNumberStringRecordUndo("2", false);
    int changes = owner->changes;
    pen->setNumberStringRecordUndo("4", false);
    // The owner hears of the pen directly, not a second time through the width.
    EXPECT_EQ(owner->changes, changes + 1);
    number->setNumberStringRecordUndo("pen+1", false);
    // The pen holds 4 by now, so the value is 4 + 1 = 5. Reading it here fills the cache that the
    // next change of the pen has to drop.
    EXPECT_EQ(number->number(), 5.0);
    pen->setNumberStringRecordUndo("5", false);
    EXPECT_EQ(number->number(), 6.0);  // the cache was dropped
}

TEST_F(NumberInput, SliderStoresTheBoundNameOfADraggedValue) {
    auto pen = connect(std::make_shared<KRNumberInputController>("3"), "Pen");
    number->setParameterUsingInput("pen", pen.get());
    // A value equal to that of a bound input is written as its name, so the setting goes on
    // following the pen. Other values are written as shortened numbers.
    EXPECT_EQ(number->formatValue(3.0), "pen");
    EXPECT_EQ(number->formatValue(2.123456), "2.1235");
    EXPECT_EQ(number->floatingSliderValue(), 1.0);
    // Equal ends of 0 come with a range marked as found, so a caller has to look at the ends as
    // well as the flag.
    VQBoundingRange r = number->floatingSliderRange();
    EXPECT_TRUE(r.couldBeFound && r.minR == 0 && r.maxR == 0);
    number->endedSliderChange();
    // The complete log is compared, so both the order of the updates and the absence of others
    // count, including any from the setup above.
    EXPECT_EQ(doc.log, (std::vector<std::string>{"performUpdateColumnExpressions", "performDataTableSync",
                                                  "updateAllOutOfDateMenus", "updateGraphicNowIfNeeded",
                                                  "applySearchIfNeeded", "updateNonGeometricCommands",
                                                  "forceViewReset"}));
    // A number input as the owner of another formats with %g.
    auto inner = std::make_shared<KRNumberInputController>("0");
    number->connectWithName(inner, "Inner");
    EXPECT_EQ(inner->formatValue(1234567.0), "1.23457e+06");
}

TEST_F(NumberInput, LongTextsAreCutAndEachUserEditIsOneStep) {
    // The cut applies to the stored text, and the field is set to the same cut text, so the two
    // cannot differ after the edit.
    field->enter(std::string(12000, '1'));
    EXPECT_EQ(number->currentString().size(), 10000u);
    EXPECT_EQ(field->stringValue().size(), 10000u);
    field->enter("2");
    // The long text and "2" are one step each. The text the input was created with is not a step,
    // so the second undo ends at "1".
    EXPECT_EQ(doc.undo.undoCount(), 2u);
    EXPECT_EQ(doc.undo.undoActionName(), "Value Change");
    EXPECT_EQ(owner->userChangedNumber, 0);  // the test owner does not answer that question
    doc.undo.undo();
    EXPECT_EQ(number->currentString().size(), 10000u);
    doc.undo.undo();
    EXPECT_EQ(number->currentString(), "1");
    EXPECT_EQ(field->stringValue(), "1");
    doc.undo.redo();
    EXPECT_EQ(number->currentString().size(), 10000u);
}

TEST_F(NumberInput, AnEditInsideSomeoneElsesStream) {
    doc.startingAnUndoStream();
    field->enter("5");
    // The edit joins the stream already open and must leave it open, since whoever started it may
    // have more to record. Naming the step is left to them too.
    EXPECT_TRUE(doc.streamOpen);
    EXPECT_EQ(doc.undo.undoActionName(), "");
    doc.endingAnUndoStream();
    EXPECT_EQ(doc.undo.undoActionName(), "");
}

TEST_F(NumberInput, LockedOwnersAndReadOnlyDocumentsPutTheTextBack) {
    // The owner's lock refuses with an alert. The document's read-only state is tested separately
    // below, with the lock taken off first.
    owner->locked = true;
    field->enter("9");
    EXPECT_EQ(number->currentString(), "1");
    EXPECT_EQ(field->stringValue(), "1");
    EXPECT_EQ(KRFloatingAlert::text(), "Locked");
    owner->locked = false;
    doc.readOnly = true;
    field->enter("9");
    EXPECT_EQ(field->stringValue(), "1");
    // Covers both refusals: neither may leave a step that would undo to the same text.
    EXPECT_EQ(doc.undo.undoCount(), 0u);
}

TEST_F(NumberInput, PropertyListTakesTextsAndNumbers) {
    int changes = owner->changes;
    number->setFromPropertyList(platform::PropertyList::real(2.5));
    EXPECT_EQ(number->currentString(), "2.5");
    number->setFromPropertyList(platform::PropertyList::integer(7));
    EXPECT_EQ(number->currentString(), "7");
    // A boolean and an empty list are passed over and leave "7" in place; true is not read as 1.
    number->setFromPropertyList(platform::PropertyList::boolean(true));
    number->setFromPropertyList(platform::PropertyList());
    EXPECT_EQ(number->currentString(), "7");
    number->setFromPropertyList(platform::PropertyList::string("0.3*2"));
    EXPECT_EQ(field->stringValue(), "0.3*2");
    EXPECT_EQ(owner->changes, changes);  // no broadcast
    // The text is saved and not its result, so an expression survives saving and loading.
    EXPECT_EQ(number->propertyList({}), platform::PropertyList::string("0.3*2"));
    EXPECT_DOUBLE_EQ(*number->number(), 0.6);
    // The call still answers with the text, but it is reported as a misuse that callers should not
    // rely on.
    EXPECT_EQ(number->stringValue(), "0.3*2");
    EXPECT_TRUE(received("Should not call stringValue for a KRNumberInputController, please report.\nSaving \"0.3*2\""));
}

TEST_F(NumberInput, EvaluatingDuringABroadcastIsReported) {
    // Stands for an object that asks for the value while the news of its change is still going
    // round. It then passes the news on, so the broadcast itself is not cut short.
    struct Reader : KRDependencyBase {
        void entryChangedAlreadySentFor(KRDependencyBase* s, KRVisitedSet& v) override {
            if (input) input->number();
            KRDependencyBase::entryChangedAlreadySentFor(s, v);
        }
        KRNumberInputController* input = nullptr;
    };
    auto reader = std::make_shared<Reader>();
    reader->input = number.get();
    // Makes the number input a supplier of the reader, which is how its changes reach the override
    // above.
    reader->connectAsSupplier(number.get());
    number->setNumberStringRecordUndo("4", false);
    EXPECT_TRUE(received("Should not happen"));
}

TEST_F(NumberInput, TemplateFieldsAndTheColourOfValidText) {
    // The colour for valid text is remembered beyond one input. Resetting it before the template
    // gets its field lets that field's custom colour be the one taken.
    KRNumberInputController::resetColorForTesting();
    auto template_ = std::make_shared<KRNumberInputController>();
    auto shown = std::make_shared<platform::TextField>();
    auto hide = std::make_shared<platform::View>();
    platform::TextColor custom{0.2, 0.2, 0.2, 1};
    shown->setTextColor(custom);
    template_->setField(shown);
    template_->setHideThis(hide);
    field->enter("zz");  // red
    number->disconnectUI();
    // The text and its invalid state belong to the input, not to the old field, so the new field
    // shows "zz" in red at once. The template is left without controls.
    number->moveUIFrom(template_.get());
    EXPECT_EQ(shown->stringValue(), "zz");
    EXPECT_EQ(shown->textColor(), platform::TextColor::systemRed());
    EXPECT_TRUE(hide->isHidden());
    EXPECT_FALSE(template_->hasConnectedUI());
    shown->enter("3");
    EXPECT_EQ(shown->textColor(), custom);  // valid text takes the first field's colour
    // The view set with setHideThis follows the input's hidden state: it was hidden when the
    // controls were taken over and comes back here.
    number->setHidden(false);
    EXPECT_FALSE(hide->isHidden());
    number->setPopUpMenu();
    EXPECT_TRUE(received("Should not be called (number input)"));
}

TEST_F(NumberInput, EscapeDropsTheTypedTextAndTheFieldShowsTheSettingAgain) {
    field->enter("4");
    // Typing leaves the edit open, unlike enter, so "47" is in the field but not yet in the input
    // when the cancel command arrives.
    field->typeText("47");
    field->performEditingCommand("cancelOperation:");
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(field->stringValue(), "4");
    EXPECT_EQ(number->currentString(), "4");
    EXPECT_EQ(doc.undo.undoCount(), 1u);
    // Nothing typed is left for a later commit (saving, another window) to take.
    number->commitEditing();
    EXPECT_EQ(number->currentString(), "4");
    EXPECT_EQ(doc.undo.undoCount(), 1u);
    // The next edit starts from the setting's text and is taken as usual.
    field->typeText("5");
    // Return commits, which shows that the cancelled edit did not leave the field cut off from the
    // input.
    field->performEditingCommand("insertNewline:");
    EXPECT_EQ(number->currentString(), "5");
}
