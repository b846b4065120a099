// Each row of a multi-column plot has its own minus and plus buttons on its
// heading line in the open command row: minus takes that row away (never
// the only one), plus puts a new row right after it; each is one undo step
// that undo and redo take back and forth, the lines following the rows,
// and plus brings the new row's lines into sight; the heading shows the
// row's legend sample; its triangle shows and hides its lines, and a row's
// card dragged elsewhere moves the row. A row's marker colour
// line shows while its marker takes a fill. The rows left, in their order, are what a saved
// document holds, and the program, in a process of its own, draws the
// saved graph as this process does.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Graphs/Commands/LinePlot/KRPlotSingleController.h"
#include "app/Graphs/Commands/LinePlot/KRPlotsCommand.h"
#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Button.h"
#include "platform/UI/Event.h"
#include "platform/UI/ScrollView.h"
#include "platform/UI/TextField.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/DragSupport/VQDragView.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"
#include "shared/Support/ViewList/VQViewList.h"
#include "tests/app/Graphs/CommandFamilies/GraphsDrawnElsewhere.h"
#include "tests/app/Graphs/CommandFamilies/OpenCommandFixture.h"

namespace plots_row_buttons_test {

namespace fs = std::filesystem;

void visitViews(platform::View& view, const std::function<void(platform::View&)>& visit) {
    visit(view);
    for (const auto& sub : view.subviews()) visitViews(*sub, visit);
}

struct PlotsRowButtons : command_base_test::OpenCommandFixture {
    PlotsRowButtons() {
        numbers(*doc, "x", {"1", "2", "3", "4"});
        numbers(*doc, "y1", {"1", "3", "2", "4"});
        numbers(*doc, "y2", {"5", "6", "5", "7"});
        numbers(*doc, "y3", {"9", "8", "9", "10"});
    }
    // A plots command made for the selection x, then the given columns:
    // one row each.
    KRPlotsCommand& plotsOf(std::vector<int64_t> columns) {
        doc->dataTable().selectColumnNumbers(columns);
        command = add("addPlots:");
        auto* plots = dynamic_cast<KRPlotsCommand*>(command.get());
        EXPECT_TRUE(plots);
        platform::RunLoop::main().drain();
        return *plots;
    }
    // The rows' columns in order, "-" for a row without one.
    static std::vector<std::string> rowColumns(const KRPlotsCommand& plots) {
        std::vector<std::string> names;
        for (const auto& row : plots.rows()) {
            const KRColumnLink* c = row->column().selectedColumn();
            names.push_back(c ? c->name() : "-");
        }
        return names;
    }
    // The labelled controls of the open row, every tab's page.
    std::set<std::string> shown() const {
        std::set<std::string> names;
        visitViews(*command->rowView()->viewToToggle(), [&](platform::View& view) {
            auto* label = dynamic_cast<platform::TextField*>(&view);
            if (!(label && !label->isEditable()) && !view.accessibilityLabel().empty())
                names.insert(view.accessibilityLabel());
        });
        return names;
    }
    platform::Button* button(const std::string& name) const {
        platform::Button* found = nullptr;
        visitViews(*command->rowView()->viewToToggle(), [&](platform::View& view) {
            if (view.accessibilityLabel() == name) found = dynamic_cast<platform::Button*>(&view);
        });
        return found;
    }
    void click(const std::string& name) {
        platform::Button* pressed = button(name);
        ASSERT_TRUE(pressed) << name;
        ASSERT_TRUE(pressed->isEnabled()) << name;
        pressed->click();
        platform::RunLoop::main().drain();
    }
    void undo() {
        doc->undoManager()->undo();
        platform::RunLoop::main().drain();
    }
    void redo() {
        doc->undoManager()->redo();
        platform::RunLoop::main().drain();
    }
    // One heading with its two buttons per row, and no more; the n-th
    // row's "Values" and "Row Mask" lines set the n-th row's column and mask.
    void expectLinesFollowRows(KRPlotsCommand& plots) {
        const std::set<std::string> lines = shown();
        const size_t count = plots.rows().size();
        for (size_t i = 0; i <= count; ++i) {
            const bool row = i < count;
            EXPECT_EQ(lines.count(KRPlotsCommand::removeButtonName(i)), row ? 1u : 0u) << i;
            EXPECT_EQ(lines.count(KRPlotsCommand::addButtonName(i)), row ? 1u : 0u) << i;
            const std::string n = i == 0 ? std::string() : " " + std::to_string(i + 1);
            EXPECT_EQ(lines.count("Values" + n), row ? 1u : 0u) << "Values" + n;
            EXPECT_EQ(lines.count("Row Mask" + n), row ? 1u : 0u) << "Row Mask" + n;
            if (!row) continue;
            EXPECT_EQ(command->lineInput("Values" + n), plots.columnNumber(int64_t(i))) << n;
            EXPECT_EQ(command->lineInput("Row Mask" + n), &plots.rows()[i]->mask()) << n;
        }
    }
    // The row's card dropped as the view list hands over a drag within
    // itself: from view `from` to go before view `putIn` (lowered by one
    // when the card came from above it).
    void dropCard(KRPlotsCommand& plots, int64_t from, int64_t putIn) {
        VQViewListDrop drop;
        drop.removeFrom = from;
        drop.putIn = putIn;
        drop.whatEntry = plots.rows()[size_t(from)]->containingListView().get();
        plots.lineList().moveView(platform::Notification{VQViewList::kMoveViewNotification, nullptr, drop});
        platform::RunLoop::main().drain();
    }
    std::shared_ptr<DataDrawingCommand> command;
};

TEST_F(PlotsRowButtons, MinusTakesItsRowAwayAndPlusPutsOneAfterIt) {
    struct Case {
        std::string button;
        std::vector<std::string> after;
        const char* undoName;
    };
    const std::vector<std::string> three{"y1", "y2", "y3"};
    const Case cases[] = {
        {KRPlotsCommand::removeButtonName(1), {"y1", "y3"}, "Delete Plot"},
        {KRPlotsCommand::removeButtonName(0), {"y2", "y3"}, "Delete Plot"},
        {KRPlotsCommand::removeButtonName(2), {"y1", "y2"}, "Delete Plot"},
        {KRPlotsCommand::addButtonName(1), {"y1", "y2", "-", "y3"}, "Insert Plot"},
        {KRPlotsCommand::addButtonName(0), {"y1", "-", "y2", "y3"}, "Insert Plot"},
        {KRPlotsCommand::addButtonName(2), {"y1", "y2", "y3", "-"}, "Insert Plot"},
    };
    KRPlotsCommand& plots = plotsOf({1, 2, 3, 4});
    ASSERT_EQ(rowColumns(plots), three);
    expectLinesFollowRows(plots);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        click(c.button);
        EXPECT_EQ(rowColumns(plots), c.after);
        EXPECT_EQ(doc->undoManager()->undoActionName(), c.undoName);
        expectLinesFollowRows(plots);
        undo();
        EXPECT_EQ(rowColumns(plots), three);
        expectLinesFollowRows(plots);
        redo();
        EXPECT_EQ(rowColumns(plots), c.after);
        expectLinesFollowRows(plots);
        undo();
        ASSERT_EQ(rowColumns(plots), three);
    }
}

