// The floating cropping window as a model: its frame on the screen, the
// slider mapping, drags and scrolls that set the crop (one undo step per
// gesture), and its closing rules on the main run loop's test clock.
#include "app/Foundation/Views/KRFloatingCroppingWindow.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <vector>

#include "app/Foundation/Views/KRCroppingAxisSource.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/RunLoop/RunLoop.h"
#include "shared/Drawing/Support/VQAxis.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingGroup.h"

namespace kr_floating_cropping_window_test_file {

namespace {

using PL = platform::PropertyList;
using namespace std::chrono_literals;

// An axis with data 0..100 and a crop; records every change it is asked for.
class Axis : public KRCroppingAxisSource {
public:
    VQBoundingRange croppingDataRange(bool, int64_t) override { return data; }
    VQBoundingRange croppedDataRange(bool, int64_t, const VQBoundingRange& r) override {
        return VQBoundingRangeCreate(std::max(r.minR, crop.minR), std::min(r.maxR, crop.maxR));
    }
    bool croppingAxisLogarithmic(bool, int64_t) override { return false; }
    bool croppingAxisReversed(bool, int64_t) override { return reversed; }
    bool allowCropChange(bool, int64_t, bool width) override { return width ? allowWidth : allowMove; }
    bool setCropFromWindow(bool, int64_t, double low, double high, bool first) override {
        crop = VQBoundingRangeCreate(low, high);
        firsts.push_back(first);
        return true;
    }
    int64_t numberOfSplitAxes(bool) override { return splits; }
    std::shared_ptr<VQAxis> croppingAxisTicks(bool, int64_t, const VQBoundingRange&, double length) override {
        ++ticksAsked;
        lengthAsked = length;
        return VQAxis::createWithMajorMinor(majors, std::nullopt);
    }
    std::optional<std::vector<KRCroppingDatedLabel>> croppingAxisDatedLabels(const VQAxis&) override { return dated; }
    void uncropAxis(bool x, int64_t number) override { uncropped.push_back({x, number}); }
    void croppingWindowClosedOver(const VQRect& frame) override { closedOver.push_back(frame); }

    VQBoundingRange data = VQBoundingRangeCreate(0, 100);
    VQAxis::List majors{0, 25, 50, 75, 100};
    std::optional<std::vector<KRCroppingDatedLabel>> dated;
    bool reversed = false;
    int ticksAsked = 0;
    double lengthAsked = 0;
    std::vector<std::pair<bool, int64_t>> uncropped;
    std::vector<VQRect> closedOver;

