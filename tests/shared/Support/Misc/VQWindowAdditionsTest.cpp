/*
 * Checks tab order between text fields, identifier lookup in a view tree and the look of a
 * pop-up's effect view. The fixture puts a content view in a window, and tests fill it with named
 * fields. Focus checks go through one helper that clears the focus, asks for the neighbour and
 * reads back the focused field's name.
 */
#include "shared/Support/Misc/VQWindowAdditions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/UI/Application.h"
#include "platform/UI/ScrollView.h"
#include "platform/UI/TextField.h"
#include "platform/UI/VisualEffectView.h"
#include "shared/Support/Misc/VQViewAdditions.h"

namespace {

struct ReadingOrder : ::testing::Test {
    ReadingOrder() {
        window->setFrame({0, 0, 400, 300});
        window->setContentView(content);
    }
    // A field at (x, y) of the content view (y up), 80 x 20.
    platform::TextField* field(const std::string& name, double x, double y, platform::View* in = nullptr) {
        auto f = std::make_shared<platform::TextField>();
        f->setStringValue(name);
        f->setFrame({x, y, 80, 20});
        (in ? in : content.get())->addSubview(f);
        // The local shared pointer ends here, so the returned raw pointer is good only while the
        // view tree holds the field.
        return f.get();
    }
    std::string tabFrom(platform::TextField* f, bool back = false) {
        // Without this, a call that selects nothing would report the field focused earlier instead
        // of "none".
        window->makeFirstResponder(nullptr);
        back ? VQWindowAdditions::VQselectKeyViewPrecedingView(*window, *f)
             : VQWindowAdditions::VQselectKeyViewFollowingView(*window, *f);
        auto* now = dynamic_cast<platform::TextField*>(window->firstResponder());
        return now ? now->stringValue() : "none";
    }
    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>();
    std::shared_ptr<platform::View> content = std::make_shared<platform::View>();
};

TEST_F(ReadingOrder, TabGoesAlongTheLinesAndWrapsRound) {
    auto* f1 = field("f1", 10, 250);
    auto* f2 = field("f2", 100, 250);
    auto* f3 = field("f3", 190, 250);
    auto* g1 = field("g1", 10, 200);
    auto* g2 = field("g2", 100, 203);  // a little higher: still on the same line as g1
    field("hidden", 290, 250)->setHidden(true);
    auto scroll = std::make_shared<platform::ScrollView>();
    scroll->setFrame({10, 100, 200, 50});
    content->addSubview(scroll);
    auto inside = std::make_shared<platform::View>();
    inside->setFrameSize(200, 50);
    scroll->setDocumentView(inside);
    field("scrolled", 0, 0, inside.get());
    auto* label = field("label", 300, 200);
    label->setEditable(false);

    EXPECT_EQ(tabFrom(f1), "f2");
    EXPECT_EQ(tabFrom(f2), "f3");
    EXPECT_EQ(tabFrom(f3), "g1");
    EXPECT_EQ(tabFrom(g1), "g2");
    EXPECT_EQ(tabFrom(g2), "f1");  // from the last field back to the top-left one
    EXPECT_EQ(tabFrom(f1, true), "g2");  // Shift-Tab from the top-left wraps to the bottom-right
    EXPECT_EQ(tabFrom(g1, true), "f3");
    EXPECT_EQ(tabFrom(f3, true), "f2");
    EXPECT_TRUE(f2->isTextSelected());
    // The field's own 80 x 20 bounds widened by 3 on each side: origin -3, width 80 + 6, height 20
    // + 6.
    EXPECT_EQ(*f2->lastScrollRequest(), (platform::GraphicsRect{-3, -3, 86, 26}));
    // Eight fields exist; the hidden one, the one in the scroll view and the non-editable label
    // don't count.
    EXPECT_EQ(VQWindowAdditions::VQallEditableViews(*window, *f1).size(), 5u);
}

TEST_F(ReadingOrder, ASingleFieldKeepsTheFocus) {
    auto* only = field("only", 10, 10);
    // The wrap doesn't come back to the starting field: tabFrom cleared the focus and nothing set
    // it again.
    EXPECT_EQ(tabFrom(only), "none");
    EXPECT_EQ(tabFrom(only, true), "none");
}

TEST(ViewAdditions, IdentifiersAreFoundDepthFirst) {
    platform::View root;
    root.setIdentifier("x");  // the receiver itself is not compared
    auto first = std::make_shared<platform::View>(), second = std::make_shared<platform::View>();
    auto grandchild = std::make_shared<platform::View>();
    grandchild->setIdentifier("x");
    second->setIdentifier("x");
    first->addSubview(grandchild);
    root.addSubview(first);
    root.addSubview(second);
    // Both grandchild and second match; a search level by level would give second, which is nearer
    // the root.
    EXPECT_EQ(VQViewAdditions::viewWithIdentifier(root, "x"), grandchild.get());
    EXPECT_EQ(VQViewAdditions::viewWithIdentifier(root, "y"), nullptr);
}

TEST(WindowAdditions, APopUpFollowsTheAppearance) {
    // The dark mode setting is static and outlives the test, so it is reset here and again at the
    // end.
    platform::Application::resetForTesting();
    auto effect = std::make_shared<platform::VisualEffectView>();
    auto inner = std::make_shared<platform::View>();
    effect->addSubview(inner);
    platform::Application::setUsingDarkMode(true);
    // The call gets a plain view inside the effect view, yet the enclosing effect view is what
    // changes.
    VQWindowAdditions::setVisualEffectForPopup(*inner);
    EXPECT_EQ(effect->material(), platform::VisualEffectView::Material::WindowBackground);
    EXPECT_EQ(effect->appearance(), platform::VisualEffectView::Appearance::DarkAqua);
    platform::Application::setUsingDarkMode(false);
    VQWindowAdditions::setVisualEffectForPopup(*effect);
    EXPECT_EQ(effect->appearance(), platform::VisualEffectView::Appearance::Aqua);
    platform::Application::resetForTesting();
}

}  // namespace
