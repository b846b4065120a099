// A rich text view's styles: typing takes the style at the caret, Ctrl+B
// (I, U) toggles the selection's style or the caret's, and the view's own
// undo brings styles back with the text.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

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

// The fonts, sizes and colours the owner offers: a submenu each, led by the
// view's own, the selection's choice checked (none on a mixed selection),
// each choice one step of the view's undo, the same choice again none.
TEST(TextViewStyles, TheContextMenuChoosesFontSizeAndColour) {
    TextView view;
    StyleChanges counter;
    view.setDelegate(&counter);
    view.setRichText(true);
    view.setStyleChoices({{"Courier", "Times"}, {12, 18}, {{"Red", 0xCC0000}}});
    view.setStyledString("one two", {{4, {}}, {3, {.size = 12}}});
    const auto at = platform::Event::mouse(platform::EventType::RightMouseDown, {10, 10});
    auto submenu = [&](const std::string& title) -> std::shared_ptr<platform::Menu> {
        const auto menu = view.menuForEvent(at);
        for (const auto& item : menu->items())
            if (item->title() == title) return item->submenu();
        return nullptr;
    };
    auto checked = [&](const std::string& title) {
        std::vector<std::string> on;
        const auto menu = submenu(title);
        for (const auto& item : menu->items())
            if (item->state() == platform::MenuItem::kOn) on.push_back(item->title());
        return on;
    };
    auto choose = [&](const std::string& menu, const std::string& item) {
        const auto list = submenu(menu);
        for (const auto& row : list->items())
            if (row->title() == item) return row->sendAction();
        ADD_FAILURE() << item << " not in " << menu;
        return false;
    };
    ASSERT_TRUE(submenu("Font") && submenu("Size") && submenu("Color"));
    std::vector<std::string> sizes;
    const auto sizeMenu = submenu("Size");
    for (const auto& item : sizeMenu->items()) sizes.push_back(item->title());
    EXPECT_EQ(sizes, (std::vector<std::string>{"Default Size", "12 pt", "18 pt"}));

    view.setSelectedRange({4, 3});
    EXPECT_EQ(checked("Size"), std::vector<std::string>{"12 pt"});
    EXPECT_EQ(checked("Font"), std::vector<std::string>{"Default Font"});
    view.setSelectedRange({2, 4});  // across the default and the 12 points
    EXPECT_TRUE(checked("Size").empty());

    choose("Size", "18 pt");
    choose("Font", "Times");
    choose("Color", "Red");
    const platform::TextStyle chosen{.size = 18, .family = "Times", .color = 0xCC0000};
    EXPECT_EQ(view.runs(), (Runs{{2, {}}, {4, chosen}, {1, {.size = 12}}}));
    EXPECT_EQ(checked("Color"), std::vector<std::string>{"Red"});
    EXPECT_EQ(counter.changes, 3);
    choose("Size", "18 pt");  // already so: no change, no step
    EXPECT_EQ(counter.changes, 3);
    choose("Size", "Default Size");
    EXPECT_EQ(view.runs(), (Runs{{2, {}}, {4, {.family = "Times", .color = 0xCC0000}}, {1, {.size = 12}}}));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(view.undoTyping());
    EXPECT_EQ(view.runs(), (Runs{{4, {}}, {3, {.size = 12}}}));
    EXPECT_FALSE(view.undoTyping());

    // At the caret: what is typed next.
    view.moveToEndOfDocument();
    choose("Color", "Red");
    view.insertText("!");
    EXPECT_EQ(view.runs(), (Runs{{4, {}}, {3, {.size = 12}}, {1, {.size = 12, .color = 0xCC0000}}}));

    TextView bare;  // no choices given: the styles alone
    bare.setRichText(true);
    bare.setString("x");
    EXPECT_EQ(bare.menuForEvent(at)->numberOfItems(), 3);
}

}  // namespace