    VQBoundingRange crop = VQBoundingRangeCreate(40, 60);
    bool allowWidth = true, allowMove = true;
    int64_t splits = 0;
    std::vector<bool> firsts;
};

PL record(int type, const VQRect& rect, const std::string& align, int64_t number = 0) {
    PL r = PL::dictionary();
    r.set("Type", PL::integer(type));
    r.set("Number", PL::integer(number));
    r.set("Rect", PL::string(VQDrawingRectText(rect)));
    r.set("Align", PL::string(align));
    return r;
}

struct Fixture {
    platform::RunLoop::TestClock clock;
    KRDrawingView view{{1000, 800}};
    Axis axis;
    Fixture() { view.setScreenPlacement(KRDrawingView::ScreenPlacement{{0, 0}, {0, 0, 1920, 1080}}); }
    ~Fixture() {
        if (auto* w = KRFloatingCroppingWindow::current()) w->closeFloatingWindow();
        clock.advance(1ms);
    }
    // An x window whose axis rectangle is 200 wide (slider from 65 to 265).
    KRFloatingCroppingWindow* xWindow() {
        return KRFloatingCroppingWindow::createFor(axis, view, record(1, {100, 200, 200, 30}, "Top"));
    }
};

TEST(KRFloatingCroppingWindow, TheWindowSitsOverTheAxisAndStaysOnTheScreen) {
    struct Case {
        int type;
        VQRect rect;
        const char* align;
        VQRect frame;
    };
    const Case cases[] = {
        {1, {100, 200, 300, 30}, "Bottom", {35, 200, 385, 50}},
        {1, {100, 200, 300, 30}, "Top", {35, 180, 385, 50}},
        {2, {400, 100, 30, 200}, "Left", {400, 85, 100, 250}},
        {2, {400, 100, 30, 200}, "Right", {330, 85, 100, 250}},
    };
    for (const Case& c : cases) {
        Fixture f;
        auto* w = KRFloatingCroppingWindow::createFor(f.axis, f.view, record(c.type, c.rect, c.align));
        ASSERT_TRUE(w) << c.align;
        EXPECT_EQ(w->frame(), c.frame) << c.type << " " << c.align;
        EXPECT_EQ(KRFloatingCroppingWindow::current(), w);
    }
    {
        // 40 points off the left of the screen: an x window is cut, a y window moved.
        Fixture f;
        f.view.setScreenPlacement(KRDrawingView::ScreenPlacement{{0, 0}, {100, 0, 1820, 1080}});
        auto* x = KRFloatingCroppingWindow::createFor(f.axis, f.view, record(1, {125, 200, 300, 30}, "Bottom"));
        ASSERT_TRUE(x);
        EXPECT_EQ(x->frame(), (VQRect{100, 200, 345, 50}));
        EXPECT_DOUBLE_EQ(x->axisRect().width, 260);
        auto* y = KRFloatingCroppingWindow::createFor(f.axis, f.view, record(2, {60, 100, 30, 200}, "Left"));
        ASSERT_TRUE(y);
        EXPECT_FALSE(KRFloatingCroppingWindow::current() == x) << "one window at a time";
        EXPECT_EQ(y->frame(), (VQRect{90, 85, 100, 250}));
    }
    {
        Fixture f;
        f.view.setScreenPlacement(std::nullopt);
        EXPECT_FALSE(f.xWindow()) << "no screen, no window";
    }
}

TEST(KRFloatingCroppingWindow, TheSliderMapsValuesOfEveryAxisType) {
    using W = KRFloatingCroppingWindow;
    EXPECT_DOUBLE_EQ(W::valueAtFraction(0.25, 0, 100, false, false), 25);
    EXPECT_DOUBLE_EQ(W::valueAtFraction(0.25, 0, 100, false, true), 75);
    EXPECT_NEAR(W::valueAtFraction(0.5, 1, 100, true, false), 10, 1e-12);
    EXPECT_NEAR(W::valueAtFraction(0.5, 1, 10000, true, true), 100, 1e-9);
    for (bool lg : {false, true})
        for (bool rev : {false, true}) EXPECT_NEAR(W::fractionOfValue(W::valueAtFraction(0.3, 1, 100, lg, rev), 1, 100, lg, rev), 0.3, 1e-12);

    Fixture f;
    auto* w = f.xWindow();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->filledRect(), (VQRect{145, 35, 40, 10})) << "40..60 of 0..100 over 65..265";
    f.axis.crop = VQBoundingRangeCreate(50, 50.1);
    EXPECT_DOUBLE_EQ(w->filledRect().width, 1) << "narrower than a pixel still shows one";
}

TEST(KRFloatingCroppingWindow, DragsMoveThePartOrAnEndAndAreOneUndoStepEach) {
    Fixture f;
    auto* w = f.xWindow();
    ASSERT_TRUE(w);
    // The right end, dragged far to the left, stops 5 points after the left end.
    ASSERT_TRUE(w->mouseDown({185, 40}));
    w->mouseDragged(-20);
    w->mouseDragged(-100);
    w->mouseUp();
    EXPECT_NEAR(f.axis.crop.minR, 40, 1e-9);
    EXPECT_NEAR(f.axis.crop.maxR, 42.5, 1e-9);
    EXPECT_EQ(f.axis.firsts, (std::vector<bool>{true, false}));

    // The whole part keeps its width and stops at the slider's ends.
    f.axis.crop = VQBoundingRangeCreate(40, 60);
    f.axis.firsts.clear();
    ASSERT_TRUE(w->mouseDown({165, 40}));
    w->mouseDragged(500);
    EXPECT_NEAR(f.axis.crop.minR, 80, 1e-9);
    EXPECT_NEAR(f.axis.crop.maxR, 100, 1e-9);
    w->mouseDragged(-1000);
    EXPECT_NEAR(f.axis.crop.minR, 0, 1e-9);
    EXPECT_NEAR(f.axis.crop.maxR, 20, 1e-9);
    w->mouseUp();
    EXPECT_EQ(f.axis.firsts, (std::vector<bool>{true, false}));

    // Without leave to change the width an end moves the whole part; without
    // leave to move it nothing is taken.
    f.axis.allowWidth = false;
    f.axis.crop = VQBoundingRangeCreate(40, 60);
    ASSERT_TRUE(w->mouseDown({185, 40}));
    w->mouseDragged(10);
    w->mouseUp();
    EXPECT_NEAR(f.axis.crop.maxR - f.axis.crop.minR, 20, 1e-9);
    f.axis.allowMove = false;
    EXPECT_FALSE(w->mouseDown({165, 40}));
    EXPECT_FALSE(w->mouseDown({20, 40})) << "outside the slider";
}

TEST(KRFloatingCroppingWindow, ScrollingAlongPansAndAcrossWidens) {
    Fixture f;
    auto* w = f.xWindow();
    ASSERT_TRUE(w);
    f.axis.crop = VQBoundingRangeCreate(25, 50);  // 50 of the 200-point slider
    w->scrollWheel(0, 10);
    // 1.25 points on each side are 0.625 in data.
    EXPECT_NEAR(f.axis.crop.minR, 24.375, 1e-9);
    EXPECT_NEAR(f.axis.crop.maxR, 50.625, 1e-9);
    f.axis.crop = VQBoundingRangeCreate(25, 50);
    w->scrollWheel(10, 0);
    EXPECT_NEAR(f.axis.crop.minR, 23.75, 1e-9) << "2.5 points to the left";
    EXPECT_NEAR(f.axis.crop.maxR, 48.75, 1e-9);
    EXPECT_EQ(f.axis.firsts, (std::vector<bool>{true, false}));
    w->endScrolling();
    w->scrollWheel(10, 0);
    EXPECT_TRUE(f.axis.firsts.back()) << "a new gesture, a new undo step";
}

// The gestures as event sequences: a press is followed by its drags to the
// release, a scroll by the scrolls that make one gesture with it.
TEST(KRFloatingCroppingWindow, APressOrAScrollTakesTheEventsOfItsGesture) {
    using platform::Event;
    using platform::EventTracking;
    using platform::EventType;
    auto mouse = [](EventType type, double x, double y) { return Event::mouse(type, {x, y}); };
    {
        // Drag the whole part 20 points right in two steps, released inside: one undo step.
        platform::EventTracking::resetForTesting();
        Fixture f;
        auto* w = f.xWindow();
        ASSERT_TRUE(w);
        EventTracking::post(mouse(EventType::LeftMouseDragged, 175, 40));
        EventTracking::postTimeOut();
        EventTracking::post(mouse(EventType::FlagsChanged, 175, 40));
        EventTracking::post(mouse(EventType::LeftMouseDragged, 185, 40));
        EventTracking::post(mouse(EventType::LeftMouseUp, 185, 40));
        EXPECT_FALSE(w->mouseDownEvent(mouse(EventType::LeftMouseDown, 165, 40)));
        EXPECT_NEAR(f.axis.crop.minR, 50, 1e-9);
        EXPECT_NEAR(f.axis.crop.maxR, 70, 1e-9);
        EXPECT_EQ(f.axis.firsts, (std::vector<bool>{true, false}));
        EXPECT_FALSE(w->mouseIsDown());
        EXPECT_EQ(KRFloatingCroppingWindow::current(), w) << "released inside";
    }
    {
        // Drawn inside another window, it takes that window's events from where it lies in it:
        // the same drag 300 points further right and 200 up, released inside.
        platform::EventTracking::resetForTesting();
        Fixture f;
        auto* w = f.xWindow();
        ASSERT_TRUE(w);
        w->setEventOrigin({300, 200});
        EventTracking::post(mouse(EventType::LeftMouseDragged, 475, 240));
        EventTracking::post(mouse(EventType::LeftMouseDragged, 485, 240));
        EventTracking::post(mouse(EventType::LeftMouseUp, 485, 240));
        w->mouseDownEvent(mouse(EventType::LeftMouseDown, 465, 240));
        EXPECT_NEAR(f.axis.crop.minR, 50, 1e-9);
        EXPECT_NEAR(f.axis.crop.maxR, 70, 1e-9);
        EXPECT_EQ(KRFloatingCroppingWindow::current(), w) << "released inside it, in the other window's coordinates";
    }
    {
        // Released outside: the window closes and the entering event it held goes back.
        platform::EventTracking::resetForTesting();
        Fixture f;
        auto* w = f.xWindow();
        ASSERT_TRUE(w);
        EventTracking::post(mouse(EventType::LeftMouseDragged, 175, 60));
        EventTracking::post(mouse(EventType::MouseEntered, 175, 80));
        EventTracking::post(mouse(EventType::LeftMouseUp, 175, 80));
        w->mouseDownEvent(mouse(EventType::LeftMouseDown, 165, 40));
        EXPECT_EQ(KRFloatingCroppingWindow::current(), nullptr);
        ASSERT_EQ(EventTracking::pendingCount(), 1u);
        EXPECT_EQ(EventTracking::nextEvent(std::chrono::milliseconds(20))->type, EventType::MouseEntered);
    }
    {
        // Scrolls with a modifier change between them are one gesture; a press ends it.
        platform::EventTracking::resetForTesting();
        Fixture f;
        auto* w = f.xWindow();
        ASSERT_TRUE(w);
        f.axis.crop = VQBoundingRangeCreate(25, 50);
        EventTracking::post(mouse(EventType::FlagsChanged, 100, 40));
        EventTracking::post(Event::scrollWheel({100, 40}, 10, 0));
        EventTracking::post(mouse(EventType::LeftMouseDown, 100, 40));
        EventTracking::post(Event::scrollWheel({100, 40}, 10, 0));
        w->scrollWheelEvent(Event::scrollWheel({100, 40}, 10, 0));
        EXPECT_NEAR(f.axis.crop.minR, 22.5, 1e-9) << "two scrolls of 1.25 each, the third left in the queue";
        EXPECT_EQ(f.axis.firsts, (std::vector<bool>{true, false}));
        EXPECT_EQ(EventTracking::pendingCount(), 1u);
        EXPECT_EQ(KRFloatingCroppingWindow::current(), w);
        // The next scroll is a gesture of its own; a move outside ends it and is handed back.
        EventTracking::post(mouse(EventType::MouseMoved, 900, 900));
        w->scrollWheelEvent(*EventTracking::nextEvent(std::chrono::milliseconds(20)));
        EXPECT_EQ(f.axis.firsts.back(), true);
        EXPECT_EQ(EventTracking::pendingCount(), 1u) << "the move, put back";
        EXPECT_EQ(KRFloatingCroppingWindow::current(), w) << "handed back: only an entering pointer closes it";
    }
    platform::EventTracking::resetForTesting();
}

TEST(KRFloatingCroppingWindow, ItClosesWhenThePointerLeavesButNotDuringADrag) {
    Fixture f;
    auto* w = f.xWindow();
    ASSERT_TRUE(w);
    w->setPointerLocation({100, 190});
    f.clock.advance(600ms);
    ASSERT_EQ(KRFloatingCroppingWindow::current(), w) << "the pointer is inside";
    ASSERT_TRUE(w->mouseDown({165, 40}));
    w->setPointerLocation({900, 900});
    f.clock.advance(600ms);
    ASSERT_EQ(KRFloatingCroppingWindow::current(), w) << "a drag is under way";
    w->mouseUp();
    f.clock.advance(600ms);
    EXPECT_FALSE(KRFloatingCroppingWindow::croppingWindowExists());
}

TEST(KRFloatingCroppingWindow, ItClosesWhenItsGraphOrItsAxisGoes) {
    Fixture f;
    f.axis.splits = 2;
    auto* w = KRFloatingCroppingWindow::createFor(f.axis, f.view, record(1, {100, 200, 200, 30}, "Top", 2));
    ASSERT_TRUE(w);
    Axis other;
    w->axisCountMightHaveChanged(&other);
    EXPECT_TRUE(KRFloatingCroppingWindow::croppingWindowExists()) << "another graph's axes";
    w->axisCountMightHaveChanged(&f.axis);
    EXPECT_FALSE(KRFloatingCroppingWindow::croppingWindowExists()) << "the last split axis";

    auto* again = KRFloatingCroppingWindow::createFor(f.axis, f.view, record(1, {100, 200, 200, 30}, "Top", 1));
    ASSERT_TRUE(again);
    again->graphWillClose(&f.axis);
    EXPECT_FALSE(KRFloatingCroppingWindow::croppingWindowExists());
}

}  // namespace

