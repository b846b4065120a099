// The streamed commands that act on the focus: "new", "focus on", "set",
// "delete", "add" and "output", and what the debug window shows of the
// focused object. Each table lists the lines in order with the result each
// must record.
#include <gtest/gtest.h>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Graphs/Commands/Lines/KRMultipleLinesCommand.h"
#include "app/Graphs/Commands/Lines/KRMultipleLinesSingleLine.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Services/Streaming/KRStreamingDebugWindow.h"
#include "app/Services/Streaming/KRStreamingSettings.h"
#include "app/Model/Variables/KRVariable.h"
#include "platform/Undo/UndoManager.h"
#include "tests/app/Services/Streaming/StreamingTestSupport.h"

namespace {

// A line to send, paired with the exact text that its result must have. Error results carry their
// "error: " prefix as part of that text.
struct Step {
    const char* line;
    const char* result;
};

// Each test gets its own engine and document through the base fixture. Within one test the focus
// and the document carry over from line to line, so many expected results hold only at their place
// in the order.
struct Commands : streaming_test::Fixture {
    void runSteps(std::initializer_list<Step> steps) {
        // EXPECT lets the remaining steps run after a mismatch. As the steps share one focus, a
        // single wrong result can make later ones differ too, so look at the first failing line,
        // which is printed with the failure.
        for (const Step& s : steps) EXPECT_EQ(resultOf(s.line), s.result) << s.line;
    }
    // A document with the columns x and y and a plot, the plot focused.
    void documentWithPlot() {
        // The rows between "append" and "*end*" are data, not commands: x gets 1 and 2, y gets 2
        // and 4. The plot comes last so that it holds the focus on return. A failed ASSERT in this
        // helper leaves only the helper, and the calling test runs on.
        send("new file\nnew data column x\nnew data column y\nappend x,y\n1 2\n2 4\n*end*\nnew plot\n");
        ASSERT_EQ(lastResult(), "Created a plot command");
    }
    // Reads a setting of whatever has the focus at the time of the call, in the text form used by
    // the streaming code. A name the focus doesn't have yields a marker text, so the comparison
    // fails readably and no null is followed.
    std::string settingText(const std::string& name) {
        KRInputController* setting = engine->getFocusController().setting(name);
        return setting ? KRStreamingValueText(*setting) : "<no setting>";
    }
    // Takes the width from the header of a PNG: 8 bytes of signature, 4 of chunk length and 4 of
    // chunk type put it at bytes 16 to 19, highest byte first. Bytes 0, 0, 2, 88 give 2 * 256 + 88
    // = 600. Data that is too short or lacks the signature's letters gives 0, so callers comparing
    // two widths must also check that one is above 0.
    static uint32_t pngWidth(const std::string& png) {
        if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return 0;
        // The cast to uint8_t must come before the widening: where char is signed, a byte of 0x80
        // or more would otherwise extend its sign over the higher bytes.
        return uint32_t(uint8_t(png[16])) << 24 | uint32_t(uint8_t(png[17])) << 16 |
               uint32_t(uint8_t(png[18])) << 8 | uint32_t(uint8_t(png[19]));
    }
};

}  // namespace

TEST_F(Commands, NewMakesAndFocusesEachKind) {
    // The first three lines must run before "new file", as they check what is reported with no
    // document. "new plot" then succeeds without a "new graph" before it, because a new file
    // already has a graph.
    runSteps({
        {"new graph", "error: haven't specified a file yet."},
        {"new plot", "error: No graph has been set (either through a new or focus command)"},
        {"new data column x", "error: No file has been set"},
        {"new file", "Created a new file"},
        {"new Data Column Speed", "Created a new column"},
        {"new expression column Twice", "Created a new column"},
        {"new number slider s", "Created a new variable"},
        {"new number value v", "Created a new variable"},
        {"new plot", "Created a plot command"},
        {"new x axis", "Created a split x axis"},
        {"new graph", "Created a new graph"},
        {"new sandwich", "error: Illegal argument for new"},
    });
    ASSERT_NE(column("Speed"), nullptr);
    // One graph came with the file and one from "new graph"; the attempt made before there was a
    // file adds nothing.
    EXPECT_EQ(document()->numberOfGraphs(), 2);
    // The plot and the split axis were made in the first graph. Moving to a new graph leaves no
    // command focused, and the failed "new sandwich" doesn't bring one back.
    EXPECT_EQ(engine->currentCommand(), nullptr);
    send("new points\n");
    ASSERT_NE(engine->currentCommand(), nullptr);
    EXPECT_EQ(engine->currentCommand()->type(), "Scatter");
    EXPECT_EQ(engine->focus().column, KRStreamingFocus::kNone);
}

