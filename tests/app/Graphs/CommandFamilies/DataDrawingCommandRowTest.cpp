// The row every command shares, tried on a points command (which has a
// mask, fonts and column selectors): the gear menu as data, copying and
// pasting its mask and font through the general pasteboard with undo, the
// error dot, the drag types of the row and a column group dropped on it.
#include <algorithm>
#include <set>

#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/CommandBase/KRPanelLayout.h"
#include "app/Graphs/Commands/Fit/KRFitCommand.h"
#include "app/Graphs/Commands/Function/KRFunctionCommand.h"
#include "app/Graphs/Commands/Histogram/KRHistogramCommand.h"
#include "app/Graphs/Commands/Range/KRRangeCommand.h"
#include "app/Graphs/Commands/Stock/KRStockCommand.h"
#include "app/Graphs/Collapser/KRCollapserCommand.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColorWell.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRGearButton.h"
#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "app/Foundation/Views/KRFloatingArrow.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/PopUpMenus.h"
#include "platform/UI/TextField.h"
#include "shared/Support/DragSupport/VQDragImage.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Graphs/Commands/Points/KRPointsCommandTestSupport.h"

using namespace points_test;

namespace {

std::shared_ptr<platform::MenuItem> itemTitled(const platform::Menu& menu, const std::string& title) {
    const int at = menu.indexOfItemWithTitle(title);
    return at < 0 ? nullptr : menu.itemAtIndex(at);
}

struct RowFixture : PointsFixture {
    RowFixture() { platform::Pasteboard::resetForTesting(); }
    ~RowFixture() override { platform::Pasteboard::resetForTesting(); }
    KRColumnLink* columnAt(int64_t position) { return doc.dataTable.columnNumber(position); }
    std::shared_ptr<KRPointsCommand> another() {
        auto c = DataDrawingCommand::createNewFor<KRPointsCommand>(graph.get());
        graph->appendCommand(c);
        return c;
    }
};

// A kind with a settings panel of its own shows that panel as the open
// row's settings area, across the width of the row, and takes it back out
// when the row closes. While the panel is a model without views, the row
// shows the lines of the kind's settings instead of an empty area.
template <class Kind>
std::shared_ptr<platform::View> panelOf(Kind& c) {
    return c.panelView();
}
std::shared_ptr<platform::View> panelOf(KRHistogramCommand& c) { return c.panel() ? c.panel()->view : nullptr; }
std::shared_ptr<platform::View> panelOf(KRFitCommand& c) { return c.panel() ? c.panel()->row : nullptr; }

// Every view inside the view (the lines of every group's page), depth first.
std::vector<platform::View*> viewsWithin(platform::View& view) {
    std::vector<platform::View*> all;
    for (const auto& sub : view.subviews()) {
        all.push_back(sub.get());
        for (platform::View* inner : viewsWithin(*sub)) all.push_back(inner);
    }
    return all;
}

template <class Kind>
void expectThePanelIsTheOpenRowsSettings(DataDocumentDrawingGraph& graph) {
    auto c = DataDrawingCommand::createNewFor<Kind>(&graph);
    SCOPED_TRACE(c->className());
    graph.appendCommand(c);
    ASSERT_NE(c->containingListView(), nullptr);
    KRCommandView* box = c->rowView();
    c->setOpen(false);
    EXPECT_EQ(box->viewToToggle(), nullptr);
    c->setOpen(true);
    ASSERT_TRUE(panelOf(*c));
    if (panelOf(*c)->subviews().empty()) {
        ASSERT_NE(box->viewToToggle(), nullptr);
        EXPECT_NE(box->viewToToggle(), panelOf(*c));
        // Every line is there, on its group's page.
        EXPECT_GE(viewsWithin(*box->viewToToggle()).size(), c->settingLineNames().size());
        EXPECT_GT(box->height(), KRCommandView::kDefaultClosedHeight);
        return;
    }
    EXPECT_EQ(box->viewToToggle(), panelOf(*c));
    EXPECT_EQ(panelOf(*c)->superview(), box);
    EXPECT_EQ(panelOf(*c)->width(), box->width());
    EXPECT_GT(box->height(), KRCommandView::kDefaultClosedHeight);
    const std::shared_ptr<platform::View> panel = panelOf(*c);
    c->setOpen(false);
    EXPECT_EQ(box->viewToToggle(), nullptr);
    EXPECT_EQ(panel->superview(), nullptr);
    EXPECT_EQ(box->height(), KRCommandView::kDefaultClosedHeight);
    c->setOpen(true);
    EXPECT_EQ(box->viewToToggle(), panelOf(*c));
    EXPECT_EQ(panelOf(*c)->superview(), box);
}

}  // namespace

