// The writers of the graph view: every format opened by an outside tool,
// the layout asked of the graph, background, scale, grey and antialiasing
// rules, and atomic writes.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "app/Foundation/Views/KRDrawingView.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Quartz/VQDrawingQXG.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"

using namespace views_test;

namespace {

// Exercises the exporters behind a drawing view by writing files to a fresh folder, then checking
// them with command-line tools, with the platform's own decoder, or both. A recording graph stands
// in as the view's delegate: it notes the destination, scale and size of each layout asked of it,
// so a test can tell whether a picture came from a new layout or from the graphic already set on
// the view. GraphView bundles that graph with a 300 x 200 drawing and a ready graphic. Tests that
// need other shapes build their own graph and view. Records add up over calls, so they are cleared
// where only the next call should count.
struct GraphView {
    FigureGraph graph;
    // Declared after the graph, so it is destroyed first, while the delegate it was given still
    // exists.
    KRDrawingView view{{500, 400}};
    explicit GraphView(bool cartesian = true) : graph(cartesian) {
        view.setDrawingDelegate(&graph);
        view.setDrawingSize(300, 200);
        view.setGraphic(figure());
    }
};

std::shared_ptr<platform::BitmapImage> decodeFile(const std::filesystem::path& path) { return platform::ImageIO::decodeFile(path); }

} // namespace

TEST(KRGraphExporter, VectorFormatsAreLaidOutForTheirDestinationAndOpenInOutsideTools) {
    for (auto tool : {"/usr/bin/pdfinfo", "/usr/bin/gs", "/usr/bin/xmllint", "/usr/bin/rsvg-convert", "/usr/bin/python3"})
        requireTool(tool);
    GraphView g;
    auto dir = ambrel_test::freshDir("vector-exports");
    ASSERT_TRUE(g.view.savePDFIntoAllowTransparency(dir / "g.pdf", true));
    ASSERT_TRUE(g.view.saveEPSInto(dir / "g.eps"));
    ASSERT_TRUE(g.view.saveSVGInto(dir / "g.svg"));
    // At drawing scale 1 the qxg would describe the graphic already on the view and the graph
    // would not be asked, so "QXG" would be absent from the list below. The layout itself is still
    // expected at scale 1.
    g.view.setDrawingScale(2);  // recomputed for the description
    ASSERT_TRUE(g.view.saveQXGInto(dir / "g.qxg"));
    EXPECT_EQ(g.graph.destinations, (std::vector<std::string>{"PDF", "EPS", "SVG", "QXG"}));
    for (size_t i = 0; i < g.graph.scales.size(); ++i) {
        EXPECT_EQ(g.graph.scales[i], 1);
        EXPECT_EQ(g.graph.sizes[i], (KRSize{300, 200}));
    }

    auto info = run("/usr/bin/pdfinfo " + (dir / "g.pdf").string());
    EXPECT_EQ(info.status, 0) << info.output;
    EXPECT_TRUE(contains(info.output, "Page size:       300 x 200 pts")) << info.output;

    // The EPS is bounded by the page; Ghostscript finds the ink inside it.
    const std::string eps = readText(dir / "g.eps");
    EXPECT_TRUE(contains(eps, "%!PS-Adobe-3.0 EPSF-3.0"));
    EXPECT_TRUE(contains(eps, "\n%%BoundingBox: 0 0 300 200")) << eps.substr(0, 400);
    auto bbox = run("/usr/bin/gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=bbox " + (dir / "g.eps").string());
    EXPECT_EQ(bbox.status, 0) << bbox.output;
    // Starting at -1 makes a failed scan visible: values left unread fall outside the tolerances
    // below.
    int x0 = -1, y0 = -1, x1 = -1, y1 = -1;
    const auto at = bbox.output.find("%%BoundingBox:");
    // Must stop the test here, because the position is added to the text pointer in the scan that
    // follows.
    ASSERT_NE(at, std::string::npos) << bbox.output;
    // In a scan format each %% stands for one percent sign, so four are needed to match the two
    // that the search above takes literally.
    std::sscanf(bbox.output.c_str() + at, "%%%%BoundingBox: %d %d %d %d", &x0, &y0, &x1, &y1);
    EXPECT_NEAR(x0, 30, 1);   // the red block's left edge
    EXPECT_NEAR(y0, 20, 2);   // the blue line's lower end
    EXPECT_NEAR(x1, 282, 3);  // the diagonal's upper end, with its width
    EXPECT_NEAR(y1, 180, 3);

    auto lint = run("/usr/bin/xmllint --noout " + (dir / "g.svg").string());
    EXPECT_EQ(lint.status, 0) << lint.output;
    auto svg = run("/usr/bin/rsvg-convert -o " + (dir / "svg.png").string() + " " + (dir / "g.svg").string());
    EXPECT_EQ(svg.status, 0) << svg.output;
    auto svgImage = decodeFile(dir / "svg.png");
    ASSERT_TRUE(svgImage);
    EXPECT_EQ(svgImage->pixelsWide(), 300);
    EXPECT_EQ(svgImage->pixelsHigh(), 200);

    // The whole output is compared, so an extra key in the property list fails as surely as a
    // missing one. Size is stored as text in braces, not as two numbers.
    auto plist = run("/usr/bin/python3 -c \"import plistlib,sys; d=plistlib.load(open(sys.argv[1],'rb')); "
                     "print(d['Size']); print(sorted(d.keys()))\" " + (dir / "g.qxg").string());
    EXPECT_EQ(plist.status, 0) << plist.output;
    EXPECT_EQ(plist.output, "{300, 200}\n['Graphic', 'Size']\n");
    // The product's own reader must take the same file. The left edge at 30 is that of the red
    // block, which shows that the graphic kept its place.
    auto back = VQDrawingReadQXGFile(dir / "g.qxg");
    ASSERT_TRUE(back && back->graphic);
    EXPECT_NEAR(back->graphic->boundingRectangle().x, 30, 1e-9);
}

