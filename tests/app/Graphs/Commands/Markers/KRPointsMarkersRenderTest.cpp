// Every marker type drawn through the graphics context and compared with
// reference pictures that were checked by eye once. Set
// AMBREL_WRITE_MARKER_REFERENCES=1 to write them again after a deliberate change.
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/ImageIO.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "tests/app/Graphs/Commands/Markers/KRPointsMarkersTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace markers_test;

namespace {

constexpr double kCell = 30;
constexpr int kColumns = 8;

// Cells run left to right from the top, with y upward: k = 0 is centred at (15, 135) and k = 9 at
// (45, 105). Five rows of 30 fill the height of 150.
_Point2D cellCentre(int k) { return {kCell * (k % kColumns) + kCell / 2, 150 - kCell * (k / kColumns) - kCell / 2}; }

// All 38 types (cell k holds type k + 1), then error bars, then a line cut by circle markers.
std::shared_ptr<VQDrawingGroup> markerSheet() {
    auto sheet = VQDrawingGroup::create();
    sheet->setGroupFrame({0, 0, kColumns * kCell, 150});
    const auto stroke = line(1.5, VQColor::rgb(0.1, 0.2, 0.7));
    const auto inside = fill(VQColor::rgb(1, 0.7, 0.2));
    for (int k = 0; k < KRPointsMarkers::kLastMarkerType; ++k) {
        const _Point2D c = cellCentre(k);
        const int64_t type = k + 1;
        // The symbols reach past their circle: smaller, the female one raised by its stem.
        const bool symbol = vqmarkers::outlineOf(type) == vqmarkers::Outline::Symbol;
        auto at = points({{c.x, type == vqmarkers::kFemale ? c.y + 5 : c.y}});
        auto g = KRPointsMarkers::createPoints(at, type, symbol ? 10 : 16, nullptr, 1, true, false,
                                               stroke, inside, sheet->groupFrame(), 1, nullptr);
        // A type that gives no group leaves its cell blank and the others in place.
        if (g) sheet->addObject(g);
    }
    // Error bars with caps (tag 2) and an ellipse (tag 9) in the next two cells.
    VQ1DAdezDrawingInfo info;
    // Shift 0 and scale 1 on both axes, so the error bar values below can be given directly in
    // sheet units.
    info.setXLinearShiftScale(0, 1);
    info.setYLinearShiftScale(0, 1);
    info.setBoundingBox(Box2D{0, 240, 0, 150, 0});
    info.setGraphRegion(VQRect{0, 0, 240, 150});
    for (int tag : {2, 9}) {
        const _Point2D c = cellCentre(tag == 2 ? 38 : 39);
        // The point, then its limits in x and in y. The four distances differ (8, 10, 6, 12), so
        // sides or axes that are swapped change the picture. In cell 38, centred at (195, 15), the
        // bars run from 187 to 205 and from 9 to 27, inside the cell.
        auto e = values({c.x, c.y, c.x - 8, c.x + 10, c.y - 6, c.y + 12});
        // The error bars are passed as a matrix of six rows and one column, so the flat list is
        // copied into that shape.
        auto shaped = VQDoubleArrayContainer::createArrayOfSizeMN(6, 1);
        for (int r = 0; r < 6; ++r) shaped->mutableDoublePointer()[r] = e->doubleArray()(r);
        auto t = VQCharacterArrayContainer::createArrayOfLength(1);
        t->mutableCharPointer()[0] = 15;
        auto g = KRPointsMarkers::computeErrorBars(shaped, t, 0, 0, VQBoundingRangeCreate(-1e9, 1e9), &info, tag,
                                                   VQColor::rgb(0.6, 0, 0), VQColor::rgb(0.9, 0.9, 1), 1);
        if (g) sheet->addObject(g);
    }
    return sheet;
}

// A zig-zag line clipped by the crop path of hollow circles on its corners.
std::shared_ptr<VQDrawingGroup> cropSheet() {
    auto sheet = VQDrawingGroup::create();
    sheet->setGroupFrame({0, 0, 120, 40});
    std::vector<_Point2D> corners{{10, 10}, {35, 30}, {60, 10}, {85, 30}, {110, 10}};
    auto at = points(corners);
    // Type and size must be those of the markers drawn at the end. Otherwise the line would show
    // inside the circles or stop short of them.
    auto crop = KRPointsMarkers::createCropForFillPoints(at, 2, 12, nullptr, 1, sheet->groupFrame(), 1, nullptr);
    auto lineGroup = VQDrawingGroup::create();
    for (size_t i = 0; i + 1 < corners.size(); ++i) {
        auto seg = VQDrawingPath::singleLineFrom(corners[i], corners[i + 1]);
        seg->setCurveStyle(line(2));
        lineGroup->addObject(seg);
    }
    if (crop) sheet->addObject(lineGroup->cropWith(crop));
    // Added after the line, so the outlines lie over its cut ends. There is no fill style, so
    // whatever the crop fails to remove stays visible inside.
    sheet->addObject(KRPointsMarkers::createPoints(at, 2, 12, nullptr, 1, true, false, line(1, VQColor::rgb(0.8, 0, 0)),
                                                   nullptr, sheet->groupFrame(), 1, nullptr));
    return sheet;
}

std::shared_ptr<platform::BitmapImage> render(const VQDrawingGroup& sheet, int scale) {
    const VQRect f = sheet.groupFrame();
    // The bitmap has scale pixels per unit, while drawing goes on in sheet units. The casts expect
    // a frame of whole units.
    auto context = platform::GraphicsContext::createBitmap(static_cast<int>(f.width) * scale, static_cast<int>(f.height) * scale,
                                                 f.width, f.height);
    sheet.drawIntoGraphicsContext(*context, 0, true);
    return context->bitmapImage();
}

void compareWithReference(const platform::BitmapImage& image, const std::string& name) {
    const auto path = ambrel_test::dataDir() / "markers" / name;
    auto png = platform::ImageIO::encodePNG(image);
    ASSERT_TRUE(png);
    // When set, the file is written first and then read back below, so such a run compares the
    // picture with itself.
    if (std::getenv("AMBREL_WRITE_MARKER_REFERENCES")) {
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary and closes at the end of this statement; the data is on file
        // before it is opened for reading.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), png->size());
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path << " is missing";
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto reference = platform::ImageIO::decodePNG(bytes.data(), bytes.size());
    ASSERT_TRUE(reference);
    // Sizes must agree before the loop reads the same pixel from both images.
    ASSERT_EQ(reference->pixelsWide(), image.pixelsWide());
    ASSERT_EQ(reference->pixelsHigh(), image.pixelsHigh());
    int differing = 0, inked = 0;
    for (int y = 0; y < image.pixelsHigh(); ++y)
        for (int x = 0; x < image.pixelsWide(); ++x) {
            uint8_t a[4], b[4];
            image.rgbaAt(x, y, a);
            reference->rgbaAt(x, y, b);
            inked += a[3] != 0;
            for (int c = 0; c < 4; ++c)
                if (std::abs(a[c] - b[c]) > 24) {
                    // The break counts a pixel once, however many of its four samples are off by
                    // more than 24.
                    ++differing;
                    break;
                }
        }
    // Keeps a blank picture from passing against a blank reference.
    EXPECT_GT(inked, 1000);
    // Anti-aliasing may differ by a shade between library versions; shapes may not.
    EXPECT_LE(differing, 40) << "write the current picture with AMBREL_WRITE_MARKER_REFERENCES=1 and compare";
    // A failing picture is kept outside the reference folder, so that it can be looked at without
    // replacing the reference.
    if (differing > 40) {
        auto out = ambrel_test::freshDir("markers") / name;
        std::ofstream(out, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), png->size());
        ADD_FAILURE() << "current picture: " << out;
    }
}

} // namespace

TEST(KRPointsMarkersRender, EveryMarkerTypeMatchesItsReference) {
    auto image = render(*markerSheet(), 2);
    ASSERT_TRUE(image);
    compareWithReference(*image, "marker-types.png");
}

TEST(KRPointsMarkersRender, LinesAreCutAwayUnderMarkers) {
    auto sheet = cropSheet();
    auto image = render(*sheet, 4);
    ASSERT_TRUE(image);
    // Inside a hollow circle (radius 6 about (35, 30)) the line does not show.
    uint8_t p[4];
    // The line passes (33, 28.4), so this spot would be inked without the crop; it is about 2.8
    // from the centre of the circle. The image has 4 pixels a unit and rows from the top, hence 40
    // - 28.
    image->rgbaAt(4 * 33, 4 * (40 - 28), p);
    EXPECT_EQ(p[3], 0);
    // At x = 22 the line is at y = 19.6, and about 15 units from the nearer corner, well clear of
    // both circles. This shows that the crop removes only what lies under the markers.
    image->rgbaAt(4 * 22, 4 * (40 - 20) + 1, p);  // on the line between two markers
    EXPECT_GT(p[3], 0);
    compareWithReference(*image, "marker-crop.png");
}
