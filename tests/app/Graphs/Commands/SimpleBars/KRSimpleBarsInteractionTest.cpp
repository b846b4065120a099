// The simple bars command facing the user: columns dropped from a column
// setting's pop-up or the data table, the drag explanation over the row, a
// click on a bar writing its value, row number and category into variables
// or toggling the category in a text set, the click-option view, the
// context menu, the settings panel, the row samples in noise, gradient and
// pattern fills, and the icon's shapes.
#include "tests/app/AppTestSupport.h"
#include "tests/app/Graphs/Commands/SimpleBars/KRSimpleBarsTestSupport.h"

#include "app/Foundation/Utilities/Dependency/KRColumnDragSource.h"
#include "app/Graphs/Commands/KRUnknownCommand.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColorWell.h"
#include "app/Settings/InputControllers/KRColumnSelectorMenu.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Settings/InputControllers/KRVariableSelectorMenu.h"
#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/UI/Button.h"
#include "platform/UI/Event.h"
#include "platform/UI/Menu.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/View.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGradient.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingTwoColorNoise.h"
#include "shared/Support/DragSupport/VQDragViewWithToggle.h"
#include "shared/Support/ViewList/VQViewList.h"

using simplebars_test::SimpleBarsFixture;

namespace {

using PL = platform::PropertyList;

// A variable of the definitions list that keeps what a click writes: numbers
// and texts by their setters, and the texts a text set is asked to toggle.
class Written : public app_test::TestParameter {
public:
    Written(const std::string& name, std::string returns) : returns_(std::move(returns)) { setName(name); }
    std::string type() const override { return returns_; }
    std::string returnType() const override { return returns_; }
    // These three names are the ones performOperation can sort. An operation added here without a
    // branch there would fall through to the text or number case and overwrite one of those
    // fields.
    bool answersOperation(const std::string& operation) const override {
        return operation == "setString:recordUndo:" || operation == "setNumber:recordUndo:" || operation == "toggleCheck:";
    }
    // A toggle is told apart by its operation name, but texts and numbers are told apart by the
    // type of the value, not by the setter that was named. The string "plum" lands in text through
    // either setter and leaves number alone.
    bool performOperation(const std::string& operation, const PL& value) override {
        if (operation == "toggleCheck:") toggled.push_back(value.asString());
        else if (value.isString()) text = value.asString();
        else number = value.asReal();
        // Counted for toggles as well as for both setters, so a test can show that nothing
        // happened by comparing this count, even where the same value would have been written
        // again.
        ++writes;
        return true;
    }
    int writes = 0;
    std::vector<std::string> toggled;

private:
    std::string returns_;
};

// The data table's column header as the drag's source view.
class TableHeader : public platform::View, public KRColumnDragSource {
public:
    KRColumnLink* columnOfDrag() const override { return column; }
    AmbrelColumn* column = nullptr;
};

// Depth-first search that tests the node itself before its children and returns the first match,
// or null. Groups may nest, and null children are skipped. The result points into the drawing, so
// the drawing must outlive it.
template <class T>
const T* firstOfKind(const VQDrawingBasic& node) {
    if (auto* found = dynamic_cast<const T*>(&node)) return found;
    if (auto* group = dynamic_cast<const VQDrawingGroup*>(&node))
        for (const auto& child : group->children())
            if (const T* inside = child ? firstOfKind<T>(*child) : nullptr) return inside;
    return nullptr;
}

struct SimpleBarsInteraction : SimpleBarsFixture {
    // Three categories of two bar rows drawn on a 400 x 40 region: category
    // j sits at x = 100 (j + 1), the first row's bars left of it.
    void drawn() {
        categories = texts("kind", {"apple", "pear", "plum"});
        bars({{"1", "2", "3"}, {"2", "2", "2"}});
        command->categories().setSelectionRecordUndo(categories, false);
        info = std::make_shared<VQ1DAdezDrawingInfo>();
        // With shift 0 and scale 100, category 2 is drawn at 200; with 10 per unit, a value of 2
        // is drawn 20 high. The tests click at y = 5, a value of 0.5, which is inside even the
        // shortest bar, whose value is 1.
        info->setXLinearShiftScale(0, 100);
        info->setYLinearShiftScale(0, 10);
        info->setGraphRegion(VQRect{0, 0, 400, 40});
        info->setPrepareForScale(1);
        ASSERT_TRUE(draw(info));
        // The hit tests are given a point but no drawing information, so the command is handed the
        // one it was drawn with.
        command->setLastInfo(info);
    }
    // The key must be exactly the name of one of the command's button inputs, since the result of
    // the cast is used at once.
    KRButtonInputController& box(const std::string& key) {
        return *dynamic_cast<KRButtonInputController*>(command->objectWithName(key));
    }
    bool click(_Point2D p, PL& hit) {
        // A fresh dictionary on each call keeps keys such as "Handled click" from an earlier click
        // out of the result, so a test can reuse one hit variable.
        hit = PL::dictionary();
        PL extra;
        return command->hitTestWithEvent(p, platform::Event(), extra, hit);
    }
    // These four are the targets of the click options. The controllers are given plain pointers to
    // them, so the fixture holds the owners for the length of the test.
    std::shared_ptr<Written> value = std::make_shared<Written>("value", "Number");
    std::shared_ptr<Written> number = std::make_shared<Written>("row", "Number");
    std::shared_ptr<Written> label = std::make_shared<Written>("label", "String");
    std::shared_ptr<Written> set = std::make_shared<Written>("set", "Text Set");
    std::shared_ptr<VQ1DAdezDrawingInfo> info;
    int64_t categories = -1;
};

TEST_F(SimpleBarsInteraction, ColumnsDropFromASettingsPopUpAndFromTheTable) {
    const int64_t a = numbers("a", {"1"}), b = numbers("b", {"2"}), words = texts("w", {"x"});
    // A column chosen in another command's setting.
    auto other = DataDrawingCommand::createNewFor<KRSimpleBarsCommand>(graph.get());
    graph->appendCommand(other);
    KRColumnSelectorController& chosen = other->rows().front()->column();
    chosen.setSelectionRecordUndo(a, false);
    auto popUp = std::make_shared<KRColumnSelectorMenu>();
    // Connecting the menu ties it to the chosen controller, so the command can get from the drag's
    // source view back to column a.
    chosen.connectPopUpMenu(popUp);
    KRRowDrop fromPopUp;
    fromPopUp.source = popUp.get();
    ASSERT_TRUE(command->handleCommandDrag(fromPopUp));
    ASSERT_EQ(command->rows().size(), 1u) << "the lone empty row takes the column";
    EXPECT_EQ(row(0).column().selectedColumn(), column(a));

    // The table's first selected column; a text column is ignored.
    TableHeader header;
    KRRowDrop fromTable;
    fromTable.source = &header;
    EXPECT_FALSE(command->handleCommandDrag(fromTable)) << "no selected column";
    header.column = doc.dataTable.columnNumber(b);
    ASSERT_TRUE(command->handleCommandDrag(fromTable));
    ASSERT_EQ(command->rows().size(), 2u);
    EXPECT_EQ(row(1).column().selectedColumn(), column(b));
    // A drop without a usable column still counts as handled: the answer is true while the row
    // count stays 2. With no selected column at all, as above, the answer is false.
    header.column = doc.dataTable.columnNumber(words);
    EXPECT_TRUE(command->handleCommandDrag(fromTable));
    EXPECT_EQ(command->rows().size(), 2u);

    // Any other source is refused with a report.
    app_test::clearMessages();
    platform::View stranger;
    KRRowDrop elsewhere;
    elsewhere.source = &stranger;
    EXPECT_FALSE(command->handleCommandDrag(elsewhere));
    EXPECT_EQ(app_test::messages(), std::vector<std::string>{""});
}

TEST_F(SimpleBarsInteraction, ThePrivateColumnTypeIsTheOneColumnSettingsRegister) {
    const std::vector<std::string> types = command->additionalDraggingTypes();
    const std::vector<std::string> selectorTypes = row(0).column().dragTypes();
    EXPECT_NE(std::find(types.begin(), types.end(), selectorTypes.back()), types.end());
    EXPECT_EQ(selectorTypes.back(), KRColumnSelectorController::documentColumnType(doc.documentSerialNumber()));
}

TEST_F(SimpleBarsInteraction, TheDragExplanationShowsOverTheCommandsRow) {
    // The qualified call runs the base class's containingView without virtual dispatch. That is
    // enough to give the command the row view the alert is anchored to.
    command->DataDrawingCommand::containingView();
    ASSERT_TRUE(command->rowView());
    // The alert's text and anchor are static and shared by the whole test program, so they are
    // cleared both before and after the check.
    KRFloatingAlert::resetForTesting();
    KRRowDrop drop;
    drop.types = {"KRColumn-" + std::to_string(doc.documentSerialNumber())};
    command->bringUpDragExplanation(drop);
    EXPECT_EQ(KRFloatingAlert::text(), KRSimpleBarsCommand::kDropExplanation);
    EXPECT_EQ(KRFloatingAlert::anchor(), command->rowView());
    KRFloatingAlert::resetForTesting();
}

TEST_F(SimpleBarsInteraction, AClickWritesTheBarsValueRowAndCategoryWhileTheActionIsOn) {
    drawn();
    // Three options are switched on together, each with its own variable, to show that one click
    // serves them all. The first is set through its accessor, the other two through the names
    // objectWithName knows.
    command->overwriteWithValue().setSelectionRecordUndo(true, false);
    command->overwriteValueVariable().setVariableRecordUndo(value.get(), false);
    box("Overwrite Row Number").setSelectionRecordUndo(true, false);
    dynamic_cast<KRVariableSelectorController*>(command->objectWithName("Overwrite Row Number Variable"))
        ->setVariableRecordUndo(number.get(), false);
    box("Overwrite Bar Label").setSelectionRecordUndo(true, false);
    dynamic_cast<KRVariableSelectorController*>(command->objectWithName("Overwrite Bar Label Variable"))
        ->setVariableRecordUndo(label.get(), false);
    ASSERT_TRUE(command->clickOptionIsActive());

    PL hit;
    // The click action is off: the bar is hit, nothing is written.
    ASSERT_TRUE(click({190, 5}, hit));
    EXPECT_EQ(value->writes + number->writes + label->writes, 0);
    EXPECT_FALSE(hit.get("Handled click"));
    // The hit information counts rows from 0: x = 190 is the left bar of category 2 and is
    // reported as row 1. The variable written further down counts from 1, so category 3 writes 3
    // there.
    EXPECT_EQ(*hit.get("Simple Bars Row"), PL::integer(1));

    command->toggleClickAction();
    command->closeClickOptions();
    // The second bar row's bar of category 3 ("plum", value 2).
    ASSERT_TRUE(click({310, 5}, hit));
    EXPECT_EQ(value->number, 2);
    EXPECT_EQ(number->number, 3);
    EXPECT_EQ(label->text, "plum");
    ASSERT_TRUE(hit.get("Handled click"));
    EXPECT_EQ(*hit.get("Simple Bars Column"), PL::integer(1));
    EXPECT_TRUE(hit.get("X")) << "the common hit information is added";
    // The first row's bar of category 1 has the value 1.
    ASSERT_TRUE(click({90, 5}, hit));
    EXPECT_EQ(value->number, 1);
    EXPECT_EQ(label->text, "apple");
    // Between the bars nothing is hit or written.
    const int writes = value->writes;
    // x = 150 is halfway between the categories at 100 and 200. The number of writes is compared
    // rather than the value, as a repeated 1 would look the same.
    EXPECT_FALSE(click({150, 5}, hit));
    EXPECT_EQ(value->writes, writes);
}

TEST_F(SimpleBarsInteraction, AToggleSetClickTogglesTheCategoryAndIsHandled) {
    drawn();
    box("Toggle Set").setSelectionRecordUndo(true, false);
    auto* chooser = dynamic_cast<KRVariableSelectorController*>(command->objectWithName("Overwrite Set Variable"));
    chooser->setVariableRecordUndo(set.get(), false);
    command->toggleClickAction();
    command->closeClickOptions();
    PL hit;
    // The point is on the right-hand bar of category 2. What is toggled is the category's text,
    // not the bar's value of 2.
    ASSERT_TRUE(click({210, 5}, hit));
    EXPECT_EQ(set->toggled, std::vector<std::string>{"pear"});
    ASSERT_TRUE(hit.get("Handled click"));
    EXPECT_TRUE(hit.get("Simple Bars Row"));
}

TEST_F(SimpleBarsInteraction, TheClickOptionViewConnectsItsControlsByTag) {
    command->loadViewForClickOptions();
    ASSERT_TRUE(command->viewForPopOver());
    // Each option has its box at a multiple of 100 and its variable menu one above it, so 300 is
    // the box for the value and 301 its menu. An option added to the view needs its tag in this
    // list to be covered.
    for (int tag : {100, 200, 300, 400}) {
        SCOPED_TRACE(tag);
        EXPECT_TRUE(std::dynamic_pointer_cast<platform::Button>(command->clickOptionControl(tag)));
        EXPECT_TRUE(std::dynamic_pointer_cast<KRVariableSelectorMenu>(command->clickOptionControl(tag + 1)));
    }
    EXPECT_TRUE(command->overwriteWithValue().hasConnectedUI());
    auto valueBox = std::dynamic_pointer_cast<platform::Button>(command->clickOptionControl(300));
    valueBox->click();
    EXPECT_TRUE(command->overwriteWithValue().selected()) << "the Overwrite Value box sets it";
    command->disconnectViewForClickOptions();
    EXPECT_FALSE(command->viewForPopOver());
    EXPECT_FALSE(command->overwriteWithValue().hasConnectedUI());
}

TEST_F(SimpleBarsInteraction, TheContextMenuOverABar) {
    drawn();
    platform::Menu menu;
    menu.addItem(platform::MenuItem::create("Copy"));
    EXPECT_FALSE(command->addToContextMenuIfPointMatches(menu, {150, 5}));
    EXPECT_EQ(menu.numberOfItems(), 1);
    ASSERT_TRUE(command->addToContextMenuIfPointMatches(menu, {190, 5}));
    std::vector<std::string> titles;
    // The separator sets the command's items off from what the menu already held. The menu that
    // starts empty further down gets none, so its titles are compared without a "-".
    for (const auto& item : menu.items()) titles.push_back(item->isSeparator() ? "-" : item->title());
    EXPECT_EQ(titles, (std::vector<std::string>{"Copy", "-", "Bars Command", "Bar Type", "Style"}));
    EXPECT_EQ(menu.items()[2]->action(), "selectThisCommand");
    EXPECT_EQ(menu.items()[2]->imageName(), "Simple Bars");

    // In a command-line document: no command item; labels add the font.
    doc.onCommandLine = true;
    row(0).label().setSelectionRecordUndo(categories, false);
    platform::Menu bare;
    ASSERT_TRUE(command->addToContextMenuIfPointMatches(bare, {190, 5}));
    titles.clear();
    for (const auto& item : bare.items()) titles.push_back(item->title());
    EXPECT_EQ(titles, (std::vector<std::string>{"Bar Type", "Style", "Label Font"}));
}

TEST_F(SimpleBarsInteraction, TheSettingsPanelTakesOverATwinsViews) {
    bars({{"1"}, {"2"}});
    command->containingView();
    ASSERT_TRUE(command->panelExists());
    ASSERT_TRUE(command->colorSchemePicker());
    EXPECT_EQ(command->colorSchemePicker()->controller(), command.get());
    ASSERT_TRUE(command->gradientColorSchemePicker());
    EXPECT_EQ(command->gradientColorSchemePicker()->controller(), command.get());
    ASSERT_TRUE(command->viewListForEntries());
    EXPECT_TRUE(command->barTypeSetting().hasConnectedUI());
    EXPECT_EQ(command->currentSizeOfView(), command->viewListForEntries()->frame().height);
    // Two rows show the between-bars view; areas hide it.
    ASSERT_TRUE(command->betweenBarsView());
    EXPECT_FALSE(command->betweenBarsView()->isHidden());
    type(3);
    EXPECT_TRUE(command->betweenBarsView()->isHidden());
    // Each pattern type item shows its pattern.
    const auto& popUp = command->patternType(4).popUpMenu();
    ASSERT_TRUE(popUp);
    for (const auto& item : popUp->menu()->items())
        if (!item->isSeparator()) {
            EXPECT_TRUE(item->representedObject().has_value()) << item->title();
        }

    // A twin of another kind (the placeholder of an unknown one) is refused.
    app_test::clearMessages();
    auto stranger = DataDrawingCommand::createNewFor<KRUnknownCommand>(graph.get());
    // The refusal must leave the command's own views alone: after the message its panel still
    // exists.
    command->moveUIFrom(stranger.get());
    ASSERT_FALSE(app_test::messages().empty());
    EXPECT_EQ(app_test::messages().back(), "Wrong type - KRSimpleBarsCommand");
    EXPECT_TRUE(command->panelExists());

    // Clearing has to release the pickers and the inputs' connections along with the panel, or the
    // settings would stay tied to controls of a view that is gone.
    command->clearView();
    EXPECT_FALSE(command->panelExists());
    EXPECT_FALSE(command->colorSchemePicker());
    EXPECT_FALSE(command->barTypeSetting().hasConnectedUI());
}

TEST_F(SimpleBarsInteraction, RowSamplesShowNoiseGradientsAndPatterns) {
    bars({{"1"}});
    const VQRect rect{0, 0, 30, 10};
    struct Case {
        int32_t style;
        bool noise, gradient;
    };
    // Each case says which special drawing object the fill must hold. The pattern case expects
    // neither, so it also shows that the noise or gradient of an earlier style does not remain
    // after the style changes.
    for (const Case& c : {Case{KRSimpleBarsCommand::kNoise, true, false}, Case{6, true, false},
                          Case{KRSimpleBarsCommand::kGradient, false, true}, Case{KRSimpleBarsCommand::kPattern, false, false}}) {
        SCOPED_TRACE(c.style);
        command->style().setTagRecordUndo(c.style, false);
        auto sample = row(0).drawLegendInto(rect, nullptr, 1, PL());
        ASSERT_TRUE(sample);
        ASSERT_EQ(sample->count(), 2u) << "the fill and the outline";
        auto fill = std::dynamic_pointer_cast<VQDrawingGroup>(sample->objectAtIndex(0));
        ASSERT_TRUE(fill);
        EXPECT_TRUE(fill->croppingPath()) << "clipped by the rounded square";
        const auto* noise = firstOfKind<VQDrawingTwoColorNoise>(*fill);
        EXPECT_EQ(noise != nullptr, c.noise);
        if (noise) {
            EXPECT_EQ(noise->boundingRectangle().width, 31) << "the rectangle widened to whole pixels";
        }
        EXPECT_EQ(firstOfKind<VQDrawingGradient>(*fill) != nullptr, c.gradient);
    }
    // Without a line style only the fill remains.
    command->lineStyle().setFromPropertyList(PL::dictionary({{"Type", PL::integer(1)}}));
    EXPECT_EQ(row(0).drawLegendInto(rect, nullptr, 1, PL())->count(), 1u);
}

// The icon's fill paths as their bounding rectangles, for the icon's first group.
std::vector<VQRect> iconFills(KRSimpleBarsCommand& command) {
    std::vector<VQRect> out;
    auto icon = command.updateIcon();
    // Relies on the icon's first object being the group of fills. Children of that group that are
    // not paths are passed over, so the result can be shorter than the list of children.
    auto fills = std::dynamic_pointer_cast<VQDrawingGroup>(icon->objectAtIndex(0));
    for (const auto& child : fills->children())
        if (auto path = std::dynamic_pointer_cast<VQDrawingPathFromObj>(child)) out.push_back(path->path()->boundingRectangle());
    return out;
}

TEST_F(SimpleBarsInteraction, TheIconsShapesFollowTheBarTypeAndTheRowCount) {
    command->lineStyle().setFromPropertyList(PL::dictionary({{"Type", PL::integer(1)}}));
    // One row: two bars, 15 and 30 high, in one fill path.
    std::vector<VQRect> fills = iconFills(*command);
    ASSERT_EQ(fills.size(), 1u);
    // The rectangle encloses both bars: it runs from x = 4 to 28, and its height of 30 is that of
    // the taller bar, not the 45 of the two together.
    EXPECT_NEAR(fills[0].x, 4, 1e-9);
    EXPECT_NEAR(fills[0].width, 24, 1e-9);
    EXPECT_NEAR(fills[0].height, 30, 1e-9);
    // Eight rows side by side: six bars of width 5 from x = 1.
    for (int i = 0; i < 7; ++i) command->addNewBar();
    fills = iconFills(*command);
    ASSERT_EQ(fills.size(), 6u);
    EXPECT_NEAR(fills[0].x, 1, 1e-9);
    EXPECT_NEAR(fills[5].x + fills[5].width, 31, 1e-9);
    EXPECT_NEAR(fills[2].height, 30, 1e-9);
    // Stacked, "Y" bars swap the coordinates: bar j from x = 5 j.
    type(12);
    fills = iconFills(*command);
    ASSERT_EQ(fills.size(), 6u);
    // Index 1 is the second bar, so it starts at 5 × 1 = 5. With the coordinates swapped, y = 2 is
    // where the bar begins along its length.
    EXPECT_NEAR(fills[1].x, 5, 1e-9);
    EXPECT_NEAR(fills[1].width, 5, 1e-9);
    EXPECT_NEAR(fills[1].y, 2, 1e-9);
    // Areas: six bands over the width.
    type(3);
    fills = iconFills(*command);
    ASSERT_EQ(fills.size(), 6u);
    EXPECT_NEAR(fills[5].y + fills[5].height, 30, 1e-9);
    EXPECT_NEAR(fills[0].width, 28, 1e-9);
}

TEST_F(SimpleBarsInteraction, ARowsViewShowsItsSampleAndItsButtonsEditTheList) {
    bars({{"1"}, {"2"}});
    // Until a sample view exists the row's picture is a shared one known by its name. Once the
    // sample has been drawn, the picture carries bitmaps and its name is empty, as checked further
    // down.
    EXPECT_EQ(row(1).image().name, KRSimpleBarsSingleController::kSharedPicture) << "no sample view yet";
    auto view = row(1).containingListView();
    ASSERT_TRUE(view);
    ASSERT_TRUE(row(1).rowView());
    EXPECT_FALSE(row(1).rowView()->isOpen()) << "a new row view is closed";
    EXPECT_TRUE(row(1).column().hasConnectedUI());
    EXPECT_TRUE(row(1).errorType().hasConnectedUI());
    // The sample view draws the command's sample of the row.
    ASSERT_TRUE(row(1).sampleView());
    // A new sample view starts out of date and holds no usable drawing until updateMBGraphicView
    // is called for it.
    EXPECT_TRUE(row(1).sampleView()->graphicOutOfDate());
    row(1).updateMBGraphicView(*row(1).sampleView());
    ASSERT_TRUE(row(1).sampleView()->graphic());
    EXPECT_EQ(row(1).sampleView()->groupRect().width, 18);
    const KRSimpleBarsSingleController::Picture picture = row(1).image();
    ASSERT_FALSE(picture.bitmaps.empty()) << "the sample's picture";
    EXPECT_TRUE(picture.name.empty());
    // Open travels with the stored form.
    row(1).setOpen(true);
    EXPECT_TRUE(row(1).rowView()->isOpen());
    const PL stored = row(1).propertyList(PL());
    EXPECT_EQ(*stored.get("Open"), PL::boolean(true));
    auto copy = KRSimpleBarsSingleController::createNewFor(command.get());
    copy->setFromPropertyList(stored);
    EXPECT_TRUE(copy->isOpen());
    copy->setDocument(nullptr);
    // Plus adds a row after this one, minus removes it; the last one stays.
    platform::MenuItem sender;
    // The row count goes from 2 to 3, back to 2, then to 1, where the last removal is refused.
    // Each call asks row(i) again, since adding and removing change which row an index means.
    row(1).performAction("addBar:", sender);
    ASSERT_EQ(command->rows().size(), 3u);
    row(2).performAction("removeBar:", sender);
    row(1).performAction("removeBar:", sender);
    ASSERT_EQ(command->rows().size(), 1u);
    row(0).performAction("removeBar:", sender);
    EXPECT_EQ(command->rows().size(), 1u);
    row(0).clearView();
    EXPECT_FALSE(row(0).viewExists());
    EXPECT_FALSE(row(0).column().hasConnectedUI());
}

TEST_F(SimpleBarsInteraction, ADoubleClickOnASampleActivatesThatRowsColourWell) {
    // The command starts with one row, so 26 more make 27, and index 25 is the 26th row.
    for (int i = 0; i < 26; ++i) command->addNewBar();
    ASSERT_EQ(command->rows().size(), 27u);
    row(25).mouseDownInGraphicView(1);
    EXPECT_FALSE(command->panelExists()) << "a single click opens nothing";
    // The argument is the number of clicks. No panel exists yet, so the double click has to create
    // it before there is a colour well to activate.
    row(25).mouseDownInGraphicView(2);
    ASSERT_TRUE(command->panelExists());
    EXPECT_TRUE(command->isOpen());
    // Row 26 uses the colour of row 2, 24 rows earlier, so the rows' colours repeat. A different
    // number of colours could change the index expected here.
    ASSERT_TRUE(command->solidColor(2).colorWell());
    EXPECT_TRUE(command->solidColor(2).colorWell()->isActive()) << "row 26 is solid colour 2 again";
    // The same row now leads to the gradient colour of the same index. The style decides which
    // well is activated, so it is set before the click.
    command->style().setTagRecordUndo(KRSimpleBarsCommand::kGradient, false);
    row(25).mouseDownInGraphicView(2);
    EXPECT_TRUE(command->gradientColor(2).colorWell()->isActive());
    // Other styles: nothing.
    command->style().setTagRecordUndo(KRSimpleBarsCommand::kPattern, false);
    // Row 0 would belong to solid colour 1, whose well no earlier click in this test was aimed at,
    // so an inactive well shows that this click did nothing.
    row(0).mouseDownInGraphicView(2);
    EXPECT_FALSE(command->solidColor(1).colorWell()->isActive());
}

}  // namespace
