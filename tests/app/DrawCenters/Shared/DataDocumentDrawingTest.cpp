/*
 * Exercises a drawing's command list and the separators of the style command at its head. Graph
 * declares that drawing commands start at list index 1, so a position counts from there and not
 * from the start of the list. Serial numbers set by make identify commands independently of
 * position. Problems are observed through the shared message center, whose messages outlast a
 * drawing, so a test that looks for one resets the center first.
 */
#include "app/DrawCenters/Shared/DataDocumentDrawing.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/DrawCenters/Shared/DataDrawingCommand.h"
#include "app/DrawCenters/Shared/KRStyleSettings.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
class Graph : public DataDocumentDrawing {
public:
    std::optional<int64_t> whereDrawingCommandsStart() const override { return 1; }
};

std::shared_ptr<DataDrawingCommand> make(int64_t serial) {
    auto c = std::make_shared<DataDrawingCommand>();
    c->setSerialNumber(serial);
    return c;
}

// Matches the whole short description exactly, among shown and waiting messages alike, so a
// changed wording makes the search fail.
bool reported(const std::string& text) {
    for (const auto& e : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        if (e.shortDescription() == text) return true;
    return false;
}
}  // namespace

TEST(DataDocumentDrawing, PositionsCountFromTheFirstDrawingCommand) {
    Graph graph;
    auto style = std::make_shared<KRStyleSettings>();
    auto a = make(11), b = make(12);
    graph.setCommandList({style, a, b});
    EXPECT_EQ(a->insideDrawing(), &graph);
    EXPECT_EQ(graph.numberOfDrawingCommands(), 2);
    EXPECT_EQ(graph.drawingCommandNumber(1), b.get());
    EXPECT_EQ(graph.drawingCommandNumber(2), nullptr);
    EXPECT_EQ(graph.drawingCommandNumber(-1), nullptr);
    EXPECT_EQ(graph.locationOfDrawingCommand(b.get()), 1);
    EXPECT_EQ(graph.locationOfDrawingCommand(style.get()), std::nullopt);
    EXPECT_EQ(graph.commandWithSerialNumber(11), a.get());
    EXPECT_EQ(graph.styleSettingsCommand(), style.get());
    graph.selectCommandWithEvent(b.get());
    // Selecting null is no deselection: b stays the selected command.
    graph.selectCommandWithEvent(nullptr);
    EXPECT_EQ(graph.selectedCommand(), b.get());
    EXPECT_EQ(a->commandName(), "No name");
}

TEST(DataDocumentDrawing, TheBaseAndACorruptListAreReported) {
    VQMessageCenter::resetForTesting();
    DataDocumentDrawing base;
    EXPECT_EQ(base.whereDrawingCommandsStart(), std::nullopt);
    EXPECT_TRUE(reported("whereDrawingCommandsStart:"));
    Graph graph;
    // A plain drawing command sits at index 0, where the style command belongs.
    graph.setCommandList({make(1)});
    EXPECT_EQ(graph.styleSettingsCommand(), nullptr);
    EXPECT_TRUE(reported("Corrupt commands. Can't find the style command.  Don't save this file.  Please file a bug report."));
}

// Records what the list deletion asks of a graph kind, which may itself not
// guard the head commands (style sheet, canvas, main axis).
class RecordingGraph : public Graph {
public:
    std::vector<int64_t> asked;
    void deleteCommandNumber(int64_t index) override { asked.push_back(index); }
};

TEST(DataDocumentDrawing, DeletingByIndexesSkipsTheHeadAndGoesFromTheEnd) {
    RecordingGraph graph;
    // Indexes 0, 1 and 2 are dropped although Graph starts its drawing commands at 1. Descending
    // order keeps the rest valid: deleting 3 first would shift the command at 5 to 4.
    graph.deleteCommandNumbers({0, 1, 2, 3, 7, 5});
    EXPECT_EQ(graph.asked, (std::vector<int64_t>{7, 5, 3}));
}

TEST(KRStyleSettings, SeparatorsFromTheMenus) {
    KRStyleSettings style;
    EXPECT_EQ(style.decimalSeparator(), ".");
    EXPECT_EQ(style.thousandsSeparator(), ",");
    // Choosing the comma for decimals also moves the thousands separator to a point, before any
    // thousands tag is set.
    style.setDecimalTag(2);
    EXPECT_EQ(style.decimalSeparator(), ",");
    EXPECT_EQ(style.thousandsSeparator(), ".");
    style.setThousandsTag(2);
    EXPECT_EQ(style.thousandsSeparator(), " ");
}
