/*
 * Runs plain text inputs and check boxes through whole edits: from the control to the input, past
 * a possible refusal by owner or document, into the undo stack and back to the controls. A fixture
 * ties one input to one control; the tests act on the control and then compare input, control,
 * owner changes and undo steps. The pop-up editor is a longer way into the same path, as its
 * larger field passes the text on to the main field. Undo counts are absolute, so each test relies
 * on the fresh document of its fixture.
 */
#include "app/Settings/InputControllers/KRTextInputController.h"

#include <gtest/gtest.h>

#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRTextInputPopup.h"
#include "platform/UI/Popover.h"
#include "tests/app/AppTestSupport.h"

using app_test::received;

namespace {
struct TextInput : app_test::Fixture {
    TextInput() {
        text = connect(std::make_shared<KRTextInputController>("Title"), "Title");
        field = std::make_shared<platform::TextField>();
        text->connectField(field);
    }
    std::shared_ptr<KRTextInputController> text;
    std::shared_ptr<platform::TextField> field;
};
}  // namespace

TEST_F(TextInput, LineBreaksAreStoredInTheirThreeCharacterForm) {
    // Each line-break character becomes a backslash, an n and a space. In "ab\r\ncd" the \r and
    // the \n both split, which leaves an empty line between them and so two separators in a row. A
    // lone "\n" is a break at the end and leaves nothing.
    struct Case {
        std::string typed, stored;
    } cases[] = {
        {"ab\ncd", "ab\\n cd"},
        {"ab\r\ncd", "ab\\n \\n cd"},  // every line-break character splits
        {"ab\n", "ab"},               // one at the end is dropped
        {"a\u2028b", "a\\n b"},
        {"\n", ""},
    };
    for (const auto& c : cases) {
        field->enter(c.typed);
        EXPECT_EQ(text->stringValue(), c.stored) << c.typed;
        EXPECT_EQ(field->stringValue(), c.stored);
    }
    // A saved text passes through the same conversion, so a raw line break can't get in by way of
    // a restored document.
    text->setFromPropertyList(platform::PropertyList::string("x\ny"));
    EXPECT_EQ(text->stringValue(), "x\\n y");
}

TEST_F(TextInput, ALongTextIsCutTo20000Characters) {
    field->enter(std::string(25000, 'a'));
    EXPECT_EQ(text->stringValue().size(), 20000u);
    EXPECT_EQ(field->stringValue().size(), 20000u);
    // A character outside the basic plane counts twice and is never split.
    std::string wide;
    // The limit counts UTF-16 units: 10001 of these characters make 20002, so the last one is
    // dropped. The 10000 kept take 4 bytes each in UTF-8, hence 40000 from size().
    for (int i = 0; i < 10001; ++i) wide += "\U0001F600";
    field->enter(wide);
    EXPECT_EQ(text->stringValue().size(), 10000u * 4);
}

TEST_F(TextInput, OneUndoStepPerEditAndNoneForTheSameText) {
    field->enter("New");
    EXPECT_EQ(doc.undo.undoCount(), 1u);
    EXPECT_EQ(doc.undo.undoActionName(), "Text Change");
    EXPECT_FALSE(doc.streamOpen);
    field->enter("New");
    EXPECT_EQ(doc.undo.undoCount(), 1u);
    doc.undo.undo();
    EXPECT_EQ(text->stringValue(), "Title");
    EXPECT_EQ(field->stringValue(), "Title");
    doc.undo.redo();
    EXPECT_EQ(text->stringValue(), "New");
}

// The edit joins the stream that is already open and must neither close nor rename it: the result
// is a single step called "Outer", not "Text Change".
TEST_F(TextInput, AnEditInsideAnOpenStreamLeavesTheStreamAlone) {
    doc.startingAnUndoStream();
    doc.undo.setActionName("Outer");
    field->enter("Inner");
    EXPECT_TRUE(doc.streamOpen);
    doc.endingAnUndoStream();
    EXPECT_EQ(doc.undo.undoActionName(), "Outer");
    EXPECT_EQ(doc.undo.undoCount(), 1u);
}

