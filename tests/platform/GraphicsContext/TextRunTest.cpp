// Many labels drawn at once must measure and look as each drawn on its own.
#include <gtest/gtest.h>
#include <sched.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/GraphicsContext/GraphicsFontSystem.h"
#include "platform/GraphicsContext/GraphicsPDFDocument.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/Threads/ParallelParts.h"
#include "tests/platform/GraphicsContext/BitmapPixelPairs.h"
#include "tests/support/OneProcessor.h"

using namespace platform;

namespace {

const char* const kFonts[] = {"Liberation Sans", "Courier", "Liberation Serif", "Liberation Sans Italic"};
// "11" in Liberation Sans kerns by moving its second glyph (which ends the
// pair, so that glyph does not kern with the next): such texts are shaped
// as a whole.
const char* const kTexts[] = {"0.125", "-1.5e+300", "AVATAR To", "WAVE, yes; (x) = [1]", "777 11 1.1",
                              "  spaced  ", "Yo-Yo P.V.", "~!@#$%&*+|:\"<>?`", "LT'AW'"};

struct Label {
    std::string text;
    GraphicsPoint at;
};

// Labels crowded so that many overlap, in a band of the page.
std::vector<Label> crowd(double width, double height, int count) {
    std::vector<Label> out;
    for (int i = 0; i < count; ++i) {
        const double t = i / double(count);
        char text[32];
        std::snprintf(text, sizeof text, "%.4g", std::sin(37.0 * i) * std::pow(10.0, i % 5 - 2));
        out.push_back({text, {width * (0.02 + 0.9 * t), height * (0.4 + 0.35 * std::sin(20 * t))}});
    }
    out.push_back({"Ünïcode µm", {width * 0.3, height * 0.1}});  // drawn as text of its own
    return out;
}

void drawEach(GraphicsContext& c, const std::vector<Label>& labels, const GraphicsFont& font) {
    for (const Label& l : labels) c.showText(l.text, font, l.at);
}

void drawRun(GraphicsContext& c, const std::vector<Label>& labels, const GraphicsFont& font) {
    std::string bytes;
    std::vector<GraphicsContext::TextRunItem> items;
    for (const Label& l : labels) {
        items.push_back({bytes.size(), l.text.size(), l.at});
        bytes += l.text;
    }
    c.showTextRun(bytes, items, font);
}

struct Difference {
    long inked = 0, differing = 0;
    int largest = 0;
};

Difference compare(const BitmapImage& a, const BitmapImage& b) {
    Difference d;
    bitmap_pixel_pairs::forEachPixel(a, b, [&d](const uint8_t* p, const uint8_t* q) {
        d.inked += q[3] > 0;
        // Premultiplied: the colour of a nearly transparent pixel is not seen.
        int most = std::abs(int(p[3]) - int(q[3]));
        for (int k = 0; k < 3; ++k)
            most = std::max(most, int(std::lround(std::abs(p[k] * p[3] - q[k] * q[3]) / 255.0)));
        d.largest = std::max(d.largest, most);
        d.differing += most > 2;
    });
    return d;
}

// The labels drawn each on its own (way 0) or as one run (way 1) in a
// colour, onto a bitmap prepared first (and inside a layer when asked).
std::shared_ptr<BitmapImage> drawnOneWay(int way, int pixelsWide, int pixelsHigh, double W, double H,
                                         const std::vector<Label>& labels, const GraphicsFont& font,
                                         GraphicsColor colour, const std::function<void(GraphicsContext&)>& prepare,
                                         bool layer = false) {
    auto context = GraphicsContext::createBitmap(pixelsWide, pixelsHigh, W, H);
    if (!context) return nullptr;
    prepare(*context);
    if (layer) context->beginTransparencyLayer();
    context->setFillColor(colour);
    if (way == 0) drawEach(*context, labels, font);
    else drawRun(*context, labels, font);
    if (layer) context->endTransparencyLayer();
    return context->bitmapImage();
}

// Pixels of two images that differ at all, and those of the second that
// `inked` counts (by default those with any ink).
struct ByteDifference {
    long inked = 0, differing = 0;
};

template <class Inked>
ByteDifference byteDifference(const BitmapImage& a, const BitmapImage& b, Inked inked) {
    ByteDifference d;
    bitmap_pixel_pairs::forEachPixel(a, b, [&d, &inked](const uint8_t* p, const uint8_t* q) {
        d.inked += inked(q);
        d.differing += std::memcmp(p, q, 4) != 0;
    });
    return d;
}

// Those inked with at least `leastRed` of red.
ByteDifference byteDifference(const BitmapImage& a, const BitmapImage& b, int leastRed = 0) {
    return byteDifference(a, b, [leastRed](const uint8_t* q) { return q[3] > 0 && q[0] >= leastRed; });
}

}  // namespace