TEST_F(RowFixture, KindsWithPanelsShowThemInTheirOpenRows) {
    expectThePanelIsTheOpenRowsSettings<KRFunctionCommand>(*graph);
    expectThePanelIsTheOpenRowsSettings<KRStockCommand>(*graph);
    expectThePanelIsTheOpenRowsSettings<KRRangeCommand>(*graph);
    expectThePanelIsTheOpenRowsSettings<KRHistogramCommand>(*graph);
    expectThePanelIsTheOpenRowsSettings<KRFitCommand>(*graph);
    // A kind without one keeps the list of its settings.
    graph->appendCommand(command);
    command->containingListView();
    command->setOpen(true);
    const std::shared_ptr<platform::View> settings = command->rowView()->viewToToggle();
    ASSERT_NE(settings, nullptr);
    // A line per setting: its name, and beside it the setting's pop-up or field where it has one.
    std::multiset<std::string> labels;
    int popUps = 0;
    for (platform::View* view : viewsWithin(*settings)) {
        if (auto* label = dynamic_cast<platform::TextField*>(view); label && !label->isEditable())
            labels.insert(label->stringValue());
        if (dynamic_cast<platform::PopUpButton*>(view)) ++popUps;
    }
    // The exclude and hide switches are the row's icons, with no line of their own.
    std::vector<std::string> names = command->objectNames();
    std::erase_if(names, [this](const std::string& name) { return command->isRowSwitch(name); });
    EXPECT_EQ(names.size() + 2, command->objectNames().size());
    // Nor have the settings the kind's layout leaves out for the choices made
    // (the error bars' while none are drawn).
    if (const KRPanelLayout* layout = command->panelLayout()) {
        std::set<std::string> shown;
        for (const KRSettingGroup& group :
             layout->shownGroups([this](const std::string& name) { return command->governingValues(name); }))
            shown.insert(group.names.begin(), group.names.end());
        std::erase_if(names, [&](const std::string& name) { return layout->namedSettings().count(name) && !shown.count(name); });
        EXPECT_EQ(std::count(names.begin(), names.end(), "Error Color"), 0);
    }
    // Nor the axis choice, on a graph of one x and one y axis.
    EXPECT_EQ(std::erase_if(names, [this](const std::string& name) { return command->settingLineKeptOut(name); }), 1u);
    // Each line titled by its setting's name, or the shorter title the program gives it ("Magnify").
    std::multiset<std::string> titles;
    for (const std::string& name : names) titles.insert(command->settingLineTitle(name));
    EXPECT_EQ(labels, titles);
    // The points command's column pop-ups come first, X among them, connected to its selector.
    EXPECT_GT(popUps, 2);
    EXPECT_NE(command->xSelector().popUpMenu(), nullptr);
    // A number setting's field shows its text, and a text entered in it is the setting's.
    auto* size = dynamic_cast<KRNumberInputController*>(command->objectWithName("Point Size"));
    ASSERT_TRUE(size && size->view());
    EXPECT_EQ(size->view()->stringValue(), "point");
    size->view()->enter("12");
    EXPECT_EQ(size->currentString(), "12");
    EXPECT_DOUBLE_EQ(command->pointSizeValue(), 12);
    // A colour setting shows its well, whose pick is the setting's colour.
    auto* color = dynamic_cast<KRColorSelectorController*>(command->objectWithName("Point Color"));
    ASSERT_TRUE(color && color->colorWell());
    EXPECT_TRUE(color->colorWell()->isDescendantOf(settings.get()));
    color->colorWell()->userPicksColor({0, 0.5, 1, 1});
    EXPECT_EQ(color->color(), VQColor::rgb(0, 0.5, 1));
    // A yes-or-no setting without a button elsewhere (the row's exclude and
    // hide icons) is a check box on its line, and a click on it sets it.
    int checkBoxes = 0;
    for (const std::string& name : names) {
        auto* choice = dynamic_cast<KRButtonInputController*>(command->objectWithName(name));
        if (!choice || !choice->button() || choice->button()->imageName() != "Check Box") continue;
        ++checkBoxes;
        EXPECT_TRUE(choice->button()->isDescendantOf(settings.get())) << name;
        const bool was = choice->selected();
        choice->button()->click();
        EXPECT_NE(choice->selected(), was) << name;
    }
    EXPECT_GT(checkBoxes, 0);
}

