/*
 * Drives a text view through its editing calls, mostly without a window, and checks the text, the
 * selection and what the delegate hears. Ranges are a location and a length in characters, and a
 * caret is a range of length zero. Typing opens an edit by itself, and the edit closes through
 * endEditing or when the view loses the window's focus. The view groups typing into undo steps
 * whose borders depend on new lines and caret moves, so the order of calls in these tests matters.
 */
#include "platform/UI/TextView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using platform::TextView;

// Hears the view's editing, and what the text was at each change.
struct Listener : platform::TextViewDelegate {
    void textDidBeginEditing(TextView&) override { heard.push_back("begin"); }
    // Records the text as it stands when the notice arrives, so an entry also shows that the
    // change was already made by then.
    void textDidChange(TextView& view) override { heard.push_back("change:" + view.string()); }
    void textDidEndEditing(TextView&) override { heard.push_back("end"); }
    std::vector<std::string> heard;
};

// An é takes two bytes in UTF-8, so byte offset 4 of the first row falls inside it, while
// character 4 is the place just after it.
TEST(TextView, ReplacingCountsCharactersNotBytesAndPutsTheCaretAfterTheText) {
    struct Case {
        std::string text;
        TextView::Range range;
        std::string put, expected;
        // The start of the range, once cut to the text, plus the characters put in: {5, 3} on "ab"
        // starts at 2, so "c" leaves the caret at 3.
        size_t caret;
    } cases[] = {
        {"caf\u00E9 au lait", {4, 0}, "!", "caf\u00E9! au lait", 5},
        {"caf\u00E9 au lait", {3, 1}, "e", "cafe au lait", 4},
        {"\u00E9\u00E9\u00E9", {1, 1}, "\n", "\u00E9\n\u00E9", 2},
        {"ab", {0, 2}, "", "", 0},
        // A range past the end is cut to the text.
        {"ab", {5, 3}, "c", "abc", 3},
        {"ab", {1, 9}, "", "a", 1},
    };
    for (const Case& c : cases) {
        TextView view;
        view.setString(c.text);
        view.replaceCharacters(c.range, c.put);
        EXPECT_EQ(view.string(), c.expected) << c.text << " at " << c.range.location;
        EXPECT_EQ(view.selectedRange(), (TextView::Range{c.caret, 0})) << c.text << " at " << c.range.location;
    }
}

TEST(TextView, ReturnMakesANewLineAndTheLinesAreSplitAtLineFeeds) {
    TextView view;
    view.setString("Tall");
    EXPECT_EQ(view.selectedRange(), (TextView::Range{4, 0}));  // the caret at the end
    view.insertText(" enough");
    view.insertNewline();
    view.insertText("second line");
    EXPECT_EQ(view.string(), "Tall enough\nsecond line");
    EXPECT_EQ(view.lines(), (std::vector<std::string>{"Tall enough", "second line"}));
    view.insertNewline();
    // A line feed at the very end opens an empty last line, and an empty text still counts as one
    // empty line, so the list is not empty in either case.
    EXPECT_EQ(view.lines(), (std::vector<std::string>{"Tall enough", "second line", ""}));
    view.setString("");
    EXPECT_EQ(view.lines(), (std::vector<std::string>{""}));
}

TEST(TextView, TheDelegateHearsTheEditBeginEachChangeAndTheEnd) {
    TextView view;
    Listener listener;
    view.setDelegate(&listener);
    view.setString("set, not typed");
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_FALSE(view.isEditing());
    // With everything selected, the first typed character replaces the whole text in one change:
    // "change:a" follows "begin" directly, with no entry for an emptied text.
    view.selectAll();
    view.insertText("a");
    view.insertText("b");
    view.deleteBackward();
    view.setSelectedRange({0, 1});
    view.deleteBackward();
    view.deleteBackward();  // nothing before the caret: no change
    view.endEditing();
    view.endEditing();  // not editing: not told again
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"begin", "change:a", "change:ab", "change:a", "change:", "end"}));
}

TEST(TextView, EditingTakesTheWindowsFocusAndLosingItEndsTheEdit) {
    auto window = std::make_shared<platform::Window>();
    auto content = std::make_shared<platform::View>();
    auto view = std::make_shared<TextView>();
    window->setContentView(content);
    content->addSubview(view);
    Listener listener;
    view->setDelegate(&listener);
    view->insertText("x");
    EXPECT_EQ(window->firstResponder(), view.get());
    // Taking the focus away is enough to end the edit; endEditing is not called here.
    window->makeFirstResponder(nullptr);
    EXPECT_FALSE(view->isEditing());
    EXPECT_EQ(listener.heard.back(), "end");
    // Ended by itself (the user left it), it leaves the focus.
    view->beginEditing();
    EXPECT_EQ(window->firstResponder(), view.get());
    view->endEditing();
    EXPECT_EQ(window->firstResponder(), nullptr);
}

TEST(TextView, ItsUndoTakesBackRunsOfTypingUntilItsStepsAreRemoved) {
    TextView view;
    view.setString("note");
    for (const char* c : {" ", "o", "n", "e"}) view.insertText(c);
    view.insertNewline();
    for (const char* c : {"t", "w", "o"}) view.insertText(c);
    EXPECT_EQ(view.string(), "note one\ntwo");
    // A run of characters typed one after another is one step; the new line is one.
    ASSERT_TRUE(view.undoTyping());
    EXPECT_EQ(view.string(), "note one\n");
    ASSERT_TRUE(view.undoTyping());
    EXPECT_EQ(view.string(), "note one");
    ASSERT_TRUE(view.redoTyping());
    EXPECT_EQ(view.string(), "note one\n");
    // The caret comes back with the text: "note one" and its line feed are nine characters.
    EXPECT_EQ(view.selectedRange(), (TextView::Range{9, 0}));
    ASSERT_TRUE(view.undoTyping());
    // Moving the caret ends the run: what is typed elsewhere is a step of its own.
    view.setSelectedRange({0, 0});
    view.insertText("A");
    view.insertText(" ");
    view.setSelectedRange({view.length(), 0});
    view.insertText("!");
    ASSERT_TRUE(view.undoTyping());
    EXPECT_EQ(view.string(), "A note one");
    ASSERT_TRUE(view.undoTyping());
    EXPECT_EQ(view.string(), "note one");
    EXPECT_EQ(view.selectedRange(), (TextView::Range{0, 0}));
    // Removed, nothing typed is left to take back, or to do again.
    view.redoTyping();
    // At this point "A " can be undone and "!" can still be redone, so both lists have something
    // to lose. The text itself stays as it is.
    view.removeAllUndoActions();
    EXPECT_FALSE(view.canUndoTyping());
    EXPECT_FALSE(view.canRedoTyping());
    EXPECT_FALSE(view.undoTyping());
    EXPECT_EQ(view.string(), "A note one");
}

TEST(TextView, AViewThatIsNotEditableTakesNoTypingAndShowsNoIBeam) {
    TextView view;
    view.setFrame({0, 0, 100, 40});
    Listener listener;
    view.setDelegate(&listener);
    view.setString("fixed");
    EXPECT_EQ(view.cursorAtPoint({10, 10}), platform::Cursor::IBeam);
    view.setEditable(false);
    view.insertText("x");
    view.deleteBackward();
    EXPECT_EQ(view.string(), "fixed");
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_NE(view.cursorAtPoint({10, 10}), platform::Cursor::IBeam);
}

}  // namespace