TEST(KRGraphExporter, RasterisedPDFSVGAndPNGAgree) {
    requireTool("/usr/bin/pdftoppm");
    requireTool("/usr/bin/rsvg-convert");
    GraphView g;
    auto dir = ambrel_test::freshDir("raster-agreement");
    ASSERT_TRUE(g.view.savePDFIntoAllowTransparency(dir / "g.pdf", true));
    ASSERT_TRUE(g.view.saveSVGInto(dir / "g.svg"));
    ASSERT_TRUE(g.view.savePNGIntoScaleAlias(dir / "g.png", 1, true));
    // At 72 dpi one point becomes one pixel, so the 300 x 200 page can be compared pixel by pixel
    // with the PNG at scale 1. With -singlefile no page number is added, which gives the plain
    // name pdf.png read below.
    ASSERT_EQ(run("/usr/bin/pdftoppm -png -r 72 -singlefile " + (dir / "g.pdf").string() + " " +
                  (dir / "pdf").string()).status, 0);
    ASSERT_EQ(run("/usr/bin/rsvg-convert -o " + (dir / "svg.png").string() + " " + (dir / "g.svg").string()).status, 0);
    auto ours = decodeFile(dir / "g.png"), pdf = decodeFile(dir / "pdf.png"), svg = decodeFile(dir / "svg.png");
    ASSERT_TRUE(ours && pdf && svg);
    // Plain pointers are enough here, since pdf and svg keep the images alive through the loop.
    for (const auto* other : {pdf.get(), svg.get()}) {
        Difference d = compare(*ours, *other);
        EXPECT_LT(d.mean, 2.0);
        EXPECT_LT(d.shareAbove32, 0.01);  // only antialiased edges may differ
    }
    // And they show the figure where it is: red block, white paper.
    Pixel red = pixelAt(*pdf, 80, 70);
    EXPECT_GT(red.r, 240);
    // White paper also has full red, so it takes the low green value to prove that the block is
    // there.
    EXPECT_LT(red.g, 20);
    EXPECT_EQ(pixelAt(*ours, 250, 60).g, 255);  // white paper (SVG has none: it is transparent there)
    EXPECT_EQ(pixelAt(*svg, 250, 60).a, 0);
}

