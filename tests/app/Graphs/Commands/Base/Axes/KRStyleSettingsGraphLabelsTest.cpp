/*
 * Checks the number, name and date labels the style sheet puts along the axes: their text, place,
 * anchor, angle and size, and which ones are left out. Most tests fill in a KRAxisLabelRequest,
 * pass it with an axis and a mapping to calculateXAxis or calculateYAxis, and pull the text nodes
 * out of the returned group. A sink, where one is given, collects the click regions reported
 * during the call. The request lives in the fixture and is changed step by step, so a later call
 * in a test still sees what an earlier step set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Base/Axes/KRStyleSettingsGraph.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "tests/app/Graphs/Commands/Base/Axes/StyleSheetTestSupport.h"

namespace {
using style_test::GraphFixture;
using style_test::linearInfo;
using Text = VQDrawingExpressionText;

std::vector<std::shared_ptr<Text>> textsOf(const VQDrawingGroup::Ptr& group) {
    std::vector<std::shared_ptr<Text>> texts;
    // A null group gives an empty list, so a test can compare counts without looking at the
    // pointer first.
    if (!group) return texts;
    // Children of other kinds are skipped, so the indexes used in the tests count texts and not
    // child nodes.
    for (const auto& child : group->children())
        if (auto text = std::dynamic_pointer_cast<Text>(child)) texts.push_back(text);
    return texts;
}

std::vector<std::string> stringsOf(const VQDrawingGroup::Ptr& group) {
    std::vector<std::string> strings;
    for (const auto& t : textsOf(group)) strings.push_back(t->stringToCreate());
    return strings;
}

VQAxis::Ptr majors(std::vector<double> values) { return VQAxis::initWithMajorMinor(std::move(values), std::nullopt); }

// The region spans x from 0 to 400 and y from 100 to 300, with the axis line on y = 100. Several
// expected distances are multiples of the 12 point font set here, such as 0.2 · 12 = 2.4, so
// another default size would shift them.
struct LabelFixture : GraphFixture {
    std::shared_ptr<VQ1DAdezDrawingInfo> info = linearInfo({0, 100, 400, 200});
    KRAxisLabelRequest request;
    LabelFixture() {
        setAxisFont(12);
        request.axisPosition = 100;
        request.startEdge = 0;
        request.endEdge = 400;
    }
};

TEST(KRStyleSettingsGraphLabels, CommonPowerOfTenOnALinearAxis) {
    LabelFixture f;
    // Positions in data units drawn at x / 2000 so they fit the region.
    f.info = linearInfo({0, 100, 400, 200}, 1.0 / 2000);
    f.request.range = VQBoundingRangeCreate(0, 600000);
    // The last tick is drawn at 600000 / 2000 = 300, inside the width of 400. The other ticks are
    // whole multiples of one power, 10^5, which each label then shows, while zero is written
    // plain.
    auto group = f.style().calculateXAxis(majors({0, 200000, 400000, 600000}), f.info, f.request, nullptr);
    EXPECT_EQ(stringsOf(group),
              (std::vector<std::string>{"0", "2\\times 10^{5}", "4\\times 10^{5}", "6\\times 10^{5}"}));

    f.info = linearInfo({0, 100, 400, 200}, 1.0 / 200);
    f.request.range = VQBoundingRangeCreate(0, 60000);
    // Even ticks one power lower, at 10^4, are still written out in full.
    group = f.style().calculateXAxis(majors({20000, 40000, 60000}), f.info, f.request, nullptr);
    EXPECT_EQ(stringsOf(group), (std::vector<std::string>{"20,000", "40,000", "60,000"}));

    // Numbers that span powers of ten are written out with the thousands marked.
    f.info = linearInfo({0, 100, 400, 200}, 1.0 / 500);
    f.request.range = VQBoundingRangeCreate(0, 150000);
    group = f.style().calculateXAxis(majors({0, 50000, 100000, 150000}), f.info, f.request, nullptr);
    EXPECT_EQ(stringsOf(group), (std::vector<std::string>{"0", "50,000", "100,000", "150,000"}));

    f.info = linearInfo({0, 100, 400, 200}, 500000);
    f.request.range = VQBoundingRangeCreate(0, 0.0005);
    // Prefix and suffix enclose the whole label, the power of ten included, and not just the
    // number in front of it.
    f.request.prefix = "<";
    f.request.suffix = ">";
    group = f.style().calculateXAxis(majors({0.0002, 0.0004}), f.info, f.request, nullptr);
    EXPECT_EQ(stringsOf(group), (std::vector<std::string>{"<2\\times 10^{\\minus 4}>", "<4\\times 10^{\\minus 4}>"}));
}

// Whether two labels turned alike keep apart: their boxes, as typeset and
// turned about their centres, are separated across or along the slant.
bool apart(const Text& l, const Text& r) {
    // The bounding rectangles serve only to find the centres. For turned text they are larger than
    // the text itself, so the sizes are taken from unrotatedSize.
    const VQRect a = l.boundingRectangle(), b = r.boundingRectangle();
    const double dx = (b.x + b.width / 2) - (a.x + a.width / 2), dy = (b.y + b.height / 2) - (a.y + a.height / 2);
    const double t = l.rotation();
    const _Point2D sa = l.unrotatedSize(), sb = r.unrotatedSize();
    // The vector between the centres is split into a part along the text and a part across it, and
    // one of them has to reach half the sum of the lengths or of the heights. For centres 24 apart
    // in x alone at 45 degrees both parts are about 17, so names no more than 17 high keep clear
    // whatever their length.
    const double along = std::fabs(dx * std::cos(t) + dy * std::sin(t));
    const double across = std::fabs(-dx * std::sin(t) + dy * std::cos(t));
    return along >= (sa.x + sb.x) / 2 || across >= (sa.y + sb.y) / 2;
}

// Twelve month names at a distance each: every one is drawn. Level where
// they fit, else turned to 45 degrees, else further (up to 90), and only
// then smaller; a rotation the user set stays, the names shrink at it.
TEST(KRStyleSettingsGraphLabels, EveryNameDrawnTurnedThenSmaller) {
    LabelFixture f;
    f.info = linearInfo({0, 100, 1000, 200});
    f.request.range = VQBoundingRangeCreate(0, 1000);
    f.request.endEdge = 1000;
    const std::vector<std::string> months = {"January", "February", "March",     "April",   "May",      "June",
                                             "July",    "August",   "September", "October", "November", "December"};
    struct Case {
        double userRotation, apart;
        double leastAngle, mostAngle;  // of the drawn names, degrees
        bool smaller;
    };
    // With no rotation set, 80 apart leaves the names level, 24 turns them to 45 degrees, 16 needs
    // something steeper, and at 8 even 90 degrees is not enough at 12 points, so the font shrinks.
    // With 30, -90 or 45 set by the user the angle holds in each case and only the size gives way.
    for (const Case& c : {Case{0, 80, 0, 0, false}, Case{0, 24, 45, 45, false}, Case{0, 16, 50, 85, false},
                          Case{0, 8, 90, 90, true}, Case{30, 30, 30, 30, false}, Case{-90, 10, -90, -90, true},
                          Case{45, 3.5, 45, 45, true}}) {
        SCOPED_TRACE(testing::Message() << c.userRotation << " degrees set, " << c.apart << " apart");
        VQAxis::List at;
        // The widest case puts the last name at 20 + 11 · 80 = 900, inside the width of 1000, so
        // no name is lost at the right end.
        for (size_t i = 0; i < months.size(); ++i) at.push_back(20 + c.apart * static_cast<double>(i));
        f.request.rotation = c.userRotation;
        const auto axis = VQAxis::initWithMajorLabelsMinor(at, months, std::nullopt);
        const auto texts = textsOf(f.style().calculateXAxis(axis, f.info, f.request, nullptr));
        ASSERT_EQ(texts.size(), months.size()) << "a name was left out";
        for (size_t j = 0; j < texts.size(); ++j) {
            EXPECT_EQ(texts[j]->stringToCreate(), months[j]);
            const double degrees = texts[j]->rotation() * 180 / M_PI;
            // The small margin absorbs rounding from turning degrees into radians and back.
            EXPECT_GE(degrees, c.leastAngle - 1e-9);
            EXPECT_LE(degrees, c.mostAngle + 1e-9);
            const double size = texts[j]->style()->fontSize();
            if (c.smaller)
                EXPECT_LT(size, 12);
            else
                EXPECT_EQ(size, 12);
            if (j + 1 < texts.size()) EXPECT_TRUE(apart(*texts[j], *texts[j + 1])) << months[j] << " touches the next";
        }
        // The separate angle query has to agree with what was drawn. It answers in degrees while
        // the text node holds radians.
        EXPECT_DOUBLE_EQ(f.style().angleOfXLabels(axis, *f.info, f.request), texts[0]->rotation() * 180 / M_PI);
    }
    // Numbers are no names: those too close for their width are thinned.
    VQAxis::List at;
    // The ticks run from 20 to 108, 8 apart, which is too close for 12 point text. The rotation of
    // 45 from the last case is still in the request, and numbers are dropped where names would
    // have shrunk.
    for (int i = 0; i < 12; ++i) at.push_back(20 + 8 * i);
    const auto numbers = textsOf(f.style().calculateXAxis(majors(at), f.info, f.request, nullptr));
    EXPECT_LT(numbers.size(), 12u);
    EXPECT_GE(numbers.size(), 2u);
}

TEST(KRStyleSettingsGraphLabels, LabelsTooCloseToTheLastOneAreSkipped) {
    LabelFixture f;
    f.request.range = VQBoundingRangeCreate(0, 400);
    struct Case {
        double second;
        size_t drawn;
    } xCases[] = {{102.5, 1}, {103, 1}, {130, 2}};  // past 3 points, labels that touch are thinned too
    // Data and drawing units are the same here, so the second value is also the place of the
    // second label: 2.5, 3 or 30 beyond the first.
    for (const auto& c : xCases) {
        auto group = f.style().calculateXAxis(majors({100, c.second}), f.info, f.request, nullptr);
        EXPECT_EQ(textsOf(group).size(), c.drawn) << c.second;
    }
    f.setAxisFont(10);
    // Labels on the y axis run along the height of the region, so the edges become y = 100 and
    // 300.
    f.request.startEdge = 100;
    f.request.endEdge = 300;
    struct YCase {
        double second;
        size_t drawn;
    } yCases[] = {{151.9, 1}, {152, 2}};
    for (const auto& c : yCases) {
        auto group = f.style().calculateYAxis(majors({150, c.second}), f.info, f.request, nullptr);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->descriptionString().value_or(""), "Y Labels");
        EXPECT_EQ(textsOf(group).size(), c.drawn) << c.second;
    }
}

TEST(KRStyleSettingsGraphLabels, LabelAtTheLeftEndKeepsInsideAndClearOfItsNeighbour) {
    LabelFixture f;
    f.request.range = VQBoundingRangeCreate(0, 400);
    // Without space before the start, the first label may not stick out to the left of the axis.
    // It is pushed in and anchored at its left end (alignment 0) instead of its centre (2).
    f.request.spaceBeforeStart = false;
    const double fs = 12;
    auto font = f.style().axisFontStyle();
    for (double second : {20.0, 40.0}) {
        auto group = f.style().calculateXAxis(majors({2, second, 100, 200, 300}), f.info, f.request, nullptr);
        auto texts = textsOf(group);
        // The tick is at 2, but the label starts no nearer to the edge than 0.2 · 12 = 2.4, so x
        // is 2.4.
        const double x = std::max(2.0, 0 + 0.2 * fs);
        const double wn = Text::sizeOfString(std::to_string(static_cast<int>(second)), font).x;
        const double w = Text::sizeOfString("2", font).x;
        // The first label gives way when its neighbour is too close: the distance, 17.6 for a tick
        // at 20 and 37.6 for one at 40, is held against 4.8 plus half the neighbour's width plus
        // its own width. The widths are measured in the axis font, so the expectation follows the
        // font's metrics.
        const bool dropped = std::fabs(second - x) < 0.4 * fs + 0.5 * wn + w;
        ASSERT_EQ(texts.size(), dropped ? 4u : 5u) << second;
        if (!dropped) {
            EXPECT_EQ(texts[0]->stringToCreate(), "2");
            EXPECT_DOUBLE_EQ(texts[0]->whereToDraw().x, x);
            EXPECT_EQ(texts[0]->alignment(), 0);
        }
        EXPECT_EQ(texts.back()->alignment(), 2);
    }
    // With room to the left the label stays centred on its tick.
    f.request.spaceBeforeStart = true;
    auto texts = textsOf(f.style().calculateXAxis(majors({2, 100}), f.info, f.request, nullptr));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->alignment(), 2);
}

TEST(KRStyleSettingsGraphLabels, LabelsStayInsideTheDrawRegion) {
    LabelFixture f;
    f.request.range = VQBoundingRangeCreate(0, 1000);
    f.info->setDrawRegion(VQRect{-10, 0, 430, 400});
    std::vector<VQRect> regions;
    KRHitRectSink sink = [&](const VQRect& r, const std::string& t, DataDrawingCommand*) {
        if (t == "Change Number Font") regions.push_back(r);
    };
    auto texts = textsOf(f.style().calculateXAxis(majors({418}), f.info, f.request, sink));
    ASSERT_EQ(texts.size(), 1u);
    const VQRect box = texts[0]->boundingRectangle();
    // The draw region ends at -10 + 430 = 420. Centred on 418 the three digits would reach past
    // that, so the label is moved left until its right side touches 420.
    EXPECT_NEAR(box.x + box.width, 420, 1e-6);
    ASSERT_EQ(regions.size(), 1u);
    // The click region has to follow the label to its shifted place and not stay centred on the
    // tick.
    EXPECT_EQ(regions[0], box);
}

TEST(KRStyleSettingsGraphLabels, ClickRegionsAndInvisibleFonts) {
    LabelFixture f;
    f.request.range = VQBoundingRangeCreate(0, 400);
    f.request.spaceForNumbers = 30;
    std::vector<std::pair<std::string, VQRect>> regions;
    std::vector<DataDrawingCommand*> delegates;
    KRHitRectSink sink = [&](const VQRect& r, const std::string& t, DataDrawingCommand* d) {
        regions.emplace_back(t, r);
        delegates.push_back(d);
    };
    f.style().calculateXAxis(majors({100}), f.info, f.request, sink);
    ASSERT_GE(regions.size(), 2u);
    // The strip for the numbers is reported first: it runs from y = 0 up to the axis at 100, over
    // the full width, and comes with the canvas as its command. The label's own region follows and
    // comes with the style sheet.
    EXPECT_EQ(regions[0], std::make_pair(std::string("Change X Space"), VQRect{0, 0, 400, 100}));
    EXPECT_EQ(delegates[0], &f.canvas());
    EXPECT_EQ(regions[1].first, "Change Number Font");
    EXPECT_EQ(delegates[1], &f.style());

    regions.clear();
    f.request.labelsAboveOrRight = true;
    f.style().calculateYAxis(majors({150}), f.info, f.request, sink);
    // To the right of the graph the strip begins at the region's right edge, x = 400, and is as
    // wide as the 30 set aside for numbers. It covers the region's height of 200 from y = 100.
    EXPECT_EQ(regions[0], std::make_pair(std::string("Change Y Space"), VQRect{400, 100, 30, 200}));

    regions.clear();
    // A font with alpha 0 cannot be seen, so the result is null and no click region is reported,
    // not even the strip.
    f.request.fontStyle = VQDrawingStyleFont::styleWithFont("Helvetica", 12, VQColor().withAlpha(0));
    EXPECT_EQ(f.style().calculateXAxis(majors({100}), f.info, f.request, sink), nullptr);
    EXPECT_EQ(f.style().calculateYAxis(majors({150}), f.info, f.request, sink), nullptr);
    EXPECT_TRUE(regions.empty());
    f.request.fontStyle = nullptr;
    // An axis without ticks is answered differently from an invisible font: the group exists and
    // is empty.
    auto empty = f.style().calculateXAxis(VQAxis::createEmpty(), f.info, f.request, nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isEmpty());
}

TEST(KRStyleSettingsGraphLabels, LabelLineQuerySnapsOutward) {
    LabelFixture f;
    // At a scale of 2 positions snap to steps of 0.5, so 10.3 goes to 10.5 when rounded up and to
    // 10 when rounded down.
    f.info->setPrepareForScale(2);
    auto font = f.style().axisFontStyle();
    // The inputs are shifted by parts of the cap height that the function takes back out, which
    // leaves 10.3 to be snapped in both calls.
    const double c = font->capHeight();
    // The anchor is passed by reference and is an output too: it stays 2 in the first call and is
    // turned to 0 by the second.
    int32_t anchor = 2;
    auto axis = majors({100});
    EXPECT_DOUBLE_EQ(
        f.style().positionOfLabelsForXAlignmentAxis(axis, f.info, font, true, false, true, 10.3 - 0.2 * c, anchor),
        10.5);
    EXPECT_EQ(anchor, 2);
    EXPECT_DOUBLE_EQ(
        f.style().positionOfLabelsForXAlignmentAxis(axis, f.info, font, false, false, true, 10.3 + 0.6 * c, anchor),
        10);
    EXPECT_EQ(anchor, 0);
}

TEST(KRStyleSettingsGraphLabels, YAnchorsByRotation) {
    LabelFixture f;
    f.request.range = VQBoundingRangeCreate(0, 400);
    f.request.drawTicks = false;
    // Level labels are anchored at the end that faces the axis, which is 1 on the left side and 0
    // on the right. At a quarter turn they are centred (2) and the vertical anchor faces the axis
    // instead, so it swaps with the side and with the sign of the angle. At 45 degrees the anchors
    // are those of a level label.
    struct Case {
        double rotation;
        bool right;
        int64_t h;
        int32_t v;
    } cases[] = {{90, false, 2, 2}, {90, true, 2, 0}, {-90, false, 2, 0}, {-90, true, 2, 2},
                 {0, false, 1, 1},  {0, true, 0, 1},  {45, false, 1, 1}};
    for (const auto& c : cases) {
        f.request.rotation = c.rotation;
        f.request.labelsAboveOrRight = c.right;
        f.request.axisPosition = c.right ? 400 : 0;
        auto texts = textsOf(f.style().calculateYAxis(majors({200}), f.info, f.request, nullptr));
        ASSERT_EQ(texts.size(), 1u);
        SCOPED_TRACE(std::to_string(c.rotation) + (c.right ? " right" : " left"));
        EXPECT_EQ(texts[0]->alignment(), c.h);
        EXPECT_EQ(texts[0]->vAlignment(), c.v);
        EXPECT_NEAR(texts[0]->rotation(), c.rotation * M_PI / 180, 1e-12);
        // With the ticks switched off a gap of 0.2 tick lengths remains, and 0.2 · 12 = 2.4 for
        // the font is added. The sum is taken away from the axis, so its sign depends on the side.
        const double t = 0.2 * f.style().majorTickLength();
        EXPECT_DOUBLE_EQ(texts[0]->whereToDraw().x, c.right ? 400 + t + 2.4 : -t - 2.4);
    }
}

}  // namespace

namespace {
// Two major ticks carry three labels. The third, at 150 between the ticks, begins with a literal
// backslash and n, which marks it as belonging to the second line.
VQAxis::Ptr dateAxis() {
    auto axis = VQAxis::initWithMajorLabelPositionsLabelsMinor(
        std::vector<double>{100, 200}, std::vector<double>{100, 200, 150}, VQAxis::Labels{"Mon", "Tue", "\\n May 2024"},
        std::nullopt);
    auto information = VQDictionary::create();
    information->set("Is Date", VQNumber::integer(1));
    axis->setInformation(information);
    return axis;
}

TEST(KRStyleSettingsGraphLabels, DateAxesDrawTwoLines) {
    LabelFixture f;
    int fontRegions = 0;
    KRHitRectSink sink = [&](const VQRect&, const std::string& t, DataDrawingCommand*) {
        fontRegions += t == "Change Number Font";
    };
    auto texts = textsOf(f.style().calculateXAxis(dateAxis(), f.info, f.request, sink));
    ASSERT_EQ(texts.size(), 3u);
    // The marker and the blank after it are not part of the drawn text.
    EXPECT_EQ(texts[2]->stringToCreate(), "May 2024");
    EXPECT_EQ(texts[0]->alignment(), 2);
    EXPECT_DOUBLE_EQ(texts[2]->whereToDraw().x, 150);
    // The second line sits 1.2 font sizes, or 14.4, below the first.
    EXPECT_NEAR(texts[0]->whereToDraw().y - texts[2]->whereToDraw().y, 1.2 * 12, 1e-9);
    EXPECT_EQ(fontRegions, 3);

    // The counter is shared by both calls through the sink, so it starts again at 0 for the y
    // axis.
    fontRegions = 0;
    texts = textsOf(f.style().calculateYAxis(dateAxis(), f.info, f.request, sink));
    ASSERT_EQ(texts.size(), 3u);
    // The second line turns a quarter, further out, without a click region.
    EXPECT_NEAR(texts[2]->rotation(), M_PI / 2, 1e-12);
    // The turned line stands four font sizes, or 48, further left than the labels at the ticks.
    EXPECT_NEAR(texts[0]->whereToDraw().x - texts[2]->whereToDraw().x, 4 * 12, 1e-9);
    EXPECT_EQ(fontRegions, 2);
}
}  // namespace
