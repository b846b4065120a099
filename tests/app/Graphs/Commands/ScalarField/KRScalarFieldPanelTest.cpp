// The scalar field's row (the mask's line, the sections' saved states), its
// icon and ramp pictures, and the colour ramp legend's icon, tick density
// and number format.
#include <cmath>

#include "app/Graphs/Commands/ScalarField/KRColorRampLegendCommand.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Foundation/Views/MBGraphicView.h"
#include "platform/UI/Menu.h"
#include "platform/UI/View.h"
#include "shared/Drawing/Support/VQAxis.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "tests/app/Graphs/Commands/ScalarField/KRScalarFieldTestSupport.h"
#include "tests/app/AppTestSupport.h"

namespace {
using field_test::FieldFixture;
using Section = KRScalarFieldCommand::Section;

TEST_F(FieldFixture, TheMaskLineShowsForRowsOfPlainColumnsOnly) {
    // A uniform grid has no rows to mask.
    uniform("0,0", "2,2", "1", {"1", "2", "3", "4"});
    EXPECT_FALSE(shownLines().count("Mask"));
    EXPECT_TRUE(shownLines().count("Uniform Origin"));
    // Layout 1 of plain columns: the mask's line with the columns' lines.
    columnLists({"0", "1"}, {"0", "1"}, {"5", "6"});
    command->layout().setTagRecordUndo(KRScalarFieldCommand::kLayoutColumnLists, false);
    const std::set<std::string> shown = shownLines();
    EXPECT_TRUE(shown.count("Mask") && shown.count("X") && shown.count("Y"));
    EXPECT_FALSE(shown.count("Uniform Origin"));
}

TEST_F(FieldFixture, RefineGridHasALineOnlyWhileTheDrawingOffersRefinement) {
    uniform("1,1", "3,3", "1", {"1", "2", "3", "4", "5", "6", "7", "8", "9"});
    // Nothing drawn yet: the line shows, as it does without a mesh.
    EXPECT_TRUE(shownLines().count("Refine Grid"));
    struct Case {
        const char* what;
        bool logarithmicX;
        bool shown;
    };
    const Case cases[] = {{"a uniform mesh on linear axes", false, true},
                          {"a logarithmic x axis", true, false},
                          {"linear axes again", false, true}};
    for (const Case& c : cases) {
        auto info = command_test::squareInfo(0.5, 3.5, 0.5, 3.5);
        if (c.logarithmicX) info->setXLogarithmicShiftScale(0, 100 / std::log(10.0));
        draw(info);
        EXPECT_EQ(shownLines().count("Refine Grid") == 1, c.shown) << c.what;
        // Only that line goes: the ones around it stay.
        EXPECT_TRUE(shownLines().count("Interpolation Option")) << c.what;
    }
}

TEST_F(FieldFixture, TheSectionsOpenFlagsAreSavedUnderTheirOldKeys) {
    struct Case {
        Section section;
        const char* key;
    };
    const Case cases[] = {{Section::Coloring, "Coloring Open"},
                          {Section::Grid, "Grid Open"},
                          {Section::Values, "Values Open"},
                          {Section::Contouring, "Contouring Open"}};
    for (const Case& opened : cases) {
        SCOPED_TRACE(opened.key);
        for (const Case& c : cases) command->toggleSection(c.section, c.section == opened.section);
        const platform::PropertyList stored = command->propertyList();
        for (const Case& c : cases) {
            ASSERT_TRUE(stored.get(c.key)) << c.key;
            EXPECT_EQ(stored.get(c.key)->asBool(), c.section == opened.section) << c.key;
        }
        // Read back, each flag opens its own section of the row.
        auto again = std::make_shared<KRScalarFieldCommand>();
        again->createForCommandLine();
        again->finishConnections();
        again->fillFromPropertyListDataFile(stored, nullptr);
        for (const Case& c : cases)
            EXPECT_EQ(again->panelSectionOpen(KRScalarFieldCommand::sectionTitle(c.section)), c.section == opened.section)
                << c.key;
    }
}

TEST_F(FieldFixture, APanelTwinOfAnotherKindIsRefused) {
    app_test::clearMessages();
    auto other = std::make_shared<KRColorRampLegendCommand>();
    command->moveUIFrom(other.get());
    EXPECT_TRUE(app_test::received("Wrong type - KRScalarFieldCommand")) << testing::PrintToString(app_test::messages());
}

TEST_F(FieldFixture, TheIconIsASmallPictureOfTheField) {
    struct Case {
        const char* size;
        int32_t option;
        int expected;
    };
    // Above 40 nodes both ways always high; else the option, 1 unless it is 2, 3 or 4.
    const Case cases[] = {{"50,50", 2, 3}, {"30,50", 2, 2}, {"30,50", 4, 4}, {"30,50", 7, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.size) + " " + std::to_string(c.option));
        uniform("0,0", c.size, "1", std::vector<std::string>(2500, "1"));
        dynamic_cast<KRMenuInputController*>(command->objectWithName("Interpolation Option"))
            ->setTagRecordUndo(c.option, false);
        auto mesh = uniformMesh();
        ASSERT_TRUE(mesh);
        EXPECT_EQ(command->iconInterpolation(*mesh), c.expected);
    }
    std::vector<std::string> values;
    for (int k = 0; k < 9; ++k) values.push_back(std::to_string(k));
    uniform("0,0", "3,3", "1", values);
    command->includeContouring().setSelectionRecordUndo(true, false);
    command->contourValueOption().setTagRecordUndo(2, false);
    command->contourValuesList().setStringValueRecordUndo("4", false);
    MBGraphicView view(KRScalarFieldCommand::kIconSize, KRScalarFieldCommand::kIconSize);
    command->updateMBGraphicView(view);
    ASSERT_TRUE(view.graphic());
    EXPECT_EQ(view.groupRect().width, KRScalarFieldCommand::kIconSize);
    const auto bitmaps = drawing_test::all<VQDrawingBitmap>(view.graphic());
    ASSERT_EQ(bitmaps.size(), 1u);
    // The widened box of the mesh fills the icon.
    EXPECT_NEAR(bitmaps[0]->drawInside().x, 0, 1e-9);
    EXPECT_NEAR(bitmaps[0]->drawInside().width, 128, 1e-9);
    const auto lines = drawing_test::all<VQDrawingPathFromObj>(view.graphic());
    ASSERT_FALSE(lines.empty()) << "the contour at 4";
    EXPECT_EQ(lines[0]->curveStyle()->lineWidth(), 1);