TEST_F(PlotsRowButtons, TheLoneRowStays) {
    KRPlotsCommand& plots = plotsOf({1, 2});
    ASSERT_EQ(rowColumns(plots), std::vector<std::string>{"y1"});
    platform::Button* minus = button(KRPlotsCommand::removeButtonName(0));
    ASSERT_TRUE(minus);
    EXPECT_FALSE(minus->isEnabled());
    // Its action sent all the same (a script, a stale button) changes
    // nothing: the last undo step is still the command's adding.
    const std::string added = doc->undoManager()->undoActionName();
    minus->click();
    platform::RunLoop::main().drain();
    EXPECT_EQ(rowColumns(plots), std::vector<std::string>{"y1"});
    EXPECT_EQ(doc->undoManager()->undoActionName(), added);
    // A second row turns both minus buttons on; taking it away turns the first off again.
    click(KRPlotsCommand::addButtonName(0));
    ASSERT_EQ(plots.numberOfRows(), 2);
    EXPECT_TRUE(button(KRPlotsCommand::removeButtonName(0))->isEnabled());
    EXPECT_TRUE(button(KRPlotsCommand::removeButtonName(1))->isEnabled());
    click(KRPlotsCommand::removeButtonName(0));
    EXPECT_EQ(rowColumns(plots), std::vector<std::string>{"-"});
    EXPECT_FALSE(button(KRPlotsCommand::removeButtonName(0))->isEnabled());
}