TEST(TextRun, PlainTextAdvancesAreTheMeasuredWidths) {
    for (const char* name : kFonts)
        for (double size : {7.0, 10.0, 13.5}) {
            auto font = GraphicsFont::named(name, size);
            ASSERT_TRUE(font) << name;
            for (const char* text : kTexts) {
                const auto advance = GraphicsContext::plainTextAdvance(text, *font);
                ASSERT_TRUE(advance) << name << " " << text;
                EXPECT_DOUBLE_EQ(*advance, GraphicsContext::measureText(text, *font).width) << name << " " << text;
            }
        }
    auto font = GraphicsFont::named("Liberation Sans", 10);
    for (const char* text : {"", "µm", "a\nb", "tab\there", "\xe2\x88\x92" "1"})
        EXPECT_FALSE(GraphicsContext::plainTextAdvance(text, *font)) << text;
}

// Straight onto bitmaps at several resolutions, through a clip, inside a
// transparency layer, translucent over a coloured ground and turned: the
// run covers the pixels the labels drawn one by one cover.
TEST(TextRun, DrawsWhatEachLabelDrawsOnItsOwn) {
    struct Case {
        const char* name;
        int pixelsWide, pixelsHigh;
        double alpha;
        std::function<void(GraphicsContext&)> prepare;
        bool layer = false;
    };
    const double W = 320, H = 200;
    const Case cases[] = {
        {"two pixels a point", 640, 400, 1, [](GraphicsContext&) {}},
        {"one pixel a point", 320, 200, 1, [](GraphicsContext&) {}},
        {"1.5625 pixels a point", 500, 312, 1, [](GraphicsContext&) {}},
        {"clipped", 640, 400, 1,
         [](GraphicsContext& c) {
             c.addRect(GraphicsRect{40, 30, 170, 110});
             c.clip();
         }},
        {"translucent over a ground", 640, 400, 0.45,
         [&](GraphicsContext& c) {
             c.setFillColor(GraphicsColor{0.2, 0.6, 0.9, 1});
             c.fillRect(GraphicsRect{0, 0, W / 2, H});
         }},
        {"in a layer", 640, 400, 0.7, [](GraphicsContext& c) { c.setAlpha(0.8); }, true},
        {"moved by half pixels", 640, 400, 1, [](GraphicsContext& c) { c.translateCTM(0.25, 0.75); }},
        {"turned", 640, 400, 1, [](GraphicsContext& c) { c.rotateCTM(0.1); }},
        // Labels hanging over every edge, and some wholly beyond two of them.
        {"over the edges", 640, 400, 1,
         [&](GraphicsContext& c) {
             c.translateCTM(-0.35 * W, -0.3 * H);
             c.scaleCTM(1.6, 1.6);
         }},
    };
    auto font = GraphicsFont::named("Liberation Sans", 9);
    ASSERT_TRUE(font);
    const auto labels = crowd(W, H, 400);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<BitmapImage> images[2];
        for (int way = 0; way < 2; ++way) {
            images[way] = drawnOneWay(way, c.pixelsWide, c.pixelsHigh, W, H, labels, *font,
                                      GraphicsColor{0.6, 0.1, 0.2, c.alpha}, c.prepare, c.layer);
            ASSERT_TRUE(images[way]);
        }
        const Difference d = compare(*images[1], *images[0]);
        EXPECT_GT(d.inked, 5000);
        EXPECT_LE(d.largest, 3);
        EXPECT_LE(d.differing, d.inked / 200);
    }
}

