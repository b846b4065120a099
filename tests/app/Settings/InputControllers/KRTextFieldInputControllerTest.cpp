// What every setting typed into a text field shares (number, number list,
// point, range, text), run over each kind: the edit cycle and its undo step,
// refused edits, the saved text, editing registration, and the fields that
// move between inputs or are taken over.
#include "app/Settings/InputControllers/KRTextFieldInputController.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>

#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "tests/app/AppTestSupport.h"

using app_test::received;

namespace {
using Input = std::shared_ptr<KRTextFieldInputController>;

// One row describes one input class, and its strings are both typed in and expected back. start
// and edit must differ, or no undo step would be recorded, and currentString() must return both
// exactly as typed.
struct KindCase {
    const char* className;
    std::function<Input(const std::string&)> make;
    const char* start;     // the text it is made with
    const char* edit;      // a valid edit
    const char* stepName;  // of a user's edit
    const char* why;       // the report of editing that begins twice
    // A text with a fault and what the alert says of it (expression kinds only).
    const char* bad = nullptr;
    const char* badAlert = nullptr;
};

// A row holds a factory and not an object, so each test builds its own input. T must take the text
// in its constructor and derive from KRTextFieldInputController.
template <class T>
std::function<Input(const std::string&)> maker() {
    return [](const std::string& text) { return std::make_shared<T>(text); };
}

// The order of rows matters: the ExpressionKinds suite takes all but the last, so a new expression
// kind has to go above the text row, with bad and badAlert set.
const KindCase kKinds[] = {
    {"KRNumberInputController", maker<KRNumberInputController>(), "1", "2*3", "Value Change", "Number - Why", "q+1",
     "Undefined constant: q\nCan add this variable as a constant."},
    {"KRNumberListInputController", maker<KRNumberListInputController>(), "8,2", "1,2,3", "List Change", "List - Why",
     "1,w", "Undefined constant: w\nCan add this variable as a constant."},
    {"KRPointInputController", maker<KRPointInputController>(), "0,0", "1,2", "Point Change", "Point - Why", "1",
     "Needs to have two components, separated by a comma (,)"},
    {"KRRangeInputController", maker<KRRangeInputController>(), "0,1", "2,3", "Range Change",
     "Range - Why (Coming from TestOwner)", "1", "Needs to have two components, separated by a comma (,)"},
    // Last: the one kind that is not an expression.
    {"KRTextInputController", maker<KRTextInputController>(), "Title", "New", "Text Change", "Text - Why"},
};

// The colour is reset through a static call, both before the input is made and after the test, so
// that a colour set in one test can't show up in the next.
struct TextFieldKinds : app_test::Fixture, ::testing::WithParamInterface<KindCase> {
    TextFieldKinds() {
        KRNumberInputController::resetColorForTesting();
        input = connect(GetParam().make(GetParam().start));
        field = std::make_shared<platform::TextField>();
        input->connectField(field);
    }
    ~TextFieldKinds() override { KRNumberInputController::resetColorForTesting(); }
    const KindCase& kind() const { return GetParam(); }

    Input input;
    std::shared_ptr<platform::TextField> field;
};

// The kinds typed as an expression (all but the plain text).
struct ExpressionKinds : TextFieldKinds {};

// Drops the leading "KR": "KRPointInputController" gives "PointInputController". GoogleTest needs
// these names to be unique within a suite, so two rows can't share a className.
std::string kindName(const ::testing::TestParamInfo<KindCase>& info) {
    return std::string(info.param.className).substr(2);
}
}  // namespace

TEST_P(TextFieldKinds, AUserEditIsOneNamedStepThatUndoesInTheInputAndItsField) {
    int changes = owner->changes;
    field->enter(kind().edit);
    EXPECT_EQ(input->currentString(), kind().edit);
    EXPECT_EQ(owner->changes, changes + 1);
    EXPECT_EQ(doc.undo.undoCount(), 1u);
    EXPECT_EQ(doc.undo.undoActionName(), kind().stepName);
    EXPECT_FALSE(doc.streamOpen);
    field->enter(kind().edit);  // the same text again: no step
    EXPECT_EQ(doc.undo.undoCount(), 1u);
    doc.undo.undo();
    EXPECT_EQ(input->currentString(), kind().start);
    EXPECT_EQ(field->stringValue(), kind().start);
    doc.undo.redo();
    EXPECT_EQ(input->currentString(), kind().edit);
    EXPECT_EQ(field->stringValue(), kind().edit);
    // Replaying the step for the text it already has changes nothing.
    changes = owner->changes;
    // The call still answers true although it changes nothing, so its result doesn't tell whether
    // the text changed.
    EXPECT_TRUE(input->performOperation("setStringValue:", platform::PropertyList::string(kind().edit)));
    EXPECT_EQ(owner->changes, changes);
    EXPECT_EQ(doc.undo.undoCount(), 1u);
}

// The two refusals differ in what the user sees: a locked owner raises an alert, while a read-only
// document puts the old text back silently. Neither records an undo step.
TEST_P(TextFieldKinds, RefusedEditsPutTheTextBack) {
    owner->locked = true;
    field->enter(kind().edit);
    EXPECT_EQ(input->currentString(), kind().start);
    EXPECT_EQ(field->stringValue(), kind().start);
    EXPECT_EQ(KRFloatingAlert::text(), "Locked");
    EXPECT_EQ(KRFloatingAlert::width(), 70);
    owner->locked = false;
    doc.readOnly = true;
    // The alert from the locked edit must go first, or isShown() below would report that one and
    // say nothing about the read-only edit.
    KRFloatingAlert::removeAlert();
    field->enter(kind().edit);
    EXPECT_EQ(input->currentString(), kind().start);
    EXPECT_EQ(field->stringValue(), kind().start);
    EXPECT_FALSE(KRFloatingAlert::isShown());
    EXPECT_EQ(doc.undo.undoCount(), 0u);
}

