// A run of labels stands for the text nodes of its labels: same places,
// boxes, drawing and derived trees.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/Threads/ParallelParts.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/Text/VQDrawingTextRun.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "tests/shared/Quartz/Text/TextTestSupport.h"

namespace {

using text_test::renderOnWhite;
using text_test::style;

// What one label needs, kept apart from run and nodes so that both can be built from the same
// list.
struct Placed {
    std::string text;
    _Point2D at;
    int64_t alignment;
    int32_t vAlignment;
};

// Labels of every alignment, many overlapping, and the nodes of the typeset
// texts (markup read) that the run stands for.
std::vector<Placed> labels() {
    std::vector<Placed> out;
    for (int i = 0; i < 300; ++i) {
        char text[32];
        // Numbers of different length and sign: the factor runs through 0.1, 1, 10 and 100 as i
        // grows. The values are computed and not random, so every call returns the same labels;
        // label 0 is "0.1".
        std::snprintf(text, sizeof text, "%.5g", std::cos(11.0 * i) * std::pow(10.0, i % 4 - 1));
        // The horizontal alignment changes with each label and the vertical one with every third,
        // so nine labels in a row cover all nine pairs; label 5 has 2 and 1. The anchors advance
        // by only 1.2, which makes neighbours overlap.
        out.push_back({text, {20 + 1.2 * i, 150 + 80 * std::sin(i / 25.0)}, i % 3, int32_t((i / 3) % 3)});
    }
    return out;
}

}  // namespace

TEST(VQDrawingTextRun, PlacesDrawsAndBoundsAsTheTextNodesItStandsFor) {
    const auto placed = labels();
    // The second style is translucent. Where its labels overlap they darken each other, so a run
    // painted as one merged shape would differ from separate nodes.
    for (const auto& s : {style(9, VQColor::rgb(0.2, 0.3, 0.8)), style(12, VQColor::rgb(0, 0, 0, 0.6), "Times")}) {
        auto run = VQDrawingTextRun::createWithStyle(s);
        ASSERT_TRUE(run);
        auto nodes = VQDrawingGroup::create();
        for (const Placed& p : placed) {
            ASSERT_TRUE(run->addLabel(p.text, p.at, p.alignment, p.vAlignment)) << p.text;
            VQMultiLineTextOptions o;
            // Only the alignments are set, without background or outline, so each label gives a
            // single text node and the two counts can be compared.
            o.alignment = o.blockAlignment = p.alignment;
            o.vAlignment = p.vAlignment;
            nodes->addObject(VQDrawingExpressionText::multiLineString(p.text, p.at, s, o));
        }
        ASSERT_EQ(run->count(), placed.size());
        // Box by box: the expanded nodes are the typeset ones.
        const auto expanded = run->expanded();
        // Has to hold before the loop, which uses one index for both groups.
        ASSERT_EQ(expanded->count(), nodes->count());
        for (size_t i = 0; i < nodes->count(); ++i) {
            const VQRect a = expanded->objectAtIndex(i)->boundingRectangle(), b = nodes->objectAtIndex(i)->boundingRectangle();
            EXPECT_NEAR(a.x, b.x, 1e-9);
            EXPECT_NEAR(a.y, b.y, 1e-9);
            EXPECT_NEAR(a.width, b.width, 1e-9);
            EXPECT_NEAR(a.height, b.height, 1e-9);
        }
        const VQRect r = run->boundingRectangle(), n = nodes->boundingRectangle();
        EXPECT_NEAR(r.x, n.x, 1e-9);
        EXPECT_NEAR(r.y, n.y, 1e-9);
        EXPECT_NEAR(r.width, n.width, 1e-9);
        EXPECT_NEAR(r.height, n.height, 1e-9);
        const VQRect first = nodes->objectAtIndex(0)->boundingRectangle();
        EXPECT_TRUE(run->hitTestForPoint({first.x + first.width / 2, first.y + first.height / 2}));
        // Just beyond the lower left corner of the run's box, where no label can be.
        EXPECT_FALSE(run->hitTestForPoint({r.x - 1, r.y - 1}));

        const auto ours = renderOnWhite(*run, 420, 300), theirs = renderOnWhite(*nodes, 420, 300);
        long inked = 0, differing = 0;
        for (int y = 0; y < ours->pixelsHigh(); ++y)
            for (int x = 0; x < ours->pixelsWide(); ++x) {
                uint8_t p[4], q[4];
                ours->rgbaAt(x, y, p);
                theirs->rgbaAt(x, y, q);
                // Looks at red only, which is enough because both text colours have little red
                // against the white ground.
                inked += q[0] < 250;
                int most = 0;
                for (int k = 0; k < 3; ++k) most = std::max(most, std::abs(int(p[k]) - int(q[k])));
                // A colour channel may be off by 2 before the pixel counts as different; alpha is
                // not compared. At most one in 200 inked pixels may differ, so 50 for 10000.
                differing += most > 2;
            }
        EXPECT_GT(inked, 10000);
        EXPECT_LE(differing, inked / 200);
    }
}