namespace {

std::array<uint8_t, 4> pixelOf(const platform::BitmapImage& image, int height, int x, int y) {
    std::array<uint8_t, 4> rgba{};
    image.rgbaAt(x, height - 1 - y, rgba.data());  // the context's y goes up
    return rgba;
}

}  // namespace

// The window draws its opaque grey background (square on the axis side), the
// slider with the crop filled, a tick for each major value beside it, the
// numbers and the two buttons; the ticks are made once per range and type.
TEST(KRFloatingCroppingWindow, ItDrawsTheSliderTicksNumbersAndButtons) {
    Fixture f;
    KRFloatingCroppingWindow* w = f.xWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->frame(), (VQRect{35, 180, 285, 50}));
    EXPECT_EQ(w->sliderRect(), (VQRect{65, 35, 200, 10}));
    const int W = 285, H = 50;
    auto context = platform::GraphicsContext::createBitmap(W, H, W, H);
    w->drawIntoContentWindow(*context);
    auto image = context->bitmapImage();
    ASSERT_TRUE(image);
    auto px = [&](int x, int y) { return pixelOf(*image, H, x, y); };

    EXPECT_EQ(px(165, 40), (std::array<uint8_t, 4>{255, 255, 255, 255})) << "the cropped part, 40 to 60, is filled";
    // Opaque: what lies under the window (the axis's own numbers) never shows through.
    EXPECT_EQ(px(100, 40)[3], 255) << "the rest of the slider shows the background";
    EXPECT_NEAR(px(100, 40)[0], 128, 2);
    EXPECT_EQ(px(115, 33)[0], 255) << "the tick of 25 under the slider";
    EXPECT_NEAR(px(90, 33)[0], 128, 2) << "between the ticks";
    EXPECT_EQ(px(90, 33)[3], 255);
    EXPECT_EQ(px(1, 1)[3], 0) << "a rounded corner away from the axis";
    EXPECT_EQ(px(0, H - 1)[3], 255) << "no rounded corner on the axis side";
    int bright = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 60; x < 270; ++x)
            if (px(x, y)[0] > 200 && px(x, y)[3] > 200) ++bright;
    EXPECT_GT(bright, 20) << "the numbers below the ticks";
    const VQRect button = w->buttonFrame(KRFloatingCroppingWindow::Button::DontCrop);
    const int cx = int(button.x + button.width / 2), cy = int(button.y + button.height / 2);
    EXPECT_GT(px(cx, cy)[0], 200) << "the cross of the button";
    EXPECT_EQ(w->buttonAt({button.x + 2, button.y + 2}), KRFloatingCroppingWindow::Button::DontCrop);
    EXPECT_FALSE(w->buttonAt({150, 40}));

    // Made once; again when the axis turns round.
    ASSERT_EQ(f.axis.ticksAsked, 1);
    EXPECT_EQ(f.axis.lengthAsked, 200);
    const auto first = w->axisGraphic();
    EXPECT_EQ(w->axisGraphic(), first);
    EXPECT_EQ(f.axis.ticksAsked, 1);
    f.axis.reversed = true;
    EXPECT_NE(w->axisGraphic(), first);
    EXPECT_EQ(f.axis.ticksAsked, 2);

    // A new drawing of the graph redraws the open window.
    const int redraws = w->redrawRequests();
    KRFloatingCroppingWindow::graphicChanged();
    EXPECT_EQ(w->redrawRequests(), redraws + 1);
}