// The new row's lines, from its heading to its mask, are asked to come
// into sight in the list the open row lies in.
// While the document bans changes, neither button changes the rows.
TEST_F(PlotsRowButtons, AReadOnlyDocumentKeepsItsRows) {
    KRPlotsCommand& plots = plotsOf({1, 2, 3});
    doc->banChanges();
    for (const std::string& name : {KRPlotsCommand::addButtonName(0), KRPlotsCommand::removeButtonName(1)}) {
        click(name);
        EXPECT_EQ(rowColumns(plots), (std::vector<std::string>{"y1", "y2"})) << name;
    }
    doc->allowChangesAgain();
}

TEST_F(PlotsRowButtons, PlusBringsTheNewRowsLinesIntoSight) {
    KRPlotsCommand& plots = plotsOf({1, 2, 3, 4});
    click(KRPlotsCommand::addButtonName(2));
    platform::View* card = plots.rows()[3]->containingListView().get();
    platform::View *heading = nullptr, *mask = nullptr;
    visitViews(*command->rowView()->viewToToggle(), [&](platform::View& view) {
        if (view.accessibilityLabel() == KRPlotsCommand::rowHeadingLine(3)) heading = view.superview();
        if (view.accessibilityLabel() == "Row Mask 4") mask = &view;
    });
    ASSERT_TRUE(heading && mask);
    ASSERT_TRUE(heading->superview() == card && mask->superview() == card);
    ASSERT_TRUE(card->lastScrollRequest());
    const platform::GraphicsRect asked = *card->lastScrollRequest();
    for (const platform::View* line : {heading, mask}) {
        const platform::GraphicsRect f = line->frame();
        EXPECT_TRUE(asked.x <= f.x && asked.y <= f.y && f.x + f.width <= asked.x + asked.width &&
                    f.y + f.height <= asked.y + asked.height)
            << line->accessibilityLabel();
    }
}

// The heading shows the row's legend sample, drawn in the row's colour
// once it has one of its own.
TEST_F(PlotsRowButtons, TheHeadingShowsTheRowsSampleInItsColour) {
    KRPlotsCommand& plots = plotsOf({1, 2});
    auto redPixels = [&] {
        platform::View* sample = nullptr;
        visitViews(*command->rowView()->viewToToggle(), [&](platform::View& view) {
            if (view.accessibilityLabel() == KRPlotsCommand::sampleName(0)) sample = &view;
        });
        if (!sample) return -1;
        auto context = platform::GraphicsContext::createBitmap(int(sample->width()) * 2, int(sample->height()) * 2,
                                                               sample->width(), sample->height());
        sample->drawRect(*context, sample->bounds());
        const auto image = context->bitmapImage();
        int red = 0;
        for (int y = 0; y < image->pixelsHigh(); ++y)
            for (int x = 0; x < image->pixelsWide(); ++x) {
                const uint8_t* p = image->bitmapData() + y * image->bytesPerRow() + x * image->samplesPerPixel();
                red += p[0] > 180 && p[1] < 90 && p[2] < 90;
            }
        return red;
    };
    EXPECT_EQ(redPixels(), 0);
    plots.rows()[0]->lineColorController().setColorRecordUndo(VQColor::rgb(1, 0, 0), true);
    platform::RunLoop::main().drain();
    EXPECT_GT(redPixels(), 5);
}