// The graph makes no command for the words "magnify" and "connect": that is
// a failure, and the focus stays on what it was.
TEST_F(Commands, NewOfAKindTheGraphCannotMakeIsAFailure) {
    // The plot gives the focus something to keep: with no command focused, an unchanged focus
    // could not be told from a cleared one.
    documentWithPlot();
    DataDrawingCommand* plot = engine->currentCommand();
    ASSERT_NE(plot, nullptr);
    for (const char* word : {"magnify", "connect"}) {
        const std::string result = resultOf(std::string("new ") + word);
        // rfind with position 0 matches only at the start, so this is a prefix test. The wording
        // after "error: " is left open.
        EXPECT_EQ(result.rfind("error: ", 0), 0u) << word << ": " << result;
        EXPECT_EQ(engine->currentCommand(), plot) << word;
    }
    // The test sends no "debug" line itself, yet after the failures the window must exist and be
    // showing.
    EXPECT_TRUE(engine->debugWindow() && engine->debugWindow()->isVisible());
}

TEST_F(Commands, FocusForms) {
    EXPECT_EQ(resultOf("focus on graph 1"), "error: No file is selected, so can't focus on a graph");
    documentWithPlot();
    // Graph 1 now holds a plot, a points command and a second plot, while the empty graph 2 is the
    // current one. That is why "focus on graph 2" needs no change and "focus on graph 3" is out of
    // range.
    send("new points\nnew plot\nnew graph\nnew number value speed\n");
    // Plot numbers start at 1 and count commands of that type only: the points command between the
    // two plots is skipped, so plot 2 exists and plot 3 does not. "focus on plot 2" has three
    // outcomes: a change from elsewhere, nothing to do when already there, and a step out to the
    // command when a setting inside it, such as the font, has the focus.
    runSteps({
        {"focus on graph 3", "error: Invalid graph number"},
        {"focus on graph 2", "No change required"},
        {"focus on graph 1", "Changed the current graph"},
        {"focus on graph", "error: Need to specify the graph number"},
        {"focus on plot 2", "Changed command focus"},
        {"focus on plot 2", "No change needed"},
        {"focus on plot 3", "error: Index out of bounds."},
        {"focus on plot 0", "error: Invalid index (needs to be >=1)."},
        {"focus on parent", "error: Not inside a setting in a command"},
        {"focus on mask 1", "Set focus inside command"},
        {"focus on mask 2", "error: Index out of bounds"},
        {"focus on parent", "Changed focus to parent"},
        {"focus on font", "Focused on the font setting"},
        {"focus on plot 2", "Focused on the parent command"},
        {"focus on line 1", "error: Only works for Bars"},
        {"focus on column 1", "error: No column with the name 1"},
        {"focus on column 2", "Selected a column"},
        {"focus on column y", "Selected a column"},
        {"focus on column 9", "error: Out of bounds, not that many columns"},
        {"focus on variable speed", "Selected a variable"},
        {"focus on variable 1", "Selected a variable"},
        {"focus on variable nothing", "error: Variable not found"},
        {"focus on style", "Changed command focus"},
        {"focus on sandwich", "error: focus argument is invalid.  See the command reference to see what you can focus on."},
    });
    // "focus on style" was the last line to succeed. The failed "focus on sandwich" after it must
    // leave the focus where it was.
    EXPECT_EQ(engine->currentCommand()->type(), "Style Settings");
    // This one line records two results: 5 is first refused as a number and then looked up as a
    // name. A table step holds a single result, so the last two are read from the list.
    send("focus on variable 5\n");
    const auto& all = results();
    // The size is unsigned, so all.size() - 2 would wrap round to a huge index if fewer than two
    // results were recorded.
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[all.size() - 2], "error: number out of bounds");
    EXPECT_EQ(all.back(), "error: Variable not found");
    // Focusing a column drops the command focus; a variable drops the column.
    send("focus on column x\n");
    EXPECT_EQ(engine->focus().command, KRStreamingFocus::kNone);
    EXPECT_EQ(engine->currentColumn(), column("x"));
}

