// The mapping tables and the colour map as a user meets them in a real
// document: a mapped column's table typed into through the fields of its
// panel (each cell one undo step, rows removed by their buttons, what the
// maps cannot use said under the table), its intervals edited in their
// lines; both saved and read back; and a scalar field coloured by a
// discrete colour map made from its colour-map pop-up, exported as a PNG
// whose colours change at the split points typed into the map.
#include <fstream>

#include "app/Graphs/Commands/ScalarField/KRScalarFieldCommand.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Document/KRGraphListEntry.h"
#include "app/Foundation/Views/KRExportFormats.h"
#include "app/Model/CommandBase/KRMappingControls.h"
#include "app/Model/CommandBase/KRSettingControls.h"
#include "app/Model/Columns/Computed/KRComputedColumns.h"
#include "app/Model/Columns/Computed/KRDataColumnMapStrings.h"
#include "app/Model/Schemes/KRColorMapDiscrete.h"
#include "app/Model/Schemes/KRColorSchemeKinds.h"
#include "app/Settings/InputControllers/KRColorMapInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRIntervalMappingTable.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRSliderPopUp.h"
#include "app/Settings/InputControllers/KRStringMappingTable.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Event.h"
#include "platform/UI/FieldTableView.h"
#include "platform/UI/PopUpButton.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace mapping_panels {

using Texts = std::vector<std::string>;

template <class T>
T* findView(platform::View& in) {
    if (auto* found = dynamic_cast<T*>(&in)) return found;
    for (const auto& sub : in.subviews())
        if (T* found = findView<T>(*sub)) return found;
    return nullptr;
}

// The texts of the labels under a view that are not editable.
Texts labels(platform::View& in) {
    Texts out;
    if (auto* field = dynamic_cast<platform::TextField*>(&in); field && !field->isEditable())
        out.push_back(field->stringValue());
    for (const auto& sub : in.subviews())
        for (std::string& t : labels(*sub)) out.push_back(std::move(t));
    return out;
}

bool anyContains(const Texts& texts, const std::string& part) {
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(part) != std::string::npos; });
}

struct MappingPanels : document_test::Fixture {
    MappingPanels() : doc(AmbrelDocument::makeEmpty(false)) {
        KRComputedColumns::registerKinds();
        KRColorSchemeKinds::registerKinds();
    }

    std::shared_ptr<KRDataColumnMapStrings> mapped(AmbrelColumn* input) {
        auto m = KRDataColumnMapStrings::createEmptyFor(doc.get());
        m->setName("mapped");
        doc->dataTable().appendColumnRecordUndo(m, false);
        m->setInputColumn(input);
        // The panel as the column list shows it.
        m->containingView();
        doc->undoManager()->removeAllActions();
        return m;
    }
    std::unique_ptr<AmbrelDocument> readBack() {
        const std::string path = (folder / "mapped.ambrel").string();
        std::string error;
        EXPECT_TRUE(doc->writeToPath(path, &error)) << error;
        auto back = AmbrelDocument::openDocument(path, &error);
        EXPECT_TRUE(back) << error;
        return back;
    }
    static KRDataColumnMapStrings* mappedIn(AmbrelDocument& d) {
        return dynamic_cast<KRDataColumnMapStrings*>(d.dataTable().columnWithName("mapped"));
    }

    std::unique_ptr<AmbrelDocument> doc;
};