// A row's marker colour has its line only for a marker that takes a fill:
// the row's own, or the command's that a row without its own follows.
TEST_F(PlotsRowButtons, ARowsMarkerColorLineFollowsItsMarker) {
    int32_t filled = 0, solid = 0;
    for (int32_t tag = 2; tag <= 38 && !(filled && solid); ++tag)
        (KRPointsMarkers::typeHasFill(tag) ? filled : solid) = tag;
    ASSERT_TRUE(filled && solid);
    plotsOf({1, 2, 3});
    auto choose = [&](const std::string& line, int32_t tag) {
        auto* marker = dynamic_cast<KRMenuInputController*>(command->lineInput(line));
        ASSERT_TRUE(marker) << line;
        marker->setTagRecordUndo(tag, true);
        platform::RunLoop::main().drain();
    };
    auto markerColors = [&] {
        std::vector<std::string> found;
        for (const std::string& name : shown())
            if (name.starts_with("Marker Color")) found.push_back(name);
        return found;
    };
    EXPECT_EQ(markerColors(), std::vector<std::string>{});
    choose("Marker 2", filled);
    EXPECT_EQ(markerColors(), std::vector<std::string>{"Marker Color 2"});
    choose("Point Type", filled);
    EXPECT_EQ(markerColors(), (std::vector<std::string>{"Marker Color", "Marker Color 2"}));
    choose("Marker 2", solid);
    EXPECT_EQ(markerColors(), std::vector<std::string>{"Marker Color"});
}

// Each row's heading carries its triangle: shut, the row's lines leave its
// card (its heading and buttons stay), the other rows' lines stay; opened
// again, they come back.
TEST_F(PlotsRowButtons, ARowsTriangleShowsAndHidesItsLines) {
    KRPlotsCommand& plots = plotsOf({1, 2, 3, 4});
    for (size_t row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const std::string n = row == 0 ? std::string() : " " + std::to_string(row + 1);
        const std::string heading = KRPlotsCommand::rowHeadingLine(row);
        platform::Button* triangle = button(heading);
        ASSERT_TRUE(triangle);
        EXPECT_EQ(triangle->state(), platform::Button::kOn);
        click(heading);
        EXPECT_FALSE(plots.rows()[row]->isOpen());
        std::set<std::string> lines = shown();
        for (const std::string& gone : {"Values" + n, "Color" + n, "Legend" + n, "Row Mask" + n})
            EXPECT_FALSE(lines.count(gone)) << gone;
        EXPECT_TRUE(lines.count(KRPlotsCommand::removeButtonName(row)) && lines.count(KRPlotsCommand::addButtonName(row)));
        for (size_t other = 0; other < 3; ++other)
            if (other != row) EXPECT_TRUE(lines.count(other == 0 ? "Values" : "Values " + std::to_string(other + 1)));
        // The shut card is a heading's height, the open ones taller.
        const double shut = plots.rows()[row]->containingListView()->height();
        EXPECT_LT(shut, plots.rows()[(row + 1) % 3]->containingListView()->height() / 2);
        click(heading);
        EXPECT_TRUE(plots.rows()[row]->isOpen());
        lines = shown();
        for (const std::string& back : {"Values" + n, "Color" + n, "Legend" + n, "Row Mask" + n})
            EXPECT_TRUE(lines.count(back)) << back;
        EXPECT_GT(plots.rows()[row]->containingListView()->height(), 2 * shut);
    }
}

