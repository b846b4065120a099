/*
 * Checks how a split axis command stores its settings and derives its answers from them: names,
 * ranges, crops, slider limits and the kind of axis. A test builds a fixture holding a document
 * and a graph, adds X or Y axes to it, changes settings through their stored keys or menu tags,
 * and then asks the command. The settings are therefore the shared state, and a later expectation
 * in a test often depends on what earlier lines left behind. Document edits run inside the
 * fixture's stream helper where undo or notices matter.
 */
#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Graphs/Commands/Base/Axes/KRSingleAxisTestSupport.h"
#include "tests/shared/Arrays/VQContainerTestSupport.h"

namespace {
using namespace split_axis_test;
// An axis without a crop reports an infinite end, so this is the expected maximum in the numerical
// value test.
constexpr double kInf = std::numeric_limits<double>::infinity();
}  // namespace

// Pins the stored keys and initial values of new axes. Saved documents use these same keys, so
// renaming one or changing its value type has to fail here. The checks for missing keys matter
// too: an axis must not write the label room key of the other direction.
TEST(KRSingleAxisCommand, NewAxesStoreTheirInitialSettings) {
    Fixture f;
    auto& x = f.addX();
    auto& y = f.addY();
    const platform::PropertyList xs = x.propertyList(platform::PropertyList());
    EXPECT_EQ(xs.get("Type")->asString(), "X Axis");
    struct Key {
        const char* key;
        platform::PropertyList value;
    } xKeys[] = {{"X Type", I(1)},
                 {"Pad X Range", I(3)},
                 {"Space Before", I(3)},
                 {"Space Before Pixels", S("10")},
                 {"Side", I(1)},
                 {"X Label Height", I(2)},
                 {"X Label Height Exactly", S("30")},
                 {"X Ticks Values", S("0,1,2")},
                 {"X Minor Ticks Values", S("0.5,1.5")},
                 {"X Automatic Format String", S("#0.##")},
                 {"Relative Size", S("1")},
                 {"X Ticks Choice", I(1)}};
    for (const auto& k : xKeys) {
        // The lookup gives a pointer that the next line dereferences, so a missing key has to end
        // the test here with its name.
        ASSERT_TRUE(xs.contains(k.key)) << k.key;
        EXPECT_EQ(*xs.get(k.key), k.value) << k.key;
    }
    EXPECT_FALSE(xs.contains("Y Label Width"));

    const platform::PropertyList ys = y.propertyList(platform::PropertyList());
    EXPECT_EQ(ys.get("Type")->asString(), "Y Axis");
    EXPECT_EQ(*ys.get("Y Label Width"), I(2));
    EXPECT_EQ(*ys.get("Y Label Width Exactly"), S("100"));
    EXPECT_EQ(*ys.get("Pad Y Range"), I(3));
    EXPECT_FALSE(ys.contains("X Label Height"));
    // Both directions keep the negative-currency switches under the x keys.
    EXPECT_TRUE(ys.contains("X Currency Negative"));
    EXPECT_TRUE(ys.contains("X Currency Negative Red"));
    EXPECT_FALSE(ys.contains("Y Currency Negative"));
}

