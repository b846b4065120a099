// The rows of the colour ramp and of the discrete colour map in the
// definitions list: a line of controls per interval or band, inside the row
// and none over another, the row as tall as its lines; lines added and
// removed with their buttons, one undo step each; and the controls' changes
// that rebuild the ramp, drawn in the preview.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

#include "app/Model/Schemes/KRColorMapDiscrete.h"
#include "app/Model/Schemes/KRColorRampVariable.h"
#include "app/Settings/InputControllers/KRColorWell.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRSliderPopUp.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/UI/Button.h"
#include "platform/UI/Event.h"
#include "platform/UI/Presenter.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "platform/UI/TokenField.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/Model/RowLayoutCheck.h"
#include "tests/app/Model/Schemes/SchemeRowTestSupport.h"

namespace colour_map_rows_test {

using scheme_row_support::rgba;
using scheme_row_support::viewsOf;
class RowsFixture : public scheme_row_support::SchemeRowFixture {};

// The row's buttons showing the picture, top line first.
std::vector<platform::Button*> buttons(platform::View& row, const std::string& picture) {
    std::vector<platform::Button*> found;
    for (platform::Button* b : viewsOf<platform::Button>(row))
        if (b->imageName() == picture) found.push_back(b);
    return found;
}

// The editable fields below the name field, top line first.
std::vector<platform::TextField*> lineFields(platform::View& row) {
    std::vector<platform::TextField*> found;
    for (platform::TextField* f : viewsOf<platform::TextField>(row))
        if (f->isEditable() && f != row.subviews()[1].get() && !dynamic_cast<platform::TokenField*>(f))
            found.push_back(f);
    return found;
}

// The row drawn; the pixel at a point of the row (y upward, as views count).
struct Drawn {
    std::shared_ptr<platform::BitmapImage> image;
    double height;
    std::array<int, 3> at(double x, double y) const {
        uint8_t p[4];
        // The bottom edge (y = 0) is the last row of pixels.
        image->rgbaAt(int(x), std::min(int(height - y), int(height) - 1), p);
        return {p[0], p[1], p[2]};
    }
};
Drawn drawn(platform::View& row) {
    auto context = platform::GraphicsContext::createBitmap(int(row.width()), int(row.height()), row.width(),
                                                           row.height());
    row.drawHierarchyInRects(*context, {row.bounds()});
    return {context->bitmapImage(), row.height()};
}

// The middle of a view, in the row's coordinates.
platform::GraphicsPoint middleInRow(const platform::View& view, const platform::View& row) {
    return view.convertPointToView({view.width() / 2, view.height() / 2}, &row);
}

TEST_F(RowsFixture, ARampsRowGrowsAndShrinksWithItsLinesThroughThePlusAndMinusButtons) {
    auto ramp = keep(KRColorRampVariable::createColorRampFor(&doc));
    const std::shared_ptr<platform::View> row = ramp->containingListView();
    ASSERT_TRUE(row);
    // The interval's line, the scale, the default colour and the preview.
    const double oneLine = row->height();
    EXPECT_EQ(oneLine, KRVariable::kRowHeight + 4 * KRVariable::kLineHeight);
    row_check::expectLaidOutInside(*row);
    EXPECT_EQ(viewsOf<KRColorWell>(*row).size(), 3u) << "start, end and default colours";
    ASSERT_EQ(buttons(*row, "Minus").size(), 1u);
    EXPECT_FALSE(buttons(*row, "Minus")[0]->isEnabled()) << "the only line cannot go";
    EXPECT_TRUE(viewsOf<KRSliderPopUp>(*row)[0]->isHidden()) << "the last line has no end slider";

    doc.undo.removeAllActions();
    buttons(*row, "Plus")[0]->click();
    buttons(*row, "Plus")[1]->click();
    ASSERT_EQ(ramp->numberOfLines(), 3);
    EXPECT_EQ(doc.undo.undoCount(), 2u);
    EXPECT_EQ(row->height(), oneLine + 2 * KRVariable::kLineHeight);
    row_check::expectLaidOutInside(*row);
    EXPECT_EQ(viewsOf<KRColorWell>(*row).size(), 7u);
    for (platform::Button* minus : buttons(*row, "Minus")) EXPECT_TRUE(minus->isEnabled());
    std::vector<KRSliderPopUp*> sliders = viewsOf<KRSliderPopUp>(*row);
    ASSERT_EQ(sliders.size(), 3u);
    EXPECT_FALSE(sliders[0]->isHidden());
    EXPECT_FALSE(sliders[1]->isHidden());
    EXPECT_TRUE(sliders[2]->isHidden());

    buttons(*row, "Minus")[1]->click();
    EXPECT_EQ(ramp->numberOfLines(), 2);
    EXPECT_EQ(row->height(), oneLine + KRVariable::kLineHeight);
    EXPECT_EQ(doc.undo.undoCount(), 3u);
    doc.undo.undo();
    EXPECT_EQ(ramp->numberOfLines(), 3);
    doc.undo.undo();
    doc.undo.undo();
    EXPECT_EQ(ramp->numberOfLines(), 1);
    EXPECT_EQ(row->height(), oneLine);
    EXPECT_FALSE(buttons(*row, "Minus")[0]->isEnabled());
    row_check::expectLaidOutInside(*row);
}

// A range typed, a colour picked and the scale chosen in the row: each a new
// ramp, one undo step, saved, and the preview drawn from the ramp.
TEST_F(RowsFixture, ARampsControlsRebuildTheRampAndItsPreview) {
    auto ramp = keep(KRColorRampVariable::createColorRampFor(&doc));
    const std::shared_ptr<platform::View> row = ramp->containingListView();
    doc.undo.removeAllActions();
    KRColorRamp::Ptr before = ramp->colorRamp();

    std::vector<platform::TextField*> fields = lineFields(*row);
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0]->stringValue(), "0,1");
    fields[0]->enter("2,4");
    KRColorRamp::Ptr typed = ramp->colorRamp();
    EXPECT_NE(typed, before);
    EXPECT_EQ(typed->minV(), 2);
    EXPECT_EQ(typed->maxV(), 4);
    EXPECT_EQ(doc.undo.undoCount(), 1u);

    // The wells: the line's start and end colours, then the default colour.
    std::vector<KRColorWell*> wells = viewsOf<KRColorWell>(*row);
    ASSERT_EQ(wells.size(), 3u);
    platform::View* preview = row->subviews().back().get();
    const platform::GraphicsPoint left = preview->convertPointToView({3, preview->height() / 2}, row.get());
    EXPECT_EQ(drawn(*row).at(left.x, left.y), (std::array<int, 3>{0, 0, 0})) << "a black ramp at first";
    wells[0]->userPicksColor({1, 0, 0, 1});
    EXPECT_EQ(rgba(ramp->allLines()[0]->startColor()), (std::array<double, 4>{1, 0, 0, 1}));
    EXPECT_EQ(rgba(*ramp->colorForValueLabel(2, std::nullopt)), (std::array<double, 4>{1, 0, 0, 1}));
    EXPECT_EQ(wells[0]->shownColor().red, 1);
    EXPECT_EQ(doc.undo.undoCount(), 2u);
    const Drawn red = drawn(*row);
    EXPECT_GT(red.at(left.x, left.y)[0], 200) << "the preview starts red";
    const platform::GraphicsPoint swatch = middleInRow(*wells[0], *row);
    EXPECT_GT(red.at(swatch.x + 20, swatch.y)[0], 60) << "the line's swatch runs from red";

    wells[2]->userPicksColor({0, 0, 1, 1});
    EXPECT_EQ(rgba(ramp->defaultColor()), (std::array<double, 4>{0, 0, 1, 1}));
    auto scale = viewsOf<platform::PopUpButton>(*row);
    ASSERT_EQ(scale.size(), 1u);
    scale[0]->userSelects(1);
    EXPECT_TRUE(ramp->logarithmic());
    EXPECT_NEAR(ramp->colorRamp()->maxV(), std::log(4.0), 1e-12);
    EXPECT_EQ(doc.undo.undoCount(), 4u);
    const platform::PropertyList saved = ramp->propertyList(platform::PropertyList());
    ASSERT_TRUE(saved.get("Intervals") && saved.get("Intervals")->isArray());
    EXPECT_EQ(saved.get("Intervals")->asArray()[0].get("Range")->asString(), "2,4");

    for (int i = 0; i < 4; ++i) doc.undo.undo();
    EXPECT_FALSE(ramp->logarithmic());
    EXPECT_EQ(scale[0]->selectedTag(), 1);
    EXPECT_EQ(ramp->colorRamp()->maxV(), 1);
    EXPECT_EQ(fields[0]->stringValue(), "0,1");
    EXPECT_EQ(wells[0]->shownColor().red, 0) << "the well shows the colour undone";
    EXPECT_EQ(drawn(*row).at(left.x, left.y), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(RowsFixture, TheEndSliderMovesTheBorderBetweenTwoLines) {
    auto ramp = keep(KRColorRampVariable::createColorRampFor(&doc));
    const std::shared_ptr<platform::View> row = ramp->containingListView();
    buttons(*row, "Plus")[0]->click();
    ramp->allLines()[1]->range().setRangeStringRecordUndo("1,2", false);
    KRSliderPopUp* slider = viewsOf<KRSliderPopUp>(*row)[0];
    doc.undo.removeAllActions();
    ASSERT_TRUE(slider->mouseDown(0, 0));
    // The knob starts at the first line's end, half way up; dragged lower.
    slider->mouseDraggedTo(KRSliderPopUp::kMargin + 0.35 * (KRSliderPopUp::kHeight - 2 * KRSliderPopUp::kMargin));
    slider->mouseUp();
    EXPECT_EQ(lineFields(*row)[0]->stringValue(), "0,0.7");
    EXPECT_EQ(lineFields(*row)[1]->stringValue(), "0.7,2");
    doc.undo.undo();
    EXPECT_EQ(ramp->allLines()[0]->range().currentString(), "0,1");
    EXPECT_EQ(ramp->allLines()[1]->range().currentString(), "1,2");
}

// What a display is asked to show of the windows: each window ordered to
// the front, with its frame and what its content draws at that moment.
struct ShownWindows : platform::Presenter {
    struct Shown {
        platform::Window* window;
        platform::GraphicsRect frame;
        bool floating, menuBar;
        std::array<int, 3> middle, corner;
    };
    void windowOrderedFront(platform::Window& window) override {
        // Over white, as a display's blank would be.
        platform::View& content = *window.contentView();
        auto context = platform::GraphicsContext::createBitmap(int(content.width()), int(content.height()),
                                                               content.width(), content.height());
        context->setFillColor({1, 1, 1, 1});
        context->fillRect(content.bounds());
        content.drawHierarchyInRects(*context, {content.bounds()});
        const Drawn face{context->bitmapImage(), content.height()};
        const platform::GraphicsRect f = window.frame();
        shown.push_back({&window, f, window.isFloatingPanel(), window.showsMenuBar(), face.at(f.width / 2, 30),
                         face.at(0, 0)});
    }
    void windowClosed(platform::Window& window) override { closed.push_back(&window); }
    std::vector<Shown> shown;
    std::vector<platform::Window*> closed;
};

TEST_F(RowsFixture, ThePressOnTheEndSliderShowsTheFloatingSliderUntilTheRelease) {
    auto ramp = keep(KRColorRampVariable::createColorRampFor(&doc));
    const std::shared_ptr<platform::View> row = ramp->containingListView();
    buttons(*row, "Plus")[0]->click();
    ramp->allLines()[1]->range().setRangeStringRecordUndo("1,2", false);
    auto window = std::make_shared<platform::Window>();
    window->setFrame({300, 200, row->width(), row->height()});
    window->setContentView(row);
    KRSliderPopUp* slider = viewsOf<KRSliderPopUp>(*row)[0];
    const platform::GraphicsPoint press = middleInRow(*slider, *row);
    ShownWindows screen;
    platform::Presenter::setCurrent(&screen);
    platform::EventTracking::resetForTesting();
    // Dragged 12 points down from the press (the knob starts half way up), then let go.
    using platform::Event;
    using platform::EventType;
    platform::EventTracking::post(Event::mouse(EventType::LeftMouseDragged, {press.x, press.y - 12}));
    platform::EventTracking::post(Event::mouse(EventType::LeftMouseUp, {press.x, press.y - 12}));
    slider->mouseDown(Event::mouse(EventType::LeftMouseDown, press));
    platform::Presenter::setCurrent(nullptr);

    ASSERT_EQ(screen.shown.size(), 1u) << "one floating slider for the press";
    const ShownWindows::Shown& shown = screen.shown[0];
    // On the screen, with its knob (half way up, 50 points) under the press.
    EXPECT_EQ(shown.frame.x, 300 + press.x - KRSliderPopUp::kWidth / 2);
    EXPECT_EQ(shown.frame.y, 200 + press.y - 50);
    EXPECT_EQ(shown.frame.width, KRSliderPopUp::kWidth);
    EXPECT_EQ(shown.frame.height, KRSliderPopUp::kHeight);
    EXPECT_TRUE(shown.floating);
    EXPECT_FALSE(shown.menuBar);
    // Its face: the dark track, not the window's blank.
    EXPECT_LT(shown.middle[0] + shown.middle[1] + shown.middle[2], 3 * 110);
    EXPECT_NE(shown.middle, shown.corner);
    ASSERT_EQ(screen.closed.size(), 1u);
    EXPECT_EQ(screen.closed[0], shown.window) << "the release closes it";
    // The drag moved the border between the lines, as the pointer went.
    EXPECT_EQ(lineFields(*row)[0]->stringValue(), "0,0.7");
    window->setContentView(nullptr);
}

TEST_F(RowsFixture, ADiscreteMapsRowShowsItsBandsAndTakesEntries) {
    auto map = keep(KRColorMapDiscrete::createColorMapDiscreteFor(&doc));
    const std::shared_ptr<platform::View> row = map->containingListView();
    ASSERT_TRUE(row);
    // The first line and the preview.
    const double empty = row->height();
    EXPECT_EQ(empty, KRVariable::kRowHeight + 2 * KRVariable::kLineHeight);
    row_check::expectLaidOutInside(*row);
    EXPECT_TRUE(lineFields(*row).empty()) << "the first line has no value";
    EXPECT_TRUE(buttons(*row, "Minus").empty());
    ASSERT_EQ(viewsOf<platform::TokenField>(*row).size(), 1u);
    EXPECT_EQ(viewsOf<platform::TokenField>(*row)[0], map->firstLine()->title().field().get());

    doc.undo.removeAllActions();
    buttons(*row, "Plus")[0]->click();
    buttons(*row, "Plus")[1]->click();
    ASSERT_EQ(map->allLines().size(), 2u);
    EXPECT_EQ(doc.undo.undoCount(), 2u);
    EXPECT_EQ(row->height(), empty + 2 * KRVariable::kLineHeight);
    row_check::expectLaidOutInside(*row);
    std::vector<platform::TextField*> values = lineFields(*row);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0]->stringValue(), "1");
    values[1]->enter("5");
    EXPECT_EQ(doc.undo.undoCount(), 3u);
    // Lowest band black, then red above 1 and red above 5.
    std::vector<KRColorWell*> wells = viewsOf<KRColorWell>(*row);
    ASSERT_EQ(wells.size(), 3u);
    wells[2]->userPicksColor({0, 1, 0, 1});
    EXPECT_EQ(doc.undo.undoCount(), 4u);
    KRColorRamp::Ptr ramp = map->colorRamp();
    EXPECT_EQ(rgba(ramp->colorForValue(0)), (std::array<double, 4>{0, 0, 0, 1}));
    EXPECT_EQ(rgba(ramp->colorForValue(3)), (std::array<double, 4>{1, 0, 0, 1}));
    EXPECT_EQ(rgba(ramp->colorForValue(6)), (std::array<double, 4>{0, 1, 0, 1}));
    platform::View* preview = row->subviews().back().get();
    // Tiles as wide as they are high, from 1 point in.
    const double tile = preview->height() - 4;
    const platform::GraphicsPoint last = preview->convertPointToView({1 + 2.5 * tile, preview->height() / 2}, row.get());
    EXPECT_GT(drawn(*row).at(last.x, last.y)[1], 200) << "the preview's third tile is green";
    const platform::PropertyList saved = map->propertyList(platform::PropertyList());
    ASSERT_TRUE(saved.get("Entries") && saved.get("Entries")->isArray());
    EXPECT_EQ(saved.get("Entries")->asArray().size(), 2u);

    buttons(*row, "Minus")[0]->click();
    EXPECT_EQ(map->allLines().size(), 1u);
    EXPECT_EQ(row->height(), empty + KRVariable::kLineHeight);
    doc.undo.undo();
    EXPECT_EQ(map->allLines().size(), 2u);
    for (int i = 0; i < 4; ++i) doc.undo.undo();
    EXPECT_TRUE(map->allLines().empty());
    EXPECT_EQ(row->height(), empty);
}

}  // namespace colour_map_rows_test