TEST_F(MappingPanels, TheTableIsTypedIntoItsFieldsOneUndoStepEachAndReadsBack) {
    auto names = texts(*doc, "name", {"a", "b", "c"});
    auto m = mapped(names.get());
    ASSERT_TRUE(m->settingsTable());
    auto* grid = findView<platform::FieldTableView>(*m->settingsTable());
    ASSERT_TRUE(grid) << "the table shows as fields";
    ASSERT_EQ(grid->shownRows(), 1) << "the empty row new rows are typed into";
    const double panel = m->settingsTable()->height();

    // Typed into the empty row: a new row, and an empty row under it.
    grid->fieldAt(0, 0)->enter("a");
    grid->fieldAt(1, 0)->enter("Alpha");
    grid->fieldAt(0, 1)->enter("b");
    grid->fieldAt(1, 1)->enter("Beta");
    EXPECT_EQ(grid->shownRows(), 3);
    EXPECT_EQ(m->settingsTable()->height(), panel + 2 * platform::FieldTableView::kRowHeight) << "the panel grows";
    EXPECT_EQ(cells(m.get()), (Texts{"Alpha", "Beta", ""}));

    // One cell, one undo step; the field shows the text as it was.
    grid->fieldAt(1, 1)->enter("Bravo");
    EXPECT_EQ(cells(m.get()), (Texts{"Alpha", "Bravo", ""}));
    doc->undoManager()->undo();
    EXPECT_EQ(cells(m.get()), (Texts{"Alpha", "Beta", ""}));
    EXPECT_EQ(grid->fieldAt(1, 1)->stringValue(), "Beta");

    // Rows the maps cannot use are said under the table, not dropped unseen.
    grid->fieldAt(0, 2)->enter("a");
    grid->fieldAt(1, 2)->enter("again");
    grid->fieldAt(1, 3)->enter("no key");
    EXPECT_EQ(cells(m.get()), (Texts{"Alpha", "Beta", ""}));
    const Texts said = labels(*m->settingsTable());
    EXPECT_TRUE(anyContains(said, "Row 3: key \"a\" again")) << testing::PrintToString(said);
    EXPECT_TRUE(anyContains(said, "Row 4: no key")) << testing::PrintToString(said);

    // A row's remove button removes it, as one step.
    grid->removeButtonAt(0)->click();
    EXPECT_EQ(m->mappingTable().rows().size(), 3u);
    EXPECT_EQ(cells(m.get()), (Texts{"again", "Beta", ""}));
    doc->undoManager()->undo();
    EXPECT_EQ(cells(m.get()), (Texts{"Alpha", "Beta", ""}));

    // Numbers wanted: a key that gives none is marked red and said.
    m->mappingType().setTagRecordUndo(KRDataColumnMapStrings::kTextToValue, true);
    cells(m.get());  // the column tells its table that values are numbers as it computes
    EXPECT_EQ(grid->fieldAt(1, 0)->textColor(), platform::TextColor::systemRed());
    EXPECT_TRUE(anyContains(labels(*m->settingsTable()), "value \"Alpha\" is no number"));
    doc->undoManager()->undo();

    // Saved and read back: the same rows, mapping the same way.
    auto back = readBack();
    ASSERT_TRUE(back);
    KRDataColumnMapStrings* again = mappedIn(*back);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->mappingTable().rows().size(), m->mappingTable().rows().size());
    EXPECT_EQ(cells(again), (Texts{"Alpha", "Beta", ""}));
}

TEST_F(MappingPanels, IntervalLinesAreEditedAddedAndSaidWhenNotAnInterval) {
    auto x = numbers(*doc, "x", {"0.5", "3", "7", "20"});
    auto m = mapped(x.get());
    m->mappingMethod().setTagRecordUndo(KRDataColumnMapStrings::kIntervals, true);
    ASSERT_TRUE(m->settingsTable()) << "the method shows the intervals";
    EXPECT_EQ(m->shownSettingNames(), (Texts{"Column", "Mapping Method"}));
    KRIntervalMappingTable& intervals = m->intervalMap();
    auto first = intervals.allLines().at(0);
    ASSERT_TRUE(first->rangeController().field()) << "the line's row shows in the panel";
    first->rangeController().field()->enter("0,5");
    first->textController().field()->enter("low");
    EXPECT_EQ(cells(m.get()), (Texts{"low", "low", "", ""}));

    const double before = m->settingsTable()->height();
    ASSERT_TRUE(first->plusButton());
    first->plusButton()->click();
    ASSERT_EQ(intervals.allLines().size(), 2u);
    EXPECT_EQ(m->settingsTable()->height(), before + KRIntervalMappingTable::kLineHeight);
    auto second = intervals.allLines().at(1);
    ASSERT_TRUE(second->rangeController().field());
    second->rangeController().field()->enter("5,10");
    second->textController().field()->enter("high");
    EXPECT_EQ(cells(m.get()), (Texts{"low", "low", "high", ""}));

    // Start above end: the line is left out, and the panel says so.
    second->rangeController().field()->enter("10,5");
    EXPECT_EQ(cells(m.get()), (Texts{"low", "low", "", ""}));
    EXPECT_TRUE(anyContains(labels(*m->settingsTable()), "Line 2: \"10,5\" is no interval")) 
        << testing::PrintToString(labels(*m->settingsTable()));
    doc->undoManager()->undo();
    EXPECT_EQ(cells(m.get()), (Texts{"low", "low", "high", ""}));

    auto back = readBack();
    ASSERT_TRUE(back);
    KRDataColumnMapStrings* again = mappedIn(*back);
    ASSERT_TRUE(again);
    ASSERT_EQ(again->intervalMap().allLines().size(), 2u);
    EXPECT_EQ(again->intervalMap().allLines()[1]->rangeController().currentString(), "5,10");
    EXPECT_EQ(cells(again), (Texts{"low", "low", "high", ""}));
}