TEST_F(Commands, SetChangesEachKindOfSettingInOneUndoStep) {
    EXPECT_EQ(resultOf("set Hide to true"), "error: No focus set yet");
    documentWithPlot();
    // Order matters here, since "No change" and "Was already selected" depend on the lines before
    // them. A colour component above 1 is cut to 1 and the alpha is filled in: "rgb 1,0.5,2"
    // becomes (1,0.5,1,1). Line and fill numbers run from 1 to 6, so 7 and 0 are refused.
    runSteps({
        {"set Hide true", "error: Invalid format.  Needs to be \"set KEY to VALUE\""},
        {"set Nope to 1", "error: Could not find the property Nope"},
        {"set Hide to TRUE", "Changed the check box"},
        {"set Hide to true", "Check box did not need to be changed"},
        {"set Hide to yes", "Changed the check box"},
        {"set X to x", "Selected the column"},
        {"set X to x", "Was already selected"},
        {"set Y to nope", "error: Could not find a column with the name nope"},
        {"set Y to nothing", "Nothing was selected anyway (no effect)"},
        {"set Axis to 1,1", "No change"},
        {"set Axis to 1", "error: Should have two components"},
        {"set Axis to 0,1", "error: x component out of bounds"},
        {"set Connections to 0", "error: Invalid tag"},
        {"set Connections to 2", "Changed the tag"},
        {"set Point Size to 3", "Changed the number"},
        {"set Offset to 0,0", "No change for point"},
        {"set Offset to 1,2", "Set point string"},
        {"set Crop to 0,10", "Changed the range"},
        {"set Error Color to rgb 1,0.5,2", "Set color to (1,0.5,1,1)"},
        {"set Error Color to line 3", "Set color to line 3"},
        {"set Error Color to line 7", "error: Invalid line color (should be in [1,6])."},
        {"set Error Color to fill 0", "error: Invalid fill color, should be in [1,6]"},
        {"set Error Color to purple", "error: Invalid color string"},
        {"set Line Style to 2;pen;pen", "No change"},
        {"set Line Style to 3", "error: Needs to have the format integer;color;width"},
        {"set Line Style to 3;fill 2;2", "Changed the line style"},
    });
    // The last value sent was "yes". It counts as false, which is why that line reported a change
    // from true.
    EXPECT_EQ(settingText("Hide"), "false");
    EXPECT_EQ(settingText("Connections"), "2");
    EXPECT_EQ(settingText("Offset"), "1,2");
    EXPECT_EQ(settingText("Error Color"), "line 3");
    EXPECT_EQ(settingText("Line Style"), "3;fill 2;2");
    // A bad colour part records its error and still changes style and width.
    send("set Line Style to 4;mauve;5\n");
    const auto all = results();
    EXPECT_EQ(all[all.size() - 2], "error: Invalid color string (second component)");
    EXPECT_EQ(all.back(), "Changed the line style");
    // Only the colour part is kept from before: "3;fill 2;2" with "4;mauve;5" gives style 4, the
    // old fill 2 and width 5.
    EXPECT_EQ(settingText("Line Style"), "4;fill 2;5");
    // Each change is one step of the document's undo.
    platform::UndoManager* undo = document()->undoManager();
    ASSERT_TRUE(undo && undo->canUndo());
    undo->undo();
    // A single undo takes back style and width together, and goes no further than the value before
    // the last "set".
    EXPECT_EQ(settingText("Line Style"), "3;fill 2;2");
}