// Thousands of labels are stamped in bands of rows on several processors:
// every pixel must be what one band stamping them all in order gives. Tall
// glyphs and short ones (brackets, bars, dots, dashes) start at every few
// rows down the page, so that some cross each edge between bands from
// above and from below. The second run repeats two texts whose glyphs are
// each short but sit far apart in height, so that a text stamped as one
// image is taller than every glyph of the run.
TEST(TextRun, BandsOfTheMaskStampAsOneBand) {
    ASSERT_GE(processorsAvailable(), 2) << "the bands need two processors";
    auto font = GraphicsFont::named("Liberation Sans", 9);
    ASSERT_TRUE(font);
    const double W = 640, H = 400;
    std::vector<Label> mixed = crowd(W, H, 4000), repeated;
    for (int i = 0; i < 400; ++i)
        mixed.push_back({i % 2 ? "|[(y)]|" : ".-_-.", {W * (0.05 + 0.9 * ((i * 37) % 100) / 100.0), H * (i + 0.5) / 400}});
    for (int i = 0; i < 9000; ++i)
        repeated.push_back({i % 2 ? "'_" : "`,", {double(8 + (i * 37) % 620), double(6 + (i * 7) % 390)}});
    for (const auto* run : {&mixed, &repeated}) {
        SCOPED_TRACE(run == &mixed ? "mixed" : "repeated");
        const std::vector<Label>& labels = *run;
        const auto draw = [&] {
            auto context = GraphicsContext::createBitmap(1280, 800, W, H);
            context->setFillColor(GraphicsColor{0.1, 0.2, 0.6, 0.8});
            drawRun(*context, labels, *font);
            return context->bitmapImage();
        };
        const auto banded = draw();
        decltype(draw()) whole;
        ambrel_test::onOneProcessor([&] { whole = draw(); });
        ASSERT_TRUE(banded && whole);
        long inked = 0, differing = 0;
        for (int y = 0; y < 800; ++y)
            for (int x = 0; x < 1280; ++x) {
                uint8_t p[4], q[4];
                banded->rgbaAt(x, y, p);
                whole->rgbaAt(x, y, q);
                inked += q[3] > 0;
                differing += std::memcmp(p, q, 4) != 0;
            }
        EXPECT_GT(inked, run == &mixed ? 100000 : 40000);
        EXPECT_EQ(differing, 0);
    }
}

// A long run is put together in parts on threads of their own, each with
// its own faces and glyph images: labels at the parts' edges, texts met in
// several parts, labels drawn on their own among them and glyphs whose
// images were made on a thread that has ended all draw as in one part.
TEST(TextRun, LongRunsPutTogetherInPartsDrawAsOnePart) {
    ASSERT_GE(processorsAvailable(), 2) << "runs go in parts from two processors on";
    auto font = GraphicsFont::named("Liberation Serif", 8.5);
    ASSERT_TRUE(font);
    const double W = 600, H = 360;
    std::vector<Label> labels = crowd(W, H, 30000);
    for (size_t i = 0; i < labels.size(); i += 997) {
        labels[i].text = i % 2 ? "Ünïcode µm" : "AVATAR To";  // on their own, or repeated in every part
        labels[i].at.y *= 0.5;
    }
    for (const double alpha : {1.0, 0.6}) {
        SCOPED_TRACE(testing::Message() << "alpha " << alpha);
        std::shared_ptr<BitmapImage> images[2];
        for (int way = 0; way < 2; ++way) {
            std::optional<OnePartScope> onePart;
            if (way == 1) onePart.emplace();
            auto context = GraphicsContext::createBitmap(1200, 720, W, H);
            ASSERT_TRUE(context);
            context->setFillColor(GraphicsColor{0.3, 0.1, 0.5, alpha});
            drawRun(*context, labels, *font);
            images[way] = context->bitmapImage();
            ASSERT_TRUE(images[way]);
        }
        const ByteDifference d = byteDifference(*images[0], *images[1]);
        EXPECT_GT(d.inked, 150000);
        EXPECT_EQ(d.differing, 0);
    }
}

