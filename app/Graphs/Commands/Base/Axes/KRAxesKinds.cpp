#include "app/Graphs/Commands/Base/Axes/KRAxesKinds.h"

#include "app/Graphs/Commands/KRCommandKinds.h"
#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/Base/Axes/KRCanvasSettingsGraph.h"
#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"
#include "app/Graphs/Commands/Base/Axes/KRStyleSettingsGraph.h"
#include "app/Model/CommandBase/KRPanelLayout.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"

namespace {

// What the main axis's x or y axis shows its labels as: dates, categories or numbers.
std::string axisKindOf(const DataDrawingCommand& command, bool x) {
    const auto* axis = dynamic_cast<const KRAxisSettings*>(&command);
    if (!axis) return "Number";
    if (x ? axis->xIsDateAxis() : axis->yIsDateAxis()) return "Date";
    if (x ? axis->xIsCategoryAxis() : axis->yIsCategoryAxis()) return "Category";
    return "Number";
}

// Whether the crop setting of that name leaves values out.
std::string cropOf(const DataDrawingCommand& command, const std::string& setting) {
    auto* crop = dynamic_cast<KRRangeInputController*>(command.objectWithName(setting));
    return crop && !crop->allValues() ? "Cropped" : "All Values";
}

// One axis's lines ("X" or "Y"): the settings of the tick choice made, and
// for automatic and uniform ticks those of the kind of axis it is (the
// number formats, the dates' two lines, the category ticks).
KRPanelGroupLayout axisGroup(const std::string& a, bool x) {
    const std::string choice = a + " Ticks Choice", format = a + " Automatic Format";
    const KRPanelEntry byKind = KRSwitchedBy(
        a + " Axis Kind",
        {{"Numbers",
          {"Number"},
          {format, KRShownWhen(format, {"3"}, {a + " Automatic Engineering Units"}),
           KRShownWhen(format, {"4"}, {a + " Automatic Thousands"}),
           KRShownWhen(format, {"5"}, {a + " Automatic Format String"})}},
         {"Dates", {"Date"}, {a + " Dates With Two Lines"}},
         {"Categories", {"Category"}, {a + " Automatic Category Ticks"}}});
    // The button that removes the crop, in sight only while there is one.
    const KRPanelEntry resetCrop = KRShownWhen(
        a + " Crop", {"Cropped"}, {KRButtonLine("Reset " + a + " Crop", "Do Not Crop", x ? "doNotCropX:" : "doNotCropY:")});
    std::vector<KRPanelEntry> entries{
        a + " Title", a + " Type", "Include " + a, "Crop " + a, resetCrop, "Pad " + a + " Range", choice,
        KRShownWhen(choice, {"1", "2"}, {byKind}),
        KRShownWhen(choice, {"2"}, {a + " Ticks Stride"}),
        KRShownWhen(choice, {"3"}, {a + " Ticks Values", a + " Minor Ticks Values"}),
        KRShownWhen(choice, {"4"}, {a + " Tick Locations", a + " Tick Labels"}),
        KRShownWhen(choice, {"5"}, {a + " Categories", a + " Category Ticks"}),
        KRShownWhen(choice, {"6"}, {a + " Degree/Radians"}),
        KRShownWhen(choice, {"8"}, {a + " Currency", a + " Currency Negative", a + " Currency Negative Red"})};
    if (x)
        entries.push_back(KRShownWhen(
            choice, {"9"},
            {"X Date Main", "X Date Year Format", KRShownWhen("X Date Year Format", {"3"}, {"X Date Year Format ICU"}),
             "X Date Year Month Format",
             KRShownWhen("X Date Year Month Format", {"3"}, {"X Date Year Month Format ICU"}), "X Date Month Format",
             KRShownWhen("X Date Month Format", {"10"}, {"X Date Month Format ICU"})}));
    const std::string labels = "Draw " + a + " Labels";
    entries.push_back(labels);
    entries.push_back(KRShownWhen(labels, {"On"}, {a + " Label Rotation", a + " Prefix", a + " Suffix"}));
    const std::string room = x ? "X Label Height" : "Y Label Width";
    entries.push_back(room);
    entries.push_back(KRShownWhen(room, {"10"}, {room + " Exactly"}));
    return {a + " Axis", std::move(entries)};
}

std::shared_ptr<const KRPanelLayout> mainAxisPanelLayout() {
    return std::make_shared<KRPanelLayout>(
        std::vector<KRPanelGroupLayout>{
            axisGroup("X", true),
            axisGroup("Y", false),
            {"Ratio", {"Aspect Ratio 1", KRShownWhen("Aspect Ratio 1", {"On"}, {"Specified Ratio"})}},
            // The polar graph's main axis, of the same stored type: its r axis and its turn.
            {"R Axis",
             {"R Type", "Include R", "Crop R",
              KRShownWhen("R Crop", {"Cropped"}, {KRButtonLine("Reset R Crop", "Do Not Crop", "doNotCropR:")}),
              "Pad R Range", "Periodicity"}},
        },
        std::vector<KRPanelLayout::Derived>{
            // The plots on the axis decide it too: a date or text column chosen in a plot's row switches the page.
            {"X Axis Kind", {"X Ticks Choice", "X Type"}, [](const DataDrawingCommand& c) { return axisKindOf(c, true); },
             true},
            {"Y Axis Kind", {"Y Ticks Choice", "Y Type"}, [](const DataDrawingCommand& c) { return axisKindOf(c, false); },
             true},
            {"X Crop", {"Crop X"}, [](const DataDrawingCommand& c) { return cropOf(c, "Crop X"); }},
            {"Y Crop", {"Crop Y"}, [](const DataDrawingCommand& c) { return cropOf(c, "Crop Y"); }},
            {"R Crop", {"Crop R"}, [](const DataDrawingCommand& c) { return cropOf(c, "Crop R"); }},
        });
}

// The style sheet's lines, in the sections of what it holds: the five
// fonts; the main line, marker and dash definitions; the fourteen numbered
// colours; the grid lines; the frame, axis lines and tick marks (the tick
// details only while ticks are drawn; the frame's offset only for the
// frames that have one, its value only when it is specified) with the
// separators and language of the numbers they label.
std::shared_ptr<const KRPanelLayout> stylePanelLayout() {
    std::vector<KRPanelEntry> colors;
    // The presets first: a choice there sets the numbered colours under it.
    colors.push_back(KRButtonLine(KRStyleSettings::kColorPresetsLine, "Presets", "pickedEntry:"));
    for (int n = 1; n <= 14; ++n) colors.emplace_back("Color " + std::to_string(n));
    return std::make_shared<KRPanelLayout>(std::vector<KRPanelGroupLayout>{
        {"Fonts", {"Main Font Style", "Title Font Style", "Axis Font Style", "Label Font Style", "User Font Style"}},
        {"Lines",
         {"Line Color", "Line Width", "Point Color", "Marker Size", "Line 1", "Line 2", "Line 3", "Line 4"}},
        {"Colors", std::move(colors)},
        // A grid's style stays in sight when the graph draws none: an extra
        // axis's grid lines may follow it.
        {"Grid",
         {"Grid X and/or Y", "Grid Style", "Grid Color", "Grid Width", "Minor Grid X and/or Y", "Minor Grid Style",
          "Minor Grid Color", "Minor Grid Width"}},
        {"Axes",
         {"Box Style",
          KRShownWhen("Box Style", {"3", "5"},
                      {"Box Style Offset", KRShownWhen("Box Style Offset", {"10"}, {"Box Style Offset Specified"})}),
          "Axis Position", "Axis Color", "Axis Line Color", "Tick Placement",
          KRShownUnless("Tick Placement", {"1"},
                        {"Tick Size", "Draw Minor Tick Marks", "Draw Mirrored Tick Marks", "Draw If No Grid"}),
          "Decimal Separator", "Thousand Separator", "Language"}},
    });
}

// The canvas's lines: its size (the given size only when the drawing does
// not take its view's); the plot title with its spacing (the exact space
// under it only when it is asked for); the margins; the fills (the export
// switch only while there is a background to export); the stacking of
// split axes only while the graph has one.
std::shared_ptr<const KRPanelLayout> canvasPanelLayout() {
    return std::make_shared<KRPanelLayout>(
        std::vector<KRPanelGroupLayout>{
            {"Size",
             {"Drawing Size Method", KRShownUnless("Drawing Size Method", {"1"}, {"Drawing Size"}),
              "Drawing Magnification"}},
            {"Title",
             {"Title", "Title Font Style", "Title Alignment", "Above Title", "Below Title",
              KRShownWhen("Below Title", {"10"}, {"Below Title Exactly"})}},
            {"Margins", {"Left", "Right", "Above", "Below"}},
            // Each fill shows the lines of its kind: the colour, the
            // gradient or the picture. The background's gradient line says
            // "Gradient" and leaves its pop-up the room to read.
            {"Fill",
             {"Background", KRFillPartLines("Background", "Background Type", true, "Gradient"),
              KRShownUnless("Background Type", {"1"}, {"Export Background"}), "Axis Background",
              KRFillPartLines("Axis Background", "Axis Background Type", true), KRTitled("FG", "Foreground"),
              KRFillPartLines("FG", "FG Type")}},
            {"Axes", {KRShownWhen("Split Axes", {"Some"}, {"Stacking Choice"})}},
        },
        std::vector<KRPanelLayout::Derived>{
            KRPanelLayout::fillType("Background", "Background Type"),
            KRPanelLayout::fillType("Axis Background", "Axis Background Type"),
            KRPanelLayout::fillType("FG", "FG Type"),
            // Split axes are commands of the graph: added, removed, undone.
            {"Split Axes", {}, [](const DataDrawingCommand& command) {
                 const auto* canvas = dynamic_cast<const KRCanvasSettingsGraph*>(&command);
                 return canvas && canvas->hasSplitAxis() ? "Some" : "None";
             }, true}});
}

}  // namespace

void registerAxesKinds(KRCommandKinds& kinds) {
    kinds.registerCommand<KRAxisSettings>("Main Axis");
    kinds.registerKind("X Axis", [](DataDocumentDrawing* g) { return KRSingleAxisCommand::createNewXFor(g); });
    kinds.registerKind("Y Axis", [](DataDocumentDrawing* g) { return KRSingleAxisCommand::createNewYFor(g); });
    kinds.registerCommand<KRStyleSettingsGraph>("Style Settings");
    kinds.registerCommand<KRCanvasSettingsGraph>("Canvas Settings");
    KRPanelLayout::setLayoutForType("Main Axis", mainAxisPanelLayout);
    KRPanelLayout::setLayoutForType("Style Settings", stylePanelLayout);
    KRPanelLayout::setLayoutForType("Canvas Settings", canvasPanelLayout);
}