TEST_F(Commands, SetAxisMovesTheCommandOntoASplitAxisAsOneUndoStep) {
    // The split is made before the plot, and the plot still starts on the main axis, as the first
    // step's "Changed the axis" shows. With one split, 2 is the highest x component and 3 is out
    // of bounds.
    send("new file\nnew x axis\nnew plot\n");
    ASSERT_EQ(lastResult(), "Created a plot command");
    runSteps({
        {"set Axis to 2,1", "Changed the axis"},
        {"set Axis to 2,1", "No change"},
        {"set Axis to 3,1", "error: x component out of bounds"},
    });
    // The undo step puts the command back on the main axis, and leaves it in the graph.
    platform::UndoManager* undo = document()->undoManager();
    ASSERT_TRUE(undo && undo->canUndo());
    undo->undo();
    // Setting the value it should already have serves as a probe: "No change" is reported only if
    // the undo really went back to 1,1. The move that follows shows that the command can still be
    // focused and moved.
    EXPECT_EQ(resultOf("set Axis to 1,1"), "No change");
    EXPECT_EQ(resultOf("set Axis to 2,1"), "Changed the axis");
}

TEST_F(Commands, SetNameRangeAndValueOfVariables) {
    send("new file\nnew number slider speed\n");
    runSteps({
        {"set Name to pace", "Changed the name"},
        {"set Value to 3", "Set the value"},
        {"set Range to 0,10", "Set the range"},
        {"set Colour to 3", "error: Could not find the property Colour"},
    });
    ASSERT_NE(engine->currentVariable(), nullptr);
    // The focus follows the variable itself and not its name, so after the renaming it is still
    // current and answers to "pace".
    EXPECT_EQ(engine->currentVariable()->name(), "pace");
    // A slider has a range and a plain number value does not, so the same key that worked above is
    // now unknown.
    send("new number value v\n");
    EXPECT_EQ(resultOf("set Range to 1,2"), "error: Could not find the property Range");
}

TEST_F(Commands, DeleteForms) {
    EXPECT_EQ(resultOf("delete graph 1"), "error: No file is selected.");
    documentWithPlot();
    send("new points\n");
    // Deleting takes the kind word in lower case only: "delete Graph 1" is not understood,
    // although "new Data Column" is accepted. Numbers count within a type, so "delete plot 2"
    // fails with one plot and one points command present.
    runSteps({
        {"delete graph 1", "error: can't delete the only graph"},
        {"delete Graph 1", "error: don't know how to delete this."},
        {"delete graph 2", "error: Invalid graph number"},
        {"delete plot 2", "error: Index out of bounds - not that many commands of this type."},
        {"delete plot 0", "error: Invalid index (needs to be >=1)."},
        {"delete plot 1", "deleted the command"},
        {"delete column nope", "error: No column with the name nope"},
        {"delete column 9", "error: Out of bounds, not that many columns"},
        {"delete column y", "deleted the column"},
        {"delete command 99", "error: index out of bounds"},
        {"delete sandwich 1", "error: don't know how to delete this."},
    });
    EXPECT_EQ(column("y"), nullptr);
    EXPECT_NE(column("x"), nullptr);
    // With a second graph in the document, the line refused above as deleting the only graph now
    // succeeds.
    send("new graph\n");
    EXPECT_EQ(resultOf("delete graph 1"), "removed graph");
    EXPECT_EQ(document()->numberOfGraphs(), 1);
}