// A run put together while the page is drawn before it draws what the run
// put together where it is drawn does: in the state it was prepared in, and
// (made again) in another state, or when another run comes first.
TEST(TextRun, APreparedRunDrawsAsARunPutTogetherWhereItIsDrawn) {
    ASSERT_GE(processorsAvailable(), 2) << "a run is prepared beside the drawing from two processors on";
    auto font = GraphicsFont::named("Liberation Sans", 9);
    ASSERT_TRUE(font);
    const double W = 600, H = 360;
    std::vector<Label> labels = crowd(W, H, 30000), others = crowd(W, H, 12000);
    for (size_t i = 0; i < labels.size(); i += 997) labels[i].text = "AVATAR To";
    const auto runOf = [](const std::vector<Label>& l, std::string& bytes) {
        std::vector<GraphicsContext::TextRunItem> items;
        for (const Label& label : l) {
            items.push_back({bytes.size(), label.text.size(), label.at});
            bytes += label.text;
        }
        return items;
    };
    std::string bytes, otherBytes;
    const auto items = runOf(labels, bytes), otherItems = runOf(others, otherBytes);
    const GraphicsColor ink{0.2, 0.1, 0.6, 1}, faint{0.2, 0.1, 0.6, 0.6};
    const struct {
        const char* what;
        bool taken;
        // Between the preparing and the drawing (the fill colour set there is the run's).
        std::function<void(GraphicsContext&)> meanwhile;
    } cases[] = {
        {"as prepared", true, [&](GraphicsContext& c) { c.setFillColor(ink); }},
        {"in a fainter colour", false, [&](GraphicsContext& c) { c.setFillColor(faint); }},
        {"moved", false,
         [&](GraphicsContext& c) {
             c.translateCTM(3, 1);
             c.setFillColor(ink);
         }},
        {"after another run", false,
         [&](GraphicsContext& c) {
             c.setFillColor(ink);
             c.showTextRun(otherBytes, otherItems, *font);
         }},
    };
    // The page, the run prepared first or not: what the page draws before
    // the run (under it), `meanwhile`, then the run; how many prepared runs
    // were taken is added to `taken`, how many of them came with their mask
    // stamped (which the drawing then only composites) to `stampedAhead`.
    uint64_t stampedAhead = 0;
    const auto page = [&](bool prepared, const std::function<void(GraphicsContext&)>& meanwhile, uint64_t& taken) {
        auto context = GraphicsContext::createBitmap(1200, 720, W, H);
        if (!context) return std::shared_ptr<BitmapImage>();
        if (prepared) {
            context->prepareTextRun(bytes, items, *font, ink);
            EXPECT_TRUE(context->preparesTextRun());
        }
        context->setFillColor(GraphicsColor{0.9, 0.6, 0.1, 1});
        context->addRect(GraphicsRect{W * 0.2, H * 0.2, W * 0.5, H * 0.5});
        context->fillPath();
        meanwhile(*context);
        const uint64_t before = GraphicsContext::preparedTextRunsTaken();
        const uint64_t stampedBefore = GraphicsContext::preparedTextRunsStampedAhead();
        context->showTextRun(bytes, items, *font);
        taken += GraphicsContext::preparedTextRunsTaken() - before;
        stampedAhead += GraphicsContext::preparedTextRunsStampedAhead() - stampedBefore;
        EXPECT_FALSE(context->preparesTextRun());
        return context->bitmapImage();
    };
    // Counted where the run's ink shows more than the ground.
    const auto inked = [](const uint8_t* q) { return q[3] > 0 && q[2] > q[0]; };
    std::shared_ptr<BitmapImage> drawnAsPrepared;  // the first case's run put together where it is drawn
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<BitmapImage> images[2];
        uint64_t taken = 0;
        const uint64_t stampedBefore = stampedAhead;
        for (int prepared = 0; prepared < 2; ++prepared) {
            images[prepared] = page(prepared != 0, c.meanwhile, taken);
            ASSERT_TRUE(images[prepared]);
        }
        EXPECT_EQ(taken, c.taken ? 1u : 0u);
        EXPECT_EQ(stampedAhead - stampedBefore, taken);
        if (!drawnAsPrepared) drawnAsPrepared = images[0];
        const ByteDifference d = byteDifference(*images[0], *images[1], inked);
        EXPECT_GT(d.inked, 100000);
        EXPECT_EQ(d.differing, 0);
    }
    // Drawn on a thread of its own, which holds no mask to lend: the mask is
    // made while the run is prepared, and the page is the same.
    std::shared_ptr<BitmapImage> onItsOwn;
    uint64_t taken = 0;
    const uint64_t stampedBefore = stampedAhead;
    std::thread([&] { onItsOwn = page(true, cases[0].meanwhile, taken); }).join();
    ASSERT_TRUE(onItsOwn && drawnAsPrepared);
    EXPECT_EQ(taken, 1u);
    EXPECT_EQ(stampedAhead - stampedBefore, 1u);
    EXPECT_EQ(byteDifference(*drawnAsPrepared, *onItsOwn, inked).differing, 0);
    // A run prepared and never drawn: its thread is waited for with the context.
    auto context = GraphicsContext::createBitmap(1200, 720, W, H);
    context->prepareTextRun(bytes, items, *font, ink);
    EXPECT_TRUE(context->preparesTextRun());
    context.reset();
}

