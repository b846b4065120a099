/*
 * Checks a colour map that splits a range of numbers into bands. Entry lines carry a boundary text
 * and a colour, the first line carries only a colour, and the ramp is built from them. Suggested
 * splits come as property lists computed from a range; applying one rewrites the lines and can be
 * undone. The last test takes the range from the settings that use the map and applies a
 * suggestion through its menu.
 */
#include <gtest/gtest.h>

#include "app/Settings/InputControllers/KRColorMapInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Model/Schemes/KRColorMapDiscrete.h"
#include "platform/UI/Menu.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Variables/2D/Point2DValue/VQContainerPoint2DValue.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "tests/app/AppTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_color_map_discrete_test_file {

namespace {

const VQColor kRed = VQColor::rgb(1, 0, 0), kGreen = VQColor::rgb(0, 1, 0), kBlue = VQColor::rgb(0, 0, 1),
              kYellow = VQColor::rgb(1, 1, 0);

// The document is declared before the map, which is given its address, so the map is destroyed
// first.
struct DiscreteFixture : ::testing::Test {
    app_test::TestDocument doc;
    KRColorMapDiscrete::Ptr map = KRColorMapDiscrete::createColorMapDiscreteFor(&doc);

    // Lines are added when too few but never removed, so a call with fewer entries than lines
    // leaves the surplus lines as they were. The edits pass false to record no undo; tests that go
    // on to undo clear the manager first.
    void setEntries(const VQColor& first, const std::vector<std::pair<std::string, VQColor>>& entries) {
        map->firstLine()->setColorRecordUndo(first, false);
        while (map->numberOfLines() < int64_t(entries.size())) map->addLineAfter(nullptr);
        // Fetched after the adding, so that each entry has its line. The first line is not in this
        // list.
        auto lines = map->allLines();
        for (size_t i = 0; i < entries.size(); ++i) {
            lines[i]->value()->setNumberStringRecordUndo(entries[i].first, false);
            lines[i]->setColorRecordUndo(entries[i].second, false);
        }
    }
    std::shared_ptr<KRColorMapDiscreteColors> ramp() {
        // The cast gives null when the map has no ramp or one of another type, and values()
        // dereferences the result unchecked.
        return std::dynamic_pointer_cast<KRColorMapDiscreteColors>(map->colorRamp());
    }
    std::vector<double> values() {
        auto r = ramp();
        const double* p = r->values()->constDoublePointer();
        // Copied out, so the numbers outlast the ramp they came from.
        return std::vector<double>(p, p + r->values()->length());
    }
    static std::vector<std::string> texts(const platform::PropertyList& s, const char* key) {
        std::vector<std::string> out;
        // Each entry must hold the key, as a missing one would be dereferenced.
        for (const auto& e : s.get("Entries")->asArray()) out.push_back(e.get(key)->asString());
        return out;
    }
    static std::vector<std::string> titles(const std::vector<platform::PropertyList>& all) {
        std::vector<std::string> out;
        for (const auto& s : all) out.push_back(s.get("Title")->asString());
        return out;
    }
};

} // namespace

TEST_F(DiscreteFixture, BandsFromTheLines) {
    setEntries(kBlue, {{"1", kRed}, {"2", kGreen}});
    ASSERT_TRUE(ramp());
    EXPECT_EQ(values(), (std::vector<double>{1, 2}));
    // Two boundaries make three bands: the first line's colour lies below 1, and each entry's
    // colour lies above its own value.
    EXPECT_EQ(ramp()->colors(), (std::vector<VQColor>{kBlue, kRed, kGreen}));
    struct Case {
        double v;
        // A value equal to a boundary belongs to the band below it: 1 is still blue and 2 still
        // red, while 5, past the last boundary, is green.
        VQColor c;
    } cases[] = {{1, kBlue}, {1.5, kRed}, {2, kRed}, {5, kGreen}};
    for (const Case& c : cases) EXPECT_EQ(ramp()->colors()[size_t(ramp()->colorIndexForValue(c.v))], c.c) << c.v;
    // A value below an earlier one is skipped; an equal one recolours the band above it.
    setEntries(kBlue, {{"2", kRed}, {"1", kGreen}, {"3", kYellow}});
    // The 1 after the 2 is dropped, and 3 follows on from 2.
    EXPECT_EQ(values(), (std::vector<double>{2, 3}));
    // The second 1 adds no boundary but turns the band above 1 green. The text 1/0 gives no finite
    // number, so that entry adds neither boundary nor yellow.
    setEntries(kBlue, {{"1", kRed}, {"1", kGreen}, {"1/0", kYellow}});
    EXPECT_EQ(values(), (std::vector<double>{1}));
    EXPECT_EQ(ramp()->colors().back(), kGreen);
}