    // The row's icon is that picture in the row's 32-point square, made
    // again only after a change it shows.
    const auto row = command->rowIconDrawing();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->groupFrame().width, 32);
    ASSERT_EQ(drawing_test::all<VQDrawingBitmap>(row).size(), 1u);
    EXPECT_EQ(command->rowIconDrawing(), row) << "nothing changed: the same drawing";
    EXPECT_FALSE(command->iconMarkedChanged());
    command->predefinedRamp().setTagRecordUndo(20, false);
    EXPECT_TRUE(command->iconMarkedChanged());
    const auto redrawn = command->rowIconDrawing();
    EXPECT_NE(redrawn, row);
    EXPECT_FALSE(command->iconMarkedChanged());
    // New values make a new field: the icon follows though no setting changed.
    for (std::string& v : values) v = std::to_string(8 - std::stoi(v));
    command->value().setSelectionRecordUndo(numbers("w", values), false);
    command->clearIconMark();
    EXPECT_NE(command->rowIconDrawing(), redrawn);
    // Without a mesh the icon is empty, and the row shows the kind's picture.
    command->value().setSelectionRecordUndo(-1, false);
    command->updateMBGraphicView(view);
    EXPECT_FALSE(view.graphic());
    EXPECT_FALSE(command->rowIconDrawing());
}

TEST(ScalarFieldPanel, PredefinedRampItemsShowTheirRampBesideTheirTitle) {
    auto menu = std::make_shared<platform::Menu>();
    for (int tag : {1, 5, 20, 29}) menu->addItem(platform::MenuItem::create("Ramp " + std::to_string(tag), tag));
    KRScalarFieldCommand::substituteItemsInMenu(menu.get());
    for (const auto& item : menu->items()) {
        // The title stays: what a reader hears and a choice by name finds.
        EXPECT_EQ(item->title(), "Ramp " + std::to_string(item->tag()));
        EXPECT_EQ(item->imageName(), KRScalarFieldCommand::rampSwatchName(int32_t(item->tag())));
    }
    const auto swatch = KRScalarFieldCommand::rampSwatch(20);
    ASSERT_TRUE(swatch);
    EXPECT_EQ(swatch, KRScalarFieldCommand::rampSwatch(20)) << "made once and shared";
    EXPECT_EQ(swatch->groupFrame().width, 72);
    EXPECT_EQ(swatch->groupFrame().height, 14);
    const auto bitmaps = drawing_test::all<VQDrawingBitmap>(swatch);
    ASSERT_EQ(bitmaps.size(), 1u);
    EXPECT_EQ(bitmaps[0]->pixelWidth(), 101);
    EXPECT_EQ(bitmaps[0]->drawInside().x, 0.5);
    EXPECT_EQ(bitmaps[0]->drawInside().width, 71);
    KRScalarFieldCommand::substituteItemsInMenu(nullptr);
}