// Stores values of different types, reads the list into a second command and expects an equal list
// back. Equality of the whole list also catches keys that the reader drops or the writer adds.
TEST(KRSingleAxisCommand, StoredListReadsBackAndIsAPlainPropertyList) {
    Fixture f;
    f.addX();
    auto& y = f.addY();
    setStored(y, "Y Title", S("Speed"));
    setStored(y, "Crop Y", S("2,5"));
    // The switch is set under its x key although this is a Y axis. It must come back as the
    // negative flag of the tick description and as a true boolean for the outside reader.
    setStored(y, "X Currency Negative", platform::PropertyList::boolean(true));
    setTag(y, "Y Ticks Choice", 8);
    const platform::PropertyList list = y.propertyList(platform::PropertyList());

    // The registry makes the right direction for each stored type.
    auto made = KRCommandRegistry::shared().create("Y Axis", f.graph.get());
    // The command stays owned by the pointer the registry returned; this is just a typed view of
    // it, valid as long as that owner lives.
    auto* other = dynamic_cast<KRSingleAxisCommand*>(made.get());
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->isXAxis());
    other->fillFromPropertyListDataFile(list, nullptr);
    EXPECT_EQ(other->propertyList(platform::PropertyList()), list);
    EXPECT_EQ(other->title(), "Speed");
    EXPECT_TRUE(other->yIsCropped());
    // The tick description has this entry because ticks choice 8 came across with the list, so the
    // line checks the choice and the switch together.
    EXPECT_EQ(*other->locations().get("Negative"), platform::PropertyList::boolean(true));
    auto madeX = KRCommandRegistry::shared().create("X Axis", f.graph.get());
    ASSERT_TRUE(dynamic_cast<KRSingleAxisCommand*>(madeX.get()));
    EXPECT_TRUE(dynamic_cast<KRSingleAxisCommand*>(madeX.get())->isXAxis());

    // The outside reader is installed by scripts/install-deps: without it the test fails.
    ASSERT_TRUE(container_test::havePython()) << "/usr/bin/python3 is missing";
    const std::string out = container_test::runPython(
        "import plistlib,sys\n"
        "d=plistlib.load(open(sys.argv[1],'rb'))\n"
        "print(d['Type'], d['Crop Y'], d['Y Ticks Choice'], d['X Currency Negative'], 'Y Currency Negative' in d)\n",
        platform::PropertyListCodec::toBinary(list));
    // The printed forms reveal the stored types: the crop is the text 2,5, the choice the integer
    // 8 and the switch a real boolean. The last False says that the y key is absent.
    EXPECT_EQ(out, "Y Axis 2,5 8 True False\n");
}

TEST(KRSingleAxisCommand, NamesCountTheAxesOfOneDirection) {
    Fixture f;
    auto& x1 = f.addX();
    f.addX();
    auto& y1 = f.addY();
    auto& y2 = f.addY();
    // The number in the name is one higher than the axis number. The second Y axis has number 2
    // and reads "Y axis 3", and the first X axis reads "X axis 2" however many Y axes exist.
    EXPECT_EQ(x1.commandName(), "X axis 2");
    EXPECT_EQ(y1.axisNumber(), 1);
    EXPECT_EQ(y2.axisNumber(), 2);
    EXPECT_EQ(y2.commandName(), "Y axis 3");
    // The graph's layout finds each split axis by its number.
    EXPECT_EQ(f.graph->layoutYAxis(2), static_cast<KRLayoutAxis*>(&y2));
    // The layout hands out its axes as KRLayoutAxis pointers, so the command is cast to that base
    // before the addresses are compared.
    EXPECT_EQ(f.graph->layoutXAxis(1), static_cast<KRLayoutAxis*>(&x1));
    EXPECT_EQ(y2.numberOfLinesInYTitle(), 0);
    setStored(y2, "Y Title", S("Speed"));
    EXPECT_EQ(y2.numberOfLinesInYTitle(), 1);
    const std::string d = y2.description();
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test for the prefix. The digits after it differ from run to run and are not compared.
    EXPECT_EQ(d.rfind("0x", 0), 0u);
    EXPECT_NE(d.find(" - Single Axis - Y axis, name = \"Speed\""), std::string::npos) << d;
    // The X axis was given no title, so its description leaves the name part out altogether.
    EXPECT_EQ(x1.description().find("name"), std::string::npos);
}

// The values to include are filtered by axis type before their range is taken. With "-5,0,3" a
// logarithmic axis drops -5 and 0, so 3 is both minimum and maximum, while a linear axis keeps -5
// to 3. When nothing usable is left, the range is marked as not found.
TEST(KRSingleAxisCommand, IncludeRangeKeepsUsableValues) {
    struct Case {
        const char* values;
        int32_t type;
        bool found;
        double lo, hi;
    } cases[] = {
        {"-5,0,3", 2, true, 3, 3},    // logarithmic: only positive values
        {"-5,0,3", 4, true, 3, 3},    // reversed logarithmic alike
        {"-5,0,3", 1, true, -5, 3},   // linear
        {"-5,0,3", 3, true, -5, 3},   // reversed linear
        {"", 1, false, 0, 0},         // no values
        {"-1,-2", 2, false, 0, 0},    // none positive on a logarithmic axis
        {"1/0,-1/0", 1, false, 0, 0}  // none finite
    };
    for (const auto& c : cases) {
        // A new fixture for each row keeps the type and the values of the previous row from
        // reaching this one.
        Fixture f;
        auto& x = f.addX();
        setStored(x, "Include X", S(c.values));
        setTag(x, "X Type", c.type);
        const VQBoundingRange r = x.includeXRange();
        EXPECT_EQ(r.couldBeFound, c.found) << c.values << " type " << c.type;
        // The bounds mean something only in a range that was found; the zeros in the other rows
        // are fillers.
        if (c.found) {
            EXPECT_DOUBLE_EQ(r.minR, c.lo) << c.values;
            EXPECT_DOUBLE_EQ(r.maxR, c.hi) << c.values;
        }
    }
}

