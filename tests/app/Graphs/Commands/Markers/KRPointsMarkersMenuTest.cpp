/*
 * Checks the marker type table from the user's side: which tags have a fill or a line, what each
 * one draws, and which picture stands for it in a point menu. The first two tests build real
 * drawings through createPoints and hold their shape against the table, so that a row and its
 * drawing code cannot drift apart. The menu test then replaces titles by picture names, draws one
 * such picture by its name alone, and renders the light and dark versions. Tags outside the table
 * are tried too, because lookups must answer for them without failing.
 */
#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "app/Graphs/Commands/Markers/KRPointsMarkersShapes.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Menu.h"
#include "platform/UI/MenuPictures.h"
#include "tests/app/Graphs/Commands/Markers/KRPointsMarkersTestSupport.h"

using namespace markers_test;

TEST(KRPointsMarkersMenu, FlagsMatchTheTable) {
    // Each tag with a fill is also in the line list below; tags 10, 11, 24, 25 and 37 have a line
    // only. The loop starts below zero and ends past the last tag, so unknown tags must answer
    // false to both questions.
    const std::vector<int> fills{2, 4, 6, 8, 12, 13, 14, 15, 16, 18, 20, 22, 26, 27, 28, 29, 30, 31, 32, 33, 35, 36};
    const std::vector<int> lines{2,  4,  6,  8,  10, 11, 12, 13, 14, 15, 16, 18, 20, 22, 24,
                                 25, 26, 27, 28, 29, 30, 31, 32, 33, 35, 36, 37};
    for (int64_t t = -5; t <= 45; ++t) {
        EXPECT_EQ(KRPointsMarkers::typeHasFill(t), std::count(fills.begin(), fills.end(), t) == 1) << t;
        EXPECT_EQ(KRPointsMarkers::typeHasLine(t), std::count(lines.begin(), lines.end(), t) == 1) << t;
    }
    // The marker builder keeps a fill style exactly for the tags with a fill.
    for (int64_t t = 4; t <= 38; ++t) {
        // Only a fill style is passed. A tag that has nothing to fill is therefore left with
        // nothing to draw, and the builder must answer null instead of an empty group.
        auto g = KRPointsMarkers::createPoints(points({{10, 10}}), t, 8, nullptr, 1, true, false, nullptr, fill(),
                                               VQRect{0, 0, 20, 20}, 1, nullptr);
        EXPECT_EQ(g != nullptr, KRPointsMarkers::typeHasFill(t)) << t;
    }
    EXPECT_EQ(KRPointsMarkers::titleForType(23), "Filled Star");
    EXPECT_EQ(KRPointsMarkers::titleForType(38), "Asterisk");
    // One past the last tag: the lookup gives an empty title.
    EXPECT_EQ(KRPointsMarkers::titleForType(39), "");
}

namespace {

// The path leaves of a drawing, its groups opened.
void pathLeaves(const VQDrawingBasic::Ptr& node, std::vector<std::shared_ptr<VQDrawingPath>>& out) {
    // Groups nest, so the walk goes down depth first. A node that is neither a group nor a path is
    // passed over.
    if (auto group = std::dynamic_pointer_cast<VQDrawingGroup>(node)) {
        for (size_t i = 0; i < group->count(); ++i) pathLeaves(group->objectAtIndex(i), out);
    } else if (auto path = std::dynamic_pointer_cast<VQDrawingPath>(node)) {
        out.push_back(path);
    }
}

} // namespace

// Each row of the marker table is drawn as its outline and inside say.
TEST(KRPointsMarkersMenu, EveryTypeIsDrawnAsTheTableSays) {
    using vqmarkers::Outline;
    for (const vqmarkers::MarkerType& type : vqmarkers::markerTypes()) {
        const Outline o = type.outline;
        // A half box appears here and again in the halfRectangleOffsets check: it needs both its
        // full outline and the half that is filled.
        EXPECT_EQ(!kr_markers::outlineOffsets(type.tag).empty(), o == Outline::Polygon || o == Outline::HalfBox)
            << type.title;
        EXPECT_EQ(!kr_markers::segmentOffsets(type.tag).empty(), o == Outline::Segments) << type.title;
        EXPECT_EQ(!kr_markers::halfRectangleOffsets(type.tag).empty(), o == Outline::HalfBox) << type.title;
        EXPECT_EQ(KRPointsMarkers::titleForType(type.tag), type.title);
        // Drawn with a line style only, size 10 at (50, 50).
        auto g = KRPointsMarkers::createPoints(points({{50, 50}}), type.tag, 10, nullptr, 1, true, false, line(),
                                               nullptr, VQRect{0, 0, 100, 100}, 1, nullptr);
        ASSERT_TRUE(g) << type.title;
        std::vector<std::shared_ptr<VQDrawingPath>> leaves;
        pathLeaves(g, leaves);
        // With a line style even this type gives a group, checked just above, but one without a
        // path in it.
        if (o == Outline::Nothing) {
            EXPECT_TRUE(leaves.empty()) << type.title;
            continue;
        }
        ASSERT_FALSE(leaves.empty()) << type.title;
        // A part filled with the line colour: the solid types and the shapes with a solid part.
        bool solidPart = false;
        // No fill style was passed, so a filled leaf can only have been filled by the marker code
        // itself.
        for (const auto& leaf : leaves) solidPart = solidPart || leaf->curveStyle()->fillCurve();
        const bool solidShape = o == Outline::HalfBox || o == Outline::Wedge || o == Outline::Disc;
        EXPECT_EQ(solidPart, type.inside == vqmarkers::Inside::Solid || solidShape) << type.title;
        // Only the symbols reach well past the marker's size (the box allows for the line's joins).
        const VQRect b = g->boundingRectangle();
        // The largest distance from the centre (50, 50) to a side of the box. A marker of size 10
        // reaches about 5, so a limit of 8 leaves 3 units for line width and joins.
        const double reach = std::max({50 - b.x, 50 - b.y, b.x + b.width - 50, b.y + b.height - 50});
        EXPECT_EQ(reach > 8, o == Outline::Symbol) << type.title << " reaches " << reach;
    }
}