TEST(KRGraphExporter, BitmapSizeScaleAndResolution) {
    requireTool("/usr/bin/pngcheck");
    GraphView g;
    g.view.setDrawingSize(400, 200);
    auto dir = ambrel_test::freshDir("bitmap-scale");
    // Size and resolution both follow the scale: at 2, 400 x 200 points become 800 x 400 pixels at
    // 2 · 72 = 144 dpi, so the printed size stays the same.
    struct Case {
        double scale;
        int width, height;
        std::string dpi;
    } cases[] = {{1, 400, 200, "(72 dpi)"}, {2, 800, 400, "(144 dpi)"}, {0.5, 200, 100, "(36 dpi)"}};
    for (const auto& c : cases) {
        // The bitmaps made at the end of each pass may ask for layouts too. Clearing here lets the
        // check after the save show that one save lays the graph out exactly once, at the scale
        // asked.
        g.graph.scales.clear();
        ASSERT_TRUE(g.view.savePNGIntoScaleAlias(dir / "a.png", c.scale, true));
        EXPECT_EQ(g.graph.scales, std::vector<double>{c.scale});
        // The destinations are not cleared between passes, so just the last entry is looked at.
        EXPECT_EQ(g.graph.destinations.back(), "Image");
        auto image = decodeFile(dir / "a.png");
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixelsWide(), c.width);
        EXPECT_EQ(image->pixelsHigh(), c.height);
        auto check = run("/usr/bin/pngcheck -v " + (dir / "a.png").string());
        EXPECT_EQ(check.status, 0) << check.output;
        // PNG stores resolution in whole pixels per metre, 72 dpi as 2835, and the tool turns that
        // back into a rounded dpi figure.
        EXPECT_TRUE(contains(check.output, c.dpi)) << check.output;
        // The figure is drawn at the scale: the red block covers (80, 70) points.
        EXPECT_GT(pixelAt(*image, 80, 70, c.scale).r, 240);
        EXPECT_LT(pixelAt(*image, 80, 70, c.scale).b, 20);
        // Nominal sizes: the renderer's pixels, the rep's points, the image's drawing size.
        auto plain = g.view.bitmapWithScaleAlias(c.scale, true);
        auto rep = g.view.bitmapImageRepWithScaleAlias(c.scale, true);
        auto whole = g.view.imageWithScaleAlias(c.scale, true);
        // At scale 2 the three disagree on purpose: the plain bitmap counts its 800 pixels as
        // points, while the rep still calls itself 400 points wide and the image 200 points high.
        EXPECT_EQ(plain->pointWidth(), c.width);
        EXPECT_DOUBLE_EQ(rep->pointWidth(), 400);
        EXPECT_DOUBLE_EQ(whole->pointHeight(), 200);
        EXPECT_EQ(rep->bitsPerPixel(), 32);
        EXPECT_EQ(rep->colorSpace(), platform::BitmapImage::ColorSpace::CalibratedRGB);
    }
    // A fractional size rounds half away from zero.
    g.view.setDrawingSize(100.5, 50.25);
    auto odd = g.view.bitmapWithScaleAlias(1, true);
    // 100.5 is an exact tie and goes up to 101, where rounding to even would give 100; 50.25 is
    // under the half and goes down to 50.
    EXPECT_EQ(odd->pixelsWide(), 101);
    EXPECT_EQ(odd->pixelsHigh(), 50);
}