// Within a clip of whole pixels the bands put the colour onto the image
// themselves; a clip that is not (a corner triangle added, far from every
// label) leaves that to the library's mask. Over a ground of many colours,
// opaque and translucent, both give every pixel the same value.
TEST(TextRun, TheBandsCompositeAsTheLibraryDoes) {
    auto font = GraphicsFont::named("Liberation Sans", 9);
    ASSERT_TRUE(font);
    const double W = 320, H = 200;
    // The labels keep to the lower half of the page, the triangle to the top.
    const auto labels = crowd(W, H * 0.45, 1500);
    for (const int pixelsWide : {320, 640})
        for (const double alpha : {1.0, 0.55}) {
            SCOPED_TRACE(testing::Message() << pixelsWide << " pixels wide, alpha " << alpha);
            // The ground alone, then the labels through the whole-pixel clip and through the other one.
            std::shared_ptr<BitmapImage> images[3];
            for (int way = 0; way < 3; ++way) {
                auto context = GraphicsContext::createBitmap(pixelsWide, pixelsWide * 5 / 8, W, H);
                ASSERT_TRUE(context);
                context->drawLinearGradient({0, 0}, {W, H * 0.4},
                                            {{0, {0.9, 0.2, 0.1, 1}}, {0.5, {0.2, 0.8, 0.3, 0.4}}, {1, {0.1, 0.1, 0.9, 1}}});
                context->beginPath();
                context->addRect(GraphicsRect{0, 0, W - 24, H});
                if (way == 2) {
                    context->moveTo(W - 20, H - 1);
                    context->lineTo(W, H - 1);
                    context->lineTo(W, H - 21);
                    context->closePath();
                }
                context->clip();
                context->setFillColor(GraphicsColor{0.6, 0.1, 0.2, alpha});
                if (way > 0) drawRun(*context, labels, *font);
                images[way] = context->bitmapImage();
                ASSERT_TRUE(images[way]);
            }
            long inked = 0, differing = 0;
            for (int y = 0; y < images[0]->pixelsHigh(); ++y)
                for (int x = 0; x < images[0]->pixelsWide(); ++x) {
                    uint8_t g[4], p[4], q[4];
                    images[0]->rgbaAt(x, y, g);
                    images[1]->rgbaAt(x, y, p);
                    images[2]->rgbaAt(x, y, q);
                    inked += std::memcmp(g, p, 4) != 0;
                    differing += std::memcmp(p, q, 4) != 0;
                }
            EXPECT_GT(inked, 3000);
            EXPECT_EQ(differing, 0);
        }
}