TEST_F(Commands, AddNeedsACommandWithEntries) {
    EXPECT_EQ(resultOf("add line"), "error: No focus set");
    documentWithPlot();
    // A new plot has one mask line. A place may be at most one past the end: with one line, 3 is
    // refused; after two additions there are three, so 4 appends; with four lines, 6 is refused.
    // Place 1 is refused because nothing may go before the first line.
    runSteps({
        {"add line", "error: Invalid add command"},
        {"add mask 3", "error: index out of bounds"},
        {"add mask 1", "error: the first mask line stays first"},
        {"add masks", "error: Invalid argument to add."},
        {"add mask", "Added a mask line"},
        {"add mask 2", "Added a mask line"},
        {"add mask 4", "Added a mask line"},
        {"add mask 6", "error: index out of bounds"},
    });
    // Three lines more, undone by the document's undo; the focus stays on the command.
    auto* mask = dynamic_cast<KRMaskInputController*>(engine->currentCommand()->objectWithName("Mask"));
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->maskEntries().size(), 4u);
    EXPECT_EQ(resultOf("focus on mask 4"), "Set focus inside command");
    document()->undoManager()->undo();
    // Checks only that the undo removed something, without fixing how many of the added lines go
    // in one step.
    EXPECT_LT(mask->maskEntries().size(), 4u);
    // With a column focused there is no command to take the mask line, so "add mask" must fail
    // although the plot still exists.
    send("focus on column x\n");
    EXPECT_EQ(resultOf("add mask"), "error: no mask for this command");
}

// A text block's rows are its entries: added at the end or at a place, and
// focused by number.
TEST_F(Commands, TextLinesAreAddedAndFocusedInsideATextBlock) {
    documentWithPlot();
    send("new text\n");
    auto* text = dynamic_cast<KRMultipleLinesCommand*>(engine->currentCommand());
    ASSERT_NE(text, nullptr) << lastResult();
    // Later counts are taken relative to this one, so the test doesn't depend on how many rows a
    // new text block starts with.
    const size_t rows = text->rows().size();
    ASSERT_GE(rows, 1u);
    // Adding a line moves the focus into the new line, so each addition is followed by "focus on
    // parent" to get back to the block. Unlike a mask, a text block accepts a new line at place 1.
    runSteps({
        {"add line", "Added a text line"},
        {"focus on parent", "Changed focus to parent"},
        {"add line 1", "Added a text line"},
        {"focus on parent", "Changed focus to parent"},
        {"add line 9", "error: index out of bounds"},
        {"focus on line 9", "error: Index out of bounds"},
        {"focus on line 2", "Set focus inside command"},
    });
    ASSERT_EQ(text->rows().size(), rows + 2);
    EXPECT_EQ(engine->getFocusController().inside, static_cast<KRInputController*>(text->rows()[1].get()));
    // Each addition is one undo step.
    platform::UndoManager* undo = document()->undoManager();
    ASSERT_TRUE(undo && undo->canUndo());
    undo->undo();
    EXPECT_EQ(text->rows().size(), rows + 1);
}

