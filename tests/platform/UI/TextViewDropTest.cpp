// A text view as the target of another program's drag: the caret follows
// the drag (where the display's layout, or the view's own, finds the
// pointer), the drop goes in there as one step of the view's undo, the
// delegate reads it first and what it refuses is not pasted instead.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/TextView.h"
#include "platform/UI/View.h"

namespace {

using platform::DragOperation;
using platform::DragSession;
using platform::Pasteboard;
using platform::TextView;

struct Refuses : platform::TextViewDelegate {
    std::optional<platform::StyledString> readDroppedText(TextView& view, const Pasteboard& board) override {
        if (!board.hasPayloadForType("files")) return std::nullopt;
        view.setPasteRefusal("not a picture");
        return std::nullopt;
    }
};

struct Fixture {
    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>();
    std::shared_ptr<platform::View> content = std::make_shared<platform::View>();
    std::shared_ptr<TextView> text = std::make_shared<TextView>();
    std::shared_ptr<Pasteboard> board = Pasteboard::pasteboardWithName(Pasteboard::kDragName);

    Fixture() {
        DragSession::resetForTesting();
        window->setFrame({0, 0, 300, 200});
        content->setFrame({0, 0, 300, 200});
        window->setContentView(content);
        text->setFrame({20, 20, 260, 160});
        content->addSubview(text);
        text->registerForDraggedTypes({Pasteboard::kStringType, "files"});
        text->setString("left right\nsecond line");
        board->declareTypes({Pasteboard::kStringType});
        board->setStringForType("MID ", Pasteboard::kStringType);
    }
    // Over the view at a point of the window, then dropped there.
    unsigned dropAt(platform::GraphicsPoint at) {
        return DragSession::playForeignDrag(board, {{text.get(), at}, {text.get(), at}});
    }
};

TEST(TextViewDrop, TheDropGoesInWhereTheDisplaysLayoutFindsThePointerAsOneUndoStep) {
    Fixture f;
    platform::GraphicsPoint asked{-1, -1};
    f.text->setCharacterLocator([&](platform::GraphicsPoint inView) -> std::optional<size_t> {
        asked = inView;
        return 5;
    });
    // Hovering moves the caret there and the view begins editing.
    EXPECT_EQ(DragSession::foreignDragOver(f.board, {f.text.get(), {60, 150}}), DragOperation::kCopy);
    EXPECT_EQ(f.text->selectedRange(), (TextView::Range{5, 0}));
    EXPECT_TRUE(f.text->isEditing());
    EXPECT_EQ(asked.x, 40) << "the point in the view's coordinates";
    EXPECT_EQ(asked.y, 130);
    DragSession::foreignDragLeft();

    EXPECT_EQ(f.dropAt({60, 150}), DragOperation::kCopy);
    EXPECT_EQ(f.text->string(), "left MID right\nsecond line");
    EXPECT_EQ(f.text->selectedRange(), (TextView::Range{9, 0})) << "the caret after the drop";
    ASSERT_TRUE(f.text->undoTyping());
    EXPECT_EQ(f.text->string(), "left right\nsecond line") << "one step takes the whole drop back";
    ASSERT_TRUE(f.text->redoTyping());
    EXPECT_EQ(f.text->string(), "left MID right\nsecond line");
}

TEST(TextViewDrop, WithoutADisplayTheViewLaysItsLinesOutItself) {
    Fixture f;
    // Far right on the second line: its end; far left on the first: its start.
    const double top = 20 + 160;
    EXPECT_EQ(f.dropAt({279, top - 3 - 20}), DragOperation::kCopy);
    EXPECT_EQ(f.text->string(), "left right\nsecond lineMID ");
    f.text->setString("left right\nsecond line");
    f.dropAt({21, top - 5});
    EXPECT_EQ(f.text->string(), "MID left right\nsecond line");
    // Below the last line: on the last line, where the pointer is along it.
    f.text->setString("ab");
    f.dropAt({21, 25});
    EXPECT_EQ(f.text->string(), "MID ab");
}

TEST(TextViewDrop, NothingIsTakenByAViewNotEditableOrWhatTheDelegateRefuses) {
    Fixture f;
    f.text->setEditable(false);
    EXPECT_EQ(f.dropAt({60, 150}), DragOperation::kNone);
    EXPECT_EQ(f.text->string(), "left right\nsecond line");

    f.text->setEditable(true);
    Refuses refuses;
    f.text->setDelegate(&refuses);
    f.text->setRichText(true);
    // Files refused are not pasted as their names.
    f.board->declareTypes({"files", Pasteboard::kStringType});
    f.board->setStringForType("x", "files");
    f.board->setStringForType("/tmp/a.bin", Pasteboard::kStringType);
    EXPECT_EQ(f.dropAt({60, 150}), DragOperation::kNone);
    EXPECT_EQ(f.text->string(), "left right\nsecond line");
    EXPECT_EQ(f.text->pasteRefusal(), "not a picture");
    EXPECT_FALSE(f.text->canUndoTyping());
}

}  // namespace