// The crop is kept as text with two ends. This test follows that text through reading, writing,
// undo, a read-only document and a date axis, and each part starts from the crop the previous part
// left.
TEST(KRSingleAxisCommand, CropIsWrittenAsTextAndCountsWithOneFiniteEnd) {
    Fixture f;
    auto& x = f.addX();
    EXPECT_FALSE(x.xIsCropped());
    setStored(x, "Crop X", S("2,\u221E"));
    EXPECT_TRUE(x.xIsCropped());
    // The finite end replaces the start of the given range and the infinite one leaves its end
    // alone, so 0 to 10 becomes 2 to 10.
    const VQBoundingRange cut = x.cropXRange(VQBoundingRangeCreate(0, 10));
    EXPECT_DOUBLE_EQ(cut.minR, 2);
    EXPECT_DOUBLE_EQ(cut.maxR, 10);

    // Numbers are written with up to twelve significant digits: 0.1 stays short, while a third
    // becomes 0.333333333333. Reading such a crop back can therefore differ slightly from the
    // double that was set.
    f.doc.inStream([&] { x.setXCroppingRangeRecordUndo(VQBoundingRangeCreate(0.1, 1.0 / 3), true); });
    EXPECT_EQ(x.cropX()->currentString(), "0.1,0.333333333333");
    f.doc.inStream([&] { x.doNotCropX(); });
    EXPECT_FALSE(x.xIsCropped());
    // Each stream call above is an undo step of its own, so a single undo restores the removed
    // crop and not the older "2,∞".
    f.doc.undo.undo();
    EXPECT_EQ(x.cropX()->currentString(), "0.1,0.333333333333");

    f.doc.readOnly = true;
    // In a read-only document the request is ignored and the crop stays. The flag has to be
    // cleared again before the date part below can set a new crop.
    x.doNotCrop();
    EXPECT_TRUE(x.xIsCropped());
    f.doc.readOnly = false;

    // On a date axis both ends are written as dates, which read back as the same times.
    f.addStandIn(1, 0).dates = true;
    ASSERT_TRUE(x.xIsDateAxis());
    x.setCroppingRangeRecordUndo(VQBoundingRangeCreate(86400, 2 * 86400), false);
    // 86400 is one day in seconds. The text must not be the bare numbers, yet it has to evaluate
    // to exactly the same two values.
    EXPECT_NE(x.cropX()->currentString(), "86400,172800");
    const VQBoundingRange dates = x.currentCroppingRange();
    EXPECT_DOUBLE_EQ(dates.minR, 86400);
    EXPECT_DOUBLE_EQ(dates.maxR, 2 * 86400);
}

// A floater is offered for a crop written in plain numbers. With "1,top" the axis still counts as
// cropped, because top evaluates to 4, but the floater goes away since one end comes from a
// variable.
TEST(KRSingleAxisCommand, FloaterOnlyForACropWithoutVariables) {
    Fixture f;
    auto& y = f.addY();
    EXPECT_FALSE(y.shouldAddYAxisFloater());
    setStored(y, "Crop Y", S("1,2"));
    EXPECT_TRUE(y.shouldAddYAxisFloater());
    f.doc.addNumber("top", 4);
    setStored(y, "Crop Y", S("1,top"));
    EXPECT_TRUE(y.yIsCropped());
    EXPECT_FALSE(y.shouldAddYAxisFloater());
}

// Turns the text of the setting into a usable factor. Empty, negative and infinite input all fall
// back to 1, zero is kept as a valid size, and large values are limited, so 80 gives 50.
TEST(KRSingleAxisCommand, RelativeSizeToTheMainAxis) {
    struct Case {
        const char* text;
        double expected;
    } cases[] = {{"", 1}, {"-2", 1}, {"1/0", 1}, {"0", 0}, {"80", 50}, {"2.5", 2.5}};
    for (const auto& c : cases) {
        Fixture f;
        auto& x = f.addX();
        setStored(x, "Relative Size", S(c.text));
        EXPECT_DOUBLE_EQ(x.relativeToMain(), c.expected) << c.text;
    }
}