TEST_F(DiscreteFixture, LogarithmicSuggestions) {
    auto big = KRColorMapDiscrete::suggestionsBasedOnRange(VQBoundingRange{1, 100000, false, true});
    ASSERT_TRUE(big && !big->empty());
    EXPECT_EQ((*big)[0].get("Title")->asString(), "Logarithmic, powers of 10");
    auto v = texts((*big)[0], "String");
    // Powers 0 to 5 of ten, both ends of the range included.
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(v.begin(), v.begin() + 4), (std::vector<std::string>{"1", "10", "100", "1000"}));
    // A title joins an entry's own boundary with the next one, here 1000 and 10000.
    EXPECT_EQ(texts((*big)[0], "Title")[3], "1000,10000");
    auto small = KRColorMapDiscrete::suggestionsBasedOnRange(VQBoundingRange{0.00002, 1, false, true});
    // 0.00002 lies between two powers, and the split starts at the lower one, so that the smallest
    // value is covered.
    EXPECT_EQ(texts((*small)[0], "String")[0], "10^(-5)");
    EXPECT_EQ(texts((*small)[0], "Title")[0], "10^{-5},10^{-4}");
    // These ranges give no list at all, which differs from an empty list.
    EXPECT_FALSE(KRColorMapDiscrete::suggestionsBasedOnRange(VQBoundingRange{0, 0, true, false}));
    EXPECT_FALSE(KRColorMapDiscrete::suggestionsBasedOnRange(
        VQBoundingRange{0, std::numeric_limits<double>::infinity(), false, true}));
}

TEST_F(DiscreteFixture, StrideSuggestions) {
    auto a = *KRColorMapDiscrete::suggestionsBasedOnRange(VQBoundingRange{0.5, 7, false, true});
    // The strides are 1, 2 or 5 times a power of ten, here and in the two cases below. This range
    // is too narrow for a logarithmic split to be offered.
    EXPECT_EQ(titles(a), (std::vector<std::string>{"With stride 1", "With stride 2", "With stride 5"}));
    // It starts at the multiple of 2 below 0.5 and stops at the last one not above 7.
    EXPECT_EQ(texts(a[1], "String"), (std::vector<std::string>{"0", "2", "4", "6"}));
    EXPECT_EQ(texts(a[1], "Title")[0], "[0,2)");
    auto b = *KRColorMapDiscrete::suggestionsBasedOnRange(VQBoundingRange{2, 3000, false, true});
    EXPECT_EQ(titles(b), (std::vector<std::string>{"Logarithmic, powers of 10", "With stride 500", "With stride 1000",
                                                   "With stride 2000"}));
    // Index 1, because the logarithmic split takes the first place in this list.
    EXPECT_EQ(texts(b[1], "String")[0], "0");
    // A span below 0.3 once rounded its first stride to 0 and never ended.
    auto c = *KRColorMapDiscrete::suggestionsBasedOnRange(VQBoundingRange{0, 0.2, false, true});
    EXPECT_EQ(titles(c), (std::vector<std::string>{"With stride 0.05", "With stride 0.1"}));
}

TEST_F(DiscreteFixture, ApplyingSuggestionsAndUndo) {
    setEntries(kBlue, {{"1", kRed}, {"2", kRed}, {"3", kRed}, {"4", kRed}, {"5", kRed}});
    // Drops whatever the setup recorded, so the undo below can only take back the suggestion.
    doc.undo.removeAllActions();
    auto s = *KRColorMapDiscrete::suggestionsBasedOnRange(VQBoundingRange{0.5, 7, false, true});
    map->selectMarkerScheme(s[1]);  // stride 2: four entries
    // Applying a shorter scheme also removes lines: five become four.
    ASSERT_EQ(map->numberOfLines(), 4);
    EXPECT_EQ(map->allLines()[3]->value()->currentString(), "6");
    EXPECT_EQ(map->allLines()[3]->titleValue(), "[6,8)");
    doc.undo.undo();
    // One undo brings back the removed line.
    EXPECT_EQ(map->numberOfLines(), 5);
    map->selectMarkerScheme(s[0]);  // stride 1: eight entries
    // Stride 1 over 0.5 to 7 has its boundaries at 0 to 7, which makes eight.
    EXPECT_EQ(map->numberOfLines(), 8);
    // Edits inside the first line are undone too (it is addressed as line -1).
    doc.undo.removeAllActions();
    map->firstLine()->setColorRecordUndo(kGreen, true);
    doc.undo.undo();
    EXPECT_EQ(map->firstLine()->colorValue(), kBlue);
}