// Tab brings the keys to a row's heading, its triangle; there Left shuts
// the row's card and Right opens it again, the keys staying on the heading
// and the triangle showing the row's state; the other rows are left as
// they are. Left on a shut card and Right on an open one change nothing.
TEST_F(PlotsRowButtons, ARowsHeadingOpensAndShutsByTheArrowKeys) {
    KRPlotsCommand& plots = plotsOf({1, 2, 3, 4});
    // The graph's command list in a window, as the document window shows it.
    auto window = std::make_shared<platform::Window>();
    auto scroll = std::make_shared<platform::ScrollView>();
    auto commands = std::make_shared<VQViewList>();
    window->setFrame({0, 0, 320, 1400});
    window->setContentView(scroll);
    scroll->setFrame({0, 0, 320, 1400});
    scroll->setContentSize(320, 1400);
    scroll->setDocumentView(commands);
    graph->commandController().connectViewList(commands);
    graph->commandController().forceViewReset();
    platform::RunLoop::main().drain();
    auto labelled = [&](const std::string& name, auto* kind) {
        using Kind = std::remove_pointer_t<decltype(kind)>;
        Kind* found = nullptr;
        visitViews(*commands, [&](platform::View& view) {
            if (auto* match = dynamic_cast<Kind*>(std::addressof(view)); match && view.accessibilityLabel() == name)
                found = match;
        });
        return found;
    };
    const std::string heading = KRPlotsCommand::rowHeadingLine(1);
    auto triangle = [&] { return labelled(heading, static_cast<platform::Button*>(nullptr)); };
    auto send = [&](uint16_t code, const char* characters) {
        window->sendEvent(platform::Event::key(code, 0, characters));
        platform::RunLoop::main().drain();
    };
    // Tab after Tab from the first row's Legend field, until the keys are on the heading.
    platform::View* legend = labelled("Legend", static_cast<platform::View*>(nullptr));
    ASSERT_TRUE(legend);
    window->makeFirstResponder(legend);
    for (int tabs = 0; window->firstResponder() != triangle() && tabs < 20; ++tabs) send(platform::KeyCode::kTab, "\t");
    ASSERT_TRUE(triangle());
    ASSERT_EQ(window->firstResponder(), triangle()) << "Tab never reached the second row's heading";

    struct Step {
        uint16_t key;
        bool open;
    };
    for (const Step& step : {Step{platform::KeyCode::kLeftArrow, false}, Step{platform::KeyCode::kLeftArrow, false},
                             Step{platform::KeyCode::kRightArrow, true}, Step{platform::KeyCode::kRightArrow, true}}) {
        SCOPED_TRACE(step.key);
        send(step.key, "");
        EXPECT_EQ(plots.rows()[1]->isOpen(), step.open);
        EXPECT_EQ(labelled("Values 2", static_cast<platform::View*>(nullptr)) != nullptr, step.open);
        ASSERT_TRUE(triangle());
        EXPECT_EQ(triangle()->state(), step.open ? platform::Button::kOn : platform::Button::kOff);
        EXPECT_EQ(window->firstResponder(), triangle()) << "the keys left the heading";
        EXPECT_TRUE(plots.rows()[0]->isOpen() && plots.rows()[2]->isOpen()) << "another row opened or shut";
    }
    graph->commandController().disconnectViewList();
}

// A card dragged to another place in the row list (as the view list hands
// the drop over) moves its row: one undo step "Move Entries", undone and
// redone; the lines are named by the rows' new places and the drawing
// follows the new order (each row k is shifted by k
// times the offset, so the highest point drawn changes). A row shut by its
// triangle stays shut where it goes.
TEST_F(PlotsRowButtons, ACardDraggedElsewhereMovesItsRowWithUndo) {
    struct Case {
        int64_t from, putIn;
        std::vector<std::string> after;
        double highest;
    };
    // With "Y Offset" 10: y1 reaches 4, y2 7, y3 10, each raised by 10 times its place.
    const Case cases[] = {
        {2, 0, {"y3", "y1", "y2"}, 7 + 20},
        {0, 2, {"y2", "y3", "y1"}, 4 + 20},
        {1, 0, {"y2", "y1", "y3"}, 10 + 20},
    };
    const std::vector<std::string> three{"y1", "y2", "y3"};
    KRPlotsCommand& plots = plotsOf({1, 2, 3, 4});
    plots.yOffset().setNumberStringRecordUndo("10", false);
    platform::RunLoop::main().drain();
    auto highest = [&] {
        plots.updateDataXLinearYLinear(true, true);
        return plots.valueRangeXLinearYLinear(true, true).maxR;
    };
    ASSERT_EQ(highest(), 10 + 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        const std::shared_ptr<KRPlotSingleController> dragged = plots.rows()[size_t(c.from)];
        click(KRPlotsCommand::rowHeadingLine(size_t(c.from)));
        ASSERT_FALSE(dragged->isOpen());
        plots.lineList().deselectAll();
        dropCard(plots, c.from, c.putIn);
        EXPECT_EQ(rowColumns(plots), c.after);
        EXPECT_EQ(doc->undoManager()->undoActionName(), "Move Entries");
        EXPECT_EQ(highest(), c.highest);
        // Each row's lines are named by its new place.
        for (size_t i = 0; i < 3; ++i) {
            const std::string n = i == 0 ? std::string() : " " + std::to_string(i + 1);
            EXPECT_EQ(command->lineInput("Values" + n), plots.columnNumber(int64_t(i))) << n;
            EXPECT_EQ(command->lineInput("Row Mask" + n), &plots.rows()[i]->mask()) << n;
        }
        // The cards stand in the rows' order, numbered by their places.
        const std::vector<std::shared_ptr<platform::View>> cards = plots.viewListForEntries()->viewList();
        ASSERT_EQ(cards.size(), 3u);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(cards[i]->accessibilityLabel(), KRPlotsCommand::rowHeadingLine(i) + " Card");
        const size_t now = size_t(plots.lineList().indexOfController(dragged.get()));
        EXPECT_EQ(button(KRPlotsCommand::rowHeadingLine(now))->state(), platform::Button::kOff);
        EXPECT_FALSE(shown().count(now == 0 ? "Values" : "Values " + std::to_string(now + 1)));
        undo();
        EXPECT_EQ(rowColumns(plots), three);
        EXPECT_EQ(highest(), 10 + 20);
        redo();
        EXPECT_EQ(rowColumns(plots), c.after);
        EXPECT_EQ(highest(), c.highest);
        undo();
        ASSERT_EQ(rowColumns(plots), three);
        dragged->setOpen(true);
        platform::RunLoop::main().drain();
    }
}