TEST_F(Commands, OutputExportsTheFocusedGraph) {
    EXPECT_EQ(resultOf("output png"), "error: No graph available");
    documentWithPlot();
    send("set X to x\nset Y to y\n");
    EXPECT_EQ(resultOf("output gif"),
              "error: No format specified (pdf,svg,eps,png,tif,tiff,jpg,jpeg,jpg2000,jpeg2000)");
    // A refused format must send nothing at all, not even part of a picture. The offsets used
    // below also rely on the output being empty here.
    EXPECT_EQ(out(), "");
    EXPECT_EQ(resultOf("output variable x"), "<nothing recorded>");
    const std::string plain = resultOf("output PNG");
    ASSERT_EQ(plain.rfind("Sent ", 0), 0u) << plain;
    // The output keeps growing over the whole test. Each later picture is therefore found by
    // skipping the sizes of the ones before it.
    const std::string first = out();
    EXPECT_EQ(plain, "Sent " + std::to_string(first.size()) + " bytes");
    // 144 dots per inch draw at scale 2; "length" sends the byte count first.
    const std::string doubled = resultOf("output png 144 length");
    const std::string both = out().substr(first.size());
    // Only the first line break ends the byte count. PNG data contains line breaks of its own,
    // starting in its signature, so searching from the end would cut the picture.
    const size_t lineEnd = both.find('\n');
    ASSERT_NE(lineEnd, std::string::npos);
    const std::string png = both.substr(lineEnd + 1);
    EXPECT_EQ(both.substr(0, lineEnd), std::to_string(png.size()));
    EXPECT_EQ(doubled, "Sent " + std::to_string(png.size()) + " bytes");
    EXPECT_EQ(pngWidth(png), 2 * pngWidth(first));
    // Without this the doubling check would also pass if neither output were a PNG, as 0 equals 2
    // * 0.
    EXPECT_GT(pngWidth(first), 0u);
    // 10000 is outside the scales taken: drawn at scale 1.
    send("output png 10000\n");
    EXPECT_EQ(pngWidth(out().substr(first.size() + both.size())), pngWidth(first));
    send("output pdf\n");
    EXPECT_NE(out().find("%PDF"), std::string::npos);
}

TEST_F(Commands, DebugWindowShowsTheFocusAndWhatMayBeTyped) {
    documentWithPlot();
    send("debug\nset Hide to TRUE\n");
    KRStreamingDebugWindow* window = engine->debugWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->title(), "standard in/out");
    using Button = KRStreamingDebugWindow::Button;
    using Table = KRStreamingDebugWindow::Table;
    EXPECT_TRUE(window->isEnabled(Button::Command));
    EXPECT_FALSE(window->isEnabled(Button::Column));
    // Looking up a missing name with [] gives an empty text, so a row that isn't there fails the
    // comparisons below. The font check uses count, which tells an absent row from an empty one.
    std::map<std::string, std::string> keys;
    for (int64_t row = 0; row < window->numberOfRows(Table::CurrentKeys); ++row)
        keys[window->objectValue(Table::CurrentKeys, "Name", row)] = window->objectValue(Table::CurrentKeys, "Value", row);
    EXPECT_EQ(keys["Hide"], "true");
    EXPECT_EQ(keys["X"], "nothing");
    EXPECT_EQ(keys["Line Style"], "2;pen;pen");
    EXPECT_EQ(keys.count("Label Font"), 0u);  // fonts are not set this way
    std::vector<std::string> typed;
    for (int64_t row = 0; row < window->numberOfRows(Table::AvailableCommands); ++row)
        typed.push_back(window->objectValue(Table::AvailableCommands, "Command", row));
    const auto has = [&](const std::string& c) { return std::find(typed.begin(), typed.end(), c) != typed.end(); };
    EXPECT_TRUE(has("set KEY to VALUE #"));
    EXPECT_TRUE(has("focus on mask #"));
    EXPECT_TRUE(has("focus on font"));
    EXPECT_TRUE(has("add mask #"));
    // Agrees with what the engine does: "add line" on a plot is an error, so it must not be
    // offered.
    EXPECT_FALSE(has("add line"));
    EXPECT_EQ(typed.back(), "echo TEXT");
    // A focus on a column shows the column's settings instead.
    send("focus on column x\n");
    EXPECT_TRUE(window->isEnabled(Button::Column));
    EXPECT_FALSE(window->isEnabled(Button::Command));
    EXPECT_EQ(window->commandFocusField(), "");
    // The column had the focus, so the plot must be focused again before one of its mask lines can
    // be.
    send("focus on plot 1\nfocus on mask 1\n");
    EXPECT_EQ(window->commandFocusField(), "mask 1");
    // A deleted command stops being focused once the document resets its views.
    send("focus on parent\ndelete plot 1\n");
    // The reset of the views takes place in the run loop, so it must be drained before the focus
    // is looked at.
    platform::RunLoop::main().drain();
    EXPECT_EQ(engine->currentCommand(), nullptr);
}
