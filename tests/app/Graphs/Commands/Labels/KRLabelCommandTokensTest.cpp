// What a label offers to others: its tokens and their values (numbers,
// texts, dates and time spans, checked against Python's datetime in UTC),
// the read-outs variables take (with the circular request answered at once),
// and the slider ranges and snapping of four of its settings.
#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "app/Model/CommandBase/KRStyleSettings.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "tests/app/Graphs/Commands/Support/DrawingTestSupport.h"
#include "tests/app/Graphs/Commands/Support/ReferenceTestSupport.h"
#include "tests/app/Graphs/Commands/Labels/KRLabelCommandTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_label_command_tokens_test_file {

namespace {

using namespace label_test;
using PL = platform::PropertyList;

// A value of another kind becomes a readable marker, so a wrong kind shows up as a failed
// comparison and the remaining cases still run.
std::string textOf(const PL& value) { return value.isString() ? value.asString() : std::string("<not a text>"); }

struct LabelTokens : LabelFixture {};

// Two settings decide together. The deltas appear once the end is at a coordinate and go again
// when the arrow location becomes 4, although the end type has not changed.
TEST_F(LabelTokens, TheTokensOnOfferFollowThePlacement) {
    auto label = add();
    const std::vector<std::string> four = {"X Value", "Y Value", "X String", "Y String"};
    EXPECT_EQ(label->labelsFor(*label), four);
    label->endType().setTagRecordUndo(KRLabelCommand::kEndCoordinate, false);
    auto six = four;
    six.insert(six.end(), {"Delta X", "Delta Y"});
    EXPECT_EQ(label->labelsFor(*label), six);
    label->arrowLocationType().setTagRecordUndo(4, false);
    EXPECT_EQ(label->labelsFor(*label), four);
    // The kind of a token goes by its name and not by the placement: "Delta X" counts as a text
    // here, while location 4 does not offer it.
    EXPECT_TRUE(label->propertyIsANumber("X Value"));
    EXPECT_FALSE(label->propertyIsAText("Y Value"));
    EXPECT_TRUE(label->propertyIsAText("Delta X"));
}

TEST_F(LabelTokens, TokenValuesByPlacement) {
    auto label = add();
    label->anchor().setPointStringRecordUndo("2.5,-1.25", false);
    label->arrowX_Xpos().setNumberStringRecordUndo("7.125", false);
    // A name the document does not know leaves this position without a number, which the "Not
    // valid" case of location 6 needs.
    label->arrowY_Ypos().setNumberStringRecordUndo("nothing", false);
    label->endPoint().setPointStringRecordUndo("4,1", false);
    // Expected is either a number or a text. Location 1 reads the anchor, 4 reads only the x set
    // to 7.125, and 6 only the y that has no value. The deltas are end minus anchor: 4 - 2.5 = 1.5
    // and 1 - (-1.25) = 2.25. Where a token has no answer, its text says why in red.
    struct Case {
        int32_t location, endType;
        const char* name;
        std::optional<double> number;
        const char* text;
    };
    const Case cases[] = {
        {1, 2, "X Value", 2.5, nullptr},
        {1, 2, "Y Value", -1.25, nullptr},
        {1, 2, "X String", {}, "2.5"},
        {1, 2, "Y String", {}, "-1.25"},
        {1, 2, "Delta X", {}, "{\\red Switch end to Coordinate}"},
        {1, 3, "Delta X", {}, "1.5"},
        {1, 3, "Delta Y", {}, "2.25"},
        {4, 3, "X Value", 7.125, nullptr},
        {4, 3, "X String", {}, "7.125"},
        {4, 3, "Y String", {}, "{\\red No y coordinate}"},
        {4, 3, "Delta Y", {}, "{\\red Not valid}"},
        {6, 3, "X String", {}, "{\\red No x coordinate}"},
        {6, 3, "Y String", {}, "{\\red Not valid}"},
        {2, 3, "X String", {}, "{\\red No x coordinate}"},
    };
    // The cases share one label, so both settings are written on every pass; otherwise a case
    // would run with the placement of the one before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.location << " " << c.endType << " " << c.name);
        label->arrowLocationType().setTagRecordUndo(c.location, false);
        label->endType().setTagRecordUndo(c.endType, false);
        const PL value = label->labelForTokenName(c.name);
        if (c.number) {
            ASSERT_TRUE(value.isNumber());
            // Exact equality is justified, since 2.5, -1.25 and 7.125 have exact binary forms.
            EXPECT_EQ(value.asReal(), *c.number);
        } else {
            EXPECT_EQ(textOf(value), c.text);
        }
    }
    label->arrowLocationType().setTagRecordUndo(6, false);
    // The number tokens answer with none where the text tokens answer with a red message, so a
    // caller must test for none before taking a number.
    EXPECT_TRUE(label->labelForTokenName("Y Value").isNone()) << "a position without a number";
    EXPECT_TRUE(label->labelForTokenName("X Value").isNone());
    EXPECT_EQ(textOf(label->labelForTokenName("Z")), "");
    EXPECT_TRUE(app_test::messages().empty()) << "an unknown token is a bare report";