// A press carried on a card starts a drag: of the plots' own type (rows
// move only within their document's plots), carrying the row's sample.
TEST_F(PlotsRowButtons, ACardCanBeDragged) {
    KRPlotsCommand& plots = plotsOf({1, 2, 3});
    auto* card = dynamic_cast<VQDragView*>(plots.rows()[1]->containingListView().get());
    ASSERT_TRUE(card);
    std::string message;
    const std::optional<std::vector<std::string>> types = plots.lineList().whatTypesToDragForDragViewError(*card, message);
    ASSERT_TRUE(types) << message;
    EXPECT_TRUE(std::any_of(types->begin(), types->end(), [](const std::string& t) { return t.starts_with("KRPlots-"); }));
    platform::GraphicsPoint hot;
    const std::shared_ptr<platform::BitmapImage> image = plots.lineList().getDragImageForDragViewHotSpot(*card, hot);
    ASSERT_TRUE(image);
    EXPECT_GT(image->pixelsWide(), 0);
}

TEST_F(PlotsRowButtons, AReadOnlyDocumentRefusesAMove) {
    KRPlotsCommand& plots = plotsOf({1, 2, 3, 4});
    doc->banChanges();
    dropCard(plots, 2, 0);
    EXPECT_EQ(rowColumns(plots), (std::vector<std::string>{"y1", "y2", "y3"}));
    doc->allowChangesAgain();
}

TEST_F(PlotsRowButtons, TheRowsLeftAreSavedAndDrawnAlikeByAnotherProcess) {
    const char* program = std::getenv("AMBREL_PROGRAM");
    ASSERT_TRUE(program) << "set AMBREL_PROGRAM to the built ambrel program (ctest sets it)";
    KRPlotsCommand& plots = plotsOf({1, 2, 3, 4});
    click(KRPlotsCommand::removeButtonName(1));
    click(KRPlotsCommand::addButtonName(0));
    auto* added = dynamic_cast<KRColumnSelectorController*>(command->lineInput("Values 2"));
    ASSERT_TRUE(added);
    added->setSelectedColumn(doc->dataTable().columnWithName("y2"));
    ASSERT_EQ(rowColumns(plots), (std::vector<std::string>{"y1", "y2", "y3"}));
    click(KRPlotsCommand::removeButtonName(0));
    ASSERT_EQ(rowColumns(plots), (std::vector<std::string>{"y2", "y3"}));
    // The last card dragged above the first.
    dropCard(plots, 1, 0);
    ASSERT_EQ(rowColumns(plots), (std::vector<std::string>{"y3", "y2"}));

    graphs_elsewhere::expectSavedAndDrawnAlike(*doc, folder, program, [](AmbrelDocument& back) {
        KRPlotsCommand* read = nullptr;
        for (const auto& c : back.currentGraph()->commandList())
            if (auto* p = dynamic_cast<KRPlotsCommand*>(c.get())) read = p;
        ASSERT_TRUE(read);
        EXPECT_EQ(rowColumns(*read), (std::vector<std::string>{"y3", "y2"}));
    });
}

}  // namespace plots_row_buttons_test