TEST_F(DiscreteFixture, PropertyList) {
    map->setName("bands");
    setEntries(kBlue, {{"1", kRed}, {"2", kGreen}});
    map->allLines()[0]->title().setStringValueRecordUndo("low", false);
    platform::PropertyList saved = map->propertyList(platform::PropertyList());
    // The first line has no boundary, so no value is saved for it, unlike the entries.
    EXPECT_FALSE(saved.get("First Line")->get("Value"));
    EXPECT_TRUE(saved.get("Entries")->asArray()[0].get("Value"));
    auto copy = KRColorMapDiscrete::createFor(&doc, saved);
    // Saving the copy must give an equal list, so the name, the title "low" and the entries all
    // have to survive the reading.
    EXPECT_EQ(copy->propertyList(platform::PropertyList()), saved);
    EXPECT_EQ(copy->colors(), (std::vector<VQColor>{kBlue, kRed, kGreen}));
    // A plain colour map has no ramp of its own.
    KRColorMap base;
    EXPECT_FALSE(base.colorRamp());
}

namespace {

// A document whose variables are the maps given, and an owner that says which
// values its colour-map setting will colour.
class MapsDocument : public app_test::TestDocument {
public:
    std::vector<KRVariableLink*> definedObjects() override { return maps; }
    // Borrowed pointers: the test keeps the maps alive through its own shared pointers.
    std::vector<KRVariableLink*> maps;
};

class ValuesOwner : public app_test::TestOwner {
public:
    // Adds the question about a container to the owner's answers, next to the override that
    // supplies it.
    ValuesOwner() { extraAnswers.insert(KROwnerQuestion::ContainerToDraw); }
    std::shared_ptr<VQContainer> containerToDraw() override { return values; }
    // Null until a test sets it; the owner then has no values to report.
    std::shared_ptr<VQContainer> values;
};


}  // namespace

// The gear menu suggests splits for what the settings that chose the map will
// colour: the union of their owners' values.
TEST(KRColorMapDiscreteGearMenu, SuggestionsComeFromTheValuesOfTheSettingsThatUseTheMap) {
    MapsDocument doc;
    auto map = KRColorMapDiscrete::createColorMapDiscreteFor(&doc);
    doc.maps = {map.get()};
    auto first = std::make_shared<ValuesOwner>(), second = std::make_shared<ValuesOwner>();
    auto unused = std::make_shared<ValuesOwner>();
    std::vector<std::shared_ptr<KRColorMapInputController>> settings;
    for (auto* owner : {first.get(), second.get(), unused.get()}) {
        owner->setDocument(&doc);
        settings.push_back(std::make_shared<KRColorMapInputController>());
        // Each owner gets its own setting under the same name. Only the first two are then given
        // the map.
        owner->connectWithName(settings.back(), "Ramp");
    }
    settings[0]->setColorMap(map.get());
    settings[1]->setColorMap(map.get());
    ASSERT_EQ(settings[0]->colorRamp(), map.get());

    // Nothing can say what it colours: only the client and supplier menus.
    EXPECT_TRUE(map->gearMenuFor()->numberOfItems() > 0);
    EXPECT_TRUE(map->menuSuggestions().empty());

    first->values = VQContainerPoint2DValue::pointXYValue(0, 0, 0.5);
    second->values = VQContainerPoint2DValue::pointXYValue(1, 1, 7);
    unused->values = VQContainerPoint2DValue::pointXYValue(2, 2, 5000);  // its setting shows grey, not this map
    // 0.5 comes from the first owner and 7 from the second. Had the third counted, the upper end
    // would be 5000.
    EXPECT_TRUE(VQBoundingRangeEqual(map->rangeOfClientValues(), VQBoundingRange{0.5, 7, false, true}));
    auto menu = map->gearMenuFor();
    ASSERT_EQ(map->menuSuggestions().size(), 3u);
    EXPECT_EQ(menu->itemAtIndex(0)->title(), "With stride 1");
    EXPECT_EQ(menu->itemAtIndex(1)->title(), "With stride 2");
    // The tag is the suggestion's position in the list, counted from 0.
    EXPECT_EQ(menu->itemAtIndex(1)->tag(), 1);

    // Choosing an item applies that suggestion as one undo step.
    doc.undo.removeAllActions();
    const int64_t linesBefore = map->numberOfLines();
    ASSERT_TRUE(menu->itemAtIndex(1)->choose());
    // Stride 2 over 0.5 to 7 puts boundaries at 0, 2, 4 and 6, hence four lines with 6 as the
    // last.
    ASSERT_EQ(map->numberOfLines(), 4);
    EXPECT_EQ(map->allLines()[3]->value()->currentString(), "6");
    EXPECT_EQ(map->allLines()[0]->titleValue(), "[0,2)");
    doc.undo.undo();
    EXPECT_EQ(map->numberOfLines(), linesBefore);

    // The settings and then their owners let go of the document while it and the map still exist.
    for (auto& setting : settings) setting->setDocument(nullptr);
    for (auto* owner : {first.get(), second.get(), unused.get()}) owner->setDocument(nullptr);
}

}  // namespace kr_color_map_discrete_test_file