TEST_F(RowFixture, TheRowsGearButtonPopsUpTheGearMenu) {
    graph->appendCommand(command);
    command->containingListView();
    auto* gear = dynamic_cast<KRGearButton*>(command->row()->gear.get());
    ASSERT_NE(gear, nullptr);
    platform::PopUpMenus::resetForTesting();
    std::vector<std::string> shown;
    platform::PopUpMenus::setUser([&](platform::Menu& menu) {
        shown = app_test::menuTitles(menu);
        itemTitled(menu, "Enable click action")->choose();
    });
    const std::vector<std::string> expected = app_test::menuTitles(*command->gearMenuFor());
    gear->mouseDown({});
    EXPECT_EQ(platform::PopUpMenus::count(), 1);
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(command->includeClickAction()) << "the chosen entry acts on the command";
    EXPECT_FALSE(gear->isHighlighted()) << "closed again";
    platform::PopUpMenus::resetForTesting();
    // A row let go of its command pops up nothing.
    command->clearView();
    platform::PopUpMenus::setUser([](platform::Menu&) {});
}

TEST_F(RowFixture, AnExtractedColumnOrCommandIsPointedAtInItsRow) {
    auto window = std::make_shared<platform::Window>();
    auto content = std::make_shared<platform::View>();
    window->setFrame({100, 100, 400, 400});
    window->setContentView(content);
    KRFloatingArrow::resetForTesting();

    // A column shown in the column list: the arrow points at its icon.
    auto* shownColumn = dynamic_cast<AmbrelColumn*>(doc.dataTable.columnNumber(numbers("shown", {"1", "2"})));
    ASSERT_NE(shownColumn, nullptr);
    std::shared_ptr<platform::View> panel = shownColumn->containingListView();
    ASSERT_NE(panel, nullptr);
    content->addSubview(panel);
    DataDrawingCommand::pointAtExtracted(shownColumn);
    EXPECT_TRUE(KRFloatingArrow::isShown());
    ASSERT_NE(shownColumn->imageView(), nullptr);
    EXPECT_EQ(KRFloatingArrow::pointsAt(), shownColumn->imageView().get());
    KRFloatingArrow::removeArrow();

    // A column without a row in sight gets no arrow.
    auto* hidden = dynamic_cast<AmbrelColumn*>(doc.dataTable.columnNumber(numbers("hidden", {"1"})));
    DataDrawingCommand::pointAtExtracted(hidden);
    EXPECT_FALSE(KRFloatingArrow::isShown());
    DataDrawingCommand::pointAtExtracted(nullptr);
    EXPECT_FALSE(KRFloatingArrow::isShown());

    // A command's row: the arrow points at the row's icon.
    graph->appendCommand(command);
    content->addSubview(command->containingListView());
    DataDrawingCommand::pointAtExtracted(command.get());
    EXPECT_TRUE(KRFloatingArrow::isShown());
    EXPECT_EQ(KRFloatingArrow::pointsAt(), command->row()->iconView.get());
    KRFloatingArrow::resetForTesting();
}

