// Copies on the general pasteboard: the types of a graph copy, the
// single-type copies, marker groups and the small graphic view's copy.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Foundation/Views/KRDrawingView.h"
#include "app/Foundation/Views/MBGraphicView.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"

using namespace views_test;

namespace {

// A type with no data gives an empty vector, so a missing type shows up in the caller's decode,
// size or comparison check and not as an error here.
std::vector<uint8_t> payload(const std::string& type) {
    return platform::Pasteboard::generalPasteboard()->dataForType(type).value_or(std::vector<uint8_t>{});
}

// The bytes go through a real file because pdfinfo reads from disk. The result is the text from
// "Page size:" to the end of that line, and if the label is absent the whole output is returned,
// so that a failed comparison prints what the tool said.
std::string pdfPageSize(const std::vector<uint8_t>& pdf, const std::string& name) {
    auto dir = ambrel_test::freshDir(name);
    save(dir / "copy.pdf", pdf);
    auto info = run("/usr/bin/pdfinfo " + (dir / "copy.pdf").string());
    const auto at = info.output.find("Page size:");
    return at == std::string::npos ? info.output : info.output.substr(at, info.output.find('\n', at) - at);
}

// The pasteboard and the message log are reached through static functions and would carry over
// from one test to the next, so each test here starts by emptying both.
class Copies : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Pasteboard::resetForTesting();
        clearMessages();
    }
};

} // namespace

TEST_F(Copies, AGraphCopyWritesPDFTIFFDescriptionAndHotspot) {
    requireTool("/usr/bin/pdfinfo");
    requireTool("/usr/bin/tiffinfo");
    FigureGraph graph;
    // The view is larger than the 300 x 200 drawing set below, so the sizes checked later can only
    // come from the drawing size, not from the frame. The graph is declared before the view and
    // therefore outlives it, which matters because the view is given its bare address.
    KRDrawingView view({500, 400});
    view.setDrawingDelegate(&graph);
    view.setDrawingSize(300, 200);
    ASSERT_TRUE(view.copyWithHotspot({12.5, -3}));
    // Comparing whole vectors fixes the order of the types as well as their presence.
    EXPECT_EQ(platform::Pasteboard::generalPasteboard()->types(),
              (std::vector<std::string>{"NSPDFPboardType", "NSTIFFPboardType", "QXGraphicPboardType", "MBHotspot",
                                        platform::Pasteboard::kStringType, KRDrawingView::kSVGType}));
    // The graph is asked without a destination, at scale 1, at scale 2 for the bitmap, and for the SVG.
    EXPECT_EQ(graph.destinations, (std::vector<std::string>{"", "Image", "SVG"}));
    EXPECT_EQ(graph.scales, (std::vector<double>{1, 2, 1}));
    // The SVG of the drawing size, and the same source as the text.
    const auto svgBytes = payload(KRDrawingView::kSVGType);
    const std::string svg(svgBytes.begin(), svgBytes.end());
    EXPECT_TRUE(contains(svg, "<svg") && contains(svg, "</svg>")) << svg.substr(0, 200);
    EXPECT_TRUE(contains(svg, "300") && contains(svg, "200")) << svg.substr(0, 300);
    // The plain text and the SVG type must hold the same bytes, so a text editor receives the SVG
    // source.
    EXPECT_EQ(payload(platform::Pasteboard::kStringType), svgBytes);

    EXPECT_EQ(pdfPageSize(payload("NSPDFPboardType"), "copy-pdf"), "Page size:       300 x 200 pts");

    const auto tiffBytes = payload("NSTIFFPboardType");
    auto tiff = platform::ImageIO::decode(tiffBytes);
    ASSERT_TRUE(tiff);
    // The bitmap is drawn at scale 2: 300 x 200 points become 600 x 400 pixels.
    EXPECT_EQ(tiff->pixelsWide(), 600);
    EXPECT_EQ(tiff->pixelsHigh(), 400);
    EXPECT_EQ(pixelAt(*tiff, 2, 2, 2).a, 0);    // transparent background
    EXPECT_GT(pixelAt(*tiff, 80, 70, 2).r, 240);  // the red block
    auto dir = ambrel_test::freshDir("copy-tiff");
    save(dir / "copy.tif", tiffBytes);
    auto info = run("/usr/bin/tiffinfo " + (dir / "copy.tif").string());
    EXPECT_TRUE(contains(info.output, "Compression Scheme: LZW")) << info.output;
    // The resolution has to follow the scale, 2 * 72 = 144, so that 600 pixels still measure 600 /
    // 144 * 72 = 300 points when pasted.
    EXPECT_TRUE(contains(info.output, "Resolution: 144, 144 pixels/inch")) << info.output;

    std::optional<_Point2D> size;
    auto group = VQDrawingGroup::createFromPasteboardData(payload("QXGraphicPboardType"), &size);
    // Both are checked before use: the group is dereferenced below, and the size is an optional
    // filled in through the pointer.
    ASSERT_TRUE(group && size);
    EXPECT_EQ(size->x, 300);
    EXPECT_EQ(size->y, 200);
    // The graphic comes back in drawing points, not doubled like the bitmap; the tolerance only
    // absorbs rounding.
    EXPECT_NEAR(group->boundingRectangle().x, 30, 1e-9);

    auto hotspot = platform::PropertyListCodec::fromData(payload("MBHotspot"));
    ASSERT_TRUE(hotspot);
    EXPECT_EQ(hotspot->get("X")->asReal(), 12.5);
    EXPECT_EQ(hotspot->get("Y")->asReal(), -3);

    // The menu action has no hotspot: both coordinates not-a-number.
    ASSERT_TRUE(view.copy());
    hotspot = platform::PropertyListCodec::fromData(payload("MBHotspot"));
    ASSERT_TRUE(hotspot);
    // Not-a-number is unequal even to itself, so an equality check could not be used here.
    EXPECT_TRUE(std::isnan(hotspot->get("X")->asReal()));
    EXPECT_TRUE(std::isnan(hotspot->get("Y")->asReal()));
}