    // The style sheet's decimal comma, and the text rendered from its token.
    graph->styleSettingsCommand()->decimalSeparatorSelector()->setTagRecordUndo(2, false);
    // Location 6 has no x coordinate, so the placement returns to 1 before the x is asked for as a
    // text.
    label->arrowLocationType().setTagRecordUndo(1, false);
    EXPECT_EQ(textOf(label->labelForTokenName("X String")), "2,5");
    // The token in the label's text is resolved against the label itself, so the rendered text
    // repeats the anchor's x with the comma.
    label->label().setXMLFormRecordUndo("x = <Label>X String</Label>", false);
    EXPECT_EQ(label->labelText(), "x = 2,5");
}

// The spans sit on both sides of each change of form: one hour, one day, 40 days (3456000 s) and
// 14601 days. Below 40 days fractions of a second are cut, so 3599.99 reads 59:59. From 40 days on
// the count is rounded, so 14600.4 days read as 14600 days.
TEST_F(LabelTokens, TimeSpansReadAsPythonsDatetimeShowsThemInUTC) {
    const std::vector<double> spans = {0, 1, 59, 59.7, 60, 5400, 3599.99, 3600, 86399, 86400, 2 * 3600 + 3 * 86400,
                                       40 * 86400 - 1, 40 * 86400, 400 * 86400, 14600.4 * 86400, 14601 * 86400,
                                       1e9, 123456.789};
    std::string list;
    for (double a : spans) list += command_test::exact(a) + ",";
    // The reference splits whole days off first and gives only the rest to the clock: 123456.789 s
    // is 1 day and 37056.789 s, which reads "1 days 10:17:36". The word stays plural for one day
    // as well.
    const auto result = command_test::runPython(
        "import math\nfrom datetime import datetime, timezone\n"
        "def clock(a):\n"
        "    return datetime.fromtimestamp(a, timezone.utc)\n"
        "def span(a):\n"
        "    if a >= 3456000:\n"
        "        n = math.floor(a / 86400 + 0.5)\n"
        "        return '%d days' % n if n < 14601 else '%d years' % math.floor(a / 86400 / 365.25 + 0.5)\n"
        "    if a == 0: return '0'\n"
        "    t = clock(a)\n"
        "    if a < 3600: return t.strftime('%M:%S')\n"
        "    if a < 86400: return '%d:%s' % (t.hour, t.strftime('%M:%S'))\n"
        "    d = math.floor(a / 86400)\n"
        "    r = clock(a - d * 86400)\n"
        "    return '%d days %d:%s' % (d, r.hour, r.strftime('%M:%S'))\n"
        "for a in [" + list + "]:\n"
        "    print(span(a))\n");
    // A failed script has to end the test here, because the loop below would go on to compare
    // spans with missing lines.
    ASSERT_EQ(result.status, 0) << result.output;
    std::istringstream in(result.output);
    // The script prints one line per span in the order of the list, so walking the same vector
    // keeps lines and spans in step.
    for (double a : spans) {
        std::string expected;
        std::getline(in, expected);
        EXPECT_EQ(KRLabelCommand::formatTimeInterval(a), expected) << a;
    }
    // The examples: 90 minutes, 3 days and 2 hours, 400 days, 59 seconds.
    EXPECT_EQ(KRLabelCommand::formatTimeInterval(5400), "1:30:00");
    EXPECT_EQ(KRLabelCommand::formatTimeInterval(3 * 86400 + 7200), "3 days 2:00:00");
    EXPECT_EQ(KRLabelCommand::formatTimeInterval(400 * 86400), "400 days");
    EXPECT_EQ(KRLabelCommand::formatTimeInterval(59), "00:59");
    // This is the first whole number of days shown as years: 14601 / 365.25 is about 39.98, which
    // rounds to 40.
    EXPECT_EQ(KRLabelCommand::formatTimeInterval(14601 * 86400.0), "40 years");
}