TEST_F(RowFixture, GearMenuEndsWithTheCommonEntries) {
    graph->appendCommand(command);
    auto menu = command->gearMenuFor();
    EXPECT_FALSE(menu->autoenablesItems());
    EXPECT_EQ(app_test::menuTitles(*menu), (std::vector<std::string>{"Enable click action", "-", "Copy Mask",
                                                       "Paste Mask", "Copy Font", "Paste Font", "-", "Suppliers", "-",
                                                       "Add Note", "Help"}));
    // Nothing to paste: the paste entries are there, disabled.
    EXPECT_FALSE(itemTitled(*menu, "Paste Mask")->isEnabled());
    EXPECT_FALSE(itemTitled(*menu, "Paste Font")->isEnabled());
    EXPECT_EQ(std::any_cast<std::string>(itemTitled(*menu, "Help")->representedObject()),
              "https://help.ambrel.app/ambrel/knowledge-base/command-scatter");
    // The click action switches and the entry says so.
    itemTitled(*menu, "Enable click action")->choose();
    EXPECT_TRUE(command->includeClickAction());
    EXPECT_EQ(command->gearMenuFor()->itemAtIndex(0)->title(), "Disable click action");
    // "Add Note" opens the note with its button; closed empty, the button goes.
    itemTitled(*command->gearMenuFor(), "Add Note")->choose();
    EXPECT_TRUE(command->noteWindowOpen());
    ASSERT_TRUE(command->row());
    EXPECT_TRUE(command->row()->noteButton);
    EXPECT_EQ(command->gearMenuFor()->indexOfItemWithTitle("Add Note"), -1);
    command->commentWindowClosed();
    EXPECT_FALSE(command->row()->noteButton);
    // A note: no "Add Note".
    command->setNewCommentString("checked");
    EXPECT_EQ(command->gearMenuFor()->indexOfItemWithTitle("Add Note"), -1);
    command->commentWindowClosed();
    EXPECT_TRUE(command->row()->noteButton);
    // The note button shows the note in its window; typing there reaches the command.
    command->toggleNodePopUp();
    ASSERT_TRUE(command->controllerForComment());
    EXPECT_EQ(command->controllerForComment()->contentString(), "checked");
    command->controllerForComment()->textDidBeginEditing();
    command->controllerForComment()->textDidChange("checked twice");
    command->toggleNodePopUp();
    EXPECT_FALSE(command->noteWindowOpen());
    EXPECT_EQ(command->comment(), std::optional<std::string>("checked twice"));
    // A setting that reads a column: the column is a supplier. A mask offers
    // the rows it admits as a column.
    const int64_t x = numbers("x", {"1", "2"});
    choose("X", x);
    command->mask()->maskColumn().setSelectionRecordUndo(x, false);
    command->mask()->firstMaskType().setTagRecordUndo(9, false);  // rows whose flag is not 0
    EXPECT_NE(command->gearMenuFor()->indexOfItemWithTitle("Extract as Column"), -1);
    auto suppliers = itemTitled(*command->gearMenuFor(), "Suppliers")->submenu();
    ASSERT_TRUE(suppliers);
    suppliers->open();
    EXPECT_EQ(app_test::menuTitles(*suppliers), (std::vector<std::string>{"Columns:", "x"}));
}

TEST_F(RowFixture, ExtractionSubmenusOfferTheNamesWithSeparators) {
    // The main axis offers numbers: one item per name, its index as tag.
    auto* axis = graph->commandList()[2].get();
    auto menu = axis->gearMenuFor();
    auto extract = itemTitled(*menu, "Extract as Variable");
    ASSERT_TRUE(extract && extract->submenu());
    const std::vector<std::string> names = axis->numericalValueNames();
    ASSERT_EQ(extract->submenu()->numberOfItems(), int(names.size()));
    for (size_t i = 0; i < names.size(); ++i) {
        auto entry = extract->submenu()->itemAtIndex(int(i));
        if (names[i].empty()) {
            EXPECT_TRUE(entry->isSeparator());
        } else {
            EXPECT_EQ(entry->title(), names[i]);
            EXPECT_EQ(entry->tag(), int(i));
            EXPECT_EQ(entry->action(), "contextMenuExtractVariable:");
        }
    }
}