TEST_F(TextInput, RefusedEditsShowTheOldValueAgain) {
    owner->locked = true;
    field->enter("Changed");
    EXPECT_EQ(text->stringValue(), "Title");
    EXPECT_EQ(field->stringValue(), "Title");
    EXPECT_EQ(KRFloatingAlert::text(), "Locked");
    EXPECT_EQ(KRFloatingAlert::width(), 70);
    EXPECT_EQ(KRFloatingAlert::anchor(), field.get());
    owner->locked = false;
    doc.readOnly = true;
    KRFloatingAlert::removeAlert();
    field->enter("Changed");
    EXPECT_EQ(text->stringValue(), "Title");
    EXPECT_FALSE(KRFloatingAlert::isShown());
    doc.readOnly = false;
    owner->extraAnswers.insert(KROwnerQuestion::InputTextAllowString);
    // The owner can turn a text down and give the reason, which becomes the alert's text, at the
    // default width instead of 70. This callback would let an empty text pass: t[0] is then the
    // terminating null, not a digit.
    owner->onInputText = [](const std::string& t, std::string& reason) {
        reason = "Names may not start with a digit";
        return !(t[0] >= '0' && t[0] <= '9');
    };
    field->enter("1abc");
    EXPECT_EQ(text->stringValue(), "Title");
    EXPECT_EQ(KRFloatingAlert::text(), "Names may not start with a digit");
    EXPECT_EQ(KRFloatingAlert::width(), KRFloatingAlert::kDefaultWidth);
    EXPECT_EQ(doc.undo.undoCount(), 0u);
}

TEST_F(TextInput, EditingRegistrationAndCommit) {
    field->typeText("Typing");
    ASSERT_EQ(doc.editing.size(), 1u);
    text->controlTextDidBeginEditing(*field);
    EXPECT_TRUE(received("Text - Why"));
    platform::TextField stranger;
    text->controlTextDidBeginEditing(stranger);
    EXPECT_TRUE(received("Text - Coming from an unexpected source"));
    EXPECT_TRUE(text->commitEditing());  // only the main field: there is no second one
    EXPECT_EQ(text->stringValue(), "Typing");
    EXPECT_TRUE(doc.editing.empty());
    field->typeText("Again");
    // Closing with an edit still open is reported, and the input is taken out of doc.editing,
    // which holds plain pointers and would otherwise keep one to it.
    text->setDocument(nullptr);
    EXPECT_TRUE(received("Didn't end editing before closing - KRTextInputController"));
    EXPECT_TRUE(doc.editing.empty());
}

TEST_F(TextInput, UndoUpdatesAnOpenPopUpEditor) {
    auto assistant = KRTextInputPopupAssistant::popUpForField(field);
    EXPECT_EQ(KRTextInputPopupAssistant::openEditors(), 1);
    EXPECT_EQ(assistant->textField().stringValue(), "Title");
    // The text travels from the editor to the field and on to the input. Undo has to go the other
    // way and refresh the editor too while it is open.
    assistant->textField().enter("From the editor");  // reaches the field as a user's edit
    EXPECT_EQ(text->stringValue(), "From the editor");
    doc.undo.undo();
    EXPECT_EQ(assistant->textField().stringValue(), "Title");
    assistant->close();
    EXPECT_EQ(KRTextInputPopupAssistant::openEditors(), 0);
    EXPECT_EQ(text->stringValue(), "Title");
}

TEST_F(TextInput, ThePopUpEditorIsAPopoverBelowTheFieldAndClosingItCommitsOnce) {
    field->setFrame({0, 0, 120, 22});
    auto assistant = KRTextInputPopupAssistant::popUpForField(field);
    const std::shared_ptr<platform::Popover> popover = assistant->popover();
    ASSERT_TRUE(popover);
    EXPECT_TRUE(popover->isShown());
    EXPECT_EQ(popover->positioningView(), field.get());
    EXPECT_EQ(popover->positioningRect(), field->bounds());
    EXPECT_EQ(popover->preferredEdge(), platform::Popover::Edge::MinY);
    EXPECT_EQ(popover->behavior(), platform::Popover::Behavior::SemiTransient);
    EXPECT_EQ(assistant->textField().superview(), popover->contentView().get());
    // Typed in the larger field, then closed as the user closes it on a screen.
    assistant->textField().typeText("Longer title");
    // With the test's own reference gone, the open editor must be kept alive from elsewhere until
    // the popover closes, or the typed text would be lost. After the close nothing may hold it any
    // longer, which the weak pointer shows.
    std::weak_ptr<KRTextInputPopupAssistant> gone = assistant;
    assistant.reset();
    popover->close();
    EXPECT_EQ(text->stringValue(), "Longer title");
    EXPECT_EQ(KRTextInputPopupAssistant::openEditors(), 0);
    EXPECT_TRUE(gone.expired());
    popover->close();  // closed already: nothing more
    EXPECT_EQ(doc.undo.undoCount(), 1u);
}

