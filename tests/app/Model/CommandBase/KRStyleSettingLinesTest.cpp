// The style sheet's own lines: the steppers beside its widths and marker
// size, the previews beside its dash definitions, the colour presets.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Model/CommandBase/KRNumberStepper.h"
#include "app/Model/CommandBase/KRPanelLayout.h"
#include "app/Model/CommandBase/KRStyleColorPresets.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRInputSupport.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Button.h"
#include "platform/UI/Menu.h"
#include "platform/UI/MenuPictures.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "tests/app/Graphs/Graph/GraphTestSupport.h"

namespace kr_style_setting_lines_test_file {

namespace {
using graph_test::GraphDocument;

// Members are built in the order written, so the two references can be taken from the graph only
// because doc and graph stand above them.
struct Fixture {
    GraphDocument doc;
    std::shared_ptr<DataDocumentDrawingGraph> graph = doc.addGraph();
    KRStyleSettings& style = *graph->styleSettingsCommand();
    KRCanvasSettings& canvas = *graph->canvasSettingsCommand();
};

// Searches depth first: the view itself, then its subviews in order, and the first match wins. The
// pointer does not own the view, so the caller has to keep the tree alive while using it.
template <class T>
T* find(platform::View& view) {
    if (auto* found = dynamic_cast<T*>(&view)) return found;
    for (const auto& sub : view.subviews())
        if (T* found = find<T>(*sub)) return found;
    return nullptr;
}

// The cast to a reference throws if the named setting is no number input. A setting without a
// number reads as -1, which lies below the limits of the cases here.
double numberOf(DataDrawingCommand& command, const std::string& name) {
    return dynamic_cast<KRNumberInputController&>(*command.objectWithName(name)).number().value_or(-1);
}

// The share of the middle row's pixels a view inks.
double inkedShare(platform::View& view) {
    // One pixel for each unit of the view's size, so the share of pixels equals the share of the
    // length.
    auto bitmap = platform::GraphicsContext::createBitmap(int(view.width()), int(view.height()), view.width(),
                                                          view.height());
    view.drawRect(*bitmap, view.bounds());
    const auto pixels = bitmap->drawnPixels();
    if (!pixels) return -1;
    // The stride counts bytes, so the row is found with a byte pointer and only then read as
    // 32-bit pixels.
    const unsigned char* row = pixels->data + (pixels->height / 2) * pixels->stride;
    int inked = 0;
    // A pixel counts when the highest byte of its value is above 128, which leaves out faintly
    // covered pixels at the ends of a dash.
    for (int x = 0; x < pixels->width; ++x) inked += (reinterpret_cast<const uint32_t*>(row)[x] >> 24) > 128;
    return double(inked) / pixels->width;
}
}  // namespace

// Each stepped line, clicked as a user does: one undo step a click, nothing
// at a limit, a typed number beyond the limits brought back by the next step.
TEST(KRStyleSettingLines, EachStepperStepsItsSettingWithinItsLimits) {
    struct Case {
        const char* name;
        double min, max, step;
        // Rows for the style settings leave this out; the last row sets it to look its line up in
        // the canvas settings.
        bool onCanvas = false;
    } cases[] = {{"Line Width", 0, 10, 0.25},       {"Grid Width", 0, 10, 0.25}, {"Minor Grid Width", 0, 10, 0.25},
                 {"Axis Line Color", 0, 10, 0.25}, {"Marker Size", 2, 40, 1}, {"Below Title Exactly", 0, 50, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh document for each case, so neither the undo count nor the read-only flag set at
        // the end reaches the next one.
        Fixture f;
        // The two settings classes are different types, so one branch is cast to the base class to
        // give the conditional a common type.
        DataDrawingCommand& command = c.onCanvas ? static_cast<DataDrawingCommand&>(f.canvas) : f.style;
        std::shared_ptr<platform::View> line = command.settingControl(c.name);
        ASSERT_TRUE(line);
        KRNumberStepper* stepper = find<KRNumberStepper>(*line);
        ASSERT_TRUE(stepper);
        auto* field = find<platform::TextField>(*line);
        ASSERT_TRUE(field);
        // Typed into the line's field and entered.
        auto set = [&](const std::string& text) {
            field->setStringValue(text);
            field->sendAction();
        };
        auto click = [&](bool up) { (up ? stepper->plusButton() : stepper->minusButton()).click(); };

        set("3");
        // Counted after the typing, so that only the clicks are measured.
        const size_t steps = f.doc.undo.undoCount();
        click(true);
        EXPECT_DOUBLE_EQ(numberOf(command, c.name), 3 + c.step);
        EXPECT_EQ(f.doc.undo.undoCount(), steps + 1);
        click(false);
        click(false);
        // With a step of 0.25 the clicks go 3, 3.25, 3, 2.75. That makes three undo steps, and
        // undoing the last one gives 3 again.
        EXPECT_DOUBLE_EQ(numberOf(command, c.name), 3 - c.step);
        EXPECT_EQ(f.doc.undo.undoCount(), steps + 3);
        f.doc.undo.undo();
        EXPECT_DOUBLE_EQ(numberOf(command, c.name), 3);

        // Each limit is paired with the direction that leads out of the range: for the marker
        // size, up from 40 and down from 2.
        for (const auto& [text, up] : {std::pair{KRInputSupport::standardNumberText(c.max), true},
                                       std::pair{KRInputSupport::standardNumberText(c.min), false}}) {
            set(text);
            const size_t before = f.doc.undo.undoCount();
            click(up);
            EXPECT_EQ(numberOf(command, c.name), up ? c.max : c.min) << "stepped past a limit";
            EXPECT_EQ(f.doc.undo.undoCount(), before) << "a step that changes nothing was recorded";
        }
        // Typed beyond the top: kept as typed, the first step down lands on the top.
        set(KRInputSupport::standardNumberText(c.max + 10));
        // For a line width typed as 20 the step up changes nothing, and the step down gives 10,
        // not 19.75.
        click(true);
        EXPECT_DOUBLE_EQ(numberOf(command, c.name), c.max + 10);
        click(false);
        EXPECT_DOUBLE_EQ(numberOf(command, c.name), c.max);
        // A read-only document takes no step.
        f.doc.readOnly = true;
        // From the top a step down would normally be taken, so an unchanged value here is due to
        // the read-only flag alone.
        click(false);
        EXPECT_DOUBLE_EQ(numberOf(command, c.name), c.max);
    }
    Fixture f;
    EXPECT_FALSE(find<KRNumberStepper>(*f.style.settingControl("Line Color"))) << "a colour has no stepper";
    EXPECT_FALSE(find<KRNumberStepper>(*f.canvas.settingControl("Left"))) << "an empty margin keeps the graph's own";
}

// A dash definition's preview beside its field draws its pattern, and
// draws the new one when the definition changes.
TEST(KRStyleSettingLines, ADashPreviewDrawsItsDefinition) {
    Fixture f;
    std::shared_ptr<platform::View> line = f.style.settingControl("Line 1");
    ASSERT_TRUE(line);
    std::shared_ptr<platform::View> preview;
    // The preview is told from the line's other views by its accessibility label.
    for (const auto& sub : line->subviews())
        if (sub->accessibilityLabel() == "Line 1 Preview") preview = sub;
    ASSERT_TRUE(preview);
    // "2,4": a third inked.
    EXPECT_NEAR(inkedShare(*preview), 1.0 / 3, 0.1);
    // Six on and nothing off makes an unbroken line; the limit of 0.9 leaves room for uninked
    // ends.
    f.doc.inStream([&] { f.style.definitionForLineType(1)->setStringValueRecordUndo("6,0", true); });
    EXPECT_GT(inkedShare(*preview), 0.9);
    EXPECT_EQ(f.style.dashPreviews().shownPreview(5), nullptr);
}

TEST(KRStyleSettingLines, APresetSetsTheColoursItsPiecesName) {
    // 17 pieces; the third has two parts only; 6, 8 and 15 set nothing.
    std::string text;
    // Builds "0:0:0,1:0:0,1:2,3:0:0" and so on up to "16:0:0".
    for (int j = 0; j < 17; ++j) text += (j ? "," : "") + (j == 2 ? std::string("1:2") : std::to_string(j) + ":0:0");
    const KRStyleColorPreset preset = KRStyleColorPresets::parse(text, "tip");
    // The piece with two parts still counts as a piece and keeps its position, but it gets no
    // entry in the map, hence 17 pieces and 16 colours.
    EXPECT_EQ(preset.pieces, 17);
    EXPECT_EQ(preset.colors.size(), 16u);
    EXPECT_FALSE(preset.colors.count(2));
    int set = 0;
    // A true has_value adds one: 17 positions less the ignored 6, 8 and 15 are 14, and less the
    // unreadable position 2 are 13.
    for (const auto& entry : preset.colors) set += KRStyleColorPresets::colorNumberForPosition(entry.first).has_value();
    EXPECT_EQ(set, 13) << "fourteen colours less the skipped piece";
    for (int ignored : {6, 8, 15, 17}) EXPECT_FALSE(KRStyleColorPresets::colorNumberForPosition(ignored));
    // Positions count from 0 and colour numbers from 1, and ignored positions take no number: 16 -
    // 3 + 1 = 14, and for position 9, with two ignored before it, 9 - 2 + 1 = 8.
    EXPECT_EQ(KRStyleColorPresets::colorNumberForPosition(16), 14);
    EXPECT_EQ(KRStyleColorPresets::colorNumberForPosition(9), 8);

    // Chosen from the pop-up of the colours' page: one undo step.
    Fixture f;
    const KRPanelEntry entry = KRButtonLine(KRStyleSettings::kColorPresetsLine, "Presets", "pickedEntry:");
    std::shared_ptr<platform::View> control = f.style.buttonLineControl(entry);
    auto* popUp = dynamic_cast<platform::PopUpButton*>(control.get());
    ASSERT_TRUE(popUp);
    const auto& presets = KRStyleColorPresets::list();
    // Item 0 is the pop-up's own label, so the item at index i stands for presets[i - 1].
    ASSERT_EQ(popUp->numberOfItems(), int(presets.size()) + 1);
    for (int i = 1; i < popUp->numberOfItems(); ++i) {
        const auto item = popUp->itemAtIndex(i);
        EXPECT_EQ(item->title(), "") << "a preset shows as its picture";
        const auto size = platform::MenuPictures::size(item->imageName());
        ASSERT_TRUE(size) << item->imageName();
        // A picture takes 13 for each piece and 1 more, so 17 pieces give a width of 222.
        EXPECT_EQ(size->width, 13 * presets[i - 1].pieces + 1);
    }
    const std::optional<VQColor> before = f.style.colorNumber(2)->color();
    const size_t steps = f.doc.undo.undoCount();
    popUp->userSelects(2);  // the second preset
    EXPECT_EQ(popUp->indexOfSelectedItem(), 0) << "the pop-up says what it offers again";
    EXPECT_EQ(f.doc.undo.undoCount(), steps + 1);
    EXPECT_EQ(f.doc.undo.undoActionName(), "Color Preset");
    // Positions without a colour number are passed over, since the preset sets nothing for them.
    for (const auto& [position, color] : presets[1].colors)
        if (auto n = KRStyleColorPresets::colorNumberForPosition(position))
            EXPECT_EQ(f.style.colorNumber(*n)->color(), color) << "Color " << *n;
    f.doc.undo.undo();
    EXPECT_EQ(f.style.colorNumber(2)->color(), before);
    f.doc.readOnly = true;
    EXPECT_FALSE(f.style.pickedEntry(1));
    EXPECT_EQ(f.style.colorNumber(2)->color(), before);
    // Writable again, so the refusal that follows comes from the index, which is one past the last
    // preset.
    f.doc.readOnly = false;
    EXPECT_FALSE(f.style.pickedEntry(presets.size()));
}

}  // namespace kr_style_setting_lines_test_file
