/*
 * Drives text fields without a display, through named editing commands, and checks what is left of
 * the text, the editing state and the text selection. A command first reaches the field's
 * doCommandBySelector, and the standard handling runs only if that returns false. Actions arrive
 * at a ControlTarget, which records them or passes them to a callback. One fixture puts two fields
 * in a window, so that editing runs with a first responder.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

namespace {
struct Target : platform::ControlTarget {
    void performAction(const std::string& action, platform::ActionSender&) override { actions.push_back(action); }
    std::vector<std::string> actions;
};

// A field that takes Tab over and leaves the other commands alone.
struct TabTaker : platform::TextField {
    // True means the command is used up; false hands it on, as for Return and Escape in the test
    // below.
    bool doCommandBySelector(const std::string& command) override {
        if (command != "insertTab:") return false;
        ++tabs;
        return true;
    }
    int tabs = 0;
};
}  // namespace

TEST(TextFieldEditingCommand, TheHookComesFirstThenTheStandardHandling) {
    TabTaker field;
    Target target;
    field.setTarget(&target);
    field.setAction("ended:");
    field.typeText("x");
    field.performEditingCommand("insertTab:");
    EXPECT_EQ(field.tabs, 1);
    // Tab was taken by the hook, so the edit begun by typing is still open for Return to end.
    EXPECT_TRUE(field.isEditing());
    field.performEditingCommand("insertNewline:");  // Return sends the action and ends editing
    EXPECT_EQ(target.actions, (std::vector<std::string>{"ended:"}));
    EXPECT_FALSE(field.isEditing());
    // Escape ends editing and drops what was typed, the action not sent.
    field.setStringValue("12");
    field.typeText("y");
    field.performEditingCommand("cancelOperation:");
    EXPECT_FALSE(field.isEditing());
    EXPECT_EQ(field.stringValue(), "12");
    // The one action is still Return's; Escape added none.
    EXPECT_EQ(target.actions.size(), 1u);
}

TEST(TextFieldEditingCommand, ASecureFieldShowsOneBulletPerCharacterAndKeepsItsText) {
    platform::TextField field;
    // Four characters but six bytes in UTF-8, so four bullets show that characters are counted,
    // not bytes.
    field.setStringValue("pä ß");
    EXPECT_EQ(field.displayedText(), "pä ß");
    field.setSecure(true);
    EXPECT_EQ(field.displayedText(), "\u2022\u2022\u2022\u2022");
    EXPECT_EQ(field.stringValue(), "pä ß");
    field.setStringValue("");
    EXPECT_EQ(field.displayedText(), "");
}

namespace {
// A field in a window, its action run by a target that may move the keys or take the field away.
struct InWindow : platform::ControlTarget {
    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>();
    std::shared_ptr<platform::View> content = std::make_shared<platform::View>();
    std::shared_ptr<platform::TextField> field = std::make_shared<platform::TextField>();
    std::shared_ptr<platform::TextField> other = std::make_shared<platform::TextField>();
    std::function<void()> onAction;
    // The field is given this object's own address as target, so the fixture must stay in place
    // while the field can send its action.
    InWindow() {
        window->setContentView(content);
        content->addSubview(field);
        content->addSubview(other);
        field->setTarget(this);
        field->setAction("taken:");
    }
    void performAction(const std::string&, platform::ActionSender&) override {
        // Calling an empty std::function throws, so a test that sets no callback gets an action
        // that does nothing.
        if (onAction) onAction();
    }
};
}  // namespace

TEST(TextFieldEditingCommand, AFieldSelectedForOneEditShowsTheCaretInTheNext) {
    InWindow f;
    f.window->makeFirstResponder(f.field.get());
    f.field->beginEditing();
    f.field->selectText();
    f.field->performEditingCommand("cancelOperation:");
    EXPECT_FALSE(f.field->isTextSelected());
    // A new edit must not bring back the selection of the cancelled one; aborting, below, has to
    // clear it as well.
    f.field->beginEditing();
    EXPECT_FALSE(f.field->isTextSelected());
    f.field->selectText();
    f.field->abortEditing();
    EXPECT_FALSE(f.field->isTextSelected());
}
