/*
 * Exercises the shared scratch pad: its text with undo, the context submenu that offers lines to
 * it, its calculator and the import of its text. The pad and its settings are static state, so the
 * fixture resets them around each test. Field changes lead to a new calculator output, whether set
 * by code or typed into the panel. The panel's text area and the pad's text are two views of the
 * same content, and that content outlives a closed panel.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "app/Foundation/Utilities/KRAmbrelScratch.h"
#include "platform/UI/Menu.h"
#include "shared/Support/Errors/VQMessageCenter.h"

using platform::PropertyList;
using Field = KRAmbrelScratch::Field;

namespace {

// "Description" becomes the menu title and "Line" is the text appended when the item is chosen.
PropertyList entry(const std::string& line, const std::string& description) {
    PropertyList e = PropertyList::dictionary();
    e.set("Line", PropertyList::string(line));
    e.set("Description", PropertyList::string(description));
    return e;
}
// An entry without a description stands for a separator.
PropertyList separator() { return PropertyList::dictionary(); }

PropertyList listOf(std::initializer_list<PropertyList> entries) {
    PropertyList list = PropertyList::array();
    for (const PropertyList& e : entries) list.push(e);
    return list;
}

struct Scratch : ::testing::Test {
    static KRAmbrelScratch& fresh() {
        KRAmbrelScratch::resetForTesting();
        return KRAmbrelScratch::shared();
    }
    // The import destinations set by the tests capture local variables by reference. The fixture
    // outlives the test body, so the destination is dropped here before a later test could call
    // into dead variables.
    ~Scratch() override {
        KRAmbrelScratch::setImportDestination(nullptr);
        KRAmbrelScratch::setConstantsFile("");
        KRAmbrelScratch::resetForTesting();
    }
    // Bound to the shared instance after the reset, so each test starts with an empty pad.
    KRAmbrelScratch& pad = fresh();
    // Sets all four fields, blanking those not given, so no value from an earlier calculation
    // remains. The expression goes last, when its variables are already in place.
    std::string calculate(const std::string& expression, const std::string& x = "", const std::string& y = "",
                          const std::string& t = "") {
        pad.setFieldText(Field::X, x);
        pad.setFieldText(Field::Y, y);
        pad.setFieldText(Field::T, t);
        pad.setFieldText(Field::Expression, expression);
        return pad.output();
    }
};

}  // namespace

TEST_F(Scratch, AppendedLinesAreSeparatedByOneLineFeedAndUndoable) {
    EXPECT_FALSE(pad.panel());
    pad.appendSingleLine(std::nullopt);
    EXPECT_EQ(pad.text(), "");
    KRAmbrelScratch::addToScratch("x");
    EXPECT_TRUE(pad.panel()) << "appending shows the panel first";
    EXPECT_EQ(pad.fontName(), "Marker Felt");
    pad.appendSingleLine("a");
    EXPECT_EQ(pad.text(), "x\na");
    // Covers the added line feed at offset 1 and the "a" after it, not just the new letter.
    EXPECT_EQ(pad.scrolledRange(), (std::pair<size_t, size_t>{1, 2}));
    // The text "x\na" doesn't end in a line feed, so a separating one goes in before the appended
    // one, giving two. The "b" then follows directly.
    pad.appendSingleLine("\n");
    pad.appendSingleLine("b");
    EXPECT_EQ(pad.text(), "x\na\n\nb") << "a text ending in a line feed gets no second one";
    pad.textUndoManager().undo();
    EXPECT_EQ(pad.text(), "x\na\n\n");
}

TEST_F(Scratch, TheSubmenuSkipsRepeatedLinesAndStraySeparators) {
    platform::Menu menu;
    KRAmbrelScratch::addSubMenuIfNeeded(menu);
    EXPECT_EQ(menu.numberOfItems(), 0) << "nothing offered";
    KRAmbrelScratch::addListToScratch(PropertyList::array());
    KRAmbrelScratch::addStringToContextSubMenu("a = 1");
    KRAmbrelScratch::addStringToContextSubMenu(std::nullopt, "ignored");
    // Repeats are judged by the line, not the title: "again" is dropped because its line was
    // offered already. The doubled separator shrinks to one and the trailing one disappears.
    KRAmbrelScratch::addListToScratch(listOf({separator(), entry("1\t2", "1,2"), entry("1\t2", "again"), separator(),
                                              separator(), entry("3\t4", "3,4"), separator()}));
    menu.addItem(platform::MenuItem::create("Other"));
    KRAmbrelScratch::addSubMenuIfNeeded(menu);
    // The submenu's item goes in front of "Other", which was in the menu first.
    ASSERT_EQ(menu.numberOfItems(), 2);
    const auto& head = menu.items().front();
    EXPECT_EQ(head->title(), "Add to Scratch");
    ASSERT_TRUE(head->submenu());
    std::vector<std::string> titles;
    for (const auto& item : head->submenu()->items()) titles.push_back(item->isSeparator() ? "-" : item->title());
    EXPECT_EQ(titles, (std::vector<std::string>{"a = 1", "-", "1,2", "-", "3,4"}));

    // Separators count in the index, so 4 is "3,4". Choosing it appends its tab-separated line
    // rather than its title.
    head->submenu()->items()[4]->choose();
    EXPECT_EQ(pad.text(), "3\t4");
    platform::Menu next;
    KRAmbrelScratch::addSubMenuIfNeeded(next);
    EXPECT_EQ(next.numberOfItems(), 0) << "the offers were used up";
}

TEST_F(Scratch, AnOfferedListCarriesItsIcon) {
    KRAmbrelScratch::addListToScratch(listOf({entry("1\t2", "1,2")}), std::string("sample"));
    platform::Menu menu;
    KRAmbrelScratch::addSubMenuIfNeeded(menu);
    const auto& item = menu.items().front()->submenu()->items().front();
    // The pointer form gives null on another type, so a mismatch fails here instead of throwing in
    // the next line.
    ASSERT_TRUE(std::any_cast<std::string>(&item->representedObject()));
    EXPECT_EQ(std::any_cast<std::string>(item->representedObject()), "sample");
}

TEST_F(Scratch, TheCalculatorEvaluatesWithUpToThreeUnknowns) {
    // A single unknown takes its value from the X field whatever its name, so "a * 2" with 4 gives
    // 8. With several unknowns, y and t are matched by name. A missing value gives a message as
    // output, and a list of expressions gives a list of results.
    struct Case {
        std::string expression, x, y, t, output;
    } cases[] = {
        {"x + y", "2", "3", "", "5"},
        {"x + y", "2", "", "", "No value specified in \"y\""},
        {"a * 2", "4", "", "", "8"},
        {"x + y + t", "1", "2", "3", "6"},
        {"x + t", "1", "", "", "No variable specified in \"t\""},
        {"2 * x", "", "", "", "No variable specified in \"x\""},
        {"x + y + t + z", "1", "2", "3", "too many unknowns can only have three (and two of them then have to be y and t)"},
        {"1/3", "", "", "", "0.333333333333333"},
        {"1, 2.5, 3", "", "", "", "1, 2.5, 3"},
    };
    for (const Case& c : cases) EXPECT_EQ(calculate(c.expression, c.x, c.y, c.t), c.output) << c.expression;
    pad.setHowManyDigits(3);
    pad.variableChanged();
    EXPECT_EQ(calculate("1/3"), "0.333");
}

TEST_F(Scratch, FieldsThatDoNotGiveANumberAreReported) {
    calculate("x + y", "1", "2");
    // The expression doesn't use t, yet a T field that itself contains an unknown replaces the
    // result 3 with a message.
    pad.setFieldText(Field::T, "z + 1");
    EXPECT_EQ(pad.output(), "Unknown can't be computed.");
    pad.setFieldText(Field::Expression, "x * 2");
    pad.setFieldText(Field::X, "3 +");
    EXPECT_EQ(pad.output(), "Need to specify the unknown variable.");
    pad.setFieldText(Field::Expression, "(1 +");
    EXPECT_FALSE(pad.output().empty());
    EXPECT_NE(pad.output(), "6");
    // X and T still hold texts that give no number, but an empty expression yields an empty output
    // rather than their messages.
    pad.setFieldText(Field::Expression, "");
    EXPECT_EQ(pad.output(), "");
}

TEST_F(Scratch, KnownConstantsAreSubstituted) {
    // The process id keeps test processes running side by side from sharing the file.
    const auto file = std::filesystem::temp_directory_path() / ("scratch-constants-" + std::to_string(::getpid()) + ".plist");
    {
        // The inner scope closes the stream, so the whole file is on disk before it is read.
        std::ofstream out(file);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
               "<key>answer</key><real>42</real></dict></plist>\n";
    }
    KRAmbrelScratch::setConstantsFile(file.string());
    EXPECT_EQ(calculate("answer + 1"), "43");
    std::filesystem::remove(file);
    // Naming another file replaces the constants: "answer" must not survive from the previous one.
    KRAmbrelScratch::setConstantsFile(file.string() + ".missing");
    EXPECT_TRUE(KRAmbrelScratch::knownConstants().empty());
}

TEST_F(Scratch, ImportHandsTheTextToTheDestination) {
    std::vector<std::string> imported;
    pad.import();
    EXPECT_TRUE(imported.empty()) << "an empty pad imports nothing";
    pad.appendSingleLine("1\t2");
    // Clears earlier messages, so the one found below comes from the import without a destination.
    VQMessageCenter::resetForTesting();
    pad.import();
    const auto shown = VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().shortDescription(), "Could not create a document");
    KRAmbrelScratch::setImportDestination([&](const std::string& text) {
        imported.push_back(text);
        return true;
    });
    pad.import();
    // Exactly one entry: the attempt that failed before the destination was set isn't made up for
    // later.
    EXPECT_EQ(imported, (std::vector<std::string>{"1\t2"}));
}

TEST_F(Scratch, ThePanelsTextAreaAndThePadsTextAreTheSame) {
    pad.displayWindow();
    ASSERT_TRUE(pad.panel());
    EXPECT_TRUE(pad.panel()->isVisible());
    // Keeping this reference holds the first area alive after its panel closes, so a new area
    // can't get the same address and the comparison below means something.
    const std::shared_ptr<platform::TextView> area = pad.textView();
    ASSERT_TRUE(area);
    EXPECT_EQ(pad.panel()->firstResponder(), area.get()) << "the text area takes the keys";

    // Typed into the text area: the pad's text; appended: the text area's.
    area->insertText("u,v");
    EXPECT_EQ(pad.text(), "u,v");
    pad.appendSingleLine("1,2");
    EXPECT_EQ(area->string(), "u,v\n1,2");
    // "u,v", a line feed and "1,2" make 3 + 1 + 3 = 7 characters; length 0 means nothing is
    // selected.
    EXPECT_EQ(area->selectedRange(), (platform::TextView::Range{7, 0})) << "the caret after the appended line";
    pad.textUndoManager().undo();
    EXPECT_EQ(area->string(), "u,v");

    // Closed and shown again: a new panel with the text kept.
    pad.panel()->close();
    pad.displayWindow();
    EXPECT_TRUE(pad.panel()->isVisible());
    ASSERT_NE(pad.textView(), area);
    EXPECT_EQ(pad.textView()->string(), "u,v");
    EXPECT_EQ(pad.timesShown(), 2);
}

TEST_F(Scratch, TypingInTheFieldsCalculatesAsTheUserTypes) {
    pad.displayWindow();
    pad.field(Field::X).typeText("21");
    pad.field(Field::Expression).typeText("x*");
    EXPECT_NE(pad.output(), "") << "an expression that does not parse says why";
    // `typeText` replaces the field's content: the result is 21 * 2, not the value of "x*x*2".
    // Typing "5" over "21" likewise gives 10.
    pad.field(Field::Expression).typeText("x*2");
    EXPECT_EQ(pad.output(), "42");
    pad.field(Field::X).typeText("5");
    EXPECT_EQ(pad.output(), "10");
    // The Import button imports the text.
    std::vector<std::string> imported;
    KRAmbrelScratch::setImportDestination([&](const std::string& text) {
        imported.push_back(text);
        return true;
    });
    pad.appendSingleLine("1");
    ASSERT_TRUE(pad.importButton());
    pad.importButton()->click();
    EXPECT_EQ(imported, (std::vector<std::string>{"1"}));
}
