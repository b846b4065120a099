// What a resting pointer shows over a window's views: the shape the deepest
// view that asks for one wants (an editable, enabled text field's I-beam, a
// view's cursor rectangles, else the arrow), and the tool tip of the
// deepest view that has one under it (its areas first, then its own tip).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/UI/Cursor.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

namespace PointerShapeAndToolTipTest {

using platform::Cursor;
using platform::GraphicsPoint;

class Owner : public platform::ToolTipOwner {
public:
    std::string viewStringForToolTip(platform::View&, int tag, GraphicsPoint point, int userData) override {
        return "area " + std::to_string(userData) + " at " + std::to_string(int(point.x));
    }
};

struct Scene : ::testing::Test {
    Scene() {
        window->setContentView(content);
        content->setFrame({0, 0, 400, 300});
        // A panel at (100, 100) holding a field and a label.
        panel->setFrame({100, 100, 200, 100});
        content->addSubview(panel);
        field->setFrame({10, 10, 80, 20});
        label->setFrame({10, 50, 80, 20});
        label->setEditable(false);
        panel->addSubview(field);
        panel->addSubview(label);
    }
    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>();
    std::shared_ptr<platform::View> content = std::make_shared<platform::View>();
    std::shared_ptr<platform::View> panel = std::make_shared<platform::View>();
    std::shared_ptr<platform::TextField> field = std::make_shared<platform::TextField>();
    std::shared_ptr<platform::TextField> label = std::make_shared<platform::TextField>();
};

TEST_F(Scene, TheDeepestViewThatAsksChoosesTheShape) {
    // A divider's area on the panel, right of the field and over the label's left part.
    panel->addCursorRect({95, 0, 10, 100}, Cursor::ResizeLeftRight);
    panel->addCursorRect({0, 0, 0, 100}, Cursor::Crosshair);  // empty: never kept
    EXPECT_EQ(panel->cursorRectCount(), 1u);
    const struct {
        GraphicsPoint at;  // in the window
        Cursor expected;
        const char* what;
    } cases[] = {
        {{120, 120}, Cursor::IBeam, "over the editable field"},
        {{120, 160}, Cursor::Arrow, "over a label, which asks for nothing"},
        {{198, 160}, Cursor::ResizeLeftRight, "over the divider's area, through the label that asks for nothing"},
        {{50, 50}, Cursor::Arrow, "outside the panel"},
        {{500, 50}, Cursor::Arrow, "outside the window's content"},
    };
    for (const auto& c : cases) EXPECT_EQ(window->cursorAtPoint(c.at), c.expected) << c.what;
    field->setEnabled(false);
    EXPECT_EQ(window->cursorAtPoint({120, 120}), Cursor::Arrow) << "a disabled field takes no typing";
    field->setEnabled(true);
    field->setHidden(true);
    EXPECT_EQ(window->cursorAtPoint({120, 120}), Cursor::Arrow) << "a hidden field is not under the pointer";
    panel->discardCursorRects();
    EXPECT_EQ(window->cursorAtPoint({198, 160}), Cursor::Arrow);
    EXPECT_STREQ(platform::cursorName(Cursor::IBeam), "text");
    EXPECT_STREQ(platform::cursorName(Cursor::ResizeUpDown), "row-resize");
}

TEST_F(Scene, TheDeepestTipUnderThePointerShows) {
    Owner owner;
    panel->setToolTip("the panel");
    label->addToolTipRect({0, 0, 40, 20}, &owner, 7);
    EXPECT_EQ(window->toolTipAtPoint({120, 120}), "the panel") << "the field has none: its superview's shows";
    EXPECT_EQ(window->toolTipAtPoint({125, 160}), "area 7 at 15") << "the label's area, at the label's point";
    EXPECT_EQ(window->toolTipAtPoint({170, 160}), "the panel") << "beside the label's area";
    EXPECT_EQ(window->toolTipAtPoint({50, 50}), std::nullopt);
    field->setToolTip("Marker size");
    EXPECT_EQ(window->toolTipAtPoint({120, 120}), "Marker size");
    panel->setToolTip("");
    EXPECT_EQ(window->toolTipAtPoint({170, 160}), std::nullopt) << "an empty tip is none";
    EXPECT_EQ(platform::Window().toolTipAtPoint({1, 1}), std::nullopt) << "a window without content";
}

}  // namespace PointerShapeAndToolTipTest