// Text prepared ahead (on a thread of its own, as every thread keeps its own
// faces and glyph images) is drawn with exactly the pixels of text whose
// glyphs are made as they are first drawn; odd inputs prepare nothing.
TEST(TextRun, PreparedTextDrawsAsTextMadeOnFirstUse) {
    const double W = 320, H = 200;
    const auto labels = crowd(W, H, 300);
    const auto draw = [&](bool prepare) {
        std::shared_ptr<BitmapImage> image;
        std::thread([&] {
            auto font = GraphicsFont::named("Liberation Sans", 9);
            if (!font) return;
            if (prepare) {
                prepareTextRuns(*font, "", "", {});
                prepareTextRuns(*font, "\xc3\xbc\n", "\t", {0.0, -1.0, NAN, INFINITY});
                std::string printable;
                for (char c = 0x20; c < 0x7f; ++c) printable.push_back(c);
                prepareTextRuns(*font, printable, "0123456789.-e", {1.0, 2.0});
            }
            auto context = GraphicsContext::createBitmap(640, 400, W, H);
            context->setFillColor(GraphicsColor{0.2, 0.3, 0.4, 1});
            drawRun(*context, labels, *font);
            image = context->bitmapImage();
        }).join();
        return image;
    };
    const auto lazily = draw(false), prepared = draw(true);
    ASSERT_TRUE(lazily && prepared);
    long inked = 0, differing = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x) {
            uint8_t p[4], q[4];
            lazily->rgbaAt(x, y, p);
            prepared->rgbaAt(x, y, q);
            inked += p[3] > 0;
            differing += std::memcmp(p, q, 4) != 0;
        }
    EXPECT_GT(inked, 5000);
    EXPECT_EQ(differing, 0);
}

// A text met again is stamped from an image of its glyphs made once; where
// its glyphs overlap ink of earlier labels it is stamped glyph by glyph. Both
// must give every pixel the value the glyphs stamped one by one give: the
// same labels with their texts made distinct by trailing spaces (which have
// no ink and move no glyph) are never stamped from an image.
TEST(TextRun, RepeatedTextsStampAsTheirGlyphs) {
    auto font = GraphicsFont::named("Liberation Sans Italic", 11);
    ASSERT_TRUE(font);
    const double W = 320, H = 200;
    const char* const texts[] = {"-987.654321", "LT'AW'", "AVATAR To", "777 11 1.1", "0.125"};
    std::vector<Label> labels;
    // A table of cells, reaching over the right and bottom edges, at columns
    // that are not whole points apart; then the same texts crowded over it.
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 8; ++column)
            labels.push_back({texts[(row / 3 + column / 4) % 5], {4 + column * 47.3, 11.0 * (row + 1)}});
    for (const Label& l : crowd(W, H, 600)) labels.push_back({texts[labels.size() % 3], l.at});
    std::vector<Label> distinct = labels;
    for (size_t i = 0; i < distinct.size(); ++i) distinct[i].text += std::string(i + 1, ' ');
    for (const int pixelsWide : {320, 500, 640})
        for (const double alpha : {1.0, 0.55}) {
            SCOPED_TRACE(testing::Message() << pixelsWide << " pixels wide, alpha " << alpha);
            std::shared_ptr<BitmapImage> images[2];
            for (int way = 0; way < 2; ++way) {
                auto context = GraphicsContext::createBitmap(pixelsWide, pixelsWide * 5 / 8, W, H);
                ASSERT_TRUE(context);
                context->setFillColor(GraphicsColor{0.2, 0.6, 0.9, 1});
                context->fillRect(GraphicsRect{0, 0, W / 2, H});
                context->setFillColor(GraphicsColor{0.6, 0.1, 0.2, alpha});
                drawRun(*context, way == 0 ? labels : distinct, *font);
                images[way] = context->bitmapImage();
                ASSERT_TRUE(images[way]);
            }
            const ByteDifference d = byteDifference(*images[0], *images[1], 101);
            EXPECT_GT(d.inked, 3000);
            EXPECT_EQ(d.differing, 0);
        }
}