// A 4 × 1 field of the values 1 to 4, coloured by a discrete colour map.
struct DiscreteField : MappingPanels {
    DiscreteField() {
        auto* graph = dynamic_cast<DataDocumentDrawingGraph*>(doc->currentGraph());
        EXPECT_TRUE(graph);
        field = std::dynamic_pointer_cast<KRScalarFieldCommand>(KRCommandRegistry::shared().create("Scalar Field", graph));
        graph->appendCommand(field);
        field->layout().setTagRecordUndo(KRScalarFieldCommand::kLayoutUniform, false);
        field->uniformOrigin().setPointStringRecordUndo("0,0", false);
        field->uniformSize().setPointStringRecordUndo("4,1", false);
        field->uniformStep().setStringValueRecordUndo("1", false);
        field->value().setSelectedColumnWithoutUndo(numbers(*doc, "v", {"1", "2", "3", "4"}).get());
    }
    // The count of pixels along the middle row of the exported graph near each colour.
    std::vector<int> exportedBands(const std::vector<std::array<int, 3>>& colours) {
        const auto png = folder / "field.png";
        for (const KRExportFormat& format : KRExportFormats::all())
            if (std::string(format.ending) == "png" && format.writer) doc->exportSettings().selectFormat(format.tag);
        doc->currentGraphEntry()->drawing()->setDrawingViewSize(400, 200);
        EXPECT_TRUE(doc->exportGraph(*doc->currentGraphEntry(), png.string()));
        std::ifstream in(png, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto image = platform::ImageIO::decodePNG(bytes.data(), bytes.size());
        std::vector<int> counts(colours.size(), 0);
        if (!image) return counts;
        const int y = image->pixelsHigh() / 2;
        for (int x = 0; x < image->pixelsWide(); ++x) {
            uint8_t p[4];
            image->rgbaAt(x, y, p);
            for (size_t c = 0; c < colours.size(); ++c)
                if (std::abs(p[0] - colours[c][0]) < 20 && std::abs(p[1] - colours[c][1]) < 20 &&
                    std::abs(p[2] - colours[c][2]) < 20)
                    ++counts[c];
        }
        return counts;
    }
    std::shared_ptr<KRScalarFieldCommand> field;
};

TEST_F(DiscreteField, ADiscreteMapFromTheColourMapPopUpColoursTheFieldAtTheTypedSplits) {
    KRColorMapInputController& input = field->colorMap();
    ASSERT_TRUE(input.menu());
    EXPECT_EQ(input.menu()->selectedTag(), KRColorMapInputController::kGray) << "the predefined ramp to start";
    // The add item: a new discrete map among the variables, chosen, one undo step.
    input.menu()->userSelects(input.menu()->indexOfItemWithTag(KRColorMapInputController::kAddDiscreteMap));
    auto* map = dynamic_cast<KRColorMapDiscrete*>(input.colorRamp());
    ASSERT_TRUE(map);
    EXPECT_EQ(input.whichRampTagSelected(), KRColorMapInputController::kFirstMap);
    EXPECT_EQ(input.menu()->selectedItem()->title(), map->name());
    // Named in its row, the map is listed by its name.
    map->setNameField("bands");
    EXPECT_EQ(input.menu()->selectedItem()->title(), "bands");

    // The user's colours and split point: red up to 3, blue above.
    map->firstLine()->setColorRecordUndo(VQColor::rgb(1, 0, 0), true);
    while (map->numberOfLines() < 1) map->addLineAfter(nullptr);
    map->allLines()[0]->value()->setNumberStringRecordUndo("3", true);
    map->allLines()[0]->setColorRecordUndo(VQColor::rgb(0, 0, 1), true);
    // The map's suggestions come from the field's values, and choosing none keeps the typed split.
    map->gearMenuFor();
    EXPECT_FALSE(map->menuSuggestions().empty()) << "the field says what the map colours";
    EXPECT_EQ(map->allLines()[0]->value()->number(), 3.0);

    const std::vector<int> bands = exportedBands({{255, 0, 0}, {0, 0, 255}});
    ASSERT_GT(bands[1], 10) << "the field is drawn with the map's colours";
    // Three nodes of four lie at or below the split: three times as much red as blue.
    const double ratio = double(bands[0]) / bands[1];
    EXPECT_GT(ratio, 2.5);
    EXPECT_LT(ratio, 3.5);

    // Another split moves the border: 1 and 2 red, 3 and 4 blue.
    map->allLines()[0]->value()->setNumberStringRecordUndo("2", true);
    const std::vector<int> moved = exportedBands({{255, 0, 0}, {0, 0, 255}});
    EXPECT_NEAR(double(moved[0]) / moved[1], 1.0, 0.25);

    // Saved and read back, the field still takes its colours from the map.
    auto back = readBack();
    ASSERT_TRUE(back);
    KRScalarFieldCommand* again = nullptr;
    for (const auto& c : back->currentGraph()->commandList())
        if (auto* f = dynamic_cast<KRScalarFieldCommand*>(c.get())) again = f;
    ASSERT_TRUE(again);
    auto* mapAgain = dynamic_cast<KRColorMapDiscrete*>(again->colorMap().colorRamp());
    ASSERT_TRUE(mapAgain);
    EXPECT_EQ(mapAgain->allLines()[0]->value()->number(), 2.0);

    // Undo back to the predefined ramp: no red any more.
    for (int i = 0; i < 7; ++i) doc->undoManager()->undo();
    EXPECT_EQ(input.whichRampTagSelected(), KRColorMapInputController::kGray);
    EXPECT_EQ(exportedBands({{255, 0, 0}})[0], 0);
}

TEST_F(DiscreteField, AColourMapLineOffersItsRampsAndKeepsTheStoredChoice) {
    const auto titles = [](platform::PopUpButton& popUp) {
        Texts out;
        for (int i = 0; i < popUp.numberOfItems(); ++i)
            if (!popUp.menu()->itemAtIndex(i)->isSeparator()) out.push_back(popUp.menu()->itemAtIndex(i)->title());
        return out;
    };
    // A setting whose owner gave it no pop-up: the four built-in ramps and the add item.
    auto plain = std::make_shared<KRColorMapInputController>();
    plain->setFromPropertyList(platform::PropertyList::integer(KRColorMapInputController::kRainbow));
    auto* popUp = dynamic_cast<platform::PopUpButton*>(KRSettingControls::controlFor(plain.get()).get());
    ASSERT_TRUE(popUp);
    EXPECT_EQ(titles(*popUp), (Texts{"Gray", "Gray, Reversed", "Rainbow", "Rainbow, Reversed", "New Discrete Color Map"}));
    EXPECT_EQ(popUp->selectedTag(), KRColorMapInputController::kRainbow);
    EXPECT_EQ(plain->whichRampTagSelected(), KRColorMapInputController::kRainbow);
    EXPECT_EQ(plain->howManyFixed(), 4);

    // The field's line: its own pop-up, the document's maps listed in it as they come.
    auto* fields = dynamic_cast<platform::PopUpButton*>(KRSettingControls::controlFor(&field->colorMap()).get());
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields, field->colorMap().menu().get());
    EXPECT_EQ(titles(*fields), (Texts{"Predefined Ramp", "New Discrete Color Map"}));
    fields->userSelects(fields->indexOfItemWithTag(KRColorMapInputController::kAddDiscreteMap));
    ASSERT_TRUE(field->colorMap().colorRamp());
    EXPECT_EQ(titles(*fields), (Texts{"Predefined Ramp", field->colorMap().colorRamp()->name(), "New Discrete Color Map"}));
}

