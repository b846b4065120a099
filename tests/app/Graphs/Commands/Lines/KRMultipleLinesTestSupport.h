/*
 * Gives the text command tests a document with one graph, and the means to put text blocks into
 * it, refill them, read them back and draw them. Rows go in through the command's own reader of
 * stored data, so each test that uses them also passes through that path. The texts are read back
 * from the row objects, not from the list that was given.
 */
#pragma once
// Text blocks of a graph for the text command tests, made as the graph makes
// them, with rows given as texts; the drawing information is the label
// tests' plot rectangle (50, 40, 300, 200) of a 400 x 300 drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Graphs/Commands/Lines/KRMultipleLinesCommand.h"
#include "app/Graphs/Commands/Lines/KRMultipleLinesSingleLine.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "tests/app/Graphs/Commands/Support/PlotRectTestSupport.h"

namespace text_test {

using command_test::plotInfo;

struct TextFixture : ::testing::Test {
    TextFixture() { app_test::clearMessages(); }

    // The command joins the graph before its connections are made, and the rows are set last,
    // replacing the text it was created with.
    std::shared_ptr<KRMultipleLinesCommand> add(const std::vector<std::string>& lines = {"Text"}) {
        auto command = DataDrawingCommand::createNewFor<KRMultipleLinesCommand>(graph.get());
        graph->appendCommand(command);
        command->establishDependencyConnections();
        setRows(*command, lines);
        return command;
    }
    // The rows' texts, read as a stored command reads them (no undo).
    static void setRows(KRMultipleLinesCommand& command, const std::vector<std::string>& lines) {
        platform::PropertyList list = platform::PropertyList::array();
        for (const std::string& line : lines) list.push(platform::PropertyList::string(line));
        platform::PropertyList stored = platform::PropertyList::dictionary();
        stored.set("Lines", std::move(list));
        command.fillFromPropertyListDataFile(stored, nullptr);
        // The connections made in add() date from before this read, so they are made again for the
        // rows it leaves.
        command.establishDependencyConnections();
    }
    static std::vector<std::string> texts(const KRMultipleLinesCommand& command) {
        std::vector<std::string> out;
        for (const auto& row : command.rows()) out.push_back(row->textValue());
        return out;
    }
    std::shared_ptr<VQDrawingGroup> draw(KRMultipleLinesCommand& command,
                                         const std::shared_ptr<VQ1DAdezDrawingInfo>& info) {
        KRClickRegions regions;
        // Dropping the cached drawing first makes each call compute the block anew, even when
        // nothing has changed since the last one. The click regions are discarded on return.
        command.clearCachedDrawing();
        return command.drawingObjectForScale(info, 1, regions);
    }

    // Must stay above the graph: members are initialised in the order they are declared, and the
    // graph is made by this document.
    graph_test::GraphDocument doc;
    std::shared_ptr<DataDocumentDrawingGraph> graph = doc.addGraph();
};

}  // namespace text_test