TEST_F(LabelTokens, OnADateAxisCoordinatesAreDatesAndDistancesTimeSpans) {
    auto when = doc.addNumber("when", 1e9);
    // The kind has to be set before the anchor's expression uses the variable: x then counts as a
    // date, while the plain 5 leaves y a number.
    when->kind = app_test::TestParameter::Kind::Date;
    auto label = add();
    label->anchor().setPointStringRecordUndo("when,5", false);
    label->endType().setTagRecordUndo(KRLabelCommand::kEndCoordinate, false);
    label->endPoint().setPointStringRecordUndo("when+5400,7", false);
    ASSERT_TRUE(label->xUsesDateAxis());
    EXPECT_TRUE(label->propertyIsADate("X Value"));
    EXPECT_FALSE(label->propertyIsADate("Y Value"));
    // The same subtraction is shown in two ways: 5400 seconds on the date axis read as a clock
    // time, and 7 - 5 on the other axis stays a plain 2.
    EXPECT_EQ(textOf(label->labelForTokenName("Delta X")), "1:30:00");
    EXPECT_EQ(textOf(label->labelForTokenName("Delta Y")), "2");
    EXPECT_EQ(textOf(label->labelForTokenName("X String")), VQNumberFormatter::convertFromDate(1e9));
    // The end now lies before the anchor, so the raw difference is -34560000 seconds.
    label->endPoint().setPointStringRecordUndo("when-400*86400,7", false);
    EXPECT_EQ(textOf(label->labelForTokenName("Delta X")), "400 days") << "the span is unsigned";
}

TEST_F(LabelTokens, ReadOutsByPlacementAndTheCircularRequest) {
    auto label = add();
    label->anchor().setPointStringRecordUndo("3,4", false);
    label->arrowX_Xpos().setNumberStringRecordUndo("8", false);
    label->arrowY_Ypos().setNumberStringRecordUndo("9", false);
    // No answer at all and an answer without a "Number" entry both become nullopt, so the
    // expectations on values fail and do not read through a null pointer.
    auto number = [&](const std::string& name) {
        const auto answer = label->numericalValueFor(name);
        const PL* n = answer ? answer->get("Number") : nullptr;
        return n ? std::optional<double>(n->asReal()) : std::nullopt;
    };
    EXPECT_EQ(label->numericalValueNames(), (std::vector<std::string>{"X", "Y"}));
    EXPECT_EQ(number("X"), 3);
    EXPECT_EQ(number("Y"), 4);
    label->arrowLocationType().setTagRecordUndo(4, false);
    EXPECT_EQ(label->numericalValueNames(), std::vector<std::string>{"X"});
    EXPECT_EQ(number("X"), 8);
    // An unoffered name gets an empty dictionary, not a missing answer, which is why the result
    // can be dereferenced at once.
    EXPECT_EQ(label->numericalValueFor("Y")->size(), 0u) << "a name it does not offer";
    label->arrowLocationType().setTagRecordUndo(7, false);
    EXPECT_EQ(label->numericalValueNames(), std::vector<std::string>{"Y"});
    EXPECT_EQ(number("Y"), 9);
    label->arrowY_Ypos().setNumberStringRecordUndo("", false);
    // An empty setting still gives a "Number" entry, holding NaN. The name stays on offer and only
    // the value is undefined.
    EXPECT_TRUE(std::isnan(*number("Y")));

    // Asked again by the same thread while it computes a read-out of the
    // label: "Circular" at once, no waiting on itself.
    auto inner = label->lockForDerivedData().run([&] { return label->numericalValueFor("Y"); });
    // Two layers are checked: whether the guard ran the function, and whether the function gave an
    // answer.
    ASSERT_TRUE(inner && *inner);
    EXPECT_EQ(textOf(*(*inner)->get("Circular")), "YES");
    EXPECT_FALSE((*inner)->get("Number"));
    // Another thread does not wait for the running computation either.
    std::optional<PL> fromThere;
    // The join lies inside the guarded run, so the guard is held for certain while the other
    // thread asks. A request that waited for it would hang here, as neither thread could go on.
    label->lockForDerivedData().run([&] {
        std::thread other([&] { fromThere = label->numericalValueFor("Y"); });
        other.join();
        return 0;
    });
    ASSERT_TRUE(fromThere);
    EXPECT_TRUE(fromThere->get("Circular"));
    EXPECT_FALSE(label->numericalValueFor("Y")->get("Circular")) << "the guard is free again";
}

