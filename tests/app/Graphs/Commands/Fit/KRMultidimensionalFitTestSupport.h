/*
 * Builds multidimensional fit commands ready for a test to look at. add() creates one for the
 * fixture's graph, appends it and connects its dependencies; fitOf() starts from that, sets
 * columns, model and inputs without recording undo, then runs the update. parameter() reads a
 * number back from the finished fit.
 */
#pragma once
// The multidimensional fit tests' fixture: the fit tests' document and graph,
// commands added as the graph makes them and fitted against named inputs.
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Graphs/Commands/Fit/KRMultidimensionalFitCommand.h"
#include "app/Graphs/Commands/Fit/KRMultidimensionalFitCommandSingleLine.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "tests/app/Graphs/Commands/Fit/KRFitCommandTestSupport.h"

namespace ndfit_test {

struct NDFitFixture : fit_test::FitFixture {
    using Command = KRMultidimensionalFitCommand;
    std::shared_ptr<Command> add() {
        auto command = Command::createNewFor(graph.get());
        graph->appendCommand(command);
        command->establishDependencyConnections();
        return command;
    }
    // A command fitting column y against the named inputs (each a column position).
    std::shared_ptr<Command> fitOf(int64_t y, const std::vector<std::pair<std::string, int64_t>>& inputs,
                                   int32_t tag = Command::kLinear, int64_t weight = -1) {
        auto command = add();
        command->yColumn().setSelectionRecordUndo(y, false);
        // A negative weight, the default, leaves the weight column as the new command has it.
        if (weight >= 0) command->weightColumn().setSelectionRecordUndo(weight, false);
        command->functionType().setTagRecordUndo(tag, false);
        for (size_t i = 0; i < inputs.size(); ++i) {
            // The new command already has a row, which takes input 0; each later input first adds
            // one after the last, so three inputs add two rows.
            if (i > 0) command->addLineAfter(command->rows().back().get());
            auto row = command->rows()[i];
            row->text().setStringValueRecordUndo(inputs[i].first, false);
            row->columnSelector().setSelectionRecordUndo(inputs[i].second, false);
        }
        command->updateEverythingXLinearYLinear(true, true);
        return command;
    }
    static double parameter(const Command& c, const std::string& name) {
        // NAN answers both for no fit result and for a name the fit lacks. It fails every ordered
        // comparison, so a missing value can't pass a check such as "less than 1e-9".
        if (!c.fitResult()) return NAN;
        auto it = c.fitResult()->parameters.find(name);
        return it == c.fitResult()->parameters.end() ? NAN : it->second;
    }
};

}  // namespace ndfit_test