TEST_F(RowFixture, MaskAndFontTravelThroughThePasteboardWithUndo) {
    graph->appendCommand(command);
    auto other = another();
    const int64_t m = numbers("m", {"1", "0", "1"});
    command->mask()->maskColumn().setSelectionRecordUndo(m, false);
    command->mask()->firstMaskType().setTagRecordUndo(9, false);  // rows whose flag is not 0
    KRFontInputController* font = command->fontController();
    ASSERT_TRUE(font);
    command->copyMaskSettings();
    auto pasteboard = platform::Pasteboard::generalPasteboard();
    EXPECT_EQ(pasteboard->types(), (std::vector<std::string>{"MBCommandClipboard-Mask"}));
    EXPECT_TRUE(itemTitled(*other->gearMenuFor(), "Paste Mask")->isEnabled());
    ASSERT_FALSE(other->mask()->maskIsDefined());
    itemTitled(*other->gearMenuFor(), "Paste Mask")->choose();
    ASSERT_TRUE(other->mask()->maskIsDefined());
    EXPECT_EQ(other->mask()->maskColumnName(), "m");
    EXPECT_EQ(doc.undo.undoActionName(), "Paste Mask");
    doc.undo.undo();
    EXPECT_FALSE(other->mask()->maskIsDefined());
    doc.undo.redo();
    EXPECT_EQ(other->mask()->maskColumnName(), "m");

    // The font: its stored form goes over, and back with undo.
    platform::PropertyList dictionaryForm = platform::PropertyList::dictionary();
    dictionaryForm.set("For a Dictionary", platform::PropertyList::boolean(true));
    const platform::PropertyList before = other->fontController()->propertyList(dictionaryForm);
    font->setOverwriteSizeTagRecordUndo(3, false);
    const platform::PropertyList copied = font->propertyList(dictionaryForm);
    ASSERT_NE(copied, before);
    command->copyFontSettings();
    EXPECT_EQ(pasteboard->types(), (std::vector<std::string>{"MBCommandClipboard-Font"}));
    EXPECT_FALSE(itemTitled(*other->gearMenuFor(), "Paste Mask")->isEnabled());
    other->pasteFontSettings();
    EXPECT_EQ(other->fontController()->propertyList(dictionaryForm), copied);
    EXPECT_EQ(doc.undo.undoActionName(), "Paste Font");
    doc.undo.undo();
    EXPECT_EQ(other->fontController()->propertyList(dictionaryForm), before);
}

// What is on the pasteboard under the type but is no stored setting
// changes nothing and says so; a read-only document takes nothing.
TEST_F(RowFixture, APasteOfSomethingElseChangesNothing) {
    graph->appendCommand(command);
    auto pasteboard = platform::Pasteboard::generalPasteboard();
    for (const std::vector<uint8_t>& bytes :
         {std::vector<uint8_t>{'n', 'o', 't'}, platform::PropertyListCodec::toBinary(platform::PropertyList::array())}) {
        pasteboard->declareTypes({"MBCommandClipboard-Mask", "MBCommandClipboard-Font"});
        pasteboard->setDataForType(bytes, "MBCommandClipboard-Mask");
        pasteboard->setDataForType(bytes, "MBCommandClipboard-Font");
        app_test::clearMessages();
        const size_t undoSteps = doc.undo.undoCount();
        command->pasteMaskSettings();
        command->pasteFontSettings();
        EXPECT_TRUE(app_test::received("The pasteboard holds no mask that can be pasted; nothing was changed."));
        EXPECT_TRUE(app_test::received("The pasteboard holds no font that can be pasted; nothing was changed."));
        EXPECT_FALSE(command->mask()->maskIsDefined());
        EXPECT_EQ(doc.undo.undoCount(), undoSteps);
    }
    const int64_t m = numbers("m", {"1"});
    auto other = another();
    other->mask()->maskColumn().setSelectionRecordUndo(m, false);
    other->mask()->firstMaskType().setTagRecordUndo(9, false);  // rows whose flag is not 0
    other->copyMaskSettings();
    doc.readOnly = true;
    command->pasteMaskSettings();
    EXPECT_FALSE(command->mask()->maskIsDefined());
    doc.readOnly = false;
}

