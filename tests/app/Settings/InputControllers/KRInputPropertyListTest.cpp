// The saved form of a composite setting with one input of every kind: it
// round-trips, Python's plistlib reads it, and a damaged list restores what
// it can and keeps the rest.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRFunctionInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/TestSupport.h"

namespace kr_input_property_list_test_file {

namespace {
// Eight inputs under one composite, with the connection names as the keys of the saved dictionary.
// Each input is stored in its typed member and connected in the same expression, so the tests can
// change it directly and see the result through the composite. Source and target are both built
// this way and start out equal.
struct Settings {
    Settings() {
        all = std::make_shared<KRInputController>();
        // Holds letters outside ASCII, quotes and angle brackets, which the XML form has to escape
        // or encode and give back unchanged.
        all->connectWithName(title = std::make_shared<KRTextInputController>("Größe \"A\" <b>"), "Title");
        all->connectWithName(grid = std::make_shared<KRButtonInputController>(true), "Grid");
        all->connectWithName(width = std::make_shared<KRNumberInputController>("0.3*2"), "Width");
        all->connectWithName(dashes = std::make_shared<KRNumberListInputController>("8,2"), "Dashes");
        all->connectWithName(offset = std::make_shared<KRPointInputController>("1,-2"), "Offset");
        all->connectWithName(crop = KRRangeInputController::initWithEverything(), "Crop");
        all->connectWithName(formula = std::make_shared<KRFunctionInputController>("sin(x)"), "Formula");
        all->connectWithName(scale = std::make_shared<KRMenuInputController>(3), "Scale");
    }
    std::shared_ptr<KRInputController> all;
    std::shared_ptr<KRTextInputController> title;
    std::shared_ptr<KRButtonInputController> grid;
    std::shared_ptr<KRNumberInputController> width;
    std::shared_ptr<KRNumberListInputController> dashes;
    std::shared_ptr<KRPointInputController> offset;
    std::shared_ptr<KRRangeInputController> crop;
    std::shared_ptr<KRFunctionInputController> formula;
    std::shared_ptr<KRMenuInputController> scale;
};

// Writes the script to a file, runs it and returns what it printed. An error message from Python
// lands in the same string, so a failing script shows up as a mismatch with the expected text. If
// the process cannot be started, the result is empty.
std::string runPython(const std::string& script) {
    auto dir = ambrel_test::freshDir("input-plist-python");
    auto path = dir / "script.py";
    if (FILE* f = std::fopen(path.c_str(), "w")) {
        std::fputs(script.c_str(), f);
        // Closing the file flushes it, which must happen before Python opens the script.
        std::fclose(f);
    }
    std::string output, command = "/usr/bin/python3 '" + path.string() + "' 2>&1";
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, p)) > 0) output.append(buffer, got);
        ::pclose(p);
    }
    return output;
}
}  // namespace

TEST(InputPropertyList, RoundTripsThroughBothFormats) {
    Settings source;
    platform::PropertyList saved = source.all->propertyList({});
    for (auto format : {platform::PropertyListCodec::Format::XML, platform::PropertyListCodec::Format::Binary}) {
        auto path = ambrel_test::freshDir("input-plist") / "settings.plist";
        ASSERT_TRUE(platform::PropertyListCodec::writeFile(path, saved, format));
        auto back = platform::PropertyListCodec::readFile(path);
        ASSERT_TRUE(back);
        Settings target;
        // Source and target are built alike, so these four are moved away from the saved values
        // first. Otherwise a restore that did nothing to them would pass the checks below.
        target.title->setStringValueNoNotification("x");
        target.grid->setFromPropertyList(platform::PropertyList::boolean(false));
        target.width->setFromPropertyList(platform::PropertyList::string("1"));
        target.scale->setFromPropertyList(platform::PropertyList::integer(1));
        target.all->setFromPropertyList(*back);
        EXPECT_EQ(target.all->propertyList({}), saved);
        EXPECT_EQ(target.title->stringValue(), "Größe \"A\" <b>");
        EXPECT_TRUE(target.grid->selected());
        // The list stores the text "0.3*2", and the number is worked out again after the restore,
        // hence the comparison within rounding.
        EXPECT_DOUBLE_EQ(*target.width->number(), 0.6);
        EXPECT_EQ(target.scale->whichTagSelected(), 3);
    }
}