// The texts of the labels beside the slider, in drawing order.
std::vector<std::string> labelTexts(const std::shared_ptr<VQDrawingGroup>& group) {
    std::vector<std::string> out;
    for (size_t i = 0; group && i < group->count(); ++i)
        if (auto* text = dynamic_cast<const VQDrawingExpressionText*>(group->objectAtIndex(i).get()))
            out.push_back(text->textDescription());
    return out;
}

TEST(KRFloatingCroppingWindow, TheNumbersSuitTheRangeAndADateAxisShowsItsOwnLabels) {
    {
        Fixture f;
        f.axis.data = VQBoundingRangeCreate(-5000, 5000);
        f.axis.crop = VQBoundingRangeCreate(-1000, 1000);
        f.axis.majors = {-5000, 0, 2500, 5000};
        KRFloatingCroppingWindow* w = f.xWindow();
        ASSERT_NE(w, nullptr);
        const auto texts = labelTexts(w->axisGraphic());
        ASSERT_EQ(texts.size(), 4u);
        EXPECT_EQ(texts[0].substr(0, 3), "\u2212") << texts[0] << ": the minus sign, not a hyphen";
        EXPECT_EQ(texts[1], "0");
        EXPECT_EQ(texts[3], "5,000") << "thousands grouped";
    }
    {
        // Values of 10^8 and more are written with a power of ten.
        Fixture f;
        f.axis.data = VQBoundingRangeCreate(0, 4e8);
        f.axis.crop = VQBoundingRangeCreate(1e8, 2e8);
        f.axis.majors = {0, 2e8, 4e8};
        KRFloatingCroppingWindow* w = f.xWindow();
        ASSERT_NE(w, nullptr);
        const auto texts = labelTexts(w->axisGraphic());
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(texts[1].find("200000000"), std::string::npos) << texts[1];
        EXPECT_NE(texts[1].find('8'), std::string::npos) << texts[1];
    }
    {
        // A date axis labels its slider with its first line of labels, at their times.
        Fixture f;
        f.axis.dated = std::vector<KRCroppingDatedLabel>{{"Jan", 10}, {"Feb", 50}, {"Mar", 90}};
        KRFloatingCroppingWindow* w = f.xWindow();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(labelTexts(w->axisGraphic()), (std::vector<std::string>{"Jan", "Feb", "Mar"}));
    }
}

