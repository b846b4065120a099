// The program's start-up registers every kind a template may hold, so that a
// template's colour and marker schemes are read as themselves (not kept as
// unknown placeholders) and "-cs NAME;..." of the batch mode reaches them.
#include "app/Windows/Application/VQAmbrelApp.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/Document/AmbrelDocument.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Programs/Batch/KRCommandLine.h"
#include "app/Document/KRExportAccessory.h"
#include "app/Document/KRGraphListEntry.h"
#include "app/Graphs/DerivedVariables/KRParameterStringFromMenu.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "app/Model/Schemes/KRMarkerScheme.h"
#include "platform/UI/Menu.h"
#include "platform/UI/OpenPanel.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

struct StartUp : ::testing::Test {
    void SetUp() override {
        VQMessageCenter::resetForTesting();
        VQAmbrelApp::registerKinds();
        VQAmbrelApp::registerKinds();  // twice changes nothing
        folder = fs::temp_directory_path() / ("ambrel-startup-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        fs::remove_all(folder);
    }

    // A template with a colour scheme "Levels" of two lines and a marker scheme "Shapes".
    fs::path writeTemplate() {
        auto doc = AmbrelDocument::makeEmpty(false);
        auto levels = KRColorScheme::createColorSchemeFor(doc.get());
        levels->setName("Levels");
        levels->addLineAfter(levels->allLines().front().get());
        doc->addDefinition(levels);
        auto shapes = KRMarkerScheme::createMarkerSchemeFor(doc.get());
        shapes->setName("Shapes");
        doc->addDefinition(shapes);
        const fs::path path = folder / "schemes.ambrl";
        std::string error;
        EXPECT_TRUE(doc->writeToPath(path.string(), &error)) << error;
        doc->disconnectBeforeClosing();
        return path;
    }

    fs::path folder;
};

TEST_F(StartUp, SchemesOfATemplateAreReadAsThemselvesAndTheCommandLineChangesThem) {
    const fs::path templatePath = writeTemplate();
    const fs::path output = folder / "filled.ambrl";
    std::ostringstream out;
    const int status = KRCommandLine({"ambrel", "-cmdline", templatePath.string(), "-cs",
                                      "Levels;title#1=Low;color#2=1,0,0", "-cs", "Shapes;title#1=x", "-output",
                                      output.string()},
                                     folder.string(), folder.string(), out);
    // The marker scheme is no colour scheme: that line is refused, once, and
    // fails the job; the other is applied and the document still saved.
    EXPECT_EQ(status, 1) << out.str();
    EXPECT_EQ(out.str(), "ambrl: Could not find the color scheme \"Shapes\"\n");

    std::string error;
    auto back = AmbrelDocument::openDocument(output.string(), &error);
    ASSERT_TRUE(back) << error;
    KRColorScheme* levels = back->colorSchemeWithName("Levels");
    ASSERT_NE(levels, nullptr) << "the colour scheme was not read as one";
    ASSERT_EQ(levels->allLines().size(), 2u);
    EXPECT_EQ(levels->allLines()[0]->titleValue(), "Low");
    EXPECT_EQ(levels->allLines()[1]->colorValue(), VQColor::rgb(1, 0, 0));
    EXPECT_NE(back->markerSchemeWithName("Shapes"), nullptr);
    EXPECT_EQ(back->colorSchemeWithName("Shapes"), nullptr);  // a marker scheme is no colour scheme
    EXPECT_EQ(back->listOfColorSchemes().size(), 1u);
    EXPECT_EQ(back->listOfMarkerSchemes().size(), 1u);
    EXPECT_EQ(back->variableWithName("Shapes"), back->markerSchemeWithName("Shapes"));
    EXPECT_EQ(back->variableWithName("none"), nullptr);
    back->disconnectBeforeClosing();
}

TEST_F(StartUp, ColourSchemeOverridesFindOnlyColourSchemesAndRefuseBadColours) {
    std::string error;
    auto doc = AmbrelDocument::openDocument(writeTemplate().string(), &error);
    ASSERT_TRUE(doc) << error;
    const struct {
        std::string text;
        std::string printed;
    } cases[] = {
        {"Levels;color#1=0,1/2,1", ""},
        {"Levels;color#1=2,0,0", "ambrl: For color scheme \"Levels\", color \"2,0,0\" is invalid\n"},
        {"Levels;color#2=1,0", "ambrl: For color scheme \"Levels\", color \"1,0\" is invalid\n"},
        {"Shapes;title#1=x", "ambrl: Could not find the color scheme \"Shapes\"\n"},
        {"Levels;title#3=x", "ambrl: Index 3 in color scheme \"Levels\" is out of bounds.\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(doc->overwriteColorSchemesFromCommandLine({c.text}), c.printed) << c.text;
    KRColorScheme* levels = doc->colorSchemeWithName("Levels");
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->allLines()[0]->colorValue(), VQColor::rgb(0, 0.5, 1));
    doc->disconnectBeforeClosing();
}

// Schemes in a group of the definitions list and nested graph groups (one
// closed) keep what they are through a single file; the document fuzz
// target's second seed is this file (fuzz/README.md).
TEST_F(StartUp, SchemesInDefinitionGroupsAndNestedGraphGroupsKeepTheirKindsInASingleFile) {
    auto doc = AmbrelDocument::openDocument(writeTemplate().string(), nullptr);
    ASSERT_TRUE(doc);
    doc->definedObjectsController().selectEntry(doc->definedObjectsController().controllers()[0]);
    doc->definedObjectsController().selectEntry(doc->definedObjectsController().controllers()[1]);
    doc->addParameterGroup()->setVariableName("Schemes");
    doc->addNewGraph(false, true);
    doc->addNewGraph(false, true);
    doc->groupGraphs(0, 2, "Outer");
    KRGraphGroupOpen* inner = doc->groupGraphs(2, 3, "Inner");
    inner->setOpen(false);
    doc->setGraphFlagged(3, true);
    const fs::path path = folder / "schemes-groups.ambrls";
    std::string error;
    ASSERT_TRUE(doc->writeToPath(path.string(), &error)) << error;
    if (const char* seeds = std::getenv("AMBREL_DOCUMENT_SEED_DIR"))
        fs::copy_file(path, fs::path(seeds) / "schemes-groups.ambrls", fs::copy_options::overwrite_existing);
    auto back = AmbrelDocument::openDocument(path.string(), &error);
    ASSERT_TRUE(back) << error;
    std::vector<std::string> shape;
    for (KRVariable* v : back->definedVariables()) shape.push_back(v->type());
    EXPECT_EQ(shape, (std::vector<std::string>{"Open Collapser", back->colorSchemeWithName("Levels")->type(),
                                               back->markerSchemeWithName("Shapes")->type(), "Close Collapser"}));
    shape.clear();
    for (const auto& e : back->listOfAllGraphs()) shape.push_back(e->entryType());
    EXPECT_EQ(shape, (std::vector<std::string>{"Group Open", "XY", "Group Open", "XY", "XY", "Group Close", "Group Close"}));
    auto* closed = dynamic_cast<KRGraphGroupOpen*>(back->graphNumber(2));
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->nameEntered(), "Inner");
    EXPECT_FALSE(closed->isOpen());
    EXPECT_EQ(back->flaggedGraphNumbers(), std::vector<int64_t>{3});
    back->disconnectBeforeClosing();
    doc->disconnectBeforeClosing();
}

}  // namespace