// The plain text carries the SVG source, so a graph that offers no SVG loses both types; the other
// four keep their order.
TEST_F(Copies, AGraphWithoutSVGCopiesWithoutTextOrSVG) {
    FigureGraph polar(false);
    KRDrawingView view({300, 200});
    view.setDrawingDelegate(&polar);
    ASSERT_TRUE(view.copy());
    EXPECT_EQ(platform::Pasteboard::generalPasteboard()->types(),
              (std::vector<std::string>{"NSPDFPboardType", "NSTIFFPboardType", "QXGraphicPboardType", "MBHotspot"}));
}

TEST_F(Copies, SingleTypeCopiesAndTheirBackgrounds) {
    requireTool("/usr/bin/pdfinfo");
    FigureGraph graph;
    KRDrawingView view({300, 200});
    view.setDrawingDelegate(&graph);
    // Set once for all three copies below: the first two leave it alone, and the opaque one must
    // override it for its own bitmap only.
    view.setHideBackground(true);

    ASSERT_TRUE(view.copyPDFOnly());
    // A list of exactly one type also shows that a copy replaces what the previous one declared:
    // after the TIFF copy below, the PDF type is gone.
    EXPECT_EQ(platform::Pasteboard::generalPasteboard()->types(), std::vector<std::string>{"NSPDFPboardType"});
    // The graph's record grows with each request, so only the last entry belongs to this copy.
    // Here it is asked for "PDF", where the full copy asks with an empty destination.
    EXPECT_EQ(graph.destinations.back(), "PDF");
    EXPECT_EQ(pdfPageSize(payload("NSPDFPboardType"), "pdf-only"), "Page size:       300 x 200 pts");

    ASSERT_TRUE(view.copyTIFFOnly());
    EXPECT_EQ(platform::Pasteboard::generalPasteboard()->types(), std::vector<std::string>{"NSTIFFPboardType"});
    EXPECT_EQ(pixelAt(*platform::ImageIO::decode(payload("NSTIFFPboardType")), 2, 2, 2).a, 0);

    // Opaque even on a view that hides its background, which it still does afterwards.
    ASSERT_TRUE(view.copyOpaqueTIFFOnly());
    Pixel corner = pixelAt(*platform::ImageIO::decode(payload("NSTIFFPboardType")), 2, 2, 2);
    EXPECT_EQ(corner.a, 255);
    EXPECT_EQ(corner.g, 255);
    EXPECT_TRUE(view.hideBackground());
}

TEST_F(Copies, NothingToCopyLeavesThePasteboardAsItWas) {
    auto pasteboard = platform::Pasteboard::generalPasteboard();
    pasteboard->declareTypes({"public.utf8-plain-text"});
    pasteboard->setStringForType("kept", "public.utf8-plain-text");
    // Taken after the setup's own declaration and write, so an equal count at the end means that
    // none of the three refused copies touched the pasteboard.
    const auto count = pasteboard->changeCount();

    KRDrawingView empty({100, 100});  // no graph, no graphic
    EXPECT_FALSE(empty.copy());
    // This group was never given a frame, and the copy takes its page from the frame, so it
    // reports the lack and returns false.
    EXPECT_FALSE(KRDrawingView::copyDrawingGroupWithHotspot(VQDrawingGroup::create(), {0, 0}));
    EXPECT_TRUE(received("Group frame not set for copy"));
    MBGraphicView small(50, 50);
    EXPECT_FALSE(small.copyToClipboard());
    EXPECT_EQ(pasteboard->changeCount(), count);
    EXPECT_EQ(pasteboard->stringForType("public.utf8-plain-text"), "kept");
}

