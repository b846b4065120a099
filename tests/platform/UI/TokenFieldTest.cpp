/*
 * Checks a token field, whose contents are a row of text pieces and tokens, first through its
 * static row helpers and then through whole edits. Positions run across the row: a character
 * counts one and a token counts one, whatever it holds. Typing opens an edit that may be ended,
 * which sends the action, or cancelled, which puts the earlier contents back. The undo steps
 * belong to the edit in progress, so undoing works only between its begin and its end.
 */
#include "platform/UI/TokenField.h"

#include <gtest/gtest.h>


namespace {
platform::PropertyList t(const std::string& s) { return platform::PropertyList::string(s); }
// Any dictionary would do as a token here; the number tells one from another when rows are
// compared by value.
platform::PropertyList token(int i) {
    platform::PropertyList d = platform::PropertyList::dictionary();
    d.set("n", platform::PropertyList::integer(i));
    return d;
}
}  // namespace

// The row measures 6: three characters, one token, two characters. Removing {2, 3} therefore takes
// the é, the token and the "c", cutting the text pieces on both sides.
TEST(TokenField, SpliceCountsCharactersAndTokens) {
    platform::PropertyList::Array row = {t("ab\u00E9"), token(1), t("cd")};
    EXPECT_EQ(platform::TokenField::lengthOf(row), 6u);
    struct Case {
        size_t location, length;
        platform::PropertyList::Array insert, expected, removed;
    } cases[] = {
        {1, 0, {token(9)}, {t("a"), token(9), t("b\u00E9"), token(1), t("cd")}, {}},
        {2, 3, {}, {t("ab"), t("d")}, {t("\u00E9"), token(1), t("c")}},
        {3, 1, {token(9)}, {t("ab\u00E9"), token(9), t("cd")}, {token(1)}},
        {3, 0, {t("x")}, {t("ab\u00E9"), t("x"), token(1), t("cd")}, {}},
        {6, 0, {token(9)}, {t("ab\u00E9"), token(1), t("cd"), token(9)}, {}},
        {0, 6, {t("all")}, {t("all")}, {t("ab\u00E9"), token(1), t("cd")}},
        {9, 4, {token(9)}, {t("ab\u00E9"), token(1), t("cd"), token(9)}, {}},
    };
    for (const auto& c : cases) {
        // The pieces left by a splice stay separate, as "ab" and "d" do in the second row; joining
        // neighbours is the work of mergeTextPieces. A location past the end, such as 9, acts as
        // the end and removes nothing.
        platform::PropertyList::Array removed;
        EXPECT_EQ(platform::TokenField::splice(row, c.location, c.length, c.insert, &removed), c.expected) << c.location;
        EXPECT_EQ(removed, c.removed) << c.location;
    }
    // Empty text disappears and neighbouring texts join, but a token keeps the texts on its two
    // sides apart.
    EXPECT_EQ(platform::TokenField::mergeTextPieces({t("a"), t(""), t("b"), token(1), t("c"), t("d")}),
              (platform::PropertyList::Array{t("ab"), token(1), t("cd")}));
}

TEST(TokenField, TypingCopyingAndTheActionOnLeaving) {
    // Made before the field, which is given its address, so it outlives the field.
    struct Target : platform::ControlTarget {
        void performAction(const std::string& action, platform::ActionSender&) override { actions.push_back(action); }
        std::vector<std::string> actions;
    } target;
    platform::TokenField field;
    field.setTarget(&target);
    field.setAction("fieldChanged:");
    field.setObjectValue({t("ab"), token(1)});
    EXPECT_EQ(field.selectedRange(), (platform::TokenField::Range{3, 0}));
    field.setSelectedRange({1, 0});
    field.typeText("X");
    EXPECT_TRUE(field.isEditing());
    // The typed character ends up inside the surrounding text as one piece, not as three.
    EXPECT_EQ(field.objectValue(), (platform::PropertyList::Array{t("aXb"), token(1)}));
    EXPECT_EQ(field.selectedRange(), (platform::TokenField::Range{2, 0}));
    field.setSelectedRange({1, 3});
    EXPECT_EQ(field.selectedObjects(), (platform::PropertyList::Array{t("Xb"), token(1)}));
    field.enter();  // without a delegate Return sends the action
    field.endEditing();
    // One action comes from Return and one from ending the edit, so Return does not use up the
    // action of leaving.
    EXPECT_EQ(target.actions, (std::vector<std::string>{"fieldChanged:", "fieldChanged:"}));
    field.setSelectedRange({7, 9});
    EXPECT_EQ(field.selectedRange(), (platform::TokenField::Range{4, 0}));
    // A new edit starts from what the last one left, so aborting it returns to "aXb" and the
    // token, not to the "ab" set at first.
    field.beginEditing();
    field.deleteSelection();
    field.abortEditing();
    EXPECT_EQ(field.objectValue(), (platform::PropertyList::Array{t("aXb"), token(1)}));
}

