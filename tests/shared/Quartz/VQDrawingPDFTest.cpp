/*
 * Covers nodes that carry finished content: a PDF page, a bitmap image and a layer that keeps a
 * drawing. A sample page is made in memory, wrapped in a node, written out again through a group
 * and inspected with poppler. The other tests check what copies, archive entries and bad input
 * give. The layer test counts draws of a leaf to show when its group is really drawn.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/GraphicsContext/GraphicsPDFDocument.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/PropertyList/SequentialArchive.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingLayer.h"
#include "shared/Quartz/VQDrawingPDF.h"
#include "shared/Quartz/VQDrawingQXG.h"
#include "tests/shared/Quartz/QuartzTestSupport.h"

namespace {

// A 100 × 50 page: a blue square in its lower-left quarter and a line of text.
std::vector<uint8_t> samplePage() {
    auto pdf = platform::GraphicsContext::createPDF(100, 50);
    pdf->setFillColor({0, 0, 1, 1});
    pdf->fillRect({0, 0, 25, 25});
    pdf->setFillColor({0, 0, 0, 1});
    pdf->showText("Embedded page", *platform::GraphicsFont::named("Liberation Sans", 10), {30, 30});
    return pdf->finishDocument();
}

}  // namespace

TEST(VQDrawingPDF, PagesStayVectorInPDFOutput) {
    quartz_test::requireTool("/usr/bin/pdftotext");
    quartz_test::requireTool("/usr/bin/pdftoppm");
    // The page of 100 × 50 is fitted into a rectangle of 200 × 100, which gives the factor 2 that
    // the pixel checks rely on.
    auto node = VQDrawingPDF::createWithPDFData(samplePage(), {100, 50, 200, 100});
    ASSERT_NE(node, nullptr);
    auto group = VQDrawingGroup::createWithDrawingObject(node);
    group->setGroupFrame({0, 0, 400, 200});
    auto out = group->pdfData();
    ASSERT_TRUE(out);
    auto dir = ambrel_test::freshDir("embedded-pdf");
    quartz_test::writeFile(dir / "out.pdf", *out);
    // The text is still text (not pixels) in the output.
    auto text = quartz_test::run("/usr/bin/pdftotext " + (dir / "out.pdf").string() + " -");
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.output.find("Embedded page"), std::string::npos) << text.output;
    // Scaled by 2 into (100, 50)–(300, 150): the square covers (100, 50)–(150, 100).
    auto rendered = quartz_test::run("/usr/bin/pdftoppm -png -r 72 " + (dir / "out.pdf").string() + " " +
                                     (dir / "out").string());
    ASSERT_EQ(rendered.status, 0);
    auto image = platform::ImageIO::decodeFile(dir / "out-1.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(quartz_test::rgbaAt(*image, 125, 74), (std::vector<int>{0, 0, 255, 255}));
    // The samples at x = 90 and 160 lie on either side of the square, which spans 100 to 150. They
    // are white because pdftoppm paints paper; in the bitmap below, the same kind of place has an
    // alpha of 0.
    EXPECT_EQ(quartz_test::rgbaAt(*image, 90, 74), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_EQ(quartz_test::rgbaAt(*image, 160, 74), (std::vector<int>{255, 255, 255, 255}));
    // On a bitmap the page is drawn through the same path.
    auto bitmap = quartz_test::render(*node, 400, 200);
    EXPECT_EQ(quartz_test::alphaAt(*bitmap, 125, 75), 255);
    EXPECT_EQ(quartz_test::alphaAt(*bitmap, 90, 75), 0);
}

TEST(VQDrawingPDF, DescriptionsAndDerivedForms) {
    auto node = VQDrawingPDF::createWithPDFData(samplePage(), {0, 0, 100, 50});
    node->setDescriptionString("logo");
    auto entry = node->qxgDescription();
    ASSERT_TRUE(entry);
    auto back = std::dynamic_pointer_cast<VQDrawingPDF>(VQDrawingQXGReadNode(*entry, nullptr));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->pdf()->data(), node->pdf()->data());
    EXPECT_EQ(back->drawInside().width, 100);
    EXPECT_EQ(*back->descriptionString(), "logo");
    // A zero-width rectangle, data that is no archive, an archive of something else, bytes poppler refuses.
    auto archived = [](const platform::PropertyList& value) {
        // Wraps a value in a valid archive, so that reading gets past the decoding step and has to
        // reject what is inside.
        auto bytes = platform::SequentialArchive::encode(value);
        return platform::PropertyList::data(bytes.data(), bytes.size());
    };
    const std::vector<std::pair<const char*, platform::PropertyList>> bad = {
        {"Rectangle", platform::PropertyList::string("{{0, 0}, {0, 50}}")},
        {"Rectangle", platform::PropertyList::string("{{0, 0}, {inf, 50}}")},
        {"PDF", platform::PropertyList::data("junk", 4)},
        {"PDF", archived(platform::PropertyList::string("not a page"))},
        {"PDF", archived(platform::PropertyList::dictionary({{"$class", platform::PropertyList::string("NSPDFImageRep")},
                                                   {"Data", platform::PropertyList::data("%PDF-1.4 broken", 15)}}))},
    };
    for (const auto& [key, value] : bad) {
        // Works on a copy with one key replaced. The entry was read successfully above, so the
        // replaced value is what makes the result null.
        platform::PropertyList e = *entry;
        e.set(key, value);
        EXPECT_EQ(VQDrawingPDF::createFromQXG(e, nullptr), nullptr) << key;
    }
    EXPECT_EQ(VQDrawingPDF::createWithPDFData({'n', 'o'}, {0, 0, 1, 1}), nullptr);

    // A factor of 1 returns the node itself, not a copy, so the pointers are equal. Other factors
    // give a new node that keeps the description.
    EXPECT_EQ(node->magnify(1), node);
    auto twice = std::dynamic_pointer_cast<VQDrawingPDF>(node->magnify(2));
    EXPECT_EQ(twice->drawInside().width, 200);
    EXPECT_EQ(*twice->descriptionString(), "logo");
    EXPECT_TRUE(node->hitTestForPointScale({10, 10}, 1));
    // The right edge is outside: with a width of 100, x = 100 misses, and there is no slack around
    // the rectangle.
    EXPECT_FALSE(node->hitTestForPointScale({100, 10}, 1));
    VQSVGInfo info;
    std::string svg;
    node->addToSVGStream(svg, "  ", 50, info);
    // rfind with position 0 tests whether the text starts with this string. JVBER is how the PDF
    // signature %PDF begins in base64, so the page goes into the SVG as PDF data and not as
    // pixels.
    EXPECT_EQ(svg.rfind("  <image x=\"0\" y=\"0\" width=\"100\" height=\"50\"  xlink:href=\"data:application/pdf;base64,JVBER", 0),
              0u);
}

TEST(VQDrawingImage, PlacedAtItsOwnSizeAndMovedWhole) {
    auto image = platform::BitmapImage::createRGBA(40, 20);
    auto node = VQDrawingImage::createFromImage(image, {5, 6});
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->drawInside().width, 40);
    EXPECT_EQ(node->drawInside().height, 20);
    EXPECT_EQ(node->withOrigin({0, 0})->drawInside().x, 0);
    EXPECT_EQ(node->magnifyXY(1, 1), node);
    // The shift moves the image clear of the visible rectangle, and null tells the caller that
    // there is nothing to draw.
    EXPECT_EQ(node->scaleBy(1, {0, 0}, {1000, 1000}, {0, 0, 100, 100}), nullptr);
    // The origin becomes 5 × 2 - 20 = -10 and the width 40 × 2 = 80. The image sticks out on the
    // left of the visible rectangle but is kept whole, not cut to the part from 0 to 70.
    auto partly = std::dynamic_pointer_cast<VQDrawingImage>(node->scaleBy(2, {0, 0}, {-20, 0}, {0, 0, 100, 100}));
    ASSERT_NE(partly, nullptr);
    EXPECT_EQ(partly->drawInside().x, -10);
    EXPECT_EQ(partly->drawInside().width, 80);
    EXPECT_FALSE(node->qxgDescription());
}

namespace {

// A leaf that counts how often it is drawn.
class CountingDraws : public VQDrawingElement {
public:
    void drawToCurrentContext(VQDrawingContext& context) const override {
        ++draws;
        auto* port = context.graphicsPort();
        port->setFillColor({1, 0, 0, 1});
        port->fillRect({0, 0, 10, 10});
    }
    VQRect computeBoundingRectangle() const override { return {0, 0, 10, 10}; }
    // Drawing is const, so the counter has to be mutable.
    mutable std::atomic<int> draws{0};
};

}  // namespace

TEST(VQDrawingLayer, DrawsItsGroupOnceThenTheLayer) {
    auto leaf = std::make_shared<CountingDraws>();
    auto layer = VQDrawingLayer::createFromDrawing(VQDrawingGroup::createWithDrawingObject(leaf), {100.5, 50});
    // A layer has whole pixels, so 100.5 becomes 101. The bounding rectangle below still comes
    // from the drawing, 10 wide, and not from the layer's size.
    EXPECT_EQ(layer->layerSize().x, 101);
    EXPECT_EQ(layer->layerSize().y, 50);
    EXPECT_EQ(layer->boundingRectangle().width, 10);
    auto context = platform::GraphicsContext::createBitmap(120, 60, 120, 60);
    auto drawing = VQDrawingContext::createWithContext(context.get());
    // The first call draws the group into the layer and the second one reuses the layer, so the
    // leaf is drawn once in total.
    layer->drawToCurrentContext(*drawing);
    layer->drawToCurrentContext(*drawing);
    EXPECT_EQ(leaf->draws, 1);
    EXPECT_EQ(quartz_test::alphaAt(*context->bitmapImage(), 5, 5), 255);
    // A layer reports no hit, even at a point that it has just painted.
    EXPECT_FALSE(layer->hitTestForPointScale({5, 5}, 1));
    // A second group before the next draw replaces a waiting one, with a message.
    quartz_test::clearMessages();
    // The first group has already been drawn, so nothing is waiting and this call is silent. The
    // next call finds this group still undrawn, replaces it and sends the message.
    layer->addToLayer(VQDrawingGroup::createWithDrawingObject(std::make_shared<CountingDraws>()));
    EXPECT_FALSE(quartz_test::received(VQDrawingLayer::kReplacedGroup));
    layer->addToLayer(VQDrawingGroup::createWithDrawingObject(std::make_shared<CountingDraws>()));
    EXPECT_TRUE(quartz_test::received(VQDrawingLayer::kReplacedGroup));
}
