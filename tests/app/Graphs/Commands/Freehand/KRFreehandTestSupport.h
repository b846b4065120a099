#pragma once
// A freehand command in a graph and its point rows written as texts.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "app/Graphs/Commands/Freehand/KRFreehandCommand.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "tests/app/Graphs/Commands/Support/DrawingCommandTestSupport.h"

namespace freehand_test {

using PL = platform::PropertyList;

// A point row of the given texts.
inline PL row(std::initializer_list<std::pair<const char*, const char*>> cells) {
    PL d = PL::dictionary();
    for (const auto& [k, v] : cells) d.set(k, PL::string(v));
    return d;
}

struct FreehandFixture : graph_test::CommandFixture, ::testing::Test {
    FreehandFixture() {
        freehand = KRFreehandCommand::createNewFor(graph.get());
        graph->appendCommand(freehand);
        // This graph has no style sheet for "pen" to follow.
        freehand->lineStyle().lineWidthController()->setNumberStringRecordUndo("1", false);
    }
    void rows(std::vector<PL> list) {
        PL a = PL::array();
        for (PL& r : list) a.push(std::move(r));
        freehand->setMapList(a);
    }
    std::shared_ptr<KRFreehandCommand> freehand;
};

}  // namespace freehand_test