TEST_F(LabelTokens, SliderRangesAndSnapping) {
    auto label = add();
    // The value is written first because the range is built around the current value of the
    // setting.
    auto range = [&](KRNumberInputController& input, const char* value) {
        input.setNumberStringRecordUndo(value, false);
        const VQBoundingRange r = label->rangeOfSliderFor(input);
        return std::pair{r.minR, r.maxR};
    };
    using R = std::pair<double, double>;
    EXPECT_EQ(range(label->arrowX_Ypos(), "0"), (R{-50, 50}));
    // Only the side on which the value lies is widened: 200 moves the upper end to 300 and -200
    // the lower end to -300. A value that is not finite brings back -50 to 50.
    EXPECT_EQ(range(label->arrowX_Ypos(), "200"), (R{-50, 300}));
    EXPECT_EQ(range(label->arrowY_Xpos(), "-200"), (R{-300, 50}));
    EXPECT_EQ(range(label->arrowY_Xpos(), "1/0"), (R{-50, 50}));
    EXPECT_EQ(range(label->rotationSpecified(), "33"), (R{-180, 180}));
    // The arrowhead's range runs from half to twice its size, 4 to 16 for 8. For 800 the upper end
    // stops at 1000, not 1600.
    EXPECT_EQ(range(label->arrowHeadSize(), "8"), (R{4, 16}));
    EXPECT_EQ(range(label->arrowHeadSize(), "800"), (R{400, 1000}));
    EXPECT_EQ(range(label->arrowHeadSize(), "1/0"), (R{-50, 50}));
    EXPECT_EQ(range(label->outlineWidth(), "3"), (R{0, 10})) << "the command base's answer";
    // Below 1 (and beyond 2000) the upper end stays at or above the lower end.
    for (const char* v : {"0.4", "0", "-3", "5000"}) {
        const R r = range(label->arrowHeadSize(), v);
        EXPECT_LE(r.first, r.second) << v;
        EXPECT_GE(r.first, 1) << v;
    }

    const VQBoundingRange any = VQBoundingRangeCreate(-50, 50);
    // The same range is passed for every setting, so differences in the results come from the
    // setting and the proposed value.
    auto snap = [&](KRNumberInputController& input, double p) {
        return label->valueForSliderForRangeProposedValue(input, any, p);
    };
    // Values near zero are caught by it: 2.9 gives 0, where plain rounding would give 3.
    EXPECT_EQ(snap(label->arrowX_Ypos(), 2.9), 0);
    EXPECT_EQ(snap(label->arrowX_Ypos(), -7.5), -8);
    EXPECT_EQ(snap(label->rotationSpecified(), 44.5), 45);
    // Small arrowheads move in halves, larger ones in whole units: 4.4 gives 4.5, but 7.4 gives 7
    // and not 7.5.
    EXPECT_EQ(snap(label->arrowHeadSize(), 4.4), 4.5);
    EXPECT_EQ(snap(label->arrowHeadSize(), 1.2), 1);
    EXPECT_EQ(snap(label->arrowHeadSize(), 7.4), 7);
    EXPECT_EQ(snap(label->outlineWidth(), 0.3), 0.25);
}

}  // namespace

}  // namespace kr_label_command_tokens_test_file
