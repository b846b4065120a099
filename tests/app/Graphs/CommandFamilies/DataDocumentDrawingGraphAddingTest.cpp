// Commands entering and leaving a Cartesian graph: names of the command
// language, the column rules of the add actions, split axes, deleting by
// position, copying and pasting, and files dropped on the graph.
#include <gtest/gtest.h>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/Base/Axes/KRStyleSettingsGraph.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Graphs/Graph/KRGraphColumnRules.h"
#include "app/Graphs/Collapser/KRCollapserCommand.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Graphs/Graph/CartesianTestSupport.h"
#include "tests/app/Graphs/Commands/Points/KRPointsCommandTestSupport.h"

namespace {
using cartesian_test::GraphFixture;
using cartesian_test::ScopedMissingKind;
using cartesian_test::StandInCommand;

// A stand-in command registered under a stored type while it lives.
class ScopedKind {
public:
    // The argument has been moved from before the body runs, so the body reads type_. The factory
    // holds its own copy of the type in t and so does not depend on this object's member.
    explicit ScopedKind(std::string type) : type_(std::move(type)) {
        old_ = KRCommandRegistry::shared().replaceKind(type_, [t = type_](DataDocumentDrawing* g) {
            auto c = DataDrawingCommand::createNewFor<StandInCommand>(g);
            // The name carries the stored type, so a test can read back from a command which
            // factory made it.
            c->setName(t);
            return c;
        });
    }
    // Hands the registry back the factory it held before. Two of these for one type have to end in
    // reverse order, as locals of a scope do, or the wrong factory stays behind.
    ~ScopedKind() { KRCommandRegistry::shared().replaceKind(type_, old_); }

private:
    std::string type_;
    KRCommandRegistry::Factory old_;
};

// The table of names is checked first without a graph, then one name is followed through to a
// placed command and its undo.
TEST(DataDocumentDrawingGraphAdding, CommandLanguageNamesPickTheirKind) {
    struct Case {
        const char* name;
        std::optional<std::string> type;
    };
    // Names match by exact case: "bars" gives "Simple Bars" and "bar" gives "Bars", while "Bars"
    // itself is a stored type and no command name, so it gives nothing.
    const Case cases[] = {{"bars", "Simple Bars"}, {"bar", "Bars"},           {"text", "Multiple Lines"},
                          {"points", "Scatter"},   {"analysis", "Pivot"},     {"multivariable fit", "ND Fit"},
                          {"graphic", "Anchored Image"}, {"Bars", std::nullopt}, {"spline", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(DataDocumentDrawingGraph::typeForCommandName(c.name), c.type) << c.name;

    // Declared before the fixture, so the graph and its commands are gone before the earlier
    // factory returns.
    ScopedKind bars("Simple Bars");
    GraphFixture f;
    const size_t before = f.graph->commandList().size();
    EXPECT_EQ(f.graph->addCommandWithType("Bars"), nullptr);
    {
        ScopedMissingKind noStock("Stock");
        EXPECT_EQ(f.graph->addCommandWithType("stock"), nullptr);  // no such kind registered here
    }
    auto added = f.graph->addCommandWithType("bars");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->name(), "Simple Bars");
    ASSERT_EQ(f.graph->commandList().size(), before + 1);
    EXPECT_EQ(f.graph->commandList().back(), added);
    f.doc.undo.undo();
    EXPECT_EQ(f.graph->commandList().size(), before);
}

TEST(DataDocumentDrawingGraphAdding, ColumnRulesOfTheAddActions) {
    // The members go by position: the column number, then the text flag, the number flag and the
    // row-number flag. Only the box case below sets the last one.
    auto number = [](int64_t at) { return KRSelectedColumn{at, false, true, false}; };
    auto text = [](int64_t at) { return KRSelectedColumn{at, true, false, false}; };
    const int64_t none = KRColumnChoice::kNone;
    using Deselect = std::vector<int64_t>;

    // Plot and points.
    auto one = KRGraphColumnRules::plot({number(4)});
    // A lone column 4 becomes y, and x falls to column 0, the row numbers.
    EXPECT_EQ(std::make_pair(one.first, one.second), std::make_pair(int64_t{0}, int64_t{4}));
    EXPECT_EQ(one.deselect, Deselect{4});
    auto three = KRGraphColumnRules::plot({number(2), number(5), number(7)});
    EXPECT_EQ(std::make_pair(three.first, three.second), std::make_pair(int64_t{2}, int64_t{5}));
    // Only y leaves the selection when more than two columns are selected. Column 2 stays as x, so
    // the same action again would see {2, 7} and pair 2 with 7.
    EXPECT_EQ(three.deselect, Deselect{5});
    // With exactly two columns both are used up. The order counts in the comparison: y comes
    // first, then x.
    EXPECT_EQ(KRGraphColumnRules::plot({number(2), number(5)}).deselect, (Deselect{5, 2}));
    EXPECT_EQ(KRGraphColumnRules::plot({}).second, none);
    // Bars: without a placed second column, x is column 0.
    auto bars = KRGraphColumnRules::bars({number(3), KRSelectedColumn{-1}});
    // A column number of -1 marks a column without a place, so column 3 is treated as if it were
    // selected alone.
    EXPECT_EQ(std::make_pair(bars.first, bars.second), std::make_pair(int64_t{0}, int64_t{3}));
    // Pie: a text column names, a number column gives values, the first deciding first.
    auto pie = KRGraphColumnRules::pie({text(1), number(2)});
    // For a pie, first is the value column and second the name column, whatever the order of
    // selection: text 1 and number 2 give {2, 1}.
    EXPECT_EQ(std::make_pair(pie.first, pie.second), std::make_pair(int64_t{2}, int64_t{1}));
    EXPECT_EQ(pie.deselect, (Deselect{2, 1}));
    auto pieNumbers = KRGraphColumnRules::pie({number(2), number(3)});
    // The second number column is not pressed into service for the names, so that place stays
    // empty.
    EXPECT_EQ(std::make_pair(pieNumbers.first, pieNumbers.second), std::make_pair(int64_t{2}, none));
    // Box: the row-number column is never a value column.
    auto box = KRGraphColumnRules::box({KRSelectedColumn{0, false, true, true}, text(3), number(4)});
    // Column 0 has its number flag set and would come first, but its row-number flag rules it out
    // and column 4 is taken.
    EXPECT_EQ(std::make_pair(box.first, box.second), std::make_pair(int64_t{4}, int64_t{3}));
    EXPECT_EQ(KRGraphColumnRules::box({text(3)}).first, none);
    // Pivot: a text second column is the column column, else the value.
    auto pivotText = KRGraphColumnRules::pivot({number(1), text(2)});
    // Text column 2 takes the second place and leaves the value, the third place, empty.
    EXPECT_EQ(std::make_tuple(pivotText.first, pivotText.second, pivotText.third),
              std::make_tuple(int64_t{1}, int64_t{2}, none));
    auto pivotThree = KRGraphColumnRules::pivot({number(1), number(2), number(3), number(4)});
    EXPECT_EQ(std::make_tuple(pivotThree.first, pivotThree.second, pivotThree.third),
              std::make_tuple(int64_t{1}, int64_t{2}, int64_t{3}));
    // The fourth selected column has no role, so it is neither chosen nor deselected.
    EXPECT_EQ(pivotThree.deselect, (Deselect{1, 2, 3}));
}

TEST(DataDocumentDrawingGraphAdding, AFitGoesToTheFirstPlotWithoutOne) {
    using Pair = std::pair<int64_t, int64_t>;
    using Pairs = std::vector<Pair>;
    // The first list holds the x and y pairs of the plots, the second those of the fits. {1, 2} is
    // in both, which leaves {1, 3}.
    EXPECT_EQ(KRGraphColumnRules::firstUnfittedPair(Pairs{{1, 2}, {1, 3}}, Pairs{{1, 2}}, 10), (Pair{1, 3}));
    EXPECT_EQ(KRGraphColumnRules::firstUnfittedPair(Pairs{{1, 2}}, Pairs{{1, 2}}, 10), std::nullopt);
    // A plot against the row numbers that already has its fit counts as fitted.
    EXPECT_EQ(KRGraphColumnRules::firstUnfittedPair(Pairs{{0, 2}, {1, 3}}, Pairs{{0, 2}}, 10), (Pair{1, 3}));
    // A plot whose x is -2 gets no fit, even though no fit exists yet.
    EXPECT_EQ(KRGraphColumnRules::firstUnfittedPair(Pairs{{-2, 2}}, Pairs{}, 10), std::nullopt);
}

TEST(DataDocumentDrawingGraphAdding, SplitAxesGoAfterTheirKindAndLeaveByPosition) {
    cartesian_test::ScopedSplitAxisKinds kinds;
    GraphFixture f;
    auto bound = f.command();
    auto y = f.graph->addSplitYAxis();
    auto x = f.graph->addSplitXAxis();
    ASSERT_TRUE(x && y);
    const auto& list = f.graph->commandList();
    // A new graph starts with three commands at 0 to 2, the last being the main axis settings. The
    // x axis stands before the y axis although y was added first, and both push the bound command
    // from 3 to 5.
    EXPECT_EQ(list[3], x);
    EXPECT_EQ(list[4], y);
    EXPECT_EQ(f.graph->whereDrawingCommandsStart(), 5);
    // Axis number 0 is the main axis and 1 the first split axis, so this ties the command to both
    // new axes.
    bound->moveToXAxisYAxisRecordUndo(1, 1, false);
    EXPECT_EQ(bound->whichXAxis(), 1);

    // Position 3 holds the split x axis. Removing it must not leave the command pointing at an
    // axis number that is gone, nor touch its y axis.
    f.graph->deleteCommandNumber(3);
    EXPECT_EQ(f.graph->numberOfXAxisControllers(), 0);
    EXPECT_EQ(bound->whichXAxis(), 0);  // fell back to an axis that stays
    EXPECT_EQ(bound->whichYAxis(), 1);
    app_test::clearMessages();
    // Position 2 is the main axis, which is refused with a message. The messages are cleared just
    // before, so the one found comes from this call.
    f.graph->deleteCommandNumber(2);
    EXPECT_TRUE(app_test::received("Can not delete the axis settings.  Please report"));
    EXPECT_NE(f.graph->mainAxisCommand(), nullptr);
    f.graph->deleteCommandNumber(99);  // nothing
    // Three starting commands, the split y axis and the bound command remain. A position past the
    // end changes nothing.
    EXPECT_EQ(f.graph->commandList().size(), 5u);
}

TEST(DataDocumentDrawingGraphAdding, CopyAndPasteKeepKindsAndOrder) {
    cartesian_test::ScopedSplitAxisKinds kinds;
    ScopedKind standIn("StandIn");
    GraphFixture from;
    auto xAxis = from.splitAxis(true);
    xAxis->tag = "copied axis";
    auto plot = from.command();
    plot->tag = "plot";
    auto label = from.command();
    label->tag = "label";
    auto* style = from.graph->commandList()[0].get();
    auto clipboard = from.graph->clipboardForSelection({style, xAxis.get(), plot.get(), label.get()});
    std::vector<std::string> types;
    for (const auto& [type, bytes] : clipboard) types.push_back(type);
    // The clipboard has one entry per sort of command, not one per command: the plot and the label
    // share the last entry, as an array of two.
    EXPECT_EQ(types, (std::vector<std::string>{"MBCommandClipboard-Style", "MBCommandClipboard-X Axis",
                                               "MBCommandClipboard-Command"}));
    auto commands = platform::PropertyListCodec::fromBinary(clipboard.back().second);
    ASSERT_TRUE(commands && commands->isArray());
    EXPECT_EQ(commands->size(), 2u);

    GraphFixture to;
    to.splitAxis(true);
    auto last = to.command();
    auto tail = to.command();
    // With only the style sheet selected, the commands go right after the last axis command.
    auto pasted = to.graph->pasteCommands(clipboard, {to.graph->commandList()[0].get()});
    const auto& list = to.graph->commandList();
    // The target had six commands: three at the start, its own split x axis and two drawing
    // commands. The paste adds one axis and two commands. The style entry adds none.
    ASSERT_EQ(list.size(), 9u);
    EXPECT_EQ(to.graph->numberOfXAxisControllers(), 2);
    // The pasted axis goes behind the target's own one at 3, so the drawing commands now start at
    // 5.
    EXPECT_EQ(dynamic_cast<cartesian_test::StandInSplitAxis&>(*list[4]).tag, "copied axis");
    // The result lists only the drawing commands. The pasted axis is found through the graph.
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_EQ(list[5], pasted[0]);
    EXPECT_EQ(list[6], pasted[1]);
    EXPECT_EQ(dynamic_cast<StandInCommand&>(*pasted[0]).tag, "plot");
    EXPECT_EQ(dynamic_cast<StandInCommand&>(*pasted[1]).tag, "label");
    EXPECT_EQ(list[7], last);
    EXPECT_EQ(list[8], tail);

    // Nothing selected: at the end, in their copied order.
    auto appended = to.graph->pasteCommands({clipboard.back()}, {});
    ASSERT_EQ(appended.size(), 2u);
    EXPECT_EQ(to.graph->commandList()[9], appended[0]);
    EXPECT_EQ(to.graph->commandList()[10], appended[1]);
}

TEST(DataDocumentDrawingGraphAdding, AnUnfinishedGroupIsNotCopied) {
    GraphFixture f;
    auto open = DataDrawingCommand::createNewFor<KRCollapserCommandOpen>(f.graph.get());
    f.graph->appendCommand(open);
    auto plot = f.command();
    // The opener has no closing command after it, so the whole selection is refused, the plot
    // included, and no half group can be pasted.
    EXPECT_TRUE(f.graph->clipboardForSelection({open.get(), plot.get()}).empty());
}

TEST(DataDocumentDrawingGraphAdding, AGroupNeverStartsAboveTheDrawingCommands) {
    GraphFixture f;
    auto p1 = f.command();
    auto p2 = f.command();
    auto p3 = f.command();
    // The selection reaches from the main axis at 2 to p2. The opener is held back to 3, where
    // drawing commands start, so p1 falls inside the group without being selected.
    auto opener = f.graph->addCollapserAround({p2.get(), f.graph->mainAxisCommand()});
    ASSERT_NE(opener, nullptr);
    const auto& list = f.graph->commandList();
    ASSERT_EQ(list.size(), 8u);
    EXPECT_EQ(list[3], opener);
    EXPECT_EQ(list[4], p1);
    EXPECT_EQ(list[5], p2);
    // Type 1 opens a group and type 2 closes it. The closer goes right behind the last selected
    // command, which leaves p3 outside.
    EXPECT_EQ(list[6]->collapserType(), 2);
    EXPECT_EQ(list[7], p3);
    EXPECT_TRUE(opener->isOpen());
    // Without a selection the group is added at the end.
    f.graph->addCollapserAround({});
    // Opener and closer stand next to each other, so the group is empty.
    EXPECT_EQ(f.graph->commandList()[8]->collapserType(), 1);
    EXPECT_EQ(f.graph->commandList()[9]->collapserType(), 2);
}

TEST(DataDocumentDrawingGraphAdding, DroppedFilesAreComparedInLowerCase) {
    struct Case {
        const char* file;
        int kind;
    };
    // Kind 1 is taken as a picture, films included, 2 as a text block, and 0 is not taken. A name
    // without an extension is 0 as well.
    const Case cases[] = {{"a.PNG", 1}, {"b.jpeg", 1}, {"c.QXG", 1}, {"d.Mov", 1},
                          {"e.rtf", 2}, {"f.RTFD", 2}, {"g.txt", 0}, {"noextension", 0}};
    for (const Case& c : cases) EXPECT_EQ(DataDocumentDrawingGraph::kindOfFileForDrop(c.file), c.kind) << c.file;
}

}  // namespace