// "Don't crop" uncrops the window's axis and closes it; the other button
// only closes it, and the band under it stays quiet.
TEST(KRFloatingCroppingWindow, TheButtonsUncropOrJustClose) {
    {
        Fixture f;
        KRFloatingCroppingWindow* w = KRFloatingCroppingWindow::createFor(
            f.axis, f.view, record(2, {400, 100, 30, 200}, "Left", 1));
        ASSERT_NE(w, nullptr);
        w->pressButton(KRFloatingCroppingWindow::Button::DontCrop);
        ASSERT_EQ(f.axis.uncropped.size(), 1u);
        EXPECT_EQ(f.axis.uncropped[0], (std::pair<bool, int64_t>{false, 1}));
        EXPECT_TRUE(w->isClosing());
        EXPECT_FALSE(KRFloatingCroppingWindow::croppingWindowExists());
    }
    Fixture f;
    KRFloatingCroppingWindow* w = f.xWindow();
    ASSERT_NE(w, nullptr);
    w->pressButton(KRFloatingCroppingWindow::Button::Close);
    EXPECT_TRUE(f.axis.uncropped.empty());
    ASSERT_EQ(f.axis.closedOver.size(), 1u);
    EXPECT_EQ(f.axis.closedOver[0], w->frame());
    EXPECT_FALSE(KRFloatingCroppingWindow::croppingWindowExists());
}

}  // namespace kr_floating_cropping_window_test_file
