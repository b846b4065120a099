// A rich text view's styles: typing takes the style at the caret, Ctrl+B
// (I, U) toggles the selection's style or the caret's, and the view's own
// undo brings styles back with the text.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/UI/Event.h"
#include "platform/UI/Menu.h"
#include "platform/UI/TextView.h"

namespace platform {
void PrintTo(const TextRun& run, std::ostream* out) {
    *out << run.length << (run.style.bold ? " b" : "") << (run.style.italic ? " i" : "")
         << (run.style.underline ? " u" : "") << " size " << run.style.size;
}
}  // namespace platform

namespace {

using platform::TextRun;
using platform::TextTrait;
using platform::TextView;
using Runs = platform::StyledText::Runs;

struct StyleChanges : platform::TextViewDelegate {
    void textDidChange(TextView&) override { ++changes; }
    int changes = 0;
};

TEST(TextViewStyles, TypingTakesTheStyleAtTheCaret) {
    struct Case {
        const char* what;
        TextView::Range at;
        std::string typed;
        Runs expected;
    } cases[] = {
        {"after a bold word", {3, 0}, "x", {{4, {.bold = true}}, {3, {.size = 20}}}},
        {"after the larger word", {6, 0}, "x", {{3, {.bold = true}}, {4, {.size = 20}}}},
        {"at the start: the first character's", {0, 0}, "x", {{4, {.bold = true}}, {3, {.size = 20}}}},
        {"over a selection: its first character's", {2, 3}, "xy", {{4, {.bold = true}}, {1, {.size = 20}}}},
    };
    for (const Case& c : cases) {
        TextView view;
        view.setRichText(true);
        view.setStyledString("onetwo", {{3, {.bold = true}}, {3, {.size = 20}}});
        view.setSelectedRange(c.at);
        view.insertText(c.typed);
        EXPECT_EQ(view.runs(), c.expected) << c.what;
    }
}

TEST(TextViewStyles, ToggleSetsOrClearsTheSelectionsStyleAsOneUndoStep) {
    TextView view;
    StyleChanges counter;
    view.setDelegate(&counter);
    view.setRichText(true);
    view.setString("one two three");
    view.setSelectedRange({2, 5});  // "e two": none of it bold
    view.toggleTrait(TextTrait::Bold);
    const Runs bold{{2, {}}, {5, {.bold = true}}, {6, {}}};
    EXPECT_EQ(view.runs(), bold);
    EXPECT_EQ(counter.changes, 1) << "a change of the text, told";
    view.setSelectedRange({0, 7});  // partly bold: all of it becomes bold
    view.toggleTrait(TextTrait::Bold);
    EXPECT_EQ(view.runs(), (Runs{{7, {.bold = true}}, {6, {}}}));
    view.toggleTrait(TextTrait::Bold);  // all bold: cleared
    EXPECT_FALSE(platform::StyledText::isStyled(view.runs()));
    view.setSelectedRange({4, 3});
    view.toggleTrait(TextTrait::Underline);
    view.toggleTrait(TextTrait::Italic);
    EXPECT_EQ(view.runs(), (Runs{{4, {}}, {3, {.italic = true, .underline = true}}, {6, {}}}));

    // The view's own undo takes each toggle back, the text untouched.
    EXPECT_TRUE(view.undoTyping());
    EXPECT_EQ(view.runs(), (Runs{{4, {}}, {3, {.underline = true}}, {6, {}}}));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(view.undoTyping());
    EXPECT_FALSE(platform::StyledText::isStyled(view.runs()));
    EXPECT_TRUE(view.redoTyping());
    EXPECT_EQ(view.runs(), bold);
    EXPECT_EQ(view.string(), "one two three");
}

TEST(TextViewStyles, ToggleAtTheCaretStylesWhatIsTypedNext) {
    TextView view;
    view.setRichText(true);
    view.setString("ab");
    view.toggleTrait(TextTrait::Bold);  // the caret at the end
    EXPECT_FALSE(platform::StyledText::isStyled(view.runs())) << "no character changes";
    view.insertText("c");
    view.insertText("d");
    EXPECT_EQ(view.runs(), (Runs{{2, {}}, {2, {.bold = true}}}));
    view.toggleTrait(TextTrait::Bold);
    view.setSelectedRange({1, 0});  // moving the caret forgets the choice
    view.insertText("x");
    EXPECT_EQ(view.runs(), (Runs{{3, {}}, {2, {.bold = true}}}));
}

TEST(TextViewStyles, APlainViewKeepsThePlainStyle) {
    TextView view;
    view.setString("abc");
    view.selectAll();
    view.toggleTrait(TextTrait::Bold);
    EXPECT_FALSE(platform::StyledText::isStyled(view.runs()));
    EXPECT_FALSE(view.canUndoTyping()) << "nothing changed, nothing to take back";
    // Styles given to it are dropped by typing there as well.
    view.setStyledString("ab", {{2, {.bold = true}}});
    view.moveToEndOfDocument();
    view.insertText("c");
    EXPECT_EQ(view.runs(), (Runs{{2, {.bold = true}}, {1, {}}}));
}

// The context menu of a rich text view: its items checked as the selection
// is styled, each chosen toggling its style; a plain view offers none.
TEST(TextViewStyles, TheContextMenuOffersTheStylesOfTheSelection) {
    TextView view;
    view.setRichText(true);
    view.setStyledString("one two", {{4, {}}, {3, {.bold = true}}});
    view.setSelectedRange({4, 3});
    const auto at = platform::Event::mouse(platform::EventType::RightMouseDown, {10, 10});
    auto menu = view.menuForEvent(at);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->numberOfItems(), 3);
    EXPECT_EQ(menu->itemAtIndex(0)->title(), "Bold");
    EXPECT_EQ(menu->itemAtIndex(0)->state(), platform::MenuItem::kOn);
    EXPECT_EQ(menu->itemAtIndex(2)->title(), "Underline");
    EXPECT_EQ(menu->itemAtIndex(2)->state(), platform::MenuItem::kOff);
    menu->itemAtIndex(2)->sendAction();
    menu->itemAtIndex(0)->sendAction();
    EXPECT_EQ(view.runs(), (Runs{{4, {}}, {3, {.underline = true}}}));
    EXPECT_EQ(view.menuForEvent(at)->itemAtIndex(2)->state(), platform::MenuItem::kOn);

    TextView plain;
    plain.setString("abc");
    EXPECT_FALSE(plain.menuForEvent(at));
}

}  // namespace
