/*
 * Checks how controls write their state as property lists and take it back, what they do with
 * values of the wrong kind, and how user input reaches a target as an action. Expected
 * dictionaries are built by a small helper, and one case has Python read a written file, so the
 * format is confirmed by a reader outside this program. Where a case uses a target or a window, it
 * is declared before the controls that refer to it and so outlives them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/UI/Button.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/Slider.h"
#include "platform/UI/TabView.h"
#include "platform/UI/TextField.h"
#include "tests/support/TestSupport.h"


namespace {
// An empty list gives an empty dictionary, not a null property list.
platform::PropertyList dict(std::initializer_list<std::pair<const char*, platform::PropertyList>> entries) {
    platform::PropertyList p = platform::PropertyList::dictionary();
    for (auto& [k, v] : entries) p.set(k, v);
    return p;
}

// The script is put between single quotes for the shell, so it must contain none itself; double
// quotes pass through unchanged. Error output is joined to the result, so a Python failure shows
// up in the caller's comparison. If the command cannot be started the result is empty.
std::string runPython(const std::string& script) {
    std::string output;
    std::string command = "/usr/bin/python3 -c '" + script + "' 2>&1";
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, p)) > 0) output.append(buffer, got);
        ::pclose(p);
    }
    return output;
}

// Keeps the actions in the order they arrive, so a case can check how often one was sent as well
// as which.
struct Recorder : platform::ControlTarget {
    void performAction(const std::string& action, platform::ActionSender& sender) override { actions.push_back(action); }
    std::vector<std::string> actions;
};
}  // namespace

TEST(ControlPropertyList, ButtonOnOffAndWrongKinds) {
    platform::Button b;
    EXPECT_EQ(b.propertyList(), platform::PropertyList::string("Off"));
    b.setState(platform::Button::kOn);
    EXPECT_EQ(b.propertyList(), platform::PropertyList::string("On"));
    b.fillFromPropertyList(platform::PropertyList::integer(0));  // not a text: ignored
    EXPECT_EQ(b.state(), platform::Button::kOn);
    // The button is on at this point, so the change to off shows that another text is taken as
    // off, not ignored as the integer above was.
    b.fillFromPropertyList(platform::PropertyList::string("on"));  // only "On" turns it on
    EXPECT_EQ(b.state(), platform::Button::kOff);
    b.fillFromPropertyList(platform::PropertyList::string("On"));
    EXPECT_EQ(b.state(), platform::Button::kOn);
}

TEST(ControlPropertyList, SliderSetsOnlyThePresentKeysMaximumFirst) {
    platform::Slider s;
    s.setMinValue(0);
    s.setMaxValue(10);
    s.setDoubleValue(4);
    s.fillFromPropertyList(dict({{"CurrentValue", platform::PropertyList::real(7)}}));
    EXPECT_EQ(s.minValue(), 0);
    EXPECT_EQ(s.maxValue(), 10);
    EXPECT_EQ(s.doubleValue(), 7);
    // A range above the old one: the maximum goes first so nothing is clamped wrongly.
    s.fillFromPropertyList(dict({{"MaxValue", platform::PropertyList::real(100)},
                                 {"MinValue", platform::PropertyList::integer(50)},
                                 {"CurrentValue", platform::PropertyList::real(60)}}));
    // 60 lies outside the old range of 0 to 10, so it survives only if the maximum has been raised
    // before the value is set.
    EXPECT_EQ(s.doubleValue(), 60);
    s.fillFromPropertyList(dict({{"CurrentValue", platform::PropertyList::string("3")}}));  // wrong kind: kept
    EXPECT_EQ(s.doubleValue(), 60);
    // The minimum was given as the integer 50 and is written back as a real.
    EXPECT_EQ(s.propertyList(), dict({{"MaxValue", platform::PropertyList::real(100)},
                                      {"MinValue", platform::PropertyList::real(50)},
                                      {"CurrentValue", platform::PropertyList::real(60)}}));
}

TEST(ControlPropertyList, PopUpByTitleThenByNumber) {
    platform::PopUpButton p;
    p.addItemWithTitle("Linear", 1);
    p.addItemWithTitle("Log", 2);
    p.addItemWithTitle("Reciprocal", 3);
    p.selectItemAtIndex(2);
    // EntryNumber is the item's index counted from zero, here 2, and not its tag, which is 3.
    EXPECT_EQ(p.propertyList(), dict({{"EntryName", platform::PropertyList::string("Reciprocal")},
                                      {"EntryNumber", platform::PropertyList::integer(2)}}));
    // The two keys disagree on purpose: the title means index 0, the number index 1.
    p.fillFromPropertyList(dict({{"EntryName", platform::PropertyList::string("Linear")}, {"EntryNumber", platform::PropertyList::integer(1)}}));
    EXPECT_EQ(p.indexOfSelectedItem(), 0);  // the title wins
    // No item has this title, so the number decides and picks index 1.
    p.fillFromPropertyList(dict({{"EntryName", platform::PropertyList::string("Gone")}, {"EntryNumber", platform::PropertyList::integer(1)}}));
    EXPECT_EQ(p.indexOfSelectedItem(), 1);
    // With three items, 3 is the first index past the end. A number out of range leaves the
    // selection as it was instead of clearing it.
    for (int bad : {-1, 3, 99}) {
        p.fillFromPropertyList(dict({{"EntryNumber", platform::PropertyList::integer(bad)}}));
        EXPECT_EQ(p.indexOfSelectedItem(), 1) << bad;
    }
    p.fillFromPropertyList(platform::PropertyList::string("Log"));  // not a dictionary
    EXPECT_EQ(p.indexOfSelectedItem(), 1);
}

TEST(ControlPropertyList, TextFieldAnythingButATextIsEmpty) {
    platform::TextField f;
    f.fillFromPropertyList(platform::PropertyList::string("Title"));
    EXPECT_EQ(f.propertyList(), platform::PropertyList::string("Title"));
    // A wrong kind empties the field, while the button and the slider above keep their state.
    f.fillFromPropertyList(platform::PropertyList::integer(3));
    EXPECT_EQ(f.stringValue(), "");
    // Filled again, so that the empty result below comes from the null property list and not from
    // the step before.
    f.setStringValue("x");
    f.fillFromPropertyList(platform::PropertyList());
    EXPECT_EQ(f.stringValue(), "");
}

TEST(ControlPropertyList, FormsAreReadByPython) {
    platform::Button b;
    b.setState(platform::Button::kOn);
    platform::Slider s;
    s.setMaxValue(2.5);
    s.setDoubleValue(1.25);
    platform::PopUpButton p;
    // A binary property list stores text outside ASCII as UTF-16, unlike the plain titles, so this
    // covers the second form. The comparison below also needs Python to print UTF-8.
    p.addItemWithTitle("Größe", 4);
    p.selectItemAtIndex(0);
    platform::TextField f;
    f.setStringValue("a \"quoted\" <title> & more");
    platform::PropertyList all = dict({{"Button", b.propertyList()},
                             {"Slider", s.propertyList()},
                             {"PopUp", p.propertyList()},
                             {"Field", f.propertyList()}});
    auto dir = ambrel_test::freshDir("control-plists");
    auto path = dir / "controls.plist";
    // Stops the case here on failure, since Python would have no new file to read.
    ASSERT_TRUE(platform::PropertyListCodec::writeFile(path, all, platform::PropertyListCodec::Format::Binary));
    std::string out = runPython(
        "import plistlib,sys\n"
        "d = plistlib.load(open(\"" + path.string() + "\", \"rb\"))\n"
        "print(d[\"Button\"], d[\"Slider\"][\"MaxValue\"], d[\"Slider\"][\"CurrentValue\"], d[\"Slider\"][\"MinValue\"])\n"
        "print(d[\"PopUp\"][\"EntryName\"], d[\"PopUp\"][\"EntryNumber\"], type(d[\"PopUp\"][\"EntryNumber\"]).__name__)\n"
        "print(d[\"Field\"])\n");
    // The minimum was never set, so the slider's default of 0 is expected, printed as 0.0 because
    // it is a real. The printed type shows that the entry number is stored as an integer; its
    // value is the index 0, not the tag 4.
    EXPECT_EQ(out, "On 2.5 1.25 0.0\nGröße 0 int\na \"quoted\" <title> & more\n");
}

TEST(Controls, TargetActionAndEditing) {
    Recorder target;
    auto window = std::make_shared<platform::Window>();
    platform::TextField f;
    f.setWindow(window);
    f.setTarget(&target);
    f.setAction("fieldChanged:");
    f.typeText("ab");
    EXPECT_TRUE(f.isEditing());
    EXPECT_EQ(window->firstResponder(), &f);
    window->makeFirstResponder(nullptr);  // the focus moves on: editing ends
    EXPECT_FALSE(f.isEditing());
    f.enter("cd");
    // Exactly one action: neither the typing nor the loss of focus above sent one, only enter()
    // did.
    EXPECT_EQ(target.actions, std::vector<std::string>{"fieldChanged:"});
    f.typeText("ef");
    f.abortEditing();
    // Aborting drops the typed "ef" and brings back the text last entered.
    EXPECT_EQ(f.stringValue(), "cd");

    platform::Button b;
    b.setTarget(&target);
    b.setAction("buttonToggled:");
    b.click();
    EXPECT_EQ(b.state(), platform::Button::kOn);
    // The target is shared with the text field, whose action is still first in the list, so only
    // the last one is looked at.
    EXPECT_EQ(target.actions.back(), "buttonToggled:");

    platform::PopUpButton p;
    p.addItemWithTitle("A", 1);
    p.addItemWithTitle("B", 2);
    p.selectItemWithTag(2);
    p.menu()->removeItemAtIndex(1);  // the selected item goes: nothing is selected
    EXPECT_EQ(p.indexOfSelectedItem(), -1);
    // -1 stands for no selection here, so an item with the tag -1 could not be told from none.
    EXPECT_EQ(p.selectedTag(), -1);
    EXPECT_FALSE(p.selectItemWithTag(7));

    platform::TabView t;
    t.addTab(std::string("Tag 1"));
    t.addTab(std::nullopt);
    t.selectTabAtIndex(1);
    t.selectTabAtIndex(1);
    t.selectTabAtIndex(5);
    EXPECT_EQ(t.indexOfSelectedTab(), 1);
    // Of the three calls only the first counts: the second selects the tab already shown, and the
    // third names an index past the two tabs and is ignored.
    EXPECT_EQ(t.selectionChangeCount(), 1);
}