TEST(KRGraphExporter, BackgroundOfEveryBitmapWriter) {
    requireTool("/usr/bin/tiffinfo");
    // The five writers in the table share this signature, so one loop can call them through a
    // member pointer. The last argument turns antialiasing on.
    auto dir = ambrel_test::freshDir("backgrounds");
    using Save = bool (KRDrawingView::*)(const std::filesystem::path&, double, bool) const;
    struct Case {
        const char* name;
        Save save;
        // The plain PNG writer follows this setting: the corner has alpha 255 when the view shows
        // its background and 0 when it hides it. The alpha writers give 0 even though the view
        // shows it.
        bool viewHides;
        int cornerAlpha;
        // Null marks a PNG case: it also picks the file extension and skips the tiffinfo check.
        const char* compression;  // for TIFF
    } cases[] = {
        {"png-opaque", &KRDrawingView::savePNGIntoScaleAlias, false, 255, nullptr},
        {"png-opaque-view-hides", &KRDrawingView::savePNGIntoScaleAlias, true, 0, nullptr},
        {"png-alpha", &KRDrawingView::savePNGWithAlphaIntoScaleAlias, false, 0, nullptr},
        {"tiff-opaque", &KRDrawingView::saveTIFFOpaqueIntoScaleAlias, false, 255, "LZW"},
        {"tiff-alpha", &KRDrawingView::saveTIFFAlphaIntoScaleAlias, false, 0, "None"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new view for each case, so that a hidden background cannot carry over into the next
        // one.
        GraphView g;
        g.view.setHideBackground(c.viewHides);
        const auto path = dir / (std::string(c.name) + (c.compression ? ".tif" : ".png"));
        // The inner parentheses are required, because a call binds tighter than the member pointer
        // operator.
        ASSERT_TRUE((g.view.*c.save)(path, 1, true));
        auto image = decodeFile(path);
        ASSERT_TRUE(image);
        Pixel corner = pixelAt(*image, 2, 2);
        EXPECT_EQ(corner.a, c.cornerAlpha);
        // The colour is checked only under full alpha, since a fully transparent pixel shows none.
        // Each channel is at most 255, so the sum is reached only by white.
        if (c.cornerAlpha == 255) {
            EXPECT_EQ(corner.r + corner.g + corner.b, 3 * 255);
        }
        // Hiding the background takes away the paper and not the figure, so the block stays opaque
        // in all five cases.
        EXPECT_EQ(pixelAt(*image, 80, 70).a, 255);
        EXPECT_EQ(g.view.hideBackground(), c.viewHides);  // the view's own setting stays
        if (c.compression) {
            auto info = run("/usr/bin/tiffinfo " + path.string());
            EXPECT_TRUE(contains(info.output, std::string("Compression Scheme: ") + c.compression)) << info.output;
        }
    }
    // At the data level the PNG names are the other way round.
    GraphView g;
    // Going from a file writer to the data method of the matching name therefore flips the
    // background: savePNGWithAlpha gave a corner alpha of 0 above, and the data with alpha in its
    // name gives 255.
    auto kept = platform::ImageIO::decode(*g.view.dataForPNGWithAlphaScaleAlias(1, true));
    auto hidden = platform::ImageIO::decode(*g.view.dataForPNGScaleAlias(1, true));
    EXPECT_EQ(pixelAt(*kept, 2, 2).a, 255);
    EXPECT_EQ(pixelAt(*hidden, 2, 2).a, 0);
}

TEST(KRGraphExporter, GreyFormulaAndStraightAlpha) {
    requireTool("/usr/bin/pngcheck");
    auto red = VQDrawingGroup::create();
    // Red fills columns 0 to 49 and blue 50 to 99, so columns 25 and 75 in row 25 lie well inside
    // each block, away from any edge.
    red->addObject(filledRect({0, 0, 50, 50}, VQColor::rgb(1, 0, 0)));
    red->addObject(filledRect({50, 0, 50, 50}, VQColor::rgb(0, 0, 1, 0.5)));  // half-transparent blue
    FigureGraph graph(true, red);
    KRDrawingView view({100, 50});
    view.setDrawingDelegate(&graph);
    view.setHideBackground(true);
    auto grey = view.bitmapWithScaleAliasGrayScale(1, true, true);
    ASSERT_TRUE(grey);
    // Two samples per pixel, grey then alpha: column x has its grey at 2x and its alpha at 2x + 1.
    EXPECT_EQ(grey->samplesPerPixel(), 2);
    EXPECT_EQ(grey->colorSpace(), platform::BitmapImage::ColorSpace::CalibratedWhite);
    EXPECT_EQ(grey->row(25)[2 * 25], 76);  // round(0.299 · 255)
    EXPECT_EQ(grey->row(25)[2 * 25 + 1], 255);
    // Straight alpha: the half-transparent blue keeps its full colour value.
    auto color = view.bitmapWithScaleAlias(1, true);
    // Column 75 starts at byte 4 · 75 and blue is the third sample. Colour multiplied by alpha
    // would read about 128 here instead of 255.
    EXPECT_EQ(color->row(25)[4 * 75 + 2], 255);
    // Half of 255 is 127.5, so either neighbour is accepted.
    EXPECT_NEAR(color->row(25)[4 * 75 + 3], 128, 1);
    // Grey is taken from the straight colour as well; from a blue already multiplied by its alpha
    // it would be about 15.
    EXPECT_EQ(grey->row(25)[2 * 75], 29);  // round(0.114 · 255)

    auto dir = ambrel_test::freshDir("grey");
    ASSERT_TRUE(view.savePNGWithAlphaIntoScaleAliasGrayScale(dir / "g.png", 1, true, true));
    auto check = run("/usr/bin/pngcheck -v " + (dir / "g.png").string());
    EXPECT_TRUE(contains(check.output, "grayscale+alpha")) << check.output;

    // The one-sample grey image: whole points, on white, no alpha.
    view.setDrawingSize(100.7, 50.2);
    auto plain = view.grayscaleImageAlias(2, true);
    ASSERT_TRUE(plain);
    // The width is cut down, not rounded: 100.7 gives 100 pixels, where the bitmap writer would
    // give 101. The 2 passed in does not enlarge the image, and its nominal width stays 100.7.
    EXPECT_EQ(plain->pixelsWide(), 100);
    EXPECT_EQ(plain->pixelsHigh(), 50);
    EXPECT_EQ(plain->samplesPerPixel(), 1);
    EXPECT_FALSE(plain->hasAlpha());
    EXPECT_NEAR(plain->row(25)[20], 76, 2);
    EXPECT_DOUBLE_EQ(plain->pointWidth(), 100.7);
}

TEST(KRGraphExporter, WithoutAntialiasingEdgesHaveOnlyLineAndBackground) {
    auto diagonal = VQDrawingGroup::create();
    diagonal->addObject(line({5, 5}, {95, 60}, VQColor::rgb(0, 0, 1), 2));
    FigureGraph graph(true, diagonal);
    KRDrawingView view({100, 70});
    view.setDrawingDelegate(&graph);
    auto colours = [](const platform::BitmapImage& image) {
        std::set<uint32_t> seen;
        for (int y = 0; y < image.pixelsHigh(); ++y)
            for (int x = 0; x < image.pixelsWide(); ++x) {
                const uint8_t* p = image.row(y) + 4 * x;
                // The first byte is widened before the shift because 255 shifted by 24 does not
                // fit a signed int. The other bytes fit as they are.
                seen.insert(uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]);
            }
        return seen;
    };
    // Exactly two values, the line's blue and the white paper. With antialiasing, edge pixels mix
    // the two and add further values.
    EXPECT_EQ(colours(*view.bitmapWithScaleAlias(2, false)).size(), 2u);
    EXPECT_GT(colours(*view.bitmapWithScaleAlias(2, true)).size(), 2u);
}