TEST_F(Copies, AMarkerGroupIsCopiedAtItsFrame) {
    requireTool("/usr/bin/pdfinfo");
    requireTool("/usr/bin/pdftoppm");
    // A marker centred on the origin: its frame starts below and left of it.
    auto marker = VQDrawingGroup::createWithDrawingObject(filledRect({-10, -10, 20, 20}, VQColor::rgb(0, 0, 1)));
    // The frame has to be set by hand, since a group without one is refused. Its negative origin
    // must be moved to the page's corner, or part of the marker would fall off the page.
    marker->setGroupFrame({-10, -10, 20, 20});
    ASSERT_TRUE(KRDrawingView::copyDrawingGroupWithHotspot(marker, {0, 0}));
    const auto pdf = payload("NSPDFPboardType");
    EXPECT_EQ(pdfPageSize(pdf, "marker"), "Page size:       20 x 20 pts");
    auto dir = ambrel_test::freshDir("marker-raster");
    save(dir / "m.pdf", pdf);
    // At 72 pixels per inch one pixel is one point, so the 20 point page can be probed with point
    // coordinates. With -singlefile no page number is added, which gives the plain name m.png read
    // below.
    run("/usr/bin/pdftoppm -png -r 72 -singlefile " + (dir / "m.pdf").string() + " " + (dir / "m").string());
    auto page = platform::ImageIO::decodeFile(dir / "m.png");
    ASSERT_TRUE(page);
    for (auto [x, y] : {std::pair{2, 2}, {17, 17}, {2, 17}}) EXPECT_GT(pixelAt(*page, x, y).b, 240) << x << "," << y;
    // White paper has full blue as well, so it is the low red that tells the marker from an empty
    // page.
    EXPECT_LT(pixelAt(*page, 10, 10).r, 20);  // the whole page is the marker
    // Its bitmap shows the marker enlarged to scale 2.
    auto tiff = platform::ImageIO::decode(payload("NSTIFFPboardType"));
    ASSERT_TRUE(tiff);
    // 20 points at scale 2.
    EXPECT_EQ(tiff->pixelsWide(), 40);
    EXPECT_EQ(pixelAt(*tiff, 1, 1, 2).a, 255);
    EXPECT_EQ(pixelAt(*tiff, 19, 19, 2).b, 255);
}

TEST_F(Copies, TheSmallGraphicViewCopiesItsFrame) {
    requireTool("/usr/bin/pdfinfo");
    // The view is larger than its 10 x 10 graphic, so page, bitmap and stored size can be seen to
    // follow the view's frame.
    MBGraphicView small(60, 30);
    small.setGraphic(VQDrawingGroup::createWithDrawingObject(filledRect({0, 0, 10, 10}, VQColor::rgb(1, 0, 0))));
    ASSERT_TRUE(small.copyToClipboard());
    auto pasteboard = platform::Pasteboard::generalPasteboard();
    EXPECT_EQ(pasteboard->types(),
              (std::vector<std::string>{"NSPDFPboardType", "NSTIFFPboardType", "QXGraphicPboardType", "MBHotspot"}));
    // The type is declared but carries no data, unlike the graph copy, which writes coordinates
    // even when they are not-a-number.
    EXPECT_FALSE(pasteboard->hasPayloadForType("MBHotspot"));
    EXPECT_EQ(pdfPageSize(payload("NSPDFPboardType"), "small-copy"), "Page size:       60 x 30 pts");
    auto tiff = platform::ImageIO::decode(payload("NSTIFFPboardType"));
    ASSERT_TRUE(tiff);
    // One pixel per point: this copy is made at scale 1, not at 2 like the graph's.
    EXPECT_EQ(tiff->pixelsWide(), 60);
    // Green is compared because white and red both have full red: (40, 20) lies outside the 10 x
    // 10 square, (5, 5) inside it.
    EXPECT_EQ(pixelAt(*tiff, 40, 20).g, 255);  // white
    EXPECT_EQ(pixelAt(*tiff, 5, 5).g, 0);      // red
    std::optional<_Point2D> size;
    ASSERT_TRUE(VQDrawingGroup::createFromPasteboardData(payload("QXGraphicPboardType"), &size));
    EXPECT_EQ(size->x, 60);
}