TEST(InputPropertyList, PythonReadsTheSavedForm) {
    Settings source;
    auto path = ambrel_test::freshDir("input-plist-py") / "settings.plist";
    ASSERT_TRUE(platform::PropertyListCodec::writeFile(path, source.all->propertyList({}), platform::PropertyListCodec::Format::Binary));
    // The keys are printed in sorted order, so the comparison does not depend on the order in
    // which they were written.
    std::string out = runPython("import plistlib\n"
                                "d = plistlib.load(open('" + path.string() + "', 'rb'))\n"
                                "for k in sorted(d): print(k, type(d[k]).__name__, repr(d[k]))\n");
    // Type names are compared as well as values: Grid must arrive as a bool and not as 1, Scale as
    // an int, and Width as its expression text and not as 0.6. An open range is written with
    // infinity signs at both ends.
    EXPECT_EQ(out,
              "Crop str '-\u221E,\u221E'\n"
              "Dashes str '8,2'\n"
              "Formula str 'sin(x)'\n"
              "Grid bool True\n"
              "Offset str '1,-2'\n"
              "Scale int 3\n"
              "Title str 'Größe \"A\" <b>'\n"
              "Width str '0.3*2'\n");
}

TEST(InputPropertyList, ADamagedListRestoresWhatItCan) {
    Settings target;
    platform::PropertyList damaged = platform::PropertyList::dictionary();
    damaged.set("Title", platform::PropertyList::integer(5));                  // wrong kind
    damaged.set("Grid", platform::PropertyList::string("YES"));                // wrong kind
    damaged.set("Width", platform::PropertyList::real(2.5));                   // a number is taken as its text
    damaged.set("Dashes", platform::PropertyList::array());                    // wrong kind
    damaged.set("Scale", platform::PropertyList::integer(42));                 // a tag no item has: stored, no pop-up yet
    damaged.set("Unknown", platform::PropertyList::string("ignored"));         // a key no input has
    // One call restores the whole composite. An entry that does not fit affects its own input
    // alone, so the good Width entry takes effect between the bad ones.
    target.all->setFromPropertyList(damaged);
    // What is kept here are the values from the constructor of Settings, since nothing else has
    // touched the target.
    EXPECT_EQ(target.title->stringValue(), "Größe \"A\" <b>");
    EXPECT_TRUE(target.grid->selected());
    EXPECT_EQ(target.width->currentString(), "2.5");
    EXPECT_EQ(target.dashes->currentString(), "8,2");
    EXPECT_EQ(target.offset->currentString(), "1,-2");  // missing key: kept
    EXPECT_EQ(target.scale->whichTagSelected(), 42);
    // With a pop-up connected an unknown tag changes nothing.
    auto popUp = std::make_shared<platform::PopUpButton>();
    popUp->addItemWithTitle("A", 1);
    popUp->addItemWithTitle("B", 3);
    // Goes back to tag 3 before connecting, because the menu has items for 1 and 3 but none for
    // the stored 42.
    target.scale->setFromPropertyList(platform::PropertyList::integer(3));
    EXPECT_TRUE(target.scale->connectPopUpMenu(popUp));
    target.scale->setFromPropertyList(platform::PropertyList::integer(99));
    // The menu now decides which tags are accepted: 99 is dropped and 3 stays, whereas 42 was
    // stored while there was no menu to check against.
    EXPECT_EQ(target.scale->whichTagSelected(), 3);
    target.all->setFromPropertyList(platform::PropertyList::array());  // not a dictionary: nothing
    EXPECT_EQ(target.width->currentString(), "2.5");
}

}  // namespace kr_input_property_list_test_file
