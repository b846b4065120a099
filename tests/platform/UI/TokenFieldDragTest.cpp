// Tokens dragged between token fields through the drag session: the drag
// the display holds (its events handed on one by one) carries the source's
// selection to the field under the release, inserted where that field finds
// the pointer; Escape or a release before any move drops nothing; a field
// being edited takes the drop into its edit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ImageIO/BitmapImage.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/Event.h"
#include "platform/UI/TokenField.h"

namespace TokenFieldDragTest {

using platform::DragSession;
using platform::Event;
using platform::EventType;
using platform::PropertyList;
using platform::TokenField;

PropertyList t(const std::string& s) { return PropertyList::string(s); }
PropertyList token(int i) {
    PropertyList d = PropertyList::dictionary();
    d.set("n", PropertyList::integer(i));
    return d;
}

// Writes the objects under the type "T" (keeping them itself) and reads them back from a board that has it.
struct Delegate : platform::TokenFieldDelegate, platform::ControlTarget {
    std::string displayStringForRepresentedObject(TokenField&, const PropertyList& object) override {
        return object.isString() ? object.asString() : "token";
    }
    bool writeRepresentedObjectsToPasteboard(TokenField&, const PropertyList::Array& objects,
                                             platform::Pasteboard& board) override {
        board.declareTypes({"T"});
        board.setStringForType("tokens", "T");
        carried = objects;
        toDragBoard = board.isDragPasteboard();
        return true;
    }
    std::optional<PropertyList::Array> readFromPasteboard(TokenField&, platform::Pasteboard& board) override {
        if (!board.hasPayloadForType("T")) return std::nullopt;
        return carried;
    }
    void performAction(const std::string& action, platform::ActionSender& sender) override {
        actions.push_back(&sender == source ? "source" : "target");
    }
    PropertyList::Array carried;
    bool toDragBoard = false;
    const void* source = nullptr;
    std::vector<std::string> actions;
};

// The source field at the left of a window, the target at the right.
struct Fixture {
    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>();
    std::shared_ptr<platform::View> content = std::make_shared<platform::View>();
    std::shared_ptr<TokenField> source = std::make_shared<TokenField>();
    std::shared_ptr<TokenField> target = std::make_shared<TokenField>();
    Delegate delegate;

    Fixture() {
        DragSession::resetForTesting();
        platform::Pasteboard::resetForTesting();
        window->setFrame({0, 0, 300, 100});
        content->setFrame({0, 0, 300, 100});
        window->setContentView(content);
        for (const auto& [field, x] : {std::pair{source, 0.0}, std::pair{target, 150.0}}) {
            content->addSubview(field);
            field->setFrame({x, 40, 120, 20});
            field->setDelegate(&delegate);
            field->setTarget(&delegate);
            field->setAction("fieldChanged:");
            field->registerForDraggedTypes({"T"});
        }
        delegate.source = static_cast<platform::ActionSender*>(source.get());
        source->setObjectValue({t("ab"), token(1), t("c")});
        target->setObjectValue({t("xyz")});
        // "b" and the token.
        source->setSelectedRange({1, 2});
    }
    ~Fixture() { DragSession::resetForTesting(); }

    // The held drag begun from the source; answers whether it began.
    bool begin() {
        DragSession::holdNextDrag();
        const bool began = source->dragSelection({10, 10});
        return began && DragSession::heldDragSource() == source.get();
    }
    bool hand(EventType type, double x) { return DragSession::heldDragEvent(Event::mouse(type, {x, 50})); }
};

TEST(TokenFieldDrag, TheSelectionGoesToTheFieldUnderTheReleaseWhereItFindsThePointer) {
    struct Case {
        bool finder;
        PropertyList::Array expected;
    } cases[] = {
        {true, {t("xb"), token(1), t("yz")}},  // the finder puts the pointer after "x"
        {false, {t("xyzb"), token(1)}},        // without one: at the end
    };
    for (const auto& c : cases) {
        Fixture f;
        if (c.finder) f.target->setPositionFinder([](platform::GraphicsPoint at) {
            return at.x > 150 ? std::optional<size_t>(1) : std::nullopt;
        });
        ASSERT_TRUE(f.begin());
        EXPECT_TRUE(f.delegate.toDragBoard);
        EXPECT_TRUE(f.hand(EventType::LeftMouseDragged, 60));  // still over the source
        EXPECT_TRUE(f.hand(EventType::LeftMouseDragged, 170));
        EXPECT_FALSE(f.hand(EventType::LeftMouseUp, 175));
        EXPECT_EQ(DragSession::heldDragSource(), nullptr);
        EXPECT_EQ(f.target->objectValue(), c.expected) << c.finder;
        // One edit of the target, committed at once; the source keeps its objects.
        EXPECT_FALSE(f.target->isEditing());
        EXPECT_EQ(f.delegate.actions, std::vector<std::string>{"target"});
        EXPECT_EQ(f.source->objectValue(), (PropertyList::Array{t("ab"), token(1), t("c")}));
        // The picture shows the dragged text and token.
        ASSERT_TRUE(DragSession::lastImage());
        EXPECT_GT(DragSession::lastImage()->pointWidth(), 20);
    }
}

TEST(TokenFieldDrag, EscapeOrAReleaseBeforeAnyMoveDropsNothing) {
    for (bool escape : {true, false}) {
        Fixture f;
        ASSERT_TRUE(f.begin());
        if (escape) {
            EXPECT_TRUE(f.hand(EventType::LeftMouseDragged, 170));
            EXPECT_FALSE(DragSession::heldDragEvent(Event::key(platform::KeyCode::kEscape)));
        }
        // After Escape the drag is over: the release is nobody's.
        EXPECT_FALSE(f.hand(EventType::LeftMouseUp, 170));
        EXPECT_EQ(f.target->objectValue(), PropertyList::Array{t("xyz")}) << escape;
        EXPECT_TRUE(f.delegate.actions.empty());
    }
}

TEST(TokenFieldDrag, AFieldBeingEditedTakesTheDropIntoItsEdit) {
    Fixture f;
    f.target->beginEditing();
    f.target->typeText("Q");
    ASSERT_TRUE(f.begin());
    f.hand(EventType::LeftMouseDragged, 170);
    f.hand(EventType::LeftMouseUp, 170);
    EXPECT_EQ(f.target->objectValue(), (PropertyList::Array{t("xyzQb"), token(1)}));
    EXPECT_TRUE(f.target->isEditing());
    EXPECT_TRUE(f.delegate.actions.empty());
    // The edit's own undo takes the drop back, then the typing.
    EXPECT_TRUE(f.target->undoTyping());
    EXPECT_EQ(f.target->objectValue(), PropertyList::Array{t("xyzQ")});
}

TEST(TokenFieldDrag, NothingIsDraggedOrDroppedWhereTheFieldsCannot) {
    {
        Fixture f;
        f.source->setSelectedRange({1, 0});
        EXPECT_FALSE(f.begin());  // nothing selected
        DragSession::cancelHeldDrag();
    }
    for (bool disabled : {true, false}) {
        Fixture f;
        // A disabled target, or one without a delegate to read the board.
        if (disabled) f.target->setEnabled(false);
        else f.target->setDelegate(nullptr);
        ASSERT_TRUE(f.begin());
        f.hand(EventType::LeftMouseDragged, 170);
        f.hand(EventType::LeftMouseUp, 170);
        EXPECT_EQ(f.target->objectValue(), PropertyList::Array{t("xyz")}) << disabled;
        EXPECT_TRUE(f.delegate.actions.empty());
    }
}

}  // namespace TokenFieldDragTest