TEST(KRGraphExporter, TransparencyIsRemovedForEPSAndWhenPDFMayNotKeepIt) {
    requireTool("/usr/bin/pdftoppm");
    requireTool("/usr/bin/gs");
    // Half-transparent red over blue: purple while transparency is kept; made
    // opaque it is the red as it would look on white paper, and hides the blue.
    auto pale = VQDrawingGroup::create();
    pale->addObject(filledRect({0, 0, 60, 40}, VQColor::rgb(0, 0, 1)));
    pale->addObject(filledRect({0, 0, 60, 40}, VQColor::rgb(1, 0, 0, 0.5)));
    FigureGraph graph(true, pale);
    KRDrawingView view({60, 40});
    view.setDrawingDelegate(&graph);
    auto dir = ambrel_test::freshDir("transparency");
    ASSERT_TRUE(view.savePDFIntoAllowTransparency(dir / "keep.pdf", true));
    ASSERT_TRUE(view.savePDFIntoAllowTransparency(dir / "flat.pdf", false));
    ASSERT_TRUE(view.saveEPSInto(dir / "flat.eps"));
    auto rasterPDF = [&](const std::string& name) {
        // The exit status is not looked at here; the decoded images are asserted below before use.
        run("/usr/bin/pdftoppm -png -r 72 -singlefile " + (dir / (name + ".pdf")).string() + " " +
            (dir / name).string());
        return decodeFile(dir / (name + ".png"));
    };
    auto keep = rasterPDF("keep"), flat = rasterPDF("flat");
    // With -dEPSCrop the page shrinks to the bounding box, so at 72 dpi the picture is 60 pixels
    // wide instead of a full sheet.
    auto gs = run("/usr/bin/gs -q -dNOPAUSE -dBATCH -dSAFER -dEPSCrop -sDEVICE=png16m -r72 -sOutputFile=" +
                  (dir / "eps.png").string() + " " + (dir / "flat.eps").string());
    ASSERT_EQ(gs.status, 0) << gs.output;
    auto eps = decodeFile(dir / "eps.png");
    ASSERT_TRUE(keep && flat && eps);
    Pixel purple = pixelAt(*keep, 30, 20);
    // Half of the red over full blue leaves 0.5 · 255, about 128, in both channels.
    EXPECT_NEAR(purple.r, 128, 3);
    EXPECT_NEAR(purple.b, 128, 3);
    EXPECT_EQ(eps->pixelsWide(), 60);
    for (const auto* image : {flat.get(), eps.get()}) {
        Pixel pink = pixelAt(*image, 30, 20);
        EXPECT_GT(pink.r, 250);
        // Green tells the two results apart: half red on white gives 0.5 · 255, about 128, while
        // red mixed with the blue below would give 0.
        EXPECT_NEAR(pink.g, 128, 3);
        EXPECT_NEAR(pink.b, 128, 3);
    }
}