// Restoring updates the input and its field but records no undo step and no owner change. A value
// that isn't a string is ignored: after boolean(true) the text restored before it still stands.
TEST_P(TextFieldKinds, SavedAsItsTextAndRestoredWithoutUndoOrBroadcast) {
    EXPECT_EQ(input->propertyList({}), platform::PropertyList::string(kind().start));
    int changes = owner->changes;
    input->setFromPropertyList(platform::PropertyList::string(kind().edit));
    EXPECT_EQ(input->currentString(), kind().edit);
    EXPECT_EQ(field->stringValue(), kind().edit);
    input->setFromPropertyList(platform::PropertyList::boolean(true));  // not a saved text
    EXPECT_EQ(input->currentString(), kind().edit);
    EXPECT_EQ(owner->changes, changes);
    EXPECT_EQ(doc.undo.undoCount(), 0u);
    EXPECT_EQ(input->propertyList({}), platform::PropertyList::string(kind().edit));
}

TEST_P(TextFieldKinds, EditingIsRegisteredUntilCommittedOrDiscarded) {
    // typeText() leaves the edit open, so the input stays in doc.editing. The second begin notice,
    // sent by hand, finds it registered already and is reported.
    field->typeText(kind().edit);
    EXPECT_EQ(doc.editing, std::vector<KRDependencyBase*>{input.get()});
    input->controlTextDidBeginEditing(*field);
    EXPECT_TRUE(received(kind().why));
    EXPECT_TRUE(input->commitEditing());
    EXPECT_EQ(input->currentString(), kind().edit);
    EXPECT_TRUE(doc.editing.empty());
    field->endEditing();
    // Discarding goes back to the last committed text, which is edit by now and not start.
    field->typeText("dropped");
    input->discardEditing();
    EXPECT_EQ(field->stringValue(), kind().edit);
    EXPECT_EQ(input->currentString(), kind().edit);
    EXPECT_TRUE(doc.editing.empty());
}

TEST_P(TextFieldKinds, FieldsMoveOnlyFromAnInputOfTheSameClass) {
    auto template_ = kind().make("template");
    auto shown = std::make_shared<platform::TextField>();
    template_->connectField(shown);
    // The input's own field is let go first, so the field found after the move can only be the
    // template's. That field then shows the receiver's text: start, not "template".
    input->disconnectUI();
    EXPECT_FALSE(input->hasConnectedUI());
    input->moveUIFrom(template_.get());
    EXPECT_EQ(input->field(), shown);
    EXPECT_EQ(shown->stringValue(), kind().start);
    EXPECT_EQ(shown->target(), input.get());
    EXPECT_FALSE(template_->hasConnectedUI());
    // The text kind gets a number input here, because another text input would be of its own class
    // and the move would not be refused.
    Input other = std::string(kind().className) == "KRTextInputController"
                      ? Input(std::make_shared<KRNumberInputController>())
                      : Input(std::make_shared<KRTextInputController>());
    input->moveUIFrom(other.get());
    EXPECT_TRUE(received(std::string("Wrong type - ") + kind().className));
    EXPECT_EQ(input->field(), shown);
}

TEST_P(TextFieldKinds, AFieldTakenOverOrAClosedDocumentIsLetGo) {
    auto second = connect(kind().make(kind().start), "Second");
    second->connectField(field);
    EXPECT_FALSE(input->hasConnectedUI());
    // Both inputs hold start, so writing edit through the first one exposes a leftover link: the
    // field would show edit instead of start.
    input->setFromPropertyList(platform::PropertyList::string(kind().edit));
    EXPECT_EQ(field->stringValue(), kind().start);  // the first input no longer writes to it
    field->enter(kind().edit);
    EXPECT_EQ(second->currentString(), kind().edit);
    EXPECT_EQ(field->target(), second.get());
    second->setDocument(nullptr);
    EXPECT_EQ(field->target(), nullptr);
    EXPECT_EQ(field->delegate(), nullptr);
}

TEST_P(ExpressionKinds, AFaultyTextIsExplainedAndRedUntilCorrected) {
    // The cast is unchecked and holds only because this suite leaves out the text kind.
    auto& expression = static_cast<KRExpressionInputController&>(*input);
    field->enter(kind().bad);
    EXPECT_EQ(input->currentString(), kind().bad);  // kept, so the user can mend it
    EXPECT_EQ(KRFloatingAlert::text(), kind().badAlert);
    EXPECT_TRUE(expression.fieldInvalid());
    EXPECT_EQ(field->textColor(), platform::TextColor::systemRed());
    // Red follows the committed text, not the typed one. Typing lifts it for the time being,
    // ending the edit this way brings it back because the faulty text is still stored, and enter()
    // with a correct text then clears fieldInvalid() and the alert.
    field->typeText(kind().edit);
    EXPECT_EQ(field->textColor(), platform::TextColor::controlText());  // while typing
    field->endEditing();
    EXPECT_EQ(field->textColor(), platform::TextColor::systemRed());  // not taken yet
    field->enter(kind().edit);
    EXPECT_FALSE(KRFloatingAlert::isShown());
    EXPECT_FALSE(expression.fieldInvalid());
    EXPECT_EQ(field->textColor(), platform::TextColor::controlText());
}

INSTANTIATE_TEST_SUITE_P(AllKinds, TextFieldKinds, ::testing::ValuesIn(kKinds), kindName);
// A plain text has no faults of its own.
INSTANTIATE_TEST_SUITE_P(AllKinds, ExpressionKinds, ::testing::ValuesIn(std::begin(kKinds), std::end(kKinds) - 1),
                         kindName);