// Every kind the definitions list offers is made once the program's kinds
// are registered (a kind missing from the start-up would say "not available").
TEST_F(StartUp, EveryKindOfTheDefinitionsListCanBeAdded) {
    auto doc = AmbrelDocument::makeEmpty(false);
    const char* const actions[] = {"addParameterComment:",          "addParameterField:",
                                   "addParameterSlider:",           "addParameterDate:",
                                   "addParameterString:",           "addParameterStringMenu:",
                                   "addParameterNumberFromCommand:", "addParameterCurrentTime:",
                                   "addParameterNumberFromColumn:", "addParameterNumberExpression:",
                                   "addParameterTextFromColumn:",   "addParameterTwoSampleTTest:",
                                   "addParameterOneSampleTTest:",   "addParameterPairedTTest:",
                                   "addParameterNumberFromDataGroup:", "addParameterStringFromDataGroup:",
                                   "addColorScheme:",               "addColorRamp:",
                                   "addMarkerScheme:",              "addFontStyle:",
                                   "addTextSetFromCommand:",        "addParameterGroup:"};
    int64_t count = doc->howManyVariables();
    for (const char* action : actions) {
        KRVariable* added = doc->performDefinitionAction(action);
        ASSERT_NE(added, nullptr) << action;
        if (std::string(action) == "addParameterNumberFromDataGroup:") {
            EXPECT_EQ(added->className(), "KRParameterNumberFromDataGroup");
        }
        if (std::string(action) == "addParameterStringFromDataGroup:") {
            EXPECT_EQ(added->className(), "KRParameterStringFromDataGroup");
        }
        EXPECT_EQ(doc->howManyVariables(), ++count + (std::string(action) == "addParameterGroup:" ? 1 : 0)) << action;
    }
    doc->disconnectBeforeClosing();
}

namespace {

// The exports per menu entry show the document's export settings in their
// folder panel and write in the format chosen there.
TEST_F(StartUp, TheExportPerMenuEntryWritesInTheFormatChosenInItsFolderPanel) {
    auto doc = AmbrelDocument::makeEmpty(false);
    if (doc->numberOfGraphs() == 0) doc->addNewGraph();
    KRGraphEntry* graph = doc->currentGraphEntry();
    ASSERT_TRUE(graph && graph->drawing());
    graph->drawing()->setDrawingViewSize(300, 200);
    auto* menu = dynamic_cast<KRParameterStringFromMenu*>(doc->performDefinitionAction("addParameterStringMenu:"));
    ASSERT_TRUE(menu);
    auto item = platform::MenuItem::create("Export");
    item->setRepresentedObject(std::vector<KRGraphLink*>{graph->drawing()});
    menu->performAction("exportAllFigures:", *item);
    auto panel = platform::OpenPanel::shownSheet();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->accessoryView());
    KRExportAccessory& settings = doc->exportSettings();
    EXPECT_TRUE(settings.hasPanel());
    const int formatBefore = settings.type();
    const std::string dpiBefore = settings.dpiText();
    settings.selectFormat(9);  // PNG with transparency
    settings.setDpiText("72");
    const fs::path out = ambrel_test::freshDir("entry-export-settings");
    panel->userChooses({out.string()});
    EXPECT_FALSE(settings.hasPanel());
    const fs::path file = out / "Figure 1 - Text.png";
    ASSERT_TRUE(fs::exists(file)) << "the menu's one entry, written as PNG";
    const auto check = ambrel_test::run("/usr/bin/pngcheck '" + file.string() + "'");
    EXPECT_EQ(check.status, 0) << check.output;
    // The choices are kept in the shared settings: the ones from before go back.
    settings.selectFormat(formatBefore);
    settings.setDpiText(dpiBefore);
    settings.setPanel(false);
    doc->disconnectBeforeClosing();
}

}  // namespace