// Covers the slider rules of the command: snapping of a proposed size, the range around the
// current value, and rounding of a proposed gap.
TEST(KRSingleAxisCommand, SlidersHaveRangesAndSnapPerSetting) {
    struct Snap {
        double proposed, expected;
    } snaps[] = {{0.337, 0.34}, {3.14159, 3.1}, {12.3, 12.5}, {25.4, 25}, {0.004, 0.004}, {0.7, 0.7}, {0.06, 0.06}};
    // The step grows with the size: 0.337 goes to the nearest hundredth, 3.14159 to the nearest
    // tenth, 12.3 to the nearest half and 25.4 to a whole number. A tiny value such as 0.004 is
    // kept, where rounding to hundredths would turn it into 0.
    for (const auto& s : snaps)
        EXPECT_NEAR(KRSingleAxisCommand::snapRelativeSize(s.proposed), s.expected, 1e-12) << s.proposed;

    Fixture f;
    auto& y = f.addY();
    KRNumberInputController& space = *y.spaceBeforeInPixelsSetting();
    struct Range {
        const char* value;
        double lo, hi;
    } ranges[] = {{"100", -20, 200}, {"3", -20, 26}, {"-100", -200, 20}, {"1/0", -20, 20}};
    // The range grows on the side of the current value and stays at 20 on the other: 100 gives -20
    // to 200, and -100 gives -200 to 20. A value that is not finite gets the plain range from -20
    // to 20.
    for (const auto& r : ranges) {
        space.setFromPropertyList(S(r.value));
        const VQBoundingRange got = y.rangeOfSliderFor(space);
        EXPECT_DOUBLE_EQ(got.minR, r.lo) << r.value;
        EXPECT_DOUBLE_EQ(got.maxR, r.hi) << r.value;
    }
    // Gaps snap to whole numbers with halves going away from zero, so 12.5 becomes 13 and -12.5
    // becomes -13.
    EXPECT_DOUBLE_EQ(y.valueForSliderForRangeProposedValue(space, VQBoundingRange{}, 12.5), 13);
    EXPECT_DOUBLE_EQ(y.valueForSliderForRangeProposedValue(space, VQBoundingRange{}, -12.5), -13);

    KRNumberInputController& size = *y.relativeSizeSetting();
    size.setFromPropertyList(S("4"));
    // The range follows the current size, so it has to be asked for again after each change: 4
    // allows up to 12, while 0.1 allows 0.02 to 0.5.
    EXPECT_DOUBLE_EQ(y.rangeOfSliderFor(size).maxR, 12);
    size.setFromPropertyList(S("0.1"));
    EXPECT_DOUBLE_EQ(y.rangeOfSliderFor(size).minR, 0.02);
    EXPECT_DOUBLE_EQ(y.rangeOfSliderFor(size).maxR, 0.5);
    EXPECT_DOUBLE_EQ(y.rangeOfSliderFor(*y.labelRoomExactlySetting()).maxR, 200);

    // A setting the command has no rule for keeps the proposed value.
    auto& stride = dynamic_cast<KRNumberInputController&>(*y.objectWithName("Y Ticks Stride"));
    EXPECT_DOUBLE_EQ(y.valueForSliderForRangeProposedValue(stride, VQBoundingRange{}, 1.2345), 1.2345);
}