// The end slider of an interval line in the column's open panel, as the
// window shows it: its icon is drawn in the line, right of the text field,
// and a press on it followed by a drag in the window moves the border
// between the two intervals, one undo step.
TEST_F(MappingPanels, AnIntervalLinesEndSliderIsDrawnAndDraggedInTheWindow) {
    auto x = numbers(*doc, "x", {"2", "8", "12", "18"});
    auto m = mapped(x.get());
    m->mappingMethod().setTagRecordUndo(KRDataColumnMapStrings::kIntervals, true);
    KRIntervalMappingTable& intervals = m->intervalMap();
    intervals.allLines().at(0)->rangeController().field()->enter("0,10");
    intervals.allLines().at(0)->plusButton()->click();
    ASSERT_EQ(intervals.allLines().size(), 2u);
    intervals.allLines().at(1)->rangeController().field()->enter("10,20");
    auto first = intervals.allLines().at(0);
    ASSERT_TRUE(first->sliderForEnd() && !first->sliderForEnd()->isHidden());
    KRSliderPopUp& slider = *first->sliderForEnd();

    const std::shared_ptr<platform::View> panel = m->containingView();
    m->openToggle();
    auto window = std::make_shared<platform::Window>();
    window->setFrame({100, 100, panel->width(), panel->height()});
    window->setContentView(panel);
    ASSERT_TRUE(platform::rectContainsRect(slider.visibleRect(), slider.bounds())) << "the slider lies in sight";

    // Drawn over white: the slider's icon shows where the slider lies.
    auto context = platform::GraphicsContext::createBitmap(int(panel->width()), int(panel->height()), panel->width(),
                                                           panel->height());
    context->setFillColor({1, 1, 1, 1});
    context->fillRect(panel->bounds());
    panel->drawHierarchyInRects(*context, {panel->bounds()});
    const std::shared_ptr<platform::BitmapImage> drawn = context->bitmapImage();
    const platform::GraphicsRect at = slider.convertRectToView(slider.bounds(), panel.get());
    int inked = 0;
    for (int px = int(at.x); px < int(at.x + at.width); ++px)
        for (int py = int(panel->height() - at.y - at.height); py < int(panel->height() - at.y); ++py) {
            uint8_t p[4];
            drawn->rgbaAt(px, py, p);
            if (p[0] + p[1] + p[2] < 3 * 160) ++inked;
        }
    EXPECT_GT(inked, 20) << "the end slider's icon is not drawn";

    // Pressed and dragged 12 points down in the window, then let go.
    doc->undoManager()->removeAllActions();
    const platform::GraphicsPoint press = slider.convertPointToView({slider.width() / 2, slider.height() / 2}, nullptr);
    platform::EventTracking::resetForTesting();
    using platform::Event;
    using platform::EventType;
    platform::EventTracking::post(Event::mouse(EventType::LeftMouseDragged, {press.x, press.y - 12}));
    platform::EventTracking::post(Event::mouse(EventType::LeftMouseUp, {press.x, press.y - 12}));
    window->sendEvent(Event::mouse(EventType::LeftMouseDown, press));
    const std::string moved = first->rangeController().currentString();
    EXPECT_NE(moved, "0,10") << "the drag did not move the border";
    const std::string border = moved.substr(moved.find(',') + 1);
    EXPECT_EQ(intervals.allLines().at(1)->rangeController().currentString(), border + ",20");
    EXPECT_LT(std::stod(border), 10);
    // The lines' fields show the moved border.
    ASSERT_TRUE(first->rangeController().field() && intervals.allLines().at(1)->rangeController().field());
    EXPECT_EQ(first->rangeController().field()->stringValue(), moved);
    EXPECT_EQ(intervals.allLines().at(1)->rangeController().field()->stringValue(), border + ",20");
    doc->undoManager()->undo();
    EXPECT_EQ(first->rangeController().currentString(), "0,10");
    EXPECT_EQ(intervals.allLines().at(1)->rangeController().currentString(), "10,20");
    window->setContentView(nullptr);
}


}  // namespace mapping_panels