TEST_F(RowFixture, TheErrorDotFollowsTheExplanation) {
    command->setErrorExplanation(std::string("No x column"));
    EXPECT_TRUE(command->hasErrorExplanation());
    // The row built later shows the dot.
    command->containingView();
    ASSERT_TRUE(command->row());
    EXPECT_TRUE(command->row()->hasDot);
    EXPECT_EQ(command->row()->dotImage, "RedDot");
    EXPECT_EQ(command->row()->dotToolTip, "No x column");
    command->setErrorExplanation(std::string("No y column"));
    EXPECT_EQ(command->row()->dotToolTip, "No y column");
    // None clears the image and the tool tip; the dot view stays.
    command->setErrorExplanation(std::nullopt);
    EXPECT_FALSE(command->hasErrorExplanation());
    EXPECT_TRUE(command->row()->hasDot);
    EXPECT_EQ(command->row()->dotImage, "");
    EXPECT_EQ(command->row()->dotToolTip, "");
    command->disconnectUI();
    EXPECT_FALSE(command->viewExists());
    // A click on the dot shows the explanation.
    command->setErrorExplanation(std::string("Bad mask"));
    command->mouseDownInDot();
    EXPECT_EQ(KRFloatingAlert::text(), "Bad mask");
}

TEST_F(RowFixture, ARowWithColumnSelectorsTakesColumnGroups) {
    command->containingView();
    EXPECT_EQ(command->row()->dragTypes,
              (std::vector<std::string>{"KRColumnsGroup-" + std::to_string(doc.documentSerialNumber())}));
    // A group closer has no column selector and no types of its own.
    auto closer = DataDrawingCommand::createNewFor<KRCollapserCommandClose>(graph.get());
    closer->containingView();
    EXPECT_TRUE(closer->row()->dragTypes.empty());
    // Only a drag out of a list is taken; other drags are not the row's.
    KRRowDrop bare{{"KRColumnsGroup-" + std::to_string(doc.documentSerialNumber())}, nullptr, nullptr};
    EXPECT_FALSE(command->dragReleased(bare));
    EXPECT_FALSE(command->dragReleased(KRRowDrop{{"KRCommand"}, nullptr, nullptr}));
}

// Dropping a group g = {x, y} on a command whose X shows an x of another
// group and whose Y shows z: X takes g's x, Y keeps z; of two columns of
// one name in two dropped groups, the group a setting's column is in decides.
TEST_F(RowFixture, DroppedColumnsReplaceSelectionsByName) {
    auto group = [&](const std::string& name) {
        auto open = KRDataColumnCollapserOpen::createEmptyFor(&doc);
        open->setName(name);
        const int64_t at = doc.dataTable.numberOfColumns();
        doc.dataTable.addDataColumnAtLocation(open, at);
        return std::static_pointer_cast<VQDraggableEntry>(open);
    };
    auto close = [&] {
        auto c = KRDataColumnCollapserClose::createEmptyFor(&doc);
        doc.dataTable.addDataColumnAtLocation(c, doc.dataTable.numberOfColumns());
        return std::static_pointer_cast<VQDraggableEntry>(c);
    };
    auto entry = [&](int64_t position) {
        return std::dynamic_pointer_cast<VQDraggableEntry>(doc.dataTable.allColumns()[size_t(position)]->shared_from_this());
    };
    auto h = group("h");
    const int64_t hx = numbers("x", {"1"});
    auto hEnd = close();
    const int64_t z = numbers("z", {"2"});
    auto g = group("g");
    const int64_t gx = numbers("x", {"3"}), gy = numbers("y", {"4"});
    auto gEnd = close();
    choose("X", hx);
    choose("Y", z);
    command->dropListOfCommands({g, entry(gx), entry(gy), gEnd});
    EXPECT_EQ(command->xSelector().selectedColumn(), columnAt(gx));
    EXPECT_EQ(command->ySelector().selectedColumn(), columnAt(z));

    // Both groups dropped: the x of h stays with h's x, the bare name takes the first.
    choose("X", hx);
    command->dropListOfCommands({g, entry(gx), entry(gy), gEnd, h, entry(hx), hEnd});
    EXPECT_EQ(command->xSelector().selectedColumn(), columnAt(hx));
    choose("X", gx);
    command->dropListOfCommands({h, entry(hx), hEnd, g, entry(gx), entry(gy), gEnd});
    EXPECT_EQ(command->xSelector().selectedColumn(), columnAt(gx));
}