namespace {
// Delegate notices and target actions go into one list, so their order shows, and so does an
// action that should not have been sent.
struct Told : platform::TokenFieldDelegate, platform::ControlTarget {
    void controlTextDidBeginEditing(platform::TokenField&) override { heard.push_back("begin"); }
    void controlTextDidEndEditing(platform::TokenField&) override { heard.push_back("end"); }
    void performAction(const std::string& action, platform::ActionSender&) override { heard.push_back(action); }
    std::vector<std::string> heard;
};
}  // namespace

TEST(TokenField, EscapePutsTheContentsBackAndTheDelegateHearsTheEnd) {
    Told told;
    platform::TokenField field;
    field.setDelegate(&told);
    field.setTarget(&told);
    field.setAction("fieldChanged:");
    field.setObjectValue({t("ab"), token(1)});
    field.typeText("x");
    field.doCommand("cancelOperation:");
    EXPECT_FALSE(field.isEditing());
    EXPECT_EQ(field.objectValue(), (platform::PropertyList::Array{t("ab"), token(1)}));
    // Told of the end at once, and no action: nothing of the edit is taken.
    EXPECT_EQ(told.heard, (std::vector<std::string>{"begin", "end"}));
    // With no edit open, a second Escape reports nothing, and the count stays at two.
    field.doCommand("cancelOperation:");
    EXPECT_EQ(told.heard.size(), 2u);
}

TEST(TokenField, TheEditsOwnUndoTakesTheTypingBackStepByStep) {
    platform::TokenField field;
    field.setObjectValue({t("ab")});
    EXPECT_FALSE(field.undoTyping());  // not editing
    field.beginEditing();
    EXPECT_FALSE(field.undoTyping());  // nothing typed yet
    for (const char* c : {"c", "d"}) field.typeText(c);  // one run at the caret: one step
    // Inserting a token closes the run of typing before it, so it can be undone while "cd" stays.
    field.insertObjects({token(1)});
    field.setSelectedRange({1, 0});
    field.typeText("e");  // elsewhere: a step of its own
    const platform::PropertyList::Array typed{t("aebcd"), token(1)};
    ASSERT_EQ(field.objectValue(), typed);
    // The contents expected after one, two and three undos: without the "e", then without the
    // token, then without "cd".
    const platform::PropertyList::Array steps[] = {{t("abcd"), token(1)}, {t("abcd")}, {t("ab")}};
    for (const auto& expected : steps) {
        EXPECT_TRUE(field.undoTyping());
        EXPECT_EQ(field.objectValue(), expected);
    }
    EXPECT_EQ(field.selectedRange(), (platform::TokenField::Range{2, 0}));  // the caret where the typing began
    EXPECT_FALSE(field.undoTyping());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(field.redoTyping());
    EXPECT_EQ(field.objectValue(), typed);
    EXPECT_FALSE(field.redoTyping());
    // Undone, then a change: what was undone cannot come back.
    EXPECT_TRUE(field.undoTyping());
    field.deleteSelection();
    EXPECT_FALSE(field.redoTyping());
    // Contents put in while editing are a step; the steps go with the edit.
    field.setObjectValue({token(2)});
    EXPECT_TRUE(field.undoTyping());
    EXPECT_EQ(field.objectValue(), (platform::PropertyList::Array{t("abcd"), token(1)}));
    // Ending the edit drops its steps, and the next edit begins with nothing to undo although the
    // contents remain.
    field.endEditing();
    field.beginEditing();
    EXPECT_FALSE(field.undoTyping());
}