// Older lists use keys without a direction, and the converter moves them to the keys of the
// direction it is given. The second half checks that old label orientations become rotation
// angles.
TEST(KRSingleAxisCommand, OlderStoredFormsAreConverted) {
    platform::PropertyList oldest = platform::PropertyList::dictionary();
    oldest.set("Name", S("Pressure"));
    oldest.set("Lin or Log", I(2));
    oldest.set("Crop", S("1,100"));
    const platform::PropertyList converted = KRSingleAxisCommand::convertOldPropertyList(oldest, "Y");
    EXPECT_EQ(*converted.get("Y Title"), S("Pressure"));
    EXPECT_EQ(*converted.get("Y Type"), I(2));
    EXPECT_EQ(*converted.get("Crop Y"), S("1,100"));
    // The old list has no minor ticks, so the converter writes empty values for both directions. A
    // new X axis starts with "0.5,1.5", and without these entries such initial values could appear
    // in an old document.
    EXPECT_EQ(*converted.get("X Minor Ticks Values"), S(""));
    EXPECT_EQ(*converted.get("Y Minor Ticks Values"), S(""));

    Fixture f;
    auto& y = f.addY();
    // The list goes in unconverted: reading it from a data file has to run the conversion itself.
    y.fillFromPropertyListDataFile(oldest, nullptr);
    EXPECT_EQ(y.yLabel(), "Pressure");
    EXPECT_TRUE(y.yLogarithmic());
    EXPECT_TRUE(y.yIsCropped());
    EXPECT_EQ(y.propertyList(platform::PropertyList()).get("Y Minor Ticks Values")->asString(), "");

    struct Case {
        int64_t choice, orientation;
        // No value means that the converted list must not contain a rotation key at all, which is
        // different from a rotation of 0.
        std::optional<int64_t> rotation;
    } cases[] = {{1, 2, -90}, {1, 3, 90}, {1, 7, -7}, {1, 1, std::nullopt}, {3, 2, std::nullopt}, {5, 3, 90}};
    for (const auto& c : cases) {
        platform::PropertyList d = platform::PropertyList::dictionary();
        d.set("X Ticks Choice", I(c.choice));
        // For choice 5 this key is set to 0, so the expected 90 can come only from the plain
        // orientation 3 stored on the next line. In the other rows both keys hold the same number.
        d.set("X Automatic Category Orientation", I(c.choice == 5 ? 0 : c.orientation));
        d.set("X Orientation", I(c.orientation));
        const platform::PropertyList converted = KRSingleAxisCommand::convertOldPropertyList(d, "X");
        const platform::PropertyList* r = converted.get("X Label Rotation");
        EXPECT_EQ(r ? std::optional<int64_t>(r->asInteger()) : std::nullopt, c.rotation)
            << c.choice << " " << c.orientation;
    }
}

// The two names an axis offers are the ends of its crop, and they carry the letter of its
// direction.
TEST(KRSingleAxisCommand, NumericalValuesAreTheCropEnds) {
    Fixture f;
    auto& x = f.addX();
    auto& y = f.addY();
    EXPECT_EQ(x.numericalValueNames(), (std::vector<std::string>{"X Min", "X Max"}));
    EXPECT_EQ(y.numericalValueNames(), (std::vector<std::string>{"Y Min", "Y Max"}));
    setStored(y, "Crop Y", S("-3,7"));
    EXPECT_DOUBLE_EQ(y.numericalValueFor("Y Min")->get("Number")->asReal(), -3);
    EXPECT_DOUBLE_EQ(y.numericalValueFor("Y Max")->get("Number")->asReal(), 7);
    // Only the own direction's minimum name gives the minimum.
    EXPECT_DOUBLE_EQ(y.numericalValueFor("X Min")->get("Number")->asReal(), 7);
    EXPECT_EQ(x.numericalValueFor("X Max")->get("Number")->asReal(), kInf);
}

// A document whose variable "lo" asks the axis for its own value while the axis answers.
struct AskingDocument : NoticeDocument {
    // Evaluating the crop "lo,5" brings control here in the middle of the axis's own answer. The
    // asker is cleared before the nested request, so the question is put once and cannot recurse.
    // Afterwards the ordinary value is returned, which lets the outer evaluation finish.
    std::optional<double> valueForParameter(const std::string& name) override {
        if (asker && name == "lo") {
            KRSingleAxisCommand* axis = std::exchange(asker, nullptr);
            heard = axis->numericalValueFor("X Max");
        }
        return NoticeDocument::valueForParameter(name);
    }
    KRSingleAxisCommand* asker = nullptr;
    // Stays empty unless the nested request took place, so the test can tell a missing request
    // from a wrong answer.
    std::optional<platform::PropertyList> heard;
};

TEST(KRSingleAxisCommand, AValueThatAsksForItselfIsCircular) {
    BasicFixture<AskingDocument> f;
    auto& x = f.addX();
    f.doc.addNumber("lo", 1);
    setStored(x, "Crop X", S("lo,5"));
    // Set after the crop is stored, so that evaluating the crop while storing it could not use up
    // the single question.
    f.doc.asker = &x;
    // The outer request is for the minimum and the nested one for the maximum. The nested one is
    // still called circular, so the guard covers the axis as a whole and not just one name.
    const auto answer = x.numericalValueFor("X Min");
    ASSERT_TRUE(f.doc.heard) << "the crop was not evaluated inside the request";
    const platform::PropertyList* circular = f.doc.heard->get("Circular");
    ASSERT_TRUE(circular);
    EXPECT_EQ(*circular, S("YES"));
    EXPECT_DOUBLE_EQ(answer->get("Number")->asReal(), 1);
    // Once answered, the value is there again.
    EXPECT_DOUBLE_EQ(x.numericalValueFor("X Max")->get("Number")->asReal(), 5);
}

