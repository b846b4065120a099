// Exporting the graphs that read a variable once per value, as the user
// reaches it: the gear menu of a menu string (per entry) or of a slider
// (per whole value). The graphs are
// named and flagged through the document after it was made, and the files
// are written by the graph export into a folder chosen in the panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRExportAccessory.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Graphs/DerivedVariables/KRParameterStringFromMenu.h"
#include "app/Model/Variables/Kinds/KRParameterSlider.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "platform/UI/Menu.h"
#include "platform/UI/OpenPanel.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace per_value_export_test_file {

namespace fs = std::filesystem;

struct PerValueExport : document_test::Fixture {
    PerValueExport() {
        const auto save = [](KRGraphLink& graph, const std::string& path, const platform::PropertyList& settings) {
            KRExportAccessory::saveGraph(*DataDocumentDrawing::from(&graph), path, settings);
        };
        KRParameterStringFromMenu::setGraphSaver(save);
        KRParameterSlider::setGraphSaver(save);
    }
    ~PerValueExport() override {
        KRParameterStringFromMenu::setGraphSaver(nullptr);
        KRParameterSlider::setGraphSaver(nullptr);
    }

    // A document of two graphs whose x titles show the variable, which is
    // made by `add` before the titles name it.
    std::unique_ptr<AmbrelDocument> twoGraphsReading(const std::string& variable,
                                                     const std::function<void(AmbrelDocument&)>& add) {
        auto doc = AmbrelDocument::makeEmpty(true);
        numbers(*doc, "x", {"1", "2", "3"});
        while (doc->numberOfGraphs() < 2) doc->addNewGraph();
        add(*doc);
        for (const KRGraphEntryPtr& entry : doc->listOfAllGraphs())
            if (auto* graph = dynamic_cast<KRGraphEntry*>(entry.get())) {
                auto* drawing = dynamic_cast<DataDocumentDrawingGraph*>(graph->drawing());
                drawing->setDrawingViewSize(200, 150);
                static_cast<KRTokenInputController*>(drawing->commandList()[2]->objectWithName("X Title"))
                    ->setXMLFormRecordUndo("<Parameter>" + variable + "</Parameter>", false);
            }
        return doc;
    }

    // The files' names without their ending (the format is the one last
    // chosen for exports).
    static std::vector<std::string> filesIn(const fs::path& dir) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().stem().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Chooses the gear menu's item of that title and the folder in the panel.
    static void chooseInto(platform::Menu& gear, const std::string& title, const fs::path& folder) {
        const int at = gear.indexOfItemWithTitle(title);
        ASSERT_GE(at, 0) << title << " in " << ::testing::PrintToString(app_test::menuTitles(gear));
        gear.itemAtIndex(at)->choose();
        auto panel = platform::OpenPanel::shownSheet();
        ASSERT_TRUE(panel);
        panel->userChooses({folder.string()});
    }
};

TEST_F(PerValueExport, MenuEntriesExportTheGraphsTheDocumentNamedAndFlagged) {
    std::shared_ptr<KRParameterStringFromMenu> menu;
    auto doc = twoGraphsReading("fruit", [&](AmbrelDocument& d) {
        menu = KRParameterStringFromMenu::createStringMenuFor(&d);
        menu->setVariableName("fruit");
        platform::PropertyList state = platform::PropertyList::dictionary();
        platform::PropertyList entries = platform::PropertyList::array();
        for (const char* e : {"apple", "pear"}) entries.push(platform::PropertyList::string(e));
        state.set("Text Values", entries);
        state.set("Selection", platform::PropertyList::integer(0));
        menu->setValueState(state);
        d.addDefinition(menu);
    });

    // Named and flagged after the document was made, as the user does.
    doc->setGraphName(0, "Sales");
    doc->setGraphFlagged(0, true);
    doc->setGraphName(1, "Costs");

    auto gear = menu->gearMenuFor();
    ASSERT_TRUE(gear);
    const auto titles = app_test::menuTitles(*gear);
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Export all named graphs (2) for all labels (2)"), titles.end())
        << ::testing::PrintToString(titles);

    const fs::path flagged = folder / "flagged";
    fs::create_directories(flagged);
    chooseInto(*gear, "Export all flagged graphs (1) for all labels (2)", flagged);
    EXPECT_EQ(filesIn(flagged), (std::vector<std::string>{"Sales - apple", "Sales - pear"}));

    const fs::path named = folder / "named";
    fs::create_directories(named);
    chooseInto(*menu->gearMenuFor(), "Export all named graphs (2) for all labels (2)", named);
    EXPECT_EQ(filesIn(named), (std::vector<std::string>{"Costs - apple", "Costs - pear", "Sales - apple", "Sales - pear"}));
    EXPECT_EQ(menu->valueOfString(), "apple") << "the entry chosen before the run comes back";
}

// A whole-number slider's gear menu offers the graphs that read it, once
// per value, under the names the document gave them.
TEST_F(PerValueExport, SliderValuesExportTheGraphsTheDocumentNamedAndFlagged) {
    KRParameterSlider* slider = nullptr;
    auto doc = twoGraphsReading("n", [&](AmbrelDocument& d) {
        slider = &document_test::slider(d, "n", "1,3", 2);
        slider->integerOption()->setSelectionRecordUndo(true, false);
    });
    ASSERT_TRUE(slider);
    doc->setGraphName(0, "Sales");
    doc->setGraphFlagged(0, true);
    doc->setGraphName(1, "Costs");

    const auto titles = app_test::menuTitles(*slider->gearMenuFor());
    for (const char* title : {"Export current graph for all values (3)", "Export all named graphs (2) for all values (3)",
                              "Export all flagged graphs (1) for all values (3)"})
        EXPECT_NE(std::find(titles.begin(), titles.end(), title), titles.end())
            << title << " in " << ::testing::PrintToString(titles);
    EXPECT_EQ(titles.back(), "Help") << "the variable's own items close the menu";

    const fs::path flagged = folder / "flagged";
    fs::create_directories(flagged);
    chooseInto(*slider->gearMenuFor(), "Export all flagged graphs (1) for all values (3)", flagged);
    EXPECT_EQ(filesIn(flagged), (std::vector<std::string>{"Sales - 1", "Sales - 2", "Sales - 3"}));
    const fs::path named = folder / "named";
    fs::create_directories(named);
    chooseInto(*slider->gearMenuFor(), "Export all named graphs (2) for all values (3)", named);
    EXPECT_EQ(filesIn(named), (std::vector<std::string>{"Costs - 1", "Costs - 2", "Costs - 3", "Sales - 1", "Sales - 2",
                                                         "Sales - 3"}));
    EXPECT_EQ(slider->valueOfVariable(), 2) << "the value from before comes back";

    // Without the whole-number option there is nothing to export.
    slider->integerOption()->setSelectionRecordUndo(false, false);
    const auto plain = app_test::menuTitles(*slider->gearMenuFor());
    EXPECT_EQ(std::count_if(plain.begin(), plain.end(), [](const std::string& t) { return t.rfind("Export", 0) == 0; }), 0);
}

}  // namespace per_value_export_test_file