TEST(KRGraphExporter, WhatEachWriterGivesWithoutAGraphOrAGraphic) {
    requireTool("/usr/bin/pdfinfo");
    auto dir = ambrel_test::freshDir("no-graph");
    // A polar graph (not Cartesian) gives no SVG, and nothing is written.
    GraphView polar(false);
    EXPECT_FALSE(polar.view.svgData());
    EXPECT_FALSE(polar.view.saveSVGInto(dir / "p.svg"));
    EXPECT_FALSE(std::filesystem::exists(dir / "p.svg"));
    // At scale 2 a polar graph is still asked; at scale 1 its graphic is used.
    polar.graph.destinations.clear();
    polar.view.bitmapWithScaleAlias(1, true);
    EXPECT_TRUE(polar.graph.destinations.empty());
    polar.view.bitmapWithScaleAlias(2, true);
    EXPECT_EQ(polar.graph.destinations, std::vector<std::string>{"Image"});

    // No delegate: an empty page of the drawing size, no SVG; the bitmap shows
    // the graphic at scale 1 and only the background at another scale.
    KRDrawingView bare({120, 80});
    bare.setGraphic(figure());
    ASSERT_TRUE(bare.savePDFIntoAllowTransparency(dir / "empty.pdf", true));
    EXPECT_TRUE(contains(run("/usr/bin/pdfinfo " + (dir / "empty.pdf").string()).output, "120 x 80 pts"));
    EXPECT_FALSE(bare.svgData());
    EXPECT_GT(pixelAt(*bare.bitmapWithScaleAlias(1, true), 80, 70).r, 240);
    EXPECT_LT(pixelAt(*bare.bitmapWithScaleAlias(1, true), 80, 70).g, 20);
    auto blank = bare.bitmapWithScaleAlias(2, true);
    // The red block has almost no green, so 255 at its place means that the graphic was not drawn.
    EXPECT_EQ(pixelAt(*blank, 80, 70, 2).g, 255);

    // No graphic on the view: no qxg and no JPEG 2000.
    KRDrawingView empty({50, 50});
    FigureGraph graph;
    empty.setDrawingDelegate(&graph);
    // The delegate could supply a graph, but at scale 1 both formats depend on the view's own
    // graphic, which was never set.
    EXPECT_FALSE(empty.saveQXGInto(dir / "none.qxg"));
    EXPECT_FALSE(empty.dataForJPG2000QualityScaleAlphaAlias(1, 1, false, true));
    EXPECT_FALSE(std::filesystem::exists(dir / "none.qxg"));
}

TEST(KRGraphExporter, AQXGAtScaleOneDescribesTheDrawingOnTheScreen) {
    GraphView g;
    // These bounds differ from those of the usual figure, which starts at 30, so the file shows
    // which of the two was written.
    auto screen = VQDrawingGroup::createWithDrawingObject(filledRect({1, 2, 3, 4}, VQColor::rgb(0, 1, 0)));
    g.view.setGraphic(screen);
    auto dir = ambrel_test::freshDir("qxg-screen");
    ASSERT_TRUE(g.view.saveQXGInto(dir / "s.qxg"));
    EXPECT_TRUE(g.graph.destinations.empty());
    auto back = VQDrawingReadQXGFile(dir / "s.qxg");
    ASSERT_TRUE(back && back->graphic && back->size);
    EXPECT_EQ(back->graphic->boundingRectangle(), screen->boundingRectangle());
    // The size is that of the drawing, not of the small rectangle in it.
    EXPECT_EQ(back->size->x, 300);
}