// A long run in a group, under what the group draws first, is prepared
// while that is drawn: through groups that keep the state they find, and
// by a group of its own that does not (a translucent one); drawn as the
// run drawn where it is met.
TEST(VQDrawingTextRun, ALongRunInAGroupIsPreparedWhileWhatComesBeforeItIsDrawn) {
    // With a single processor nothing is prepared ahead and the counts below could not hold, so
    // the test stops here with the reason.
    ASSERT_GE(platform::processorsAvailable(), 2) << "a run is prepared beside the drawing from two processors on";
    const auto s = style(9, VQColor::rgb(0.2, 0.3, 0.8));
    auto run = VQDrawingTextRun::createWithStyle(s), first = VQDrawingTextRun::createWithStyle(s);
    ASSERT_TRUE(run && first);
    for (int i = 0; i < 12000; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "%.6g", std::sin(3.0 * i));
        // The labels are spread over the whole image: x ends near 10 + 0.033 * 11999 = 406 of 420,
        // and y swings between 30 and 270.
        ASSERT_TRUE(run->addLabel(text, {10 + 0.033 * i, 150 + 120 * std::sin(i / 300.0)}, 0, 1));
    }
    first->addLabel("drawn first", {40, 40}, 0, 1);
    for (const double alpha : {1.0, 0.5}) {
        SCOPED_TRACE(testing::Message() << "the run's group at alpha " << alpha);
        auto inner = VQDrawingGroup::create(), outer = VQDrawingGroup::create();
        inner->addObject(run);
        inner->setAlpha(alpha);
        // Added ahead of the run's group, so there is something to draw while the run is being
        // prepared.
        outer->addObject(first->expanded());
        outer->addObject(inner);
        // The counter belongs to the class and goes on counting across tests and rounds, so only
        // the difference says something about this drawing.
        const uint64_t before = platform::GraphicsContext::preparedTextRunsTaken();
        const auto grouped = renderOnWhite(*outer, 420, 300);
        EXPECT_EQ(platform::GraphicsContext::preparedTextRunsTaken() - before, 1u);
        // The same nodes drawn one after the other, where nothing tells the run ahead.
        const auto apart = renderOnWhite(*first->expanded(), 420, 300);
        // 840 by 600 pixels for 420 by 300 units, two pixels per unit, so that the result can be
        // compared with the grouped image pixel by pixel.
        auto context = platform::GraphicsContext::createBitmap(840, 600, 420, 300);
        context->setFillColor({1, 1, 1, 1});
        context->fillRect({0, 0, 420, 300});
        auto drawing = VQDrawingContext::createWithContext(context.get());
        first->expanded()->drawToCurrentContext(*drawing);
        // Set only after the first nodes are drawn, because in the grouped drawing the alpha
        // belongs to the run's own group. Both contexts are told, so that they agree on it.
        context->setAlpha(alpha);
        drawing->setAlpha(alpha);
        run->drawToCurrentContext(*drawing);
        // Still one: the run drawn directly was not announced and took no prepared copy, so this
        // image is an independent comparison.
        EXPECT_EQ(platform::GraphicsContext::preparedTextRunsTaken() - before, 1u);
        const auto direct = context->bitmapImage();
        ASSERT_TRUE(grouped && direct && apart);
        long differing = 0, inked = 0;
        for (int y = 0; y < direct->pixelsHigh(); ++y)
            for (int x = 0; x < direct->pixelsWide(); ++x) {
                uint8_t p[4], q[4];
                grouped->rgbaAt(x, y, p);
                direct->rgbaAt(x, y, q);
                inked += q[0] < 250;
                // All four bytes have to be equal here, with no tolerance: preparing the run may
                // change when the work is done but not a single pixel.
                differing += std::memcmp(p, q, 4) != 0;
            }
        EXPECT_GT(inked, 20000);
        EXPECT_EQ(differing, 0);
    }
}

TEST(VQDrawingTextRun, TextsThatNeedANodeOfTheirOwnAreRefused) {
    auto run = VQDrawingTextRun::createWithStyle(style(10));
    ASSERT_TRUE(run);
    // Refused are the empty text, the characters that start markup, a line break, and a letter
    // outside ASCII.
    for (const char* text : {"", "x^2", "a_i", "\\alpha", "{1}", "two\nlines", "µm"})
        EXPECT_FALSE(run->addLabel(text, {10, 10}, 0, 1)) << text;
    EXPECT_FALSE(run->addLabel("1", {NAN, 10}, 0, 1));
    // A refused label leaves nothing behind, so a caller can draw that text as a node and go on
    // with the run.
    EXPECT_EQ(run->count(), 0u);
    // Letters, digits, the point and the plus sign are fine, so numbers with an exponent stay in
    // the run.
    EXPECT_TRUE(run->addLabel("1.5e+3", {10, 10}, 0, 1));
    EXPECT_EQ(run->textAt(0), "1.5e+3");
}