// A run whose first thousands of texts are all different stops looking
// texts up: what comes again after them is still drawn, where each label
// drawn on its own goes (the many overlaps of translucent ink leave a few
// levels between the two ways of compositing).
TEST(TextRun, TextsRepeatedAfterThousandsOfDifferentOnesAreStillDrawn) {
    auto font = GraphicsFont::named("Liberation Sans", 9);
    ASSERT_TRUE(font);
    const double W = 400, H = 300;
    std::vector<Label> labels = crowd(W, H, 5000);
    labels.pop_back();  // the text of its own
    for (size_t i = 0; i < labels.size(); ++i) {  // each text met once (7919 is prime to 10^5)
        char text[16];
        std::snprintf(text, sizeof text, "%.3f", double(i * 7919 % 100000) / 1000);
        labels[i].text = text;
    }
    for (int i = 0; i < 300; ++i) labels.push_back({i % 2 ? "-987.654321" : "0.125", {8 + (i % 30) * 13.0, 230 + (i / 30) * 6.5}});
    std::shared_ptr<BitmapImage> images[2];
    for (int way = 0; way < 2; ++way) {
        images[way] = drawnOneWay(way, 800, 600, W, H, labels, *font, GraphicsColor{0.1, 0.2, 0.5, 0.8},
                                  [](GraphicsContext&) {});
        ASSERT_TRUE(images[way]);
    }
    const Difference d = compare(*images[1], *images[0]);
    EXPECT_GT(d.inked, 20000);
    EXPECT_LE(d.largest, 8);
    EXPECT_LE(d.differing, d.inked / 100);
}

// A document holds the run as glyphs: rasterised, it is the document of the
// labels drawn one by one; outlines (the stroke modes) too.
TEST(TextRun, DocumentsGetTheSameGlyphs) {
    auto font = GraphicsFont::named("Liberation Sans Bold", 11);
    ASSERT_TRUE(font);
    const double W = 300, H = 160;
    const auto labels = crowd(W, H, 60);
    for (auto mode : {GraphicsContext::TextMode::Fill, GraphicsContext::TextMode::FillStroke}) {
        std::shared_ptr<BitmapImage> images[2];
        for (int way = 0; way < 2; ++way) {
            auto pdf = GraphicsContext::createPDF(W, H);
            pdf->setTextDrawingMode(mode);
            pdf->setStrokeColor(GraphicsColor{0, 0, 1, 1});
            pdf->setFillColor(GraphicsColor{0.1, 0.5, 0.1, 1});
            if (way == 0) drawEach(*pdf, labels, *font);
            else drawRun(*pdf, labels, *font);
            auto document = GraphicsPDFDocument::fromData(pdf->finishDocument());
            ASSERT_TRUE(document);
            auto bitmap = GraphicsContext::createBitmap(600, 320, W, H);
            bitmap->drawPDFPage(*document, 0, GraphicsRect{0, 0, W, H});
            images[way] = bitmap->bitmapImage();
            ASSERT_TRUE(images[way]);
        }
        const Difference d = compare(*images[1], *images[0]);
        // The document's glyph positions are written rounded, so the
        // rasteriser may put an edge a little differently.
        EXPECT_GT(d.inked, 3000);
        EXPECT_LE(d.differing, d.inked / 50);
    }
}

TEST(TextRun, PiecesOutsideTheBytesOrPlacesThatAreNotFiniteAreLeftOut) {
    auto font = GraphicsFont::named("Liberation Sans", 12);
    auto context = GraphicsContext::createBitmap(100, 50, 100, 50);
    context->setFillColor(GraphicsColor{0, 0, 0, 1});
    const std::string bytes = "12";
    context->showTextRun(bytes, {{1, 5, {10, 10}}, {3, 1, {10, 10}}, {0, 1, {NAN, 10}}, {0, 0, {10, 10}}}, *font);
    auto image = context->bitmapImage();
    long inked = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) {
            uint8_t p[4];
            image->rgbaAt(x, y, p);
            inked += p[3] > 0;
        }
    EXPECT_EQ(inked, 0);
    EXPECT_TRUE(context->isValid());
}
