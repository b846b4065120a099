// A text view's copy, cut and paste through a pasteboard: a rich view's
// styles go in the forms its delegate writes and come back from the form it
// reads, each paste one step of the view's undo; and its context menu's
// "Other Color…" gives the colour picked in the colour panel to the selection.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/ColorWell.h"
#include "platform/UI/Event.h"
#include "platform/UI/Menu.h"
#include "platform/UI/Presenter.h"
#include "platform/UI/TextView.h"

namespace platform {
void PrintTo(const TextRun& run, std::ostream* out);
}  // namespace platform

namespace {

using platform::Pasteboard;
using platform::StyledString;
using platform::TextView;
using Runs = platform::StyledText::Runs;

constexpr const char* kStyledType = "test.styled";

// Writes the runs' count as its styled form and reads back what it is given to read.
struct Styles : platform::TextViewDelegate {
    void writeStyledText(TextView&, const StyledString& copied, Pasteboard& pasteboard) override {
        written = copied;
        pasteboard.setStringForType(copied.text, kStyledType);
    }
    std::optional<StyledString> readStyledText(TextView&, const Pasteboard& pasteboard) override {
        if (!pasteboard.hasPayloadForType(kStyledType)) return std::nullopt;
        return toRead;
    }
    std::optional<StyledString> written;
    StyledString toRead;
};

TEST(TextViewPasteboard, CopyWritesTheDelegatesFormsThenPlainTextAndCutIsOneStep) {
    Pasteboard pasteboard("test");
    Styles styles;
    TextView view;
    view.setDelegate(&styles);
    view.setRichText(true);
    view.setStyledString("one two", {{4, {}}, {3, {.bold = true}}});
    view.setSelectedRange({2, 4});  // "e tw"
    ASSERT_TRUE(view.copySelection(pasteboard));
    EXPECT_EQ(pasteboard.types(), (std::vector<std::string>{kStyledType, Pasteboard::kStringType}));
    EXPECT_EQ(pasteboard.stringForType(Pasteboard::kStringType), "e tw");
    ASSERT_TRUE(styles.written);
    EXPECT_EQ(styles.written->runs, (Runs{{2, {}}, {2, {.bold = true}}}));

    // Nothing selected copies nothing and leaves the pasteboard as it was.
    view.setSelectedRange({3, 0});
    const int64_t before = pasteboard.changeCount();
    EXPECT_FALSE(view.copySelection(pasteboard));
    EXPECT_EQ(pasteboard.changeCount(), before);

    view.setSelectedRange({0, 4});
    ASSERT_TRUE(view.cutSelection(pasteboard));
    EXPECT_EQ(view.string(), "two");
    EXPECT_EQ(pasteboard.stringForType(Pasteboard::kStringType), "one ");
    EXPECT_TRUE(view.undoTyping());
    EXPECT_EQ(view.string(), "one two");
    EXPECT_EQ(view.runs(), (Runs{{4, {}}, {3, {.bold = true}}}));

    // A plain view copies plain text only.
    TextView plain;
    plain.setDelegate(&styles);
    plain.setString("abc");
    plain.selectAll();
    ASSERT_TRUE(plain.copySelection(pasteboard));
    EXPECT_EQ(pasteboard.types(), std::vector<std::string>{Pasteboard::kStringType});
}

TEST(TextViewPasteboard, PasteTakesTheStyledFormElseThePlainText) {
    struct Case {
        const char* what;
        bool styled;          // the delegate's form on the pasteboard
        std::string plain;    // the plain text on it
        StyledString toRead;  // what the delegate reads
        TextView::Range at;
        std::string text;
        Runs runs;
    } cases[] = {
        {"styled form, at the caret", true, "ignored", {"XY", {{1, {.italic = true}}, {1, {.color = 0xFF0000}}}}, {4, 0},
         "boldXYtail", {{4, {.bold = true}}, {1, {.italic = true}}, {1, {.color = 0xFF0000}}, {4, {}}}},
        {"styled form over a selection", true, "", {"Z", {{1, {.underline = true}}}}, {2, 5}, "boZl",
         {{2, {.bold = true}}, {1, {.underline = true}}, {1, {}}}},
        {"plain text takes the style typed there", false, "xy", {}, {4, 0}, "boldxytail", {{6, {.bold = true}}, {4, {}}}},
        {"line ends of any kind become line feeds, controls but tabs go", true, "",
         {"a\r\nb\rc\x01\td", {{3, {.bold = true}}, {6, {.italic = true}}}}, {8, 0}, "boldtaila\nb\nc\td",
         {{4, {.bold = true}}, {4, {}}, {2, {.bold = true}}, {5, {.italic = true}}}},
        {"plain text's carriage returns too", false, "1\r\n2", {}, {0, 0}, "1\n2boldtail", {{7, {.bold = true}}, {4, {}}}},
    };
    for (const Case& c : cases) {
        Pasteboard pasteboard("test");
        if (c.styled) pasteboard.setStringForType("styled", kStyledType);
        if (!c.plain.empty()) pasteboard.setStringForType(c.plain, Pasteboard::kStringType);
        Styles styles;
        styles.toRead = c.toRead;
        TextView view;
        view.setDelegate(&styles);
        view.setRichText(true);
        view.setStyledString("boldtail", {{4, {.bold = true}}, {4, {}}});
        view.setSelectedRange(c.at);
        ASSERT_TRUE(view.paste(pasteboard)) << c.what;
        EXPECT_EQ(view.string(), c.text) << c.what;
        EXPECT_EQ(view.runs(), c.runs) << c.what;
        EXPECT_EQ(view.selectedRange(), (TextView::Range{c.at.location + TextView::lengthOf(c.text) - 8 + c.at.length, 0}))
            << c.what << ": the caret after what was pasted";
    }
}

TEST(TextViewPasteboard, EachPasteIsOneUndoStepAndNothingToPasteChangesNothing) {
    Pasteboard pasteboard("test");
    pasteboard.setStringForType("X", Pasteboard::kStringType);
    TextView view;
    view.setString("");
    view.insertText("a");
    view.insertText("b");
    ASSERT_TRUE(view.paste(pasteboard));  // one character right after typing: still its own step
    ASSERT_TRUE(view.paste(pasteboard));
    EXPECT_EQ(view.string(), "abXX");
    EXPECT_TRUE(view.undoTyping());
    EXPECT_EQ(view.string(), "abX");
    EXPECT_TRUE(view.undoTyping());
    EXPECT_EQ(view.string(), "ab");
    EXPECT_TRUE(view.undoTyping());
    EXPECT_EQ(view.string(), "");

    Pasteboard empty("empty");
    EXPECT_FALSE(view.paste(empty));
    view.setEditable(false);
    EXPECT_FALSE(view.paste(pasteboard));
    EXPECT_EQ(view.string(), "");
}

// Picks a colour for the well it is given, as the user would in the panel.
struct PickingPresenter : platform::Presenter {
    bool runColorPanel(platform::ColorWell& well, const platform::Window*) override {
        started = well.shownColor();
        well.userPicksColor({1.0, 0.5, 0.0, 1.0});
        return true;
    }
    platform::GraphicsColor started;
};

TEST(TextViewPasteboard, OtherColorGivesThePanelsColourToTheSelection) {
    TextView view;
    view.setRichText(true);
    view.setStyleChoices({{}, {}, {{"Red", 0xCC0000}}, true});
    view.setStyledString("one two", {{4, {}}, {3, {.color = 0x0000FF}}});
    view.setSelectedRange({4, 3});
    const auto at = platform::Event::mouse(platform::EventType::RightMouseDown, {10, 10});
    auto otherColor = [&]() -> std::shared_ptr<platform::MenuItem> {
        const auto menu = view.menuForEvent(at);
        for (const auto& item : menu->items())
            if (item->title() == "Color")
                for (const auto& row : item->submenu()->items())
                    if (row->title() == "Other Color\u2026") return row;
        return nullptr;
    };
    ASSERT_TRUE(otherColor());
    EXPECT_EQ(otherColor()->state(), platform::MenuItem::kOn) << "blue is no colour of the list";

    // Headless no panel is shown and nothing changes.
    platform::Presenter* before = platform::Presenter::current();
    platform::Presenter::setCurrent(nullptr);
    EXPECT_FALSE(view.chooseOtherColor());
    EXPECT_EQ(view.runs(), (Runs{{4, {}}, {3, {.color = 0x0000FF}}}));

    PickingPresenter presenter;
    platform::Presenter::setCurrent(&presenter);
    view.setSelectedRange({2, 4});
    view.setSelectedRange({4, 3});
    otherColor()->sendAction();
    platform::Presenter::setCurrent(before);
    EXPECT_EQ(presenter.started, (platform::GraphicsColor{0, 0, 1, 1})) << "the panel starts from the selection's colour";
    EXPECT_EQ(view.runs(), (Runs{{4, {}}, {3, {.color = 0xFF8000}}}));
    EXPECT_TRUE(view.undoTyping());
    EXPECT_EQ(view.runs(), (Runs{{4, {}}, {3, {.color = 0x0000FF}}}));

    // Red is on the list: its own row is checked, not Other Color….
    view.setStyledString("one two", {{4, {}}, {3, {.color = 0xCC0000}}});
    view.setSelectedRange({4, 3});
    EXPECT_EQ(otherColor()->state(), platform::MenuItem::kOff);
    // A view whose owner offers no panel has no such row.
    view.setStyleChoices({{}, {}, {{"Red", 0xCC0000}}});
    EXPECT_FALSE(otherColor());
}

}  // namespace