TEST(KRSingleAxisCommand, KindQuestionsLookOnlyAtCommandsOnThisAxis) {
    Fixture f;
    f.addX();
    auto& x2 = f.addX();
    auto& onOne = f.addStandIn(1, 0);
    onOne.integer = true;
    EXPECT_FALSE(x2.xIsIntegerAxis());
    auto& onTwo = f.addStandIn(2, 0);
    onTwo.integer = true;
    EXPECT_TRUE(x2.xIsIntegerAxis());
    // A fixed stride rules out an integer axis even though the command on it still has integer
    // values.
    setTag(x2, "X Ticks Choice", 2);
    EXPECT_FALSE(x2.xIsIntegerAxis());
    setTag(x2, "X Ticks Choice", 1);
    // One command that needs fractions is enough to outweigh the integer command on the same axis.
    f.addStandIn(2, 0).needsFloat = true;
    EXPECT_FALSE(x2.xIsIntegerAxis());

    onTwo.categories = true;
    EXPECT_TRUE(x2.xIsCategoryAxis());
    // An excluded command no longer counts, so its categories vanish from the axis until it is
    // included again.
    onTwo.setExclude(true);
    EXPECT_FALSE(x2.xIsCategoryAxis());

    onOne.dates = true;
    EXPECT_FALSE(x2.xIsDateAxis());
    onTwo.setExclude(false);
    onTwo.dates = true;
    struct TypeCase {
        int32_t tag;
        bool date;
    } types[] = {{1, true}, {2, false}, {3, true}, {4, true}};
    for (const auto& t : types) {
        // Type 2 alone turns the dates off. The loop leaves type 4 selected, and the last check of
        // this test relies on that.
        setTag(x2, "X Type", t.tag);
        EXPECT_EQ(x2.xIsDateAxis(), t.date) << t.tag;
    }

    // Asked of the other direction: the type still answers from its tag, the date question NO.
    EXPECT_FALSE(x2.yIsDateAxis());
    // True because the type tag is still 4, the reversed logarithmic type, from the last row
    // above. Moving that row would change this result.
    EXPECT_TRUE(x2.yReversed());
}

// Panel fields are handed over, not shared: after the move the twin has none. A command of another
// class is refused with a message, and the fields already held stay in place.
TEST(KRSingleAxisCommand, PanelControlsMoveFromATwin) {
    Fixture f;
    auto& y = f.addY();
    auto twin = KRSingleAxisCommand::createNewYFor(f.graph.get());
    auto field = std::make_shared<platform::TextField>();
    twin->spaceBeforeInPixelsSetting()->setField(field);
    y.moveUIFrom(twin.get());
    EXPECT_EQ(y.spaceBeforeInPixelsSetting()->field(), field);
    EXPECT_FALSE(twin->spaceBeforeInPixelsSetting()->field());

    // Old messages are cleared so that the one found below can come only from the refused move.
    container_test::clearMessages();
    StandInCommand other;
    y.moveUIFrom(&other);
    EXPECT_TRUE(container_test::received("Wrong type - StandInCommand"));
    EXPECT_EQ(y.spaceBeforeInPixelsSetting()->field(), field);
    twin->setDocument(nullptr);
}

TEST(KRSingleAxisCommand, TypeChangesAreAnnouncedToListeners) {
    // Declared before the fixture, so it is destroyed after the document it is registered with.
    struct Listener : KRDocumentListener {
        int heard = 0;
        void linearOrLogarithmicChanged(KRCommandLink&) override { ++heard; }
    } listener;
    Fixture f;
    auto& y = f.addY();
    f.doc.addListenerForSelector(&listener, KRDocumentNotice::LinearOrLogarithmicChanged);
    f.doc.inStream([&] { menuOf(y, "Y Type").setTagRecordUndo(2, true); });
    EXPECT_EQ(listener.heard, 1);
    // A change of padding goes through the same kind of menu but is no change of type, so the
    // count must stay at 1.
    f.doc.inStream([&] { menuOf(y, "Pad Y Range").setTagRecordUndo(1, true); });
    EXPECT_EQ(listener.heard, 1);
    f.doc.removeListenerForSelector(&listener, KRDocumentNotice::LinearOrLogarithmicChanged);
}
