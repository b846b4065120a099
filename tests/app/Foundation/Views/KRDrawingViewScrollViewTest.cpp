#include <gtest/gtest.h>

#include "app/Foundation/Views/KRDrawingViewScrollView.h"
#include "app/Foundation/Views/KRWindow.h"
#include "platform/UI/Event.h"
#include "shared/Drawing/Support/VQMagnificationWindowDefaults.h"

namespace {

struct WheelTaker : KRWindowDelegate {
    int wheels = 0;
    std::optional<bool> handleScrollWheel(const platform::Event&) override {
        ++wheels;
        return true;
    }
};

}  // namespace

TEST(DrawingViewScrollView, TheWheelGoesToTheWindowWhileTheLoupeIsOnElseItScrolls) {
    auto& loupe = VQMagnificationWindowDefaults::createShared();
    auto window = std::make_shared<KRWindow>();
    WheelTaker delegate;
    window->setDelegate(&delegate);
    auto scroll = std::make_shared<KRDrawingViewScrollView>();
    scroll->setFrame({0, 0, 200, 100});
    scroll->setContentSize(200, 100);
    auto graph = std::make_shared<platform::View>();
    graph->setFrame({0, 0, 1000, 1000});
    scroll->setDocumentView(graph);
    window->setContentView(scroll);

    const platform::Event wheel = platform::Event::scrollWheel({10, 10}, -30, -40);
    EXPECT_FALSE(scroll->scrollWheel(wheel));
    EXPECT_EQ(delegate.wheels, 0);
    EXPECT_EQ(scroll->contentView()->bounds().x, 30);
    EXPECT_EQ(scroll->contentView()->bounds().y, 40);

    loupe.toggleLoupeTool();
    EXPECT_TRUE(scroll->scrollWheel(wheel));
    EXPECT_EQ(delegate.wheels, 1);
    EXPECT_EQ(scroll->contentView()->bounds().x, 30) << "the graph stays where it was";
    window->setDelegate(nullptr);
    VQMagnificationWindowDefaults::createShared();
}