TEST(ColorRampLegendTicks, ShortBarsTryCloserTicks) {
    // 12-point numbers: an upright bar of 40 points has too few ticks at 28 points apart.
    const auto first = VQAxis::initLinear(0, 1, 40, 28, 3);
    ASSERT_TRUE(first);
    ASSERT_LE(first->howManyMajorTickMarks(), 2);
    const auto upright = KRColorRampLegendCommand::tickAxis(0, 1, 40, true, false, 12, 1);
    ASSERT_TRUE(upright);
    EXPECT_GT(upright->howManyMajorTickMarks(), 1);
    // A flat bar of 35 points: the first try has a single tick, closer ones follow.
    const auto flat = KRColorRampLegendCommand::tickAxis(0, 1, 35, false, false, 12, 1);
    ASSERT_TRUE(flat);
    EXPECT_GT(flat->howManyMajorTickMarks(), 1);
    // A long bar keeps the first distance.
    const auto tall = KRColorRampLegendCommand::tickAxis(0, 1, 400, true, false, 12, 1);
    const auto plain = VQAxis::initLinear(0, 1, 400, 28, 3);
    EXPECT_EQ(tall->howManyMajorTickMarks(), plain->howManyMajorTickMarks());
}

TEST_F(FieldFixture, TheLegendsIconAndNumberFormat) {
    uniform("0,0", "2,2", "1", {"1", "2", "3", "4"});
    auto legend = std::dynamic_pointer_cast<KRColorRampLegendCommand>(command->createColorRampCommand());
    ASSERT_TRUE(legend);
    MBGraphicView view(32, 32);
    legend->updateMBGraphicView(view);
    ASSERT_TRUE(view.graphic());
    auto bitmaps = drawing_test::all<VQDrawingBitmap>(view.graphic());
    ASSERT_EQ(bitmaps.size(), 1u);
    EXPECT_EQ(bitmaps[0]->drawInside().x, 10.5);  // upright
    EXPECT_EQ(bitmaps[0]->pixelHeight(), 28);
    const auto drawn = view.graphic();
    legend->updateMBGraphicView(view);
    EXPECT_EQ(view.graphic(), drawn) << "same ramp and direction: not redrawn";
    legend->legendPosition().setTagRecordUndo(KRColorRampLegendCommand::kBelow, false);
    legend->updateMBGraphicView(view);
    bitmaps = drawing_test::all<VQDrawingBitmap>(view.graphic());
    ASSERT_EQ(bitmaps.size(), 1u);
    EXPECT_EQ(bitmaps[0]->drawInside().x, 1.5);
    EXPECT_EQ(bitmaps[0]->pixelWidth(), 28);

    // "Format" 2: the graph's main axis settings give the tick axis a scientific format.
    auto axis = VQAxis::initLinear(1, 4, 200, 30, 3);
    ASSERT_TRUE(axis);
    legend->applyNumberFormat(*axis);
    EXPECT_FALSE(axis->formatter()) << "tag 1 keeps the axis's own format";
    dynamic_cast<KRMenuInputController*>(legend->objectWithName("Format"))->setTagRecordUndo(2, false);
    legend->applyNumberFormat(*axis);
    EXPECT_TRUE(axis->formatter());
}

}  // namespace

namespace {
TEST_F(FieldFixture, TheLegendsRowDrawsItsIcon) {
    uniform("0,0", "2,2", "1", {"1", "2", "3", "4"});
    auto legend = std::dynamic_pointer_cast<KRColorRampLegendCommand>(command->createColorRampCommand());
    ASSERT_TRUE(legend);
    EXPECT_FALSE(legend->rowIconDrawing()) << "no icon without a row";
    // The row built as the command list builds it, through the base.
    DataDrawingCommand& listed = *legend;
    listed.containingListView();
    ASSERT_TRUE(legend->panelExists());
    MBGraphicView& view = *legend->iconView();
    EXPECT_EQ(view.delegate(), static_cast<MBGraphicViewDelegate*>(legend.get()));
    EXPECT_TRUE(view.graphicOutOfDate());
    // The row shows the icon the view draws.
    const std::shared_ptr<VQDrawingGroup> shown = legend->rowIconDrawing();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown, view.graphic());
    EXPECT_FALSE(view.graphicOutOfDate());
    // A change of a setting asks the view again, and the row shows the other direction.
    legend->legendPosition().setTagRecordUndo(KRColorRampLegendCommand::kAbove, false);
    EXPECT_TRUE(view.graphicOutOfDate());
    const std::shared_ptr<VQDrawingGroup> above = legend->rowIconDrawing();
    ASSERT_TRUE(above);
    EXPECT_NE(above, shown);
    legend->clearView();
    EXPECT_FALSE(legend->panelExists());
    EXPECT_FALSE(legend->row());
    EXPECT_EQ(legend->legendPosition().whichTagSelected(), KRColorRampLegendCommand::kAbove) << "values stay";
}
}  // namespace