// Labels measured on threads of their own and added with their widths
// are the labels added one by one: same widths, same drawing.
TEST(VQDrawingTextRun, LabelsMeasuredOnOtherThreadsAreTheLabelsAddedOneByOne) {
    const auto placed = labels();
    auto s = style(11, VQColor::rgb(0.1, 0.4, 0.2));
    auto one = VQDrawingTextRun::createWithStyle(s), measured = VQDrawingTextRun::createWithStyle(s);
    ASSERT_TRUE(one && measured);
    // Has its full size before the threads start. They only assign to existing elements, so
    // nothing is moved in memory under them.
    std::vector<std::optional<double>> widths(placed.size());
    std::vector<std::thread> threads;
    for (size_t t = 0; t < 3; ++t)
        threads.emplace_back([&, t] {
            // Thread t takes every third label from t on: thread 1 takes 1, 4, 7 and so on. No two
            // threads write the same element, so no lock is needed for the results. They share one
            // run for measuring, and no label is added to it during that time.
            for (size_t i = t; i < placed.size(); i += 3) widths[i] = measured->widthOf(placed[i].text);
        });
    // The widths may be read only after all threads are done, and the threads must be joined
    // before the vector that holds them goes away.
    for (std::thread& t : threads) t.join();
    for (size_t i = 0; i < placed.size(); ++i) {
        const Placed& p = placed[i];
        ASSERT_TRUE(widths[i]) << p.text;
        // Compared exactly, since the same text in the same style has to give the same width on
        // any thread.
        EXPECT_EQ(*widths[i], *one->widthOf(p.text)) << p.text;
        ASSERT_TRUE(one->addLabel(p.text, p.at, p.alignment, p.vAlignment));
        // Labels are added on one thread and in list order, so both runs stack their overlapping
        // labels alike. Only the measuring was spread out.
        ASSERT_TRUE(measured->addMeasured(p.text, p.at, p.alignment, p.vAlignment, widths[i]));
    }
    for (const char* text : {"", "x^2", "two\nlines", "µm"}) EXPECT_FALSE(measured->widthOf(text)) << text;
    EXPECT_FALSE(measured->addMeasured("1", {NAN, 10}, 0, 1, 4.0));
    // A text that could not be measured has no width and is refused here, so the result of widthOf
    // can be passed on without a check in between.
    EXPECT_FALSE(measured->addMeasured("1", {10, 10}, 0, 1, std::nullopt));
    const auto a = renderOnWhite(*one, 420, 300), b = renderOnWhite(*measured, 420, 300);
    long inked = 0, differing = 0;
    for (int y = 0; y < a->pixelsHigh(); ++y)
        for (int x = 0; x < a->pixelsWide(); ++x) {
            uint8_t p[4], q[4];
            a->rgbaAt(x, y, p);
            b->rgbaAt(x, y, q);
            inked += p[0] < 250;
            differing += std::memcmp(p, q, 4) != 0;
        }
    EXPECT_GT(inked, 10000);
    // Equal bytes in every pixel, alpha included; the ink count before it makes sure that two
    // blank images do not pass.
    EXPECT_EQ(differing, 0);
}

// Cropping keeps the labels that reach the rectangle; derived trees are
// those of the text nodes.
TEST(VQDrawingTextRun, CropsAndDerivesAsItsNodes) {
    auto run = VQDrawingTextRun::createWithStyle(style(10));
    run->addLabel("left", {10, 10}, 0, 1);
    run->addLabel("right", {300, 10}, 0, 1);
    // The label at x = 300 lies outside, so the result is a smaller run with one label. It is
    // still a run and not a group of nodes.
    auto kept = std::dynamic_pointer_cast<VQDrawingTextRun>(run->simplifyDrawingOutside(VQRect{0, 0, 100, 100}));
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->count(), 1u);
    EXPECT_EQ(kept->textAt(0), "left");
    // If every label reaches the rectangle, the same run comes back and nothing is built anew. If
    // none does, the result is null.
    EXPECT_EQ(run->simplifyDrawingOutside(VQRect{0, 0, 1000, 100}), run);
    EXPECT_EQ(run->simplifyDrawingOutside(VQRect{0, 500, 10, 10}), nullptr);

    // Magnifying gives a group of text nodes and no longer a run, the same tree as magnifying the
    // expanded nodes.
    auto magnified = std::dynamic_pointer_cast<VQDrawingGroup>(run->magnify(2));
    ASSERT_TRUE(magnified);
    auto direct = std::dynamic_pointer_cast<VQDrawingGroup>(run->expanded()->magnify(2));
    ASSERT_EQ(magnified->count(), direct->count());
    EXPECT_NEAR(magnified->boundingRectangle().x, direct->boundingRectangle().x, 1e-9);
    EXPECT_NEAR(magnified->boundingRectangle().width, direct->boundingRectangle().width, 1e-9);
    std::string svg, expected;
    // Each stream gets an info of its own, so that neither starts from what the other has written
    // into it.
    VQSVGInfo a, b;
    run->addToSVGStream(svg, "", 200, a);
    run->expanded()->addToSVGStream(expected, "", 200, b);
    EXPECT_EQ(svg, expected);
    // Two empty streams would be equal too, so this makes sure that a label was really written.
    EXPECT_NE(svg.find(">right<"), std::string::npos);
}
