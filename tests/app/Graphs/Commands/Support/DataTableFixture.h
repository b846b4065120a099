#pragma once
// A test over a document with the real data table and one Cartesian graph:
// the dependency graph reset and the main run loop drained before and after,
// so that no change of an earlier test reaches this one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Foundation/Utilities/Dependency/KRDependencyBase.h"
#include "platform/RunLoop/RunLoop.h"
#include "tests/app/Graphs/Commands/Support/DataTableTestDocument.h"

namespace command_test {

struct DataTableFixture : ::testing::Test {
    DataTableFixture() {
        app_test::clearMessages();
        KRDependencyBase::resetForTesting();
        KRDependencyBase::setShouldExpectChanges(true);
        platform::RunLoop::main().drain();
        graph = doc.addGraph();
    }
    ~DataTableFixture() override { platform::RunLoop::main().drain(); }

    // A number or text column at the end of the table; its position is the table's column count before.
    int64_t numbers(const std::string& name, const std::vector<std::string>& cells) {
        return doc.appendNumbers(name, cells);
    }
    int64_t texts(const std::string& name, const std::vector<std::string>& cells) {
        return doc.appendTexts(name, cells);
    }

    DataTableTestDocument doc;
    std::shared_ptr<DataDocumentDrawingGraph> graph;
};

}  // namespace command_test
