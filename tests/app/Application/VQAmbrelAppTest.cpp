// The program's start-up registers every kind a template may hold, so that a
// template's colour and marker schemes are read as themselves (not kept as
// unknown placeholders) and "-cs NAME;..." of the batch mode reaches them.
#include "app/Application/VQAmbrelApp.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/Document/AmbrelDocument.h"
#include "app/InputControllers/KRTextInputController.h"
#include "app/Shell/KRBatchDocument.h"
#include "app/Shell/KRCommandLine.h"
#include "app/Variables/Schemes/KRColorScheme.h"
#include "app/Variables/Schemes/KRMarkerScheme.h"
#include "shared/Support/Errors/VQMessageCenter.h"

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
        KRBatchDocument::setOpener(nullptr);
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
    EXPECT_EQ(status, 0) << out.str();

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

}  // namespace
