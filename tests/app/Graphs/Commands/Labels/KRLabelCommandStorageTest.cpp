// The stored label: its keys and defaults as plistlib reads them, the keys
// of older documents written by plistlib, damaged values and positions that
// are not finite read as defaults with a message, and the label an older
// image's arrow became.
#include <gtest/gtest.h>

#include "app/Settings/InputControllers/KRFontInputController.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Graphs/Commands/Labels/KRLabelCommandTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_label_command_storage_test_file {

namespace {

using namespace label_test;
using PL = platform::PropertyList;

// Both readers decode into a new label on the fixture's graph, so a name in a stored position is
// looked up in that graph's document.
struct LabelStorage : LabelFixture {
    std::shared_ptr<KRLabelCommand> writtenByPython(const std::string& script) {
        // The qualified name reaches the helper in the namespace. Unqualified, it would find this
        // method itself, because a member hides an outer function of the same name.
        return read(label_test::writtenByPython(script));
    }
    std::shared_ptr<KRLabelCommand> read(const PL& list) {
        return readCommand<KRLabelCommand>(*graph, "Label", list);
    }
};

TEST_F(LabelStorage, ANewLabelStoresItsSettingsUnderTheirKeys) {
    auto label = add();
    EXPECT_EQ(label->type(), "Label");
    EXPECT_EQ(label->helpDocument(), "Commands/Label");
    EXPECT_EQ(readByPython(*label, R"(
print(d['Type'], d['Label'], d['Anchor'], d['Offset'], d['End Point'], d['Corner Offset'])
print(d['Arrow Type'], d['End Type'], d['Arrow Size'], d['Arrowhead Size'], d['Line Style'], d['Arrow Style'])
print(d['Background Options'], d['Outline Width'], d['Allow dragging'], d['Allow snapping'], d['Rotation'])
print(d['Specified Rotation'], d['Label Alignment'], d['Arrow Location'], d['Arrow X - X pos'], d['Arrow X - Y pos'])
print(d['Arrow X - Offset'], d['Arrow Y - X pos'], d['Arrow Y - Y pos'], d['Arrow Y - Offset'])
print(d['Arrow Color']['Which'], d['Background Color']['Which'], d['Outline Color']['Which'], d['Font Style']['Font'])
)"),
              "Label ['Here'] 0,0 25,15 25,15 25,15\n"
              "3 2 pen point 1 2\n"
              "1 pen True True 1\n"
              "0 1 1 0 0\n"
              "0,25 0 0 25,0\n"
              "1 2 2 4\n");
    // Read back into a new label: the same list.
    label->endType().setTagRecordUndo(KRLabelCommand::kBottomRight, false);
    // Two settings have now left their defaults, so a reader that ignored the list and kept its
    // defaults would give a different XML text and fail.
    label->label().setStringValueRecordUndo("moved", false);
    auto copy = read(label->propertyList());
    EXPECT_EQ(platform::PropertyListCodec::toXML(copy->propertyList()),
              platform::PropertyListCodec::toXML(label->propertyList()));
    EXPECT_TRUE(app_test::messages().empty());
}

// The old background switch is stored one lower than today's tag: 1 becomes 2 and 0 becomes 1. An
// old colour turns font style 4 into the user font, stored as 10, and the old colour key is not
// written again.
TEST_F(LabelStorage, OlderFontAndBackgroundKeysAreConverted) {
    auto label = writtenByPython(
        "d = {'Type': 'Label', 'Label': 'old', 'Font Color': red, 'Font Style': {'Font': 4}, 'Draw Background': 1}\n");
    EXPECT_EQ(label->fontStyle().styleTag(), KRFontInputController::kUserFont);
    EXPECT_EQ(label->fontStyle().color(), VQColor::rgb(1, 0, 0));
    EXPECT_EQ(label->backgroundOptions().whichTagSelected(), 2);
    EXPECT_EQ(readByPython(*label, "print(d['Background Options'], d['Font Style']['Font'], 'Font Color' in d)\n"),
              "2 10 False\n");

    label = writtenByPython("d = {'Type': 'Label', 'Font Color': red, 'Draw Background': 0}\n");
    EXPECT_EQ(label->fontStyle().styleTag(), 4) << "without a font style the colour is not taken";
    EXPECT_EQ(label->backgroundOptions().whichTagSelected(), 1);
    // The older key wins over a present 'Background Options' even when its value is a text: the
    // result is 1, not the stored 3.
    label = writtenByPython("d = {'Type': 'Label', 'Draw Background': 'yes', 'Background Options': 3}\n");
    EXPECT_EQ(label->backgroundOptions().whichTagSelected(), 1);
}

TEST_F(LabelStorage, ValuesOfTheWrongKindAndPositionsThatAreNotFiniteReadAsDefaults) {
    auto label = writtenByPython(
        "d = {'Type': 'Label', 'Label': {'a': 1}, 'Offset': 7, 'Arrow Type': 'big', 'Arrow Color': 'red',\n"
        "     'Allow dragging': 'no', 'End Type': 3, 'Anchor': '2,3'}\n");
    // Each misfit falls back on its own and the fitting values beside it are kept. The message
    // names the label by the text it ended up with, "Here", because the stored text was itself
    // rejected.
    EXPECT_EQ(label->labelText(), "Here");
    EXPECT_EQ(label->offset().currentString(), "25,15");
    EXPECT_EQ(label->arrowType().whichTagSelected(), 3);
    EXPECT_EQ(label->arrowColor().colorType(), KRColorSelectorController::kPen);
    EXPECT_TRUE(label->allowDragging().selected());
    EXPECT_EQ(label->endType().whichTagSelected(), 3) << "the values that fit are read";
    EXPECT_EQ(label->anchor().currentString(), "2,3");
    EXPECT_TRUE(app_test::received("The stored label \"Here\" has settings of the wrong kind (\"Label\", \"Offset\", "
                                   "\"Arrow Type\", \"Arrow Color\", \"Allow dragging\"); their defaults are used."))
        << testing::PrintToString(app_test::messages());

    // The messages of the first reading go, so that the next expectation can be met by the second
    // reading only.
    app_test::clearMessages();
    label = writtenByPython(
        "d = {'Type': 'Label', 'Anchor': '1/0,2', 'Offset': '3,-1e999', 'Corner Offset': 'a,b', 'Arrow X - Y pos': 'inf'}\n");
    // One infinite coordinate costs the whole pair: '1/0,2' reads as "0,0", not as "0,2". '-1e999'
    // is beyond the range of a double and counts as infinite too. A pair of unknown names is no
    // such case, so it is kept and not reported.
    EXPECT_EQ(label->anchor().currentString(), "0,0");
    EXPECT_EQ(label->offset().currentString(), "25,15");
    EXPECT_EQ(label->endOffset().currentString(), "a,b") << "names may get their values later";
    EXPECT_EQ(label->arrowX_Ypos().currentString(), "0");
    EXPECT_TRUE(app_test::received("The stored label \"Here\" has positions that are not finite (\"Anchor\", "
                                   "\"Offset\", \"Arrow X - Y pos\"); their defaults are used."))
        << testing::PrintToString(app_test::messages());
    EXPECT_TRUE(draw(*label, plotInfo())) << "and it draws";

    app_test::clearMessages();
    // An array in place of the dictionary gives a usable label with defaults and a message of its
    // own, not a null result.
    label = read(PL::array({PL::string("Label")}));
    EXPECT_EQ(label->anchor().currentString(), "0,0");
    EXPECT_TRUE(app_test::received("A stored label is not a dictionary; the label keeps its defaults."));
}

TEST_F(LabelStorage, AnOlderImagesArrowBecomesALabelAtTheImagesHotSpot) {
    // The end type picks the image corner from which the hot spot is measured. For a 100 by 40
    // image and the spot 0.25,0.75, x grows by 0.25 · 100 = 25 (types 11 and 12) or 0.75 · 100 =
    // 75 (10 and 13), and y by 0.25 · 40 = 10 (10 and 11) or 0.75 · 40 = 30 (12 and 13). Type 10
    // thus turns 10,20 into 85,30. A spot that is not a pair of numbers moves nothing.
    struct Case {
        int32_t endType;
        const char* spot;
        const char* moved;
    };
    for (const Case& c : {Case{10, "0.25,0.75", "85,30"}, Case{11, "0.25,0.75", "35,30"}, Case{12, "0.25,0.75", "35,50"},
                          Case{13, "0.25,0.75", "85,50"}, Case{13, "1,2,3", "10,20"}, Case{13, "x", "10,20"}}) {
        PL list = PL::dictionary();
        list.set("Type", PL::string("Label"));
        list.set("Label", PL::string(""));
        list.set("End Type", PL::integer(c.endType));
        list.set("Corner Offset", PL::string("10,20"));
        list.set("Hot Spot", PL::string(c.spot));
        auto label = read(list);
        // The list read is held until the image size is known, because the hot spot is a fraction
        // of that size. Without the held list the adjustment below would have nothing to work
        // from.
        ASSERT_TRUE(label->storedForUpdate().get("Hot Spot"));
        label->adjustBecauseOfConversionImageSize(100, 40);
        EXPECT_EQ(label->endOffset().currentString(), c.moved) << c.endType << " " << c.spot;
        EXPECT_TRUE(label->storedForUpdate().isNone()) << "the held list is dropped";
        // Dropping the list is what makes a second call harmless. Applied again, type 10 would go
        // from 85 to 160 in x.
        label->adjustBecauseOfConversionImageSize(100, 40);
        EXPECT_EQ(label->endOffset().currentString(), c.moved) << "only once";
    }
    auto plain = add();
    plain->adjustBecauseOfConversionImageSize(100, 40);
    EXPECT_EQ(plain->endOffset().currentString(), "25,15") << "a label of today is not moved";
}

}  // namespace

}  // namespace kr_label_command_storage_test_file