TEST(KRGraphExporter, JPEGAndJPEG2000OpenInOutsideTools) {
    requireTool("/usr/bin/djpeg");
    requireTool("/usr/bin/opj_dump");
    requireTool("/usr/bin/opj_decompress");
    GraphView g;
    auto dir = ambrel_test::freshDir("jpeg-exports");
    ASSERT_TRUE(g.view.saveJPGIntoQualityScaleAlias(dir / "g.jpg", 0.8, 2, true));
    auto djpeg = run("/usr/bin/djpeg -pnm -outfile " + (dir / "g.ppm").string() + " " + (dir / "g.jpg").string());
    EXPECT_EQ(djpeg.status, 0) << djpeg.output;
    // 300 x 200 at scale 2. The PPM header comes first in the file, so 20 characters hold the size
    // without searching through pixel data.
    EXPECT_TRUE(contains(readText(dir / "g.ppm").substr(0, 20), "600 400"));

    ASSERT_TRUE(g.view.saveJPG2000IntoQualityScaleAlphaAlias(dir / "g.jp2", 1, 1, true, true));
    auto dump = run("/usr/bin/opj_dump -i " + (dir / "g.jp2").string());
    EXPECT_EQ(dump.status, 0) << dump.output;
    // These are the far corners of the image area, equal to its size when it begins at zero.
    EXPECT_TRUE(contains(dump.output, "x1=300, y1=200")) << dump.output;
    auto out = run("/usr/bin/opj_decompress -i " + (dir / "g.jp2").string() + " -o " + (dir / "jp2.png").string());
    ASSERT_EQ(out.status, 0) << out.output;
    auto image = decodeFile(dir / "jp2.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(pixelAt(*image, 2, 2).a, 0);  // alpha: the background hidden
    EXPECT_GT(pixelAt(*image, 80, 70).r, 240);
    EXPECT_EQ(pixelAt(*image, 80, 70).a, 255);
}

TEST(KRGraphExporter, FilesAreReplacedWholeOrNotAtAll) {
    GraphView g;
    auto dir = ambrel_test::freshDir("atomic-exports");
    const auto path = dir / "g.png";
    // Not a PNG, so decoding the file afterwards proves that the old bytes were replaced.
    save(path, {'o', 'l', 'd'});
    ASSERT_TRUE(g.view.savePNGIntoScaleAlias(path, 1, true));
    EXPECT_TRUE(platform::ImageIO::decodeFile(path));
    // A bitmap that cannot be made is reported and leaves the file as it was.
    const std::string before = readText(path);
    clearMessages();
    // 0.2 rounds to 0 pixels at scale 1, and no bitmap can be made of that size.
    g.view.setDrawingSize(0.2, 0.2);
    EXPECT_FALSE(g.view.savePNGIntoScaleAlias(path, 1, true));
    EXPECT_TRUE(received("Could not create context"));
    EXPECT_EQ(readText(path), before);
    // A folder that does not exist: false, nothing left behind.
    EXPECT_FALSE(g.view.saveEPSInto(dir / "missing" / "g.eps"));
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++files;
    // Just g.png: a temporary file left behind, or a folder created for the failed save, would
    // raise the count.
    EXPECT_EQ(files, 1);
}

TEST(KRGraphExporter, AGraphWithoutViewLaysOutEachDestinationOnce) {
    FigureGraph graph;
    // The exporter works from the graph's address, so the graph is declared first and outlives it.
    const KRGraphExporter exporter(KRGraphExportSource::ofGraph(&graph, {300, 200}));
    EXPECT_TRUE(exporter.pdfData());
    EXPECT_TRUE(exporter.epsData());
    EXPECT_TRUE(exporter.pdfData());
    EXPECT_TRUE(exporter.pngData(1, true, false, false));
    EXPECT_TRUE(exporter.tiffData(1, true, true, true, false));
    EXPECT_TRUE(exporter.qxgFileForm());
    EXPECT_TRUE(exporter.qxgFileForm());
    // Seven requests cause four layouts. The second PDF and the second qxg reuse the first, and
    // the TIFF shares the "Image" layout with the PNG at the same scale. Here the qxg is laid out
    // under an empty destination, not "QXG" as through a view.
    EXPECT_EQ(graph.destinations, (std::vector<std::string>{"PDF", "EPS", "Image", ""}));

    // Without a drawing for the screen there is no qxg and no JPEG 2000, and
    // nothing is laid out for asking.
    FigureGraph hidden;
    // The last argument says that there is no drawing for the screen; the exporter above was made
    // without it and did give a qxg.
    const KRGraphExporter bare(KRGraphExportSource::ofGraph(&hidden, {300, 200}, false));
    EXPECT_FALSE(bare.qxgFileForm());
    EXPECT_FALSE(bare.jpeg2000Data(1, 1, false, true, false));
    EXPECT_TRUE(hidden.destinations.empty());
}
