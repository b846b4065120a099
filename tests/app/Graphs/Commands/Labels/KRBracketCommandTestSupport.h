#pragma once
// Brackets made as the graph makes them, drawn for the plot rectangle
// (50, 40, 300, 200) of a 400 x 300 drawing (data 0 to 10 on both axes),
// and the pieces of their drawings: the square bracket's loops, the brace
// path, the label.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/Graphs/Commands/Labels/KRBracketCommand.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "tests/app/Graphs/Commands/Labels/KRLabelCommandTestSupport.h"
#include "tests/app/Graphs/Commands/Markers/KRPointsMarkersTestSupport.h"

namespace bracket_test {

using label_test::plotInfo;

struct BracketFixture : ::testing::Test {
    BracketFixture() { app_test::clearMessages(); }

    std::shared_ptr<KRBracketCommand> add() {
        auto bracket = DataDrawingCommand::createNewFor<KRBracketCommand>(graph.get());
        graph->appendCommand(bracket);
        bracket->establishDependencyConnections();
        return bracket;
    }
    // The drawing the graph's view would get (the bracket keeps the information for presses).
    std::shared_ptr<VQDrawingGroup> draw(KRBracketCommand& bracket) {
        KRClickRegions regions;
        bracket.clearCachedDrawing();
        return bracket.drawingObjectForScale(info, 1, regions);
    }
    static void set(KRNumberInputController& input, const std::string& text) { input.setNumberStringRecordUndo(text, false); }
    static void set(KRMenuInputController& input, int32_t tag) { input.setTagRecordUndo(tag, false); }

    graph_test::GraphDocument doc;
    std::shared_ptr<DataDocumentDrawingGraph> graph = doc.addGraph();
    std::shared_ptr<VQ1DAdezDrawingInfo> info = plotInfo();  // data (x, y) at (50 + 30x, 40 + 20y)
};

// The loops of the square bracket's path node, or none.
inline std::vector<std::vector<_Point2D>> squareLoops(const VQDrawingBasic::Ptr& drawing) {
    std::vector<std::vector<_Point2D>> loops;
    auto group = std::dynamic_pointer_cast<VQDrawingGroup>(drawing);
    if (!group) return loops;
    for (const auto& child : group->children())
        for (const auto& loop : markers_test::loops(child)) loops.push_back(loop);
    return loops;
}

inline std::shared_ptr<VQDrawingPathFromCGPath> bracePath(const VQDrawingBasic::Ptr& drawing) {
    auto group = std::dynamic_pointer_cast<VQDrawingGroup>(drawing);
    if (!group) return nullptr;
    for (const auto& child : group->children())
        if (auto node = std::dynamic_pointer_cast<VQDrawingPathFromCGPath>(child)) return node;
    return nullptr;
}

inline void expectLoop(const std::vector<_Point2D>& loop, const std::vector<_Point2D>& want) {
    ASSERT_EQ(loop.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(loop[i].x, want[i].x, 1e-6) << i;
        EXPECT_NEAR(loop[i].y, want[i].y, 1e-6) << i;
    }
}

}  // namespace bracket_test
