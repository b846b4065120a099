// The inputs of a multivariable fit as the open command row shows them: a
// card each in the list under the titles of their controls. Each card's
// plus puts a new input after it, its minus takes it away (never the drawn
// one, never the only one), its radio makes it the input drawn on the x
// axis, and a card dragged elsewhere in the list moves its input: each one
// undo step that undo and redo take back and forth, the cards following
// the inputs. What is left is what a saved document holds: read back, the
// same inputs in the same order with the same one drawn, and the program,
// in a process of its own, draws the saved graph as this process does. A
// read-only document keeps its inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Graphs/Commands/Fit/KRMultidimensionalFitCommand.h"
#include "app/Graphs/Commands/Fit/KRMultidimensionalFitCommandSingleLine.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Button.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/DragSupport/VQDragView.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"
#include "shared/Support/ViewList/VQViewList.h"
#include "tests/app/Graphs/CommandFamilies/GraphsDrawnElsewhere.h"
#include "tests/app/Graphs/CommandFamilies/OpenCommandFixture.h"

namespace ndfit_input_cards_test {

using Command = KRMultidimensionalFitCommand;
using Row = KRMultidimensionalFitCommandSingleLine;

// The inputs as "name:column" ("-" without a column), then "drawn n".
std::vector<std::string> inputsOf(const Command& fit) {
    std::vector<std::string> shown;
    for (const auto& row : fit.rows()) {
        const KRColumnLink* column = row->selectedColumn();
        shown.push_back(row->name() + ":" + (column ? column->name() : "-"));
    }
    shown.push_back("drawn " + std::to_string(fit.whichIsSelected()));
    return shown;
}

struct NDFitInputCards : command_base_test::OpenCommandFixture {
    NDFitInputCards() {
        numbers(*doc, "a", {"0", "1", "2", "3", "4", "1"});
        numbers(*doc, "b", {"1", "0", "2", "5", "1", "3"});
        numbers(*doc, "c", {"2", "2", "0", "1", "3", "5"});
        numbers(*doc, "y", {"8", "9", "11", "23", "18", "26"});
    }
    // A fit of y against inputs x1, x2, x3 on a, b, c, made by the cards' plus buttons.
    Command& threeInputs() {
        command = add("addNDFitBars:");
        fit = dynamic_cast<Command*>(command.get());
        EXPECT_TRUE(fit);
        platform::RunLoop::main().drain();
        fit->yColumn().setSelectedColumn(doc->dataTable().columnWithName("y"));
        click(fit->rows()[0]->plusButton());
        click(fit->rows()[1]->plusButton());
        const char* columns[] = {"a", "b", "c"};
        for (size_t i = 0; i < 3; ++i)
            fit->rows()[i]->columnSelector().setSelectedColumn(doc->dataTable().columnWithName(columns[i]));
        platform::RunLoop::main().drain();
        return *fit;
    }
    void click(const std::shared_ptr<platform::Button>& button) {
        ASSERT_TRUE(button) << "the card has no such button: its view was not made";
        button->click();
        platform::RunLoop::main().drain();
    }
    // The card dropped as the view list hands over a drag within itself:
    // from view `from` to go before view `putIn`.
    void dropCard(int64_t from, int64_t putIn) {
        VQViewListDrop drop;
        drop.removeFrom = from;
        drop.putIn = putIn;
        drop.whatEntry = fit->rows()[size_t(from)]->containingListView().get();
        fit->rowsController().moveView(platform::Notification{VQViewList::kMoveViewNotification, nullptr, drop});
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
    // The cards stand in the open row, in the inputs' order; the drawn
    // input's radio alone is on and its minus alone off.
    void expectCardsFollowInputs() {
        const std::vector<std::shared_ptr<platform::View>> cards = fit->panel()->rowList->viewList();
        const auto rows = fit->rows();
        ASSERT_EQ(cards.size(), rows.size());
        EXPECT_TRUE(fit->panel()->rowList->isDescendantOf(command->rowView()->viewToToggle().get()));
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(cards[i], rows[i]->containingListView()) << i;
            EXPECT_TRUE(dynamic_cast<VQDragView*>(cards[i].get())) << "a card can be dragged";
            const bool drawn = int64_t(i) == fit->whichIsSelected();
            EXPECT_EQ(rows[i]->radioButton()->state() != 0, drawn) << i;
            EXPECT_EQ(rows[i]->minusButton()->isEnabled(), !drawn) << i;
        }
    }
    std::shared_ptr<DataDrawingCommand> command;
    Command* fit = nullptr;
};

struct InputEdit {
    std::string what;
    std::function<void(NDFitInputCards&)> edit;
    std::vector<std::string> after;
};

const std::vector<InputEdit>& inputEdits() {
    static const std::vector<InputEdit> edits{
        {"plus on the second card", [](NDFitInputCards& t) { t.click(t.fit->rows()[1]->plusButton()); },
         {"x1:a", "x2:b", "x4:-", "x3:c", "drawn 0"}},
        {"minus on the second card", [](NDFitInputCards& t) { t.click(t.fit->rows()[1]->minusButton()); },
         {"x1:a", "x3:c", "drawn 0"}},
        {"the third card's radio", [](NDFitInputCards& t) { t.click(t.fit->rows()[2]->radioButton()); },
         {"x1:a", "x2:b", "x3:c", "drawn 2"}},
        {"the third card dragged above the first", [](NDFitInputCards& t) { t.dropCard(2, 0); },
         {"x3:c", "x1:a", "x2:b", "drawn 1"}},
        {"the first card dragged below the third", [](NDFitInputCards& t) { t.dropCard(0, 3); },
         {"x2:b", "x3:c", "x1:a", "drawn 2"}},
    };
    return edits;
}

struct NDFitInputEdits : NDFitInputCards, ::testing::WithParamInterface<size_t> {};

TEST_P(NDFitInputEdits, AnEditIsOneUndoStepAndIsSavedAndDrawnAlikeElsewhere) {
    const char* program = std::getenv("AMBREL_PROGRAM");
    ASSERT_TRUE(program) << "set AMBREL_PROGRAM to the built ambrel program (ctest sets it)";
    const InputEdit& c = inputEdits()[GetParam()];
    SCOPED_TRACE(c.what);
    const std::vector<std::string> three{"x1:a", "x2:b", "x3:c", "drawn 0"};
    Command& fitted = threeInputs();
    ASSERT_EQ(inputsOf(fitted), three);
    expectCardsFollowInputs();
    c.edit(*this);
    EXPECT_EQ(inputsOf(fitted), c.after);
    expectCardsFollowInputs();
    undo();
    EXPECT_EQ(inputsOf(fitted), three) << "one undo step takes the edit back";
    expectCardsFollowInputs();
    redo();
    EXPECT_EQ(inputsOf(fitted), c.after);
    expectCardsFollowInputs();

    graphs_elsewhere::expectSavedAndDrawnAlike(*doc, folder, program, [&](AmbrelDocument& back) {
        Command* read = nullptr;
        for (const auto& command : back.currentGraph()->commandList())
            if (auto* f = dynamic_cast<Command*>(command.get())) read = f;
        ASSERT_TRUE(read);
        EXPECT_EQ(inputsOf(*read), c.after);
    });
}

INSTANTIATE_TEST_SUITE_P(Edits, NDFitInputEdits, ::testing::Range<size_t>(0, 5));

// The drawn input's minus is off, and its action sent all the same (a
// script, a stale button) removes nothing; nor can the last input go.
TEST_F(NDFitInputCards, TheDrawnInputAndTheLoneInputStay) {
    Command& fitted = threeInputs();
    const std::vector<std::string> three = inputsOf(fitted);
    EXPECT_FALSE(fitted.rows()[0]->minusButton()->isEnabled());
    fitted.rows()[0]->removeLine();
    platform::RunLoop::main().drain();
    EXPECT_EQ(inputsOf(fitted), three);
    click(fitted.rows()[2]->minusButton());
    click(fitted.rows()[1]->minusButton());
    ASSERT_EQ(inputsOf(fitted), (std::vector<std::string>{"x1:a", "drawn 0"}));
    EXPECT_FALSE(fitted.removeLine(fitted.rows()[0].get()));
    EXPECT_EQ(fitted.rows().size(), 1u);
}

TEST_F(NDFitInputCards, AReadOnlyDocumentKeepsItsInputs) {
    Command& fitted = threeInputs();
    const std::vector<std::string> three = inputsOf(fitted);
    doc->banChanges();
    click(fitted.rows()[0]->plusButton());
    click(fitted.rows()[1]->minusButton());
    click(fitted.rows()[2]->radioButton());
    dropCard(2, 0);
    EXPECT_EQ(inputsOf(fitted), three);
    expectCardsFollowInputs();
    doc->allowChangesAgain();
}

// A press on a card off its controls starts a drag of the fit's own rows'
// type (an input moves only within its list), carrying a picture.
TEST_F(NDFitInputCards, ACardCanBeDragged) {
    Command& fitted = threeInputs();
    auto* card = dynamic_cast<VQDragView*>(fitted.rows()[1]->containingListView().get());
    ASSERT_TRUE(card);
    std::string message;
    const std::optional<std::vector<std::string>> types = fitted.rowsController().whatTypesToDragForDragViewError(*card, message);
    ASSERT_TRUE(types) << message;
    EXPECT_TRUE(std::any_of(types->begin(), types->end(),
                            [](const std::string& t) { return t.starts_with("KRMultidimensionalFit-"); }));
    platform::GraphicsPoint hot;
    const std::shared_ptr<platform::BitmapImage> image = fitted.rowsController().getDragImageForDragViewHotSpot(*card, hot);
    ASSERT_TRUE(image);
    EXPECT_GT(image->pixelsWide(), 0);
}

}  // namespace ndfit_input_cards_test