TEST(KRPointsMarkersMenu, PicturesReplaceTitles) {
    // A null menu must be accepted and left alone.
    KRPointsMarkers::substituteItemsInPointMenu(nullptr);
    auto build = [] {
        auto menu = std::make_shared<platform::Menu>();
        menu->addItem(platform::MenuItem::create("No Point", 1));
        menu->addItem(platform::MenuItem::separatorItem());
        menu->addItem(platform::MenuItem::create("Circle", 2));
        menu->addItem(platform::MenuItem::create("Female", 27));
        menu->addItem(platform::MenuItem::create("Beyond", 40));
        return menu;
    };
    // Two separate menus, so that the second pass shows the picture names being used again.
    auto a = build(), b = build();
    KRPointsMarkers::substituteItemsInPointMenu(a.get());
    KRPointsMarkers::substituteItemsInPointMenu(b.get());
    EXPECT_EQ(a->items()[0]->title(), "No Point");
    EXPECT_EQ(a->items()[0]->imageName(), "");
    EXPECT_EQ(a->items()[1]->imageName(), "");
    EXPECT_EQ(a->items()[2]->title(), "");
    EXPECT_EQ(a->items()[2]->imageName(), KRPointsMarkers::menuImageName(2));
    EXPECT_EQ(a->items()[4]->title(), "");  // nothing drawn, the title goes all the same
    EXPECT_EQ(b->items()[2]->imageName(), a->items()[2]->imageName());
    // The display draws the picture by its name: the circle's ink inside its 12 x 12 box.
    EXPECT_EQ(platform::MenuPictures::size(KRPointsMarkers::menuImageName(2)), (platform::GraphicsSize{12, 12}));
    // One pixel per unit, so the box drawn at (6, 6) covers pixels 6 to 17 in both directions.
    auto bitmap = platform::GraphicsContext::createBitmap(24, 24, 24, 24);
    ASSERT_TRUE(bitmap);
    ASSERT_TRUE(platform::MenuPictures::draw(*bitmap, KRPointsMarkers::menuImageName(2), {6, 6, 12, 12}));
    const auto pixels = bitmap->drawnPixels();
    ASSERT_TRUE(pixels);
    int inked = 0, outside = 0;
    for (int y = 0; y < pixels->height; ++y)
        for (int x = 0; x < pixels->width; ++x) {
            // The fourth byte of a pixel is its alpha. Asking for more than 128 leaves out the
            // faint edge of the anti-aliasing.
            const bool ink = pixels->data[y * pixels->stride + 4 * x + 3] > 128;
            inked += ink;
            // Limits of 5 and 18 allow one pixel of spill on each side of the box.
            outside += ink && (x < 5 || x > 18 || y < 5 || y > 18);
        }
    EXPECT_GT(inked, 10);
    EXPECT_EQ(outside, 0);
    EXPECT_FALSE(platform::MenuPictures::size(KRPointsMarkers::menuImageName(1))) << "No Point keeps its title";
    EXPECT_EQ(KRPointsMarkers::menuImageForType(2), KRPointsMarkers::menuImageForType(2));  // one picture per process

    // The circle sits at (6, 6), the female symbol's circle at (6, 8).
    auto circle = KRPointsMarkers::menuImageForType(2);
    const VQRect c = circle->light->boundingRectangle();
    EXPECT_NEAR(c.x + c.width / 2, 6, 1e-9);
    EXPECT_NEAR(c.y + c.height / 2, 6, 1e-9);
    auto female = KRPointsMarkers::menuImageForType(27);
    ASSERT_GE(female->light->count(), 2u);
    const VQRect f = shapeBounds(female->light->objectAtIndex(0));  // the circle fill
    EXPECT_NEAR(f.y + f.height / 2, 8, 1e-9);
    EXPECT_FALSE(female->light->higherQualityCallback());
    // An unknown tag gives a picture object with an empty drawing, not null, so callers can use it
    // directly.
    EXPECT_EQ(KRPointsMarkers::menuImageForType(40)->light->count(), 0u);

    // Light: black outline on white; dark: white outline on black.
    auto light = circle->render(false, 2), dark = circle->render(true, 2);
    ASSERT_TRUE(light && dark);
    // 12 units at scale 2. Pixel (12, 12) is thus the centre of the circle, and (12, 3) lies on
    // its outline straight above.
    EXPECT_EQ(light->pixelsWide(), 24);
    uint8_t centre[4], edge[4];
    light->rgbaAt(12, 12, centre);
    light->rgbaAt(12, 3, edge);
    EXPECT_EQ(centre[0], 255);
    EXPECT_LT(edge[0], 128);
    EXPECT_GT(edge[3], 128);
    dark->rgbaAt(12, 12, centre);
    EXPECT_EQ(centre[0], 0);
    // A red of 0 would also fit a transparent pixel; the alpha shows that the inside is really
    // painted black.
    EXPECT_EQ(centre[3], 255);
}