TEST_F(TextInput, MovingTheFieldsFromATemplate) {
    auto template_ = std::make_shared<KRTextInputController>("template");
    auto shown = std::make_shared<platform::TextField>(), second = std::make_shared<platform::TextField>();
    template_->setField(shown);
    template_->setField2(second);
    text->disconnectUI();
    // Both fields move in this one call, and the first then shows the receiver's "Title".
    text->moveUIFrom(template_.get());
    EXPECT_FALSE(template_->hasConnectedUI());
    EXPECT_EQ(shown->stringValue(), "Title");
    EXPECT_EQ(second->target(), text.get());
    auto number = std::make_shared<KRButtonInputController>();
    text->moveUIFrom(number.get());
    EXPECT_TRUE(received("Wrong type - KRTextInputController"));
}

// The dots run along the longer side, 4 apart, and sit at 1 on the shorter side. In the 10 by 20
// button the second and third lie at y 5 and 9; in the 20 by 10 one the third lies at x 9.
TEST(TextInputPopup, DotsFollowTheButtonsShape) {
    KRTextInputPopup tall, wide;
    tall.setFrameSize(10, 20);
    wide.setFrameSize(20, 10);
    auto t = tall.dotOrigins(), w = wide.dotOrigins();
    EXPECT_EQ(t[1].x, 1);
    EXPECT_EQ(t[1].y, 5);
    EXPECT_EQ(t[2].y, 9);
    EXPECT_EQ(w[2].x, 9);
    EXPECT_EQ(w[2].y, 1);
}

namespace {
struct CheckBox : app_test::Fixture {
    CheckBox() {
        input = connect(std::make_shared<KRButtonInputController>(false), "Show");
        box = std::make_shared<platform::Button>();
        input->connectButton(box);
    }
    std::shared_ptr<KRButtonInputController> input;
    std::shared_ptr<platform::Button> box;
};
}  // namespace

TEST_F(CheckBox, AClickIsOneUndoStep) {
    auto mini = std::make_shared<platform::Button>();
    input->connectToMini(mini);
    box->click();
    EXPECT_TRUE(input->selected());
    EXPECT_EQ(mini->state(), platform::Button::kOn);
    EXPECT_EQ(doc.undo.undoCount(), 1u);
    EXPECT_EQ(doc.undo.undoActionName(), "Check Box Change");
    doc.undo.undo();
    EXPECT_FALSE(input->selected());
    EXPECT_EQ(box->state(), platform::Button::kOff);
    doc.undo.redo();
    EXPECT_TRUE(input->selected());
}

// After a refused click the box has to agree with the input again, or it would show a setting that
// isn't in force.
TEST_F(CheckBox, ALockedOwnerMakesItSpringBack) {
    owner->locked = true;
    box->click();
    EXPECT_FALSE(input->selected());
    EXPECT_EQ(box->state(), platform::Button::kOff);
    EXPECT_EQ(KRFloatingAlert::text(), "Locked");
    EXPECT_EQ(doc.undo.undoCount(), 0u);
    owner->locked = false;
    doc.readOnly = true;
    box->click();
    EXPECT_EQ(box->state(), platform::Button::kOff);
}

// The string "YES" is ignored, while integer 1 and a boolean are both taken. Saving writes a
// boolean even when an integer was restored.
TEST_F(CheckBox, RestoringTakesNumbersOnlyAndDoesNotBroadcast) {
    input->setFromPropertyList(platform::PropertyList::string("YES"));
    EXPECT_FALSE(input->selected());
    int changes = owner->changes;
    input->setFromPropertyList(platform::PropertyList::integer(1));
    EXPECT_TRUE(input->selected());
    EXPECT_EQ(box->state(), platform::Button::kOn);
    EXPECT_EQ(owner->changes, changes);
    EXPECT_EQ(input->propertyList({}), platform::PropertyList::boolean(true));
    input->setFromPropertyList(platform::PropertyList::boolean(false));
    EXPECT_FALSE(input->selected());
}

TEST_F(CheckBox, MenuItemTogglesToo) {
    platform::Menu menu;
    input->addToSubmenu(menu, "Show grid");
    auto item = menu.itemAtIndex(0);
    EXPECT_EQ(item->state(), platform::MenuItem::kOff);
    // Choosing the item changes the input itself, so the box follows as it would after a click.
    item->choose();
    EXPECT_TRUE(input->selected());
    EXPECT_EQ(box->state(), platform::Button::kOn);
    // A missing source is reported, not followed.
    input->moveUIFrom(nullptr);
    EXPECT_TRUE(received("This is nil"));
}
